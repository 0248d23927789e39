// What the storage gives the teachers' pages: a class or a pupil only to
// their own teacher, the totals of the class list, the dates of the first
// and last report (none for rows from before first reports were kept), and
// the teachers' sessions. On both databases.
#include "service_fixture.h"

namespace server::testing {
namespace {

// Each test starts on a new database with one school and two teachers: profA has classes 5A-26 and
// 6B-25, profB has 5C-26. Tests add pupils and reports through the helpers, which turn codes, user
// names and labels into ids, and then read back through the storage calls that take a teacher's
// id. Times are small plain numbers passed in by the test, so no result depends on the clock.
class TeacherStorageTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { open(); }

    // The order matters: a teacher names the school, and a class names its teacher, so each must
    // be stored before what refers to it.
    void open() {
        storage_ = database_.open(2);
        storage_->addSchool({"S1", "Escola Um"});
        storage_->addTeacher("profA", "Marta Sá", "S1");
        storage_->addTeacher("profB", "João Pinto", "S1");
        storage_->addClass("profA", "5A", "26");
        storage_->addClass("profA", "6B", "25");
        storage_->addClass("profB", "5C", "26");
    }

    // The code must be one that open() added, as the result is dereferenced unchecked.
    std::int64_t teacher(const std::string& code) { return storage_->findTeacherAccount(code)->id; }

    // Labels join code and year, so "5A" and "26" match "5A-26". Only the given teacher's classes
    // are searched, and 0 comes back when none matches. The 0 passed as the time has no effect
    // here, since the activity count is not read.
    std::int64_t classOf(const std::string& code, const std::string& label) {
        for (const ClassOverview& overview : storage_->classOverviews(teacher(code), 0)) {
            if (overview.code + "-" + overview.yearCode == label) return overview.id;
        }
        return 0;
    }

    // Returns the new pupil's id. A failed registration is recorded with ADD_FAILURE because the
    // fatal ASSERT macros cannot be used in a function that returns a value.
    std::int64_t pupil(const std::string& user, const std::string& label, int number = 0) {
        NewPupil pupil;
        pupil.userName = user;
        pupil.fullName = "Nome de " + user;
        pupil.passwordHash = "hash-" + user;
        pupil.schoolCode = "S1";
        pupil.classLabel = label;
        pupil.classNumber = number;
        if (storage_->addPupil(pupil) != RegisterResult::Registered) ADD_FAILURE() << user;
        return storage_->findPupil(user)->id;
    }

    // The same app number fills two fields, so reports with equal `app` for one pupil add up in
    // one counter row, and a different `app` starts another.
    void report(std::int64_t pupilId, int right, int answers, std::int64_t at, int app = 28) {
        storage_->addReport({pupilId, app, app, true, right, answers, flagsWith({1}), at, ""});
    }

