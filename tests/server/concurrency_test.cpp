// Many clients at once: no report lost, no registration made twice.
#include <barrier>
#include <thread>

#include "service_fixture.h"

namespace server::testing {
namespace {

// Sends requests from eight threads at once, on each storage backend, and compares the stored
// result with what the replies promised. The threads write only to slots of their own in vectors
// sized beforehand, and the totals are read after every thread has been joined, so the tests need
// no lock. One test makes updates to the same counters collide; the other makes registrations
// compete for one name or one address.
class ConcurrencyTest : public ServiceTest {};
ON_BOTH_BACKENDS(ConcurrencyTest);

TEST_P(ConcurrencyTest, ReportsFromManyClientsAllAddUp) {
    constexpr int threads = 8;
    constexpr int reportsPerThread = 200;
    // Two clients per pupil, so that reports to the same counters collide.
    struct Pupil {
        std::string user;
        std::string password;
    };
    const std::vector<Pupil> accounts = {
        {"ana.silva", "segredo1"}, {"bruno.reis", "outrasenha"}, {"carla.dias", "segredo3"}, {"duarte.m", "segredo4"}};
    addPupil("carla.dias", "segredo3", "Carla Dias", "6A-26");
    addPupil("duarte.m", "segredo4", "Duarte Matos", "6B-26");
    std::vector<std::string> pupils;
    std::vector<std::string> tokens;
    for (const Pupil& account : accounts) {
        pupils.push_back(account.user);
        tokens.push_back(login(account.user, account.password));
        ASSERT_FALSE(tokens.back().empty());
    }

    std::vector<int> refused(threads, 0);
    std::vector<std::thread> clients;
    for (int t = 0; t < threads; ++t) {
        clients.emplace_back([&, t] {
            HttpClient client;
            std::size_t pupil = static_cast<std::size_t>(t) % pupils.size();
            for (int i = 0; i < reportsPerThread; ++i) {
                // Right answers on every third report of a client. The
                // pupil's two clients answer the questions in turns, each
                // flag in one report alone; their later reports carry none.
                int question = 2 * i + t / int(pupils.size()) + 1;
                std::string flags = question <= 30 ? flagsWith({question}) : flagsWith();
                Reply reply = client.post(url("/appsinfophp.php?noCache=900"),
                                          report(pupils[pupil], tokens[pupil], i % 3 == 0 ? 1 : 0, flags,
                                                 i == 0 ? 1 : 0));
                if (reply.status != 200 || reply["erro"] != "0") ++refused[t];
            }
        });
    }
    for (std::thread& client : clients) client.join();

    for (int t = 0; t < threads; ++t) EXPECT_EQ(refused[t], 0) << "client " << t;
    const int clientsPerPupil = threads / static_cast<int>(pupils.size());
    const int rightPerClient = (reportsPerThread + 2) / 3;
    for (std::size_t p = 0; p < pupils.size(); ++p) {
        SCOPED_TRACE(pupils[p]);
        auto counters = storage_->counters(storage_->findPupil(pupils[p])->id, 28, 28);
        ASSERT_TRUE(counters);
        EXPECT_EQ(counters->answers, clientsPerPupil * reportsPerThread);
        EXPECT_EQ(counters->right, clientsPerPupil * rightPerClient);
        EXPECT_EQ(counters->runs, clientsPerPupil);
        // Every flag of either client, none lost to a report at the same moment.
        std::string all = "1";
        for (int q = 2; q <= 30; ++q) all += ",1";
        EXPECT_EQ(counters->flags, all);
    }
}

TEST_P(ConcurrencyTest, FirstReportsOfCountersNotMadeYetAllAddUp) {
    // Eight devices of one pupil report at the same moment to counters that
    // do not exist yet: one report makes the row, the others add to it.
    constexpr int threads = 8;
    constexpr int apps = 40;
    const std::int64_t ana = storage_->findPupil("ana.silva")->id;
    std::barrier together(threads);
    std::vector<std::string> failures(threads);
    std::vector<std::thread> devices;
    for (int t = 0; t < threads; ++t) {
        devices.emplace_back([&, t] {
            try {
                for (int app = 100; app < 100 + apps; ++app) {
                    together.arrive_and_wait();
                    storage_->addReport({ana, app, app, true, t % 2, 1, flagsWith({t + 1}), startTime, ""});
                }
            } catch (const StorageError& error) {
                failures[t] = error.what();
                together.arrive_and_drop();
            }
        });
    }
    for (std::thread& device : devices) device.join();
    for (int t = 0; t < threads; ++t) EXPECT_EQ(failures[t], "") << "device " << t;
    for (int app = 100; app < 100 + apps; ++app) {
        auto counters = storage_->counters(ana, app, app);
        ASSERT_TRUE(counters) << app;
        EXPECT_EQ(counters->answers, threads) << app;
        EXPECT_EQ(counters->right, threads / 2) << app;
        EXPECT_EQ(counters->runs, threads) << app;
        EXPECT_EQ(counters->flags, flagsWith({1, 2, 3, 4, 5, 6, 7, 8})) << app;
    }
}

TEST_P(ConcurrencyTest, OneUserNameIsRegisteredOnceWhenManyTryAtOnce) {
    constexpr int threads = 8;
    // Each case: eight registrations at once that may not all stand, of
    // which exactly one must.
    struct Case {
        const char* what;
        std::vector<std::string> names;  ///< one per thread, or one for all
        bool oneAddress;                 ///< the same e-mail address for all
    } cases[] = {
        {"one name", {"gemeo.1"}, false},
        // Only their folded forms are alike: no unique index sees them as one.
        {"names that fold alike",
         {"gémeo.2", "GÉMEO.2", "Gémeo.2", "gÉmeo.2", "GéMEO.2", "gémEO.2", "GÉmeo.2", "géMeo.2"},
         false},
        {"one e-mail address", {"gemeo.3a", "gemeo.3b", "gemeo.3c", "gemeo.3d", "gemeo.3e", "gemeo.3f", "gemeo.3g",
                                "gemeo.3h"},
         true},
    };
    // Counts the pupils before the first case and goes up by one after each, in step with the
    // single registration that must succeed.
    std::size_t registered = storage_->listPupils().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> answers(threads);
        std::vector<std::thread> clients;
        for (int t = 0; t < threads; ++t) {
            clients.emplace_back([&, t] {
                HttpClient client;
                std::string name = c.names.size() == 1 ? c.names[0] : c.names[static_cast<std::size_t>(t)];
                // Unless the case is about the address, it is built from the thread number and the
                // pupil count. It then differs between threads and between cases, and only the
                // name can clash.
                std::string email = c.oneAddress ? "gemeo@mail.pt"
                                                 : "gemeo" + std::to_string(t) + "." + std::to_string(registered) +
                                                       "@mail.pt";
                FormFields fields = {{"action", "registoBD"}, {"c1", name},           {"c2", std::to_string(t + 1)},
                                     {"c3", "Gémeo Um"},     {"c4", "1/1/2014"},     {"c5", "VELKARIA"},
                                     {"c6", "5A-26"},        {"c7", email},
                                     {"c8", "senha" + std::to_string(t) + "xx"},     {"c9", "velkri"},
                                     {"c10", "Portugal"}};
                answers[t] = client.post(url("/registerLog.php"), fields)["uOK"];
            });
        }
        for (std::thread& client : clients) client.join();
        // Exactly one acceptance and seven refusals. A request that failed in some other way would
        // give neither answer and upset one of the counts.
        EXPECT_EQ(std::count(answers.begin(), answers.end(), "1"), 1);
        EXPECT_EQ(std::count(answers.begin(), answers.end(), "0"), threads - 1);
        EXPECT_EQ(storage_->listPupils().size(), ++registered);
    }
}

}  // namespace
}  // namespace server::testing
