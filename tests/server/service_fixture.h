// The service running in-process on an ephemeral loopback port, on a fresh
// database (SQLite or PostgreSQL: the tests run on both) with the demo
// school, a second school and two pupils, under a clock the test moves.
// Passwords are hashed with argon2id's smallest limits so that logins cost
// microseconds.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "gate.h"
#include "http_client.h"
#include "server/http/http_server.h"
#include "server/service_parts.h"
#include "test_database.h"

namespace server::testing {

using wire::FormFields;

/// A database as a build before names were folded left it: two pupils,
/// "joão.case1" (full name "João Primeiro", password "senha-um") and
/// "JOÃO.CASE1" ("João Segundo", "senha-dois"), whose names now fold alike,
/// and "ana.silva" ("Ana Silva", "segredo1").
void makeDatabaseWithNamesThatFoldAlike(const TestDatabase& database);

/// Thirty flags, with 1 at the given question numbers (1 to 30).
std::string flagsWith(std::initializer_list<int> questions = {});

/// A request the service must refuse, and the whole reply it must give.
struct Refusal {
    std::string what;
    FormFields fields;
    FormFields reply;
};

/// `fields` with `name` set to `value`, or removed.
FormFields with(FormFields fields, const std::string& name, const std::string& value);
FormFields without(FormFields fields, const std::string& name);

class ServiceTest : public ::testing::TestWithParam<Backend> {
protected:
    static constexpr const char* yearCode = "26";
    static constexpr std::int64_t startTime = 1760000000;  // October 2025

    void SetUp() override;
    void TearDown() override;

    /// What a test may set otherwise: the HTTP layer's limits (on an
    /// ephemeral loopback port), the login limits, the hash pool's workers
    /// and longest wait.
    virtual HttpServerOptions httpOptions() const;
    virtual LoginLimits loginLimits() const { return {}; }
    /// Served behind TLS, as with --public-url https://...
    virtual bool servedOverTls() const { return false; }
    virtual HashPool::Limits hashLimits() const;

    /// POSTs to the script `name` ("newSamdVelkar.php") with the query
    /// string the app adds.
    Reply post(const std::string& name, const FormFields& fields);
    std::string url(const std::string& pathAndQuery) const;

    /// Posts each request to the script `name`: each is answered with
    /// status 200 and exactly its reply, and none of them changes the
    /// database.
    void expectRefusals(const std::string& name, const std::vector<Refusal>& refusals);

    /// Logs in and returns the token (empty when refused).
    std::string login(const std::string& user, const std::string& password);
    FormFields report(const std::string& user, const std::string& token, int right,
                      const std::string& flags = flagsWith(), int first = 0);
    FormFields fetch(const std::string& user, const std::string& token);

    /// Adds a pupil of the demo school directly to the storage.
    void addPupil(const std::string& user, const std::string& password, const std::string& name,
                  const std::string& classLabel, const std::string& email = "");

    /// Keeps every hash worker busy until `hashGate_` opens (at the latest
    /// when the test ends): logins and registrations then wait in the
    /// pool's queue.
    void holdHashWorkers();

    /// Stops the service and starts it again on the same database, on another port.
    void restartService();

    std::string snapshot() const { return database_->snapshot(); }
    void advanceClock(std::int64_t seconds) { now_ += seconds; }

    void startService();
    void stopService();

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<ServiceParts> parts_;
    Storage* storage_ = nullptr;
    const PasswordHasher* passwords_ = nullptr;
    HashPool* hashes_ = nullptr;
    std::unique_ptr<HttpServer> http_;
    std::atomic<std::int64_t> now_{startTime};
    Gate hashGate_;
    HttpClient client_;
};

/// The service with its two pupils logged in, each with a token.
class LoggedInTest : public ServiceTest {
protected:
    void SetUp() override;

    std::string ana_;
    std::string bruno_;
};

}  // namespace server::testing
