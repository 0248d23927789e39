// The answers table: a report that names its item (`ativ`) keeps its answer
// with the verdict, when the pupil answered (`t`, held to the 400 days
// before arrival) and when it arrived, in the report's own transaction and
// once per request id; what the teachers' pages read of it.
#include <algorithm>
#include <map>
#include <thread>

#include "server/rules/answer_time.h"
#include "server/rules/school_year.h"
#include "server/storage/postgres/postgres_answers.h"
#include "service_fixture.h"

namespace server::testing {
namespace {

constexpr std::int64_t day = 24 * 3600;

class AnswersTest : public LoggedInTest {
protected:
    void SetUp() override {
        LoggedInTest::SetUp();
        if (HasFatalFailure()) return;
        teacher_ = storage_->findTeacherAccount("velkri")->id;
        for (const ClassOverview& overview : storage_->classOverviews(teacher_, 0))
            if (overview.code == "5A") class5A_ = overview.id;
        anaId_ = storage_->findPupil("ana.silva")->id;
    }

    /// Ana's report of one answer to `item`; `rid` and `t` only when given.
    FormFields answer(const std::string& item, int right, std::optional<std::int64_t> t = std::nullopt,
                      const std::string& rid = "") {
        FormFields fields = report("ana.silva", ana_, right);
        fields["ativ"] = item;
        if (t) fields["t"] = std::to_string(*t);
        if (!rid.empty()) fields["rid"] = rid;
        return fields;
    }
    std::string insert(const FormFields& fields) { return post("appsinfophp.php", fields)["erro"]; }

    AnswerSummary classAnswers(std::int64_t hoursFrom = 0) {
        auto summary = storage_->classAnswers(teacher_, class5A_, hoursFrom);
        EXPECT_TRUE(summary.has_value());
        return summary.value_or(AnswerSummary{});
    }
    /// Ana's tally of `item`, or an empty one.
    static ItemTally tallyOf(const AnswerSummary& summary, const std::string& item) {
        for (const ItemTally& tally : summary.items)
            if (tally.item == item) return tally;
        return {};
    }
    std::int64_t answers() { return storage_->counters(anaId_, 28, 28).value_or(Counters{}).answers; }