    // Declared before storage_ so that it is destroyed after it: the storage closes its
    // connections before the folder is removed or the schema dropped.
    TestDatabase database_{GetParam()};
    std::unique_ptr<Storage> storage_;
};
ON_BOTH_BACKENDS(TeacherStorageTest);

TEST_P(TeacherStorageTest, ATeacherFindsAndChangesOnlyThePupilsOfTheirOwnClasses) {
    std::int64_t ana = pupil("ana.silva", "5A-26");
    std::int64_t rui = pupil("rui.lopes", "5C-26");
    // Gives the refused endPupilSessions call below a real session that it could have ended.
    storage_->addSession(rui, hashToken("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"), 0, tokenLifetimeSeconds);
    std::int64_t a = teacher("profA");
    std::int64_t b = teacher("profB");
    // Taken after all the setup, so that any difference later comes from the calls under test.
    std::string before = database_.snapshot();

    EXPECT_TRUE(storage_->classReport(a, classOf("profA", "5A-26")));
    EXPECT_TRUE(storage_->pupilReport(a, ana));
    EXPECT_FALSE(storage_->classReport(a, classOf("profB", "5C-26")));
    EXPECT_FALSE(storage_->classReport(b, classOf("profA", "5A-26")));
    // An id that no row has gets the same answer as another teacher's class, and likewise for
    // pupils below.
    EXPECT_FALSE(storage_->classReport(a, 9999));
    EXPECT_FALSE(storage_->pupilReport(a, rui));
    EXPECT_FALSE(storage_->pupilReport(a, 9999));
    EXPECT_FALSE(storage_->setPupilPassword(a, rui, "hash-novo"));
    EXPECT_FALSE(storage_->endPupilSessions(a, rui));
    EXPECT_FALSE(storage_->setPupilPassword(b, ana, "hash-novo"));
    EXPECT_EQ(database_.snapshot(), before) << "nothing changed";

    // The same calls now succeed for the right teacher, which shows that the refusals came from
    // ownership and not from a missing session or pupil. The result is the number of sessions
    // ended.
    EXPECT_EQ(storage_->endPupilSessions(b, rui), 1);
    EXPECT_TRUE(storage_->setPupilPassword(a, ana, "hash-novo"));
    EXPECT_EQ(storage_->findPupil("ana.silva")->passwordHash, "hash-novo");
}

TEST_P(TeacherStorageTest, AClassReportHoldsEveryPupilWithEveryCounterRow) {
    std::int64_t ana = pupil("ana.silva", "5A-26", 3);
    std::int64_t rui = pupil("rui.lopes", "5A-26");
    pupil("bea.reis", "5C-26");  // another teacher's
    report(ana, 1, 2, 1000);
    report(ana, 1, 1, 2000);
    report(ana, 2, 4, 1500, 7);
    // From here on this local hides the report() helper, so every report has to be added above.
    auto report = storage_->classReport(teacher("profA"), classOf("profA", "5A-26"));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->info.code, "5A");
    EXPECT_EQ(report->info.yearCode, "26");
    EXPECT_EQ(report->info.schoolName, "Escola Um");
    ASSERT_EQ(report->pupils.size(), 2u);
    // The order of the pupils is not part of what is tested, so they are told apart by id.
    const ClassPupil& first = report->pupils[0].id == ana ? report->pupils[0] : report->pupils[1];
    const ClassPupil& second = report->pupils[0].id == ana ? report->pupils[1] : report->pupils[0];
    EXPECT_EQ(first.classNumber, 3);
    EXPECT_EQ(second.id, rui);
    EXPECT_EQ(second.classNumber, 0);
    EXPECT_TRUE(second.progress.empty());
    ASSERT_EQ(first.progress.size(), 2u);
    // The order of the rows does matter: app 7 comes before app 28, although its report was stored
    // last.
    const PupilProgress& app7 = first.progress[0];
    const PupilProgress& app28 = first.progress[1];
    // The two reports for app 28 add up to 1 + 1 right, 2 + 1 answers and 2 runs; the 2 of 4 for
    // app 7 stay out.
    EXPECT_EQ((std::vector<std::int64_t>{app28.counters.right, app28.counters.answers, app28.counters.runs}),
              (std::vector<std::int64_t>{2, 3, 2}));
    EXPECT_EQ(app28.firstReportAt, 1000);
    EXPECT_EQ(app28.lastReportAt, 2000);
    EXPECT_EQ(app7.app, 7);
}

TEST_P(TeacherStorageTest, TheClassListCountsPupilsThoseActiveSinceATimeAndTheirAnswers) {
    std::int64_t ana = pupil("ana.silva", "5A-26");
    std::int64_t rui = pupil("rui.lopes", "5A-26");
    pupil("eva.dias", "5A-26");
    pupil("bea.reis", "5C-26");
    report(ana, 3, 4, 5000);
    report(ana, 1, 1, 5000, 7);  // two rows of one pupil count her once
    report(rui, 0, 2, 100);
    // With 1000 as the limit, Ana's reports at 5000 make her active; Rui's at 100 does not, nor
    // does Eva, who has none.
    auto classes = storage_->classOverviews(teacher("profA"), 1000);
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0].code, "5A");
    // The totals ignore the time limit: 3 + 1 + 0 right and 4 + 1 + 2 answers include Rui's old
    // report.
    EXPECT_EQ((std::vector<std::int64_t>{classes[0].pupils, classes[0].activeSince, classes[0].right,
                                         classes[0].answers}),
              (std::vector<std::int64_t>{3, 1, 4, 7}));
    // A class without pupils is still listed, with zeros.
    EXPECT_EQ(classes[1].code, "6B");
    EXPECT_EQ((std::vector<std::int64_t>{classes[1].pupils, classes[1].activeSince, classes[1].right,
                                         classes[1].answers}),
              (std::vector<std::int64_t>{0, 0, 0, 0}));
}

