/*
 * Sets up pupils with sessions, builds the form each one sends, and afterwards compares the
 * database with what was acknowledged. Reporter ties these steps together: addReporters fills in
 * the name and token, and the code that sends the forms has to record every acknowledged id and
 * right answer itself. expectStoredOnce trusts that record, so it belongs after the last reply has
 * been noted.
 */
#include "outbox_reporters.h"

#include <gtest/gtest.h>

#include "server/admin/demo_seed.h"
#include "server/rules/tokens.h"
#include "service_fixture.h"

namespace server::testing {

std::vector<Reporter> addReporters(Storage& storage, const std::string& prefix, int count) {
    seedDemo(storage, "26");
    std::vector<Reporter> reporters(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Reporter& reporter = reporters[static_cast<std::size_t>(i)];
        reporter.user = prefix + std::to_string(i);
        NewPupil pupil;
        pupil.userName = reporter.user;
        pupil.fullName = "Aluno R";
        pupil.passwordHash = "x";
        pupil.schoolCode = "VELKARIA";
        pupil.classLabel = "5A-26";
        EXPECT_EQ(storage.addPupil(pupil), RegisterResult::Registered) << reporter.user;
        reporter.token = newToken();
        // The storage gets only the token's hash; the reporter keeps the token itself, which
        // reportFields sends.
        storage.addSession(storage.findPupil(reporter.user)->id, hashToken(reporter.token), 0, 4102444800);
    }
    return reporters;
}

std::string randomRid(std::mt19937_64& random) {
    static const char digits[] = "0123456789abcdef";
    std::string rid;
    // 16 divides the generator's 2^64 values evenly, so the remainder favours no digit.
    for (int i = 0; i < 32; ++i) rid += digits[random() % 16];
    return rid;
}

wire::FormFields reportFields(const Reporter& reporter, const std::string& rid, int right) {
    return {{"user", reporter.user}, {"gr", "28"},          {"app", "28"},           {"freq", "0"},
            {"nc", std::to_string(right)}, {"nt", "1"},     {"probl", flagsWith()}, {"action", "insere"},
            {"token", reporter.token},     {"rid", rid}};
}

std::int64_t expectStoredOnce(pg::Connection& db, const std::vector<Reporter>& reporters) {
    std::int64_t total = 0;
    for (const Reporter& reporter : reporters) {
        SCOPED_TRACE(reporter.user);
        // The left join keeps a pupil without progress as one row of nulls, read as 0 below; a
        // second progress row would fail the row check.
        pg::Result pupil = db.exec("SELECT p.id, g.answers, g.right_answers FROM pupils p"
                                   " LEFT JOIN progress g ON g.pupil_id = p.id WHERE p.user_name = $1",
                                   {reporter.user});
        if (pupil.rows() != 1) {
            ADD_FAILURE() << "the pupil is not there once";
            continue;
        }
        auto answers = pupil.optionalInteger(0, 1).value_or(0);
        // One answer per report makes the counter equal the number of ids: with three
        // acknowledged, a report counted twice shows 4 here, which the set of ids below could not
        // reveal.
        EXPECT_EQ(answers, static_cast<std::int64_t>(reporter.acknowledged.size()));
        EXPECT_EQ(pupil.optionalInteger(0, 2).value_or(0), reporter.acknowledgedRight);
        pg::Result stored = db.exec("SELECT rid FROM report_requests WHERE pupil_id = $1", {pupil.integer(0, 0)});
        std::set<std::string> rids;
        for (int row = 0; row < stored.rows(); ++row) rids.insert(stored.text(row, 0));
        EXPECT_EQ(rids, reporter.acknowledged) << "each acknowledged id stored, and no other";
        total += answers;
    }
    return total;
}

}  // namespace server::testing