    std::int64_t teacher_ = 0;
    std::int64_t class5A_ = 0;
    std::int64_t anaId_ = 0;
};
ON_BOTH_BACKENDS(AnswersTest);

TEST_P(AnswersTest, EachReportOfAnItemKeepsItsVerdictAndWhenItWasAnsweredOnce) {
    const std::string first(32, 'a'), second(32, 'b');
    EXPECT_EQ(insert(answer("n3-2", 0, startTime - 3 * day, first)), "0");
    EXPECT_EQ(insert(answer("n3-2", 0, startTime - 3 * day, first)), "0") << "sent again: no second row";
    EXPECT_EQ(insert(answer("n3-2", 1, startTime - day, second)), "0");
    EXPECT_EQ(insert(answer("n1-7", 1)), "0") << "without t: answered when it arrived";
    EXPECT_EQ(insert(report("ana.silva", ana_, 1)), "0") << "a report of no item counts, with no row";
    EXPECT_EQ(answers(), 4);

    AnswerSummary summary = classAnswers();
    EXPECT_EQ(summary.schoolYear, 2026);
    ASSERT_EQ(summary.items.size(), 2u);
    ItemTally question = tallyOf(summary, "n3-2");
    EXPECT_EQ(question.pupilId, anaId_);
    EXPECT_EQ((std::pair{question.group, question.app}), (std::pair{28, 28}));
    EXPECT_EQ(question.answers, 2);
    EXPECT_EQ(question.right, 1);
    EXPECT_FALSE(question.firstRight);
    EXPECT_EQ(question.firstAnsweredAt, startTime - 3 * day);
    EXPECT_EQ(question.lastAnsweredAt, startTime - day);
    ItemTally exercise = tallyOf(summary, "n1-7");
    EXPECT_EQ(exercise.answers, 1);
    EXPECT_TRUE(exercise.firstRight);
    EXPECT_EQ(exercise.lastAnsweredAt, startTime);

    std::vector<HourCount> expected = {{(startTime - 3 * day) / 3600, 1}, {(startTime - day) / 3600, 1},
                                       {startTime / 3600, 1}};
    ASSERT_EQ(summary.hours.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(summary.hours[i].hour, expected[i].hour) << i;
        EXPECT_EQ(summary.hours[i].answers, expected[i].answers) << i;
    }
    EXPECT_EQ(classAnswers(startTime - 2 * day).hours.size(), 2u) << "only the hours asked for";
}

TEST_P(AnswersTest, TheFirstTryIsTheEarliestAnsweredThenTheFirstToArrive) {
    // Right online today; wrong two days ago on a device that was offline,
    // arriving after it: the wrong one was the first try.
    EXPECT_EQ(insert(answer("n3-5", 1, startTime)), "0");
    advanceClock(60);
    EXPECT_EQ(insert(answer("n3-5", 0, startTime - 2 * day)), "0");
    // Answered in the same second: the one that arrived first.
    EXPECT_EQ(insert(answer("n3-6", 1, startTime)), "0");
    EXPECT_EQ(insert(answer("n3-6", 0, startTime)), "0");
    EXPECT_EQ(insert(answer("n3-7", 0, startTime)), "0");
    EXPECT_EQ(insert(answer("n3-7", 1, startTime)), "0");

    AnswerSummary summary = classAnswers();
    EXPECT_FALSE(tallyOf(summary, "n3-5").firstRight);
    EXPECT_EQ(tallyOf(summary, "n3-5").lastAnsweredAt, startTime);
    EXPECT_TRUE(tallyOf(summary, "n3-6").firstRight);
    EXPECT_FALSE(tallyOf(summary, "n3-7").firstRight);
}

TEST_P(AnswersTest, AnAnswerTimeIsHeldWithinTheFourHundredDaysBeforeArrival) {
    struct Case {
        std::int64_t t;
        std::int64_t kept;
    } cases[] = {
        {startTime + 5 * day, startTime},                        // a clock ahead: never after arrival
        {startTime - 10, startTime - 10},                        // as answered
        {startTime - answerAgeLimit, startTime - answerAgeLimit},
        {0, startTime - answerAgeLimit},                         // a clock that was never set
    };
    for (const Case& c : cases) EXPECT_EQ(answeredAt(c.t, startTime), c.kept) << c.t;
    EXPECT_EQ(answeredAt(std::nullopt, startTime), startTime);

    // A year's rows are its own: an answer held back to 2023/24 is not one
    // of the class of 2025/26.
    EXPECT_EQ(insert(answer("n3-1", 1, 0)), "0");
    EXPECT_EQ(insert(answer("n3-2", 1, startTime + day)), "0");
    AnswerSummary summary = classAnswers();
    ASSERT_EQ(summary.items.size(), 1u);
    EXPECT_EQ(summary.items[0].item, "n3-2");
    EXPECT_EQ(summary.items[0].lastAnsweredAt, startTime);
    EXPECT_EQ(schoolYearOf(startTime - answerAgeLimit), 2024);
}

TEST_P(AnswersTest, AMalformedItemOrTimeIsRefusedAndChangesNothing) {
    std::string before = snapshot();
    for (const char* item : {"", "n1-12", "n3-31", "n2-1", "n1-07", "N1-7", "n1-7 ", "exercicio7"})
        EXPECT_EQ(insert(answer(item, 1)), "3") << '"' << item << '"';
    for (const char* t : {"", "-1", "1.5", "1760000000 ", "999999999999", "agora"}) {
        FormFields fields = answer("n1-7", 1);
        fields["t"] = t;
        EXPECT_EQ(insert(fields), "3") << '"' << t << '"';
    }
    FormFields two = answer("n1-7", 1);
    two["nt"] = "2";
    EXPECT_EQ(insert(two), "3") << "an item names one answer";
    FormFields forged = answer("n1-7", 1);
    forged["token"] = std::string(32, 'f');
    EXPECT_EQ(insert(forged), "2");
    EXPECT_EQ(snapshot(), before);
}

TEST_P(AnswersTest, AReportWhoseAnswerCannotBeKeptCountsNothing) {
    // Without its table the row cannot be written: the counters of the same
    // transaction are not added either, and the report can be sent again.
    database_->execute("ALTER TABLE answers RENAME TO answers_away");
    EXPECT_EQ(post("appsinfophp.php", answer("n1-3", 1, std::nullopt, std::string(32, 'c'))).status, 503);
    EXPECT_EQ(insert(report("ana.silva", ana_, 1)), "0") << "a report of no item needs no row";
    EXPECT_EQ(answers(), 1);
    database_->execute("ALTER TABLE answers_away RENAME TO answers");
    EXPECT_EQ(insert(answer("n1-3", 1, std::nullopt, std::string(32, 'c'))), "0");
    EXPECT_EQ(answers(), 2);
    EXPECT_EQ(tallyOf(classAnswers(), "n1-3").answers, 1);
}

TEST_P(AnswersTest, ReportsOfOnePupilArrivingTogetherEachKeepTheirRow) {
    constexpr int threads = 8, each = 10;
    std::vector<std::thread> clients;
    std::vector<std::string> replies(threads);
    for (int t = 0; t < threads; ++t) {
        clients.emplace_back([&, t] {
            HttpClient client;
            for (int i = 0; i < each; ++i) {
                std::string rid = std::string(30, 'd') + "0123456789abcdef"[t] + "0123456789abcdef"[i];
                FormFields fields = answer("n1-" + std::to_string(1 + (t + i) % 11), i % 2, startTime - i * 3600, rid);
                // Each sent twice, as an app that lost the first reply.
                for (int send = 0; send < 2; ++send) {
                    Reply reply = client.post(url("/appsinfophp.php?noCache=900"), fields);
                    replies[t] += reply.status == 200 ? reply["erro"] : "x";
                }
            }
        });
    }
    for (std::thread& client : clients) client.join();
    for (int t = 0; t < threads; ++t) EXPECT_EQ(replies[t], std::string(2 * each, '0')) << t;
    AnswerSummary summary = classAnswers();
    std::int64_t rows = 0, right = 0;
    for (const ItemTally& tally : summary.items) {
        rows += tally.answers;
        right += tally.right;
    }
    EXPECT_EQ(rows, threads * each);
    EXPECT_EQ(right, threads * each / 2);
    EXPECT_EQ(answers(), threads * each);
}

TEST_P(AnswersTest, AnotherTeachersClassOrPupilHasNoAnswers) {
    EXPECT_EQ(insert(answer("n3-2", 1)), "0");
    std::int64_t other = storage_->findTeacherAccount("prof2")->id;
    EXPECT_FALSE(storage_->classAnswers(other, class5A_, 0).has_value());
    EXPECT_FALSE(storage_->pupilAnswers(other, anaId_, 0).has_value());
    EXPECT_FALSE(storage_->classAnswers(teacher_, 999999, 0).has_value());
    auto own = storage_->pupilAnswers(teacher_, anaId_, 0);
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->items.size(), 1u);
    EXPECT_EQ(own->schoolYear, 2026);
    // Bruno, of another class, answered nothing.
    auto bruno = storage_->pupilAnswers(teacher_, storage_->findPupil("bruno.reis")->id, 0);
    ASSERT_TRUE(bruno.has_value());
    EXPECT_TRUE(bruno->items.empty());
}

TEST_P(AnswersTest, AClassCountsAsActiveThoseWhoAnsweredLatelyNotThoseWhoseReportsArrivedLately) {
    // Ana's answers of ten days ago arrive now; Bruno's client names no
    // item, so his latest report's arrival is all there is to go by.
    EXPECT_EQ(insert(answer("n3-3", 1, startTime - 10 * day)), "0");
    EXPECT_EQ(insert(report("bruno.reis", bruno_, 1)), "0");
    auto active = [&] {
        std::map<std::string, int> byClass;
        for (const ClassOverview& overview : storage_->classOverviews(teacher_, startTime - 7 * day))
            byClass[overview.code] = overview.activeSince;
        return byClass;
    };
    EXPECT_EQ(active()["5A"], 0);
    EXPECT_EQ(active()["5B"], 1);
    EXPECT_EQ(insert(answer("n3-4", 0, startTime - 6 * day)), "0");
    EXPECT_EQ(active()["5A"], 1);
}

class PostgresAnswersTest : public AnswersTest {};
INSTANTIATE_TEST_SUITE_P(Storage, PostgresAnswersTest, ::testing::Values(Backend::Postgres), backendName);

TEST_P(PostgresAnswersTest, EachSchoolYearHasItsPartitionAndRowsThatCameBeforeItMoveIn) {
    pg::Connection db({database_->conninfo()});
    auto partitionOf = [&](const char* item) {
        return db.exec("SELECT tableoid::regclass::text FROM answers WHERE item = $1", {item}).text(0, 0);
    };
    EXPECT_EQ(insert(answer("n3-2", 1)), "0");
    EXPECT_EQ(partitionOf("n3-2"), "answers_2026");
    // A year the service made no partition for waits in the default one.
    db.exec("INSERT INTO answers (school_year, pupil_id, grp, app, item, is_right, answered_at, arrived_at)"
            " VALUES (2031, $1, 28, 28, 'n3-9', 1, 0, 0)",
            {anaId_});
    EXPECT_EQ(partitionOf("n3-9"), "answers_other");
    // Started in 2030/31, the service makes that year's and moves the row in.
    auto start = [&] {
        pg::Transaction transaction(db);
        bool changed = pg::keepAnswerPartitions(db, 1920000000);  // November 2030
        transaction.commit();
        return changed;
    };
    EXPECT_TRUE(start());
    EXPECT_EQ(partitionOf("n3-9"), "answers_2031");
    EXPECT_EQ(partitionOf("n3-2"), "answers_2026");
    EXPECT_EQ(db.exec("SELECT COUNT(*) FROM answers_other").integer(0, 0), 0);
    EXPECT_EQ(db.exec("SELECT COUNT(*) FROM answers").integer(0, 0), 2);
    // Moved rows keep their rules: a pupil's deletion takes them with it.
    db.exec("DELETE FROM pupils WHERE id = $1", {anaId_});
    EXPECT_EQ(db.exec("SELECT COUNT(*) FROM answers").integer(0, 0), 0);
    // And a second start finds the work done.
    EXPECT_FALSE(start());
}

}  // namespace
}  // namespace server::testing