TEST_P(TeacherStorageTest, CountersFromBeforeFirstReportsWereKeptHaveNoFirstDate) {
    // This test works on a second database, so the fixture's storage is closed first.
    storage_.reset();
    // A database as the build before the teachers' pages left it.
    TestDatabase old(GetParam());
    old.createAtVersion(3);
    // Parents go in before children, and the references of 1 rely on new tables numbering their
    // rows from 1.
    for (const char* sql : {
             "INSERT INTO schools (code, name) VALUES ('S1', 'Escola Um')",
             "INSERT INTO teachers (code, name, school_id) VALUES ('profA', 'Marta Sá', 1)",
             "INSERT INTO classes (school_id, teacher_id, code, year_code) VALUES (1, 1, '5A', '26')",
             "INSERT INTO pupils (user_name, full_name, password_hash, school_id, class_id, teacher_id,"
             " created_at, name_key) VALUES ('ana.silva', 'Ana Silva', 'h', 1, 1, 1, 0, 'ana.silva')",
             "INSERT INTO progress (pupil_id, grp, app, right_answers, answers, runs, flags, updated_at)"
             " VALUES (1, 28, 28, 5, 6, 2, '0', 700)",
         }) {
        old.execute(sql);
    }
    auto opened = old.open(1);
    Storage& storage = *opened;
    auto before = storage.pupilReport(1, 1);
    ASSERT_TRUE(before);
    ASSERT_EQ(before->pupil.progress.size(), 1u);
    EXPECT_EQ(before->pupil.progress[0].firstReportAt, std::nullopt);
    EXPECT_EQ(before->pupil.progress[0].lastReportAt, 700);
    EXPECT_FALSE(storage.findTeacherAccount("profA")->passwordHash.size()) << "no password until one is set";

    // The answers grow from 6 to 7 and the last date moves to 900, but the unknown first date must
    // not be filled with 900.
    storage.addReport({1, 28, 28, false, 1, 1, flagsWith(), 900, ""});
    auto after = storage.pupilReport(1, 1);
    EXPECT_EQ(after->pupil.progress[0].firstReportAt, std::nullopt) << "a later report is not the first";
    EXPECT_EQ(after->pupil.progress[0].lastReportAt, 900);
    EXPECT_EQ(after->pupil.progress[0].counters.answers, 7);
}

TEST_P(TeacherStorageTest, ANewSessionSweepsAwayTheExpiredAndTheIdle) {
    std::int64_t a = teacher("profA");
    std::int64_t b = teacher("profB");
    TokenHash expired = hashToken("1"), idle = hashToken("2"), used = hashToken("3"), fresh = hashToken("4");
    // The numbers are the creation time, the expiry and the last-use time below which other
    // sessions are swept. With a limit of 0, and the first expiry at 100 still ahead of 50, these
    // three additions remove nothing.
    storage_->addTeacherSession(a, expired, 0, 100, 0);
    storage_->addTeacherSession(b, idle, 50, 10000, 0);
    storage_->addTeacherSession(b, used, 50, 10000, 0);
    storage_->touchTeacherSession(used, 900);
    storage_->touchTeacherSession(used, 800);  // a use older than the one written down changes nothing
    EXPECT_EQ(storage_->findTeacherSession(used)->lastUsedAt, 900);

    // At time 1000 with limit 500, `expired` ended at 100 and `idle` was last used at 50, so both
    // go, whichever teacher they belong to; `used` stays because of its touch at 900.
    storage_->addTeacherSession(a, fresh, 1000, 9000, 500);
    EXPECT_FALSE(storage_->findTeacherSession(expired));
    EXPECT_FALSE(storage_->findTeacherSession(idle));
    EXPECT_TRUE(storage_->findTeacherSession(used));
    auto session = storage_->findTeacherSession(fresh);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->teacherCode, "profA");
    EXPECT_EQ(session->teacherName, "Marta Sá");
    // A new session counts as used at its creation, so the last value is 1000 too.
    EXPECT_EQ((std::vector<std::int64_t>{session->createdAt, session->expiresAt, session->lastUsedAt}),
              (std::vector<std::int64_t>{1000, 9000, 1000}));
    storage_->endTeacherSession(fresh);
    EXPECT_FALSE(storage_->findTeacherSession(fresh));
}

}  // namespace
}  // namespace server::testing
