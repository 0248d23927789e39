// The real executable killed with SIGKILL while clients report, then
// started again on the same data folder: every report it acknowledged is
// still counted.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "server/admin/demo_seed.h"
#include "server/storage/sqlite/sqlite_storage.h"
#include "server_process.h"
#include "service_fixture.h"

namespace server::testing {
namespace {

// One pupil's account and what its client thread counted. Stored reports must lie between
// acknowledged and attempted, since the kill can leave a report taken but unanswered. The Right
// pair bounds the right answers in the same way. Atomics cannot be moved, so pupils are held by
// pointer.
struct Pupil {
    std::string user;
    std::string password;
    std::string token;
    std::atomic<int> acknowledged{0};
    std::atomic<int> acknowledgedRight{0};
    std::atomic<int> attempted{0};
    std::atomic<int> attemptedRight{0};
};

/// The one question a pupil's report `i` (from 0) flags: ten reports each,
/// so that the merged flags tell how many reports were stored.
int questionOfReport(int i) { return std::min(30, i / 10 + 1); }

/// The flags of questions 1 to `last`.
std::string flagsUpTo(int last) {
    std::string flags = flagsWith({1});
    // Flags stand at every second character, so question 3 is at index 4. Question 1 is set from
    // the start, so `last` must be at least 1.
    for (int q = 2; q <= last; ++q) flags[2 * (q - 1)] = '1';
    return flags;
}

TEST(DurabilityTest, AcknowledgedReportsSurviveAKillDuringLoad) {
    TempFolder data;
    std::vector<std::unique_ptr<Pupil>> pupils;
    {
        // This block closes the test's own storage before the server opens the same folder.
        SqliteStorage storage(data.path(), 1);
        PasswordHasher passwords(HashLimits::minimal());
        seedDemo(storage, "26");
        for (int i = 0; i < 4; ++i) {
            auto pupil = std::make_unique<Pupil>();
            pupil->user = "aluno.k" + std::to_string(i);
            pupil->password = "senha-" + std::to_string(i);
            NewPupil row;
            row.userName = pupil->user;
            row.fullName = "Aluno K";
            row.passwordHash = passwords.hash(pupil->password);
            row.schoolCode = "VELKARIA";
            row.classLabel = "5A-26";
            ASSERT_EQ(storage.addPupil(row), RegisterResult::Registered);
            pupils.push_back(std::move(pupil));
        }
    }

    auto first = std::make_unique<ServerProcess>(data.path());
    ASSERT_FALSE(first->url().empty()) << "the server did not start";
    HttpClient client;
    for (auto& pupil : pupils) {
        Reply reply = client.post(first->url() + "newSamdVelkar.php",
                                  {{"usern", pupil->user}, {"passw", pupil->password}, {"action", "dpassword"}});
        pupil->token = reply["token"];
        // The same token is used again after the restart, so the login has to survive the kill as
        // well.
        ASSERT_EQ(pupil->token.size(), 32u);
    }

    std::atomic<int> total{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> clients;
    for (auto& pupil : pupils) {
        clients.emplace_back([&, p = pupil.get(), url = first->url()] {
            HttpClient own;
            for (int i = 0; !stop; ++i) {
                // Answers alternate, wrong for even `i` and right for odd: 25 reports hold 12
                // right ones.
                int right = i % 2;
                // Counted as attempted before sending: a report the server
                // took may never have been answered.
                p->attempted++;
                p->attemptedRight += right;
                // Each client waits for a reply before its next report, so a pupil's reports reach
                // the server in the order of `i`.
                Reply reply = own.post(url + "appsinfophp.php?noCache=900",
                                       {{"user", p->user}, {"gr", "28"}, {"app", "28"}, {"freq", "0"},
                                        {"nc", std::to_string(right)}, {"nt", "1"},
                                        {"probl", flagsWith({questionOfReport(i)})}, {"action", "insere"},
                                        {"token", p->token}});
                if (reply.status == 0) break;  // the server is gone
                if (reply.status == 200 && reply["erro"] == "0") {
                    p->acknowledged++;
                    p->acknowledgedRight += right;
                    total++;
                }
            }
        });
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The deadline turns a stalled server into a failure below instead of an endless wait.
    while (total < 400 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The kill comes before `stop`, so that it lands while the clients are still sending.
    first->kill(SIGKILL);
    stop = true;
    for (std::thread& thread : clients) thread.join();
    // Checked only after the joins: a failed ASSERT returns, and destroying a thread not yet
    // joined would end the whole test program.
    ASSERT_GE(total.load(), 400);

    ServerProcess second(data.path());
    ASSERT_FALSE(second.url().empty()) << "the server did not start again";
    for (auto& pupil : pupils) {
        SCOPED_TRACE(pupil->user);
        Reply reply = client.post(second.url() + "appsinfophp.php",
                                  {{"user", pupil->user}, {"gr", "28"}, {"app", "28"}, {"action", "devolveD"},
                                   {"token", pupil->token}});
        ASSERT_EQ(reply["erro"], "0");
        int stored = std::stoi(reply["dbt"]);
        int storedRight = std::stoi(reply["dbc"]);
        EXPECT_GE(stored, pupil->acknowledged.load());
        // One more than acknowledged is no error: the server may have stored a report and died
        // before answering.
        EXPECT_LE(stored, pupil->attempted.load());
        EXPECT_GE(storedRight, pupil->acknowledgedRight.load());
        EXPECT_LE(storedRight, pupil->attemptedRight.load());
        // With 25 stored, the last is report 24, which flags question 24 / 10 + 1 = 3, so
        // questions 1 to 3 must be set. From report 290 on the question stays at 30.
        EXPECT_EQ(reply["dbp"], flagsUpTo(questionOfReport(stored - 1))) << "the flags of the reports stored";
    }
    second.kill(SIGTERM);

    sqlite3* db = nullptr;
    // Opened read-only, so that the check itself cannot change the file.
    ASSERT_EQ(sqlite3_open_v2((data.path() / SqliteStorage::fileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    // SQLite answers a sound database with the single row "ok" and otherwise with rows naming the
    // problems, so the first row decides.
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(check);
    sqlite3_close(db);
}

}  // namespace
}  // namespace server::testing
