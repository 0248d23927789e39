#include "service_fixture.h"

#include <thread>

#include "server/admin/demo_seed.h"

namespace server::testing {

void makeDatabaseWithNamesThatFoldAlike(const TestDatabase& database) {
    database.createAtVersion(1);
    PasswordHasher passwords(HashLimits::minimal());
    database.execute("INSERT INTO schools (code, name) VALUES ('S1', 'Escola Um')");
    const char* pupils[][3] = {{"joão.case1", "João Primeiro", "senha-um"},
                               {"JOÃO.CASE1", "João Segundo", "senha-dois"},
                               {"ana.silva", "Ana Silva", "segredo1"}};
    for (const auto& [user, name, password] : pupils) {
        // Written by SQL on the version 1 schema, not through Storage. The school_id of 1 relies
        // on the school inserted above being the first row of its table.
        database.execute("INSERT INTO pupils (user_name, full_name, password_hash, school_id, created_at)"
                         " VALUES ($1, $2, $3, 1, 0)",
                         {user, name, passwords.hash(password)});
    }
}

std::string flagsWith(std::initializer_list<int> questions) {
    std::string flags;
    for (int question = 1; question <= 30; ++question) {
        if (question > 1) flags += ',';
        // flagsWith({2}) gives "0,1,0," and so on: thirty digits with commas between them. A
        // number outside 1 to 30 sets nothing.
        bool set = std::find(questions.begin(), questions.end(), question) != questions.end();
        flags += set ? '1' : '0';
    }
    return flags;
}

void ServiceTest::SetUp() {
    database_ = std::make_unique<TestDatabase>(GetParam());
    // Must come before the seeding, which goes through the storage_ pointer set here.
    startService();

    seedDemo(*storage_, yearCode);
    // A second school with its own teacher and class lets tests mix up values that are each valid
    // but do not belong together.
    storage_->addSchool({"EB23NORTE", "EB 2,3 do Norte"});
    storage_->addTeacher("prof2", "Rui Costa", "EB23NORTE");
    storage_->addClass("prof2", "7C", yearCode);
    storage_->addSchool({"EMPTY", "Escola Sem Turmas"});
    storage_->addTeacher("semturmas", "Rita Lopes", "EMPTY");
    addPupil("ana.silva", "segredo1", "Ana Maria Silva", "5A-26", "ana.silva@escola.pt");
    addPupil("bruno.reis", "outrasenha", "Bruno Reis", "5B-26");
}

void ServiceTest::startService() {
    ServiceSettings settings;
    settings.database = database_->choice();
    settings.databaseConnections = 6;
    settings.hashing = HashLimits::minimal();
    settings.hashWorkers = hashLimits().workers;
    settings.maxHashWait = hashLimits().maxWait;
    settings.login = loginLimits();
    settings.secureCookies = servedOverTls();
    // Reads the atomic at each call, so advanceClock() also moves the time of a service already
    // running.
    settings.now = [this] { return now_.load(); };
    parts_ = std::make_unique<ServiceParts>(settings);
    // These point into parts_ and are set anew at each start; a copy taken before a restart must
    // not be used after it.
    storage_ = &parts_->storage;
    passwords_ = &parts_->passwords;
    hashes_ = &parts_->hashes;
    http_ = std::make_unique<HttpServer>(httpOptions(), [this](const HttpRequest& request, Respond respond) {
        parts_->service.handle(request, std::move(respond));
    });
}

void ServiceTest::stopService() {
    http_.reset();
    parts_.reset();
}

void ServiceTest::restartService() {
    stopService();
    startService();
}

void LoggedInTest::SetUp() {
    ServiceTest::SetUp();
    ana_ = login("ana.silva", "segredo1");
    bruno_ = login("bruno.reis", "outrasenha");
    ASSERT_FALSE(ana_.empty());
    ASSERT_FALSE(bruno_.empty());
}

void ServiceTest::TearDown() {
    // Lets go any workers still held by holdHashWorkers(), which would otherwise be waiting while
    // the pool is taken down.
    hashGate_.open();
    stopService();
    database_.reset();
}

void ServiceTest::holdHashWorkers() {
    std::atomic<unsigned> held{0};
    for (unsigned i = 0; i < hashLimits().workers; ++i) {
        hashes_->submit(
            "held", [this, &held] {
                ++held;
                hashGate_.wait();
            },
            [](HashPool::Clock::duration) { FAIL() << "the hash pool refused to hold a worker"; });
    }
    while (held < hashLimits().workers) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpServerOptions ServiceTest::httpOptions() const {
    HttpServerOptions options;
    // Port 0 lets the system choose, so url() asks the running server for its port on each call.
    options.address = *ListenAddress::parse("127.0.0.1:0");
    options.threads = 4;
    return options;
}

HashPool::Limits ServiceTest::hashLimits() const { return {.workers = 2, .maxWait = std::chrono::seconds(3)}; }

std::string ServiceTest::url(const std::string& pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(http_->port()) + pathAndQuery;
}

Reply ServiceTest::post(const std::string& name, const FormFields& fields) {
    return client_.post(url("/" + name + "?noCache=8100"), fields);
}

FormFields with(FormFields fields, const std::string& name, const std::string& value) {
    fields[name] = value;
    return fields;
}

FormFields without(FormFields fields, const std::string& name) {
    fields.erase(name);
    return fields;
}

void ServiceTest::expectRefusals(const std::string& name, const std::vector<Refusal>& refusals) {
    std::string before = snapshot();
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        Reply reply = post(name, refusal.fields);
        EXPECT_EQ(reply.status, 200);
        ASSERT_TRUE(reply.variables);
        EXPECT_EQ(*reply.variables, refusal.reply);
    }
    EXPECT_EQ(snapshot(), before);
}

std::string ServiceTest::login(const std::string& user, const std::string& password) {
    Reply reply = post("newSamdVelkar.php", {{"usern", user}, {"passw", password}, {"action", "dpassword"}});
    // A login counts only when the reply gives a name; otherwise the token is ignored and the
    // result is empty.
    return reply["onome"].empty() || reply["onome"] == "<missing>" ? "" : reply["token"];
}

FormFields ServiceTest::report(const std::string& user, const std::string& token, int right,
                               const std::string& flags, int first) {
    // "nt" is fixed at 1, so each report stands for one answer and right is 0 or 1.
    return {{"user", user},
            {"gr", "28"},
            {"app", "28"},
            {"freq", std::to_string(first)},
            {"nc", std::to_string(right)},
            {"nt", "1"},
            {"probl", flags},
            {"action", "insere"},
            {"token", token}};
}

FormFields ServiceTest::fetch(const std::string& user, const std::string& token) {
    return {{"user", user}, {"gr", "28"}, {"app", "28"}, {"action", "devolveD"}, {"token", token}};
}

void ServiceTest::addPupil(const std::string& user, const std::string& password, const std::string& name,
                           const std::string& classLabel, const std::string& email) {
    NewPupil pupil;
    pupil.userName = user;
    pupil.fullName = name;
    pupil.passwordHash = passwords_->hash(password);
    pupil.schoolCode = "VELKARIA";
    pupil.classLabel = classLabel;
    pupil.email = email;
    pupil.createdAt = now_;
    // A failure here ends only this helper; the caller goes on, with the failure recorded.
    ASSERT_EQ(storage_->addPupil(pupil), RegisterResult::Registered);
}

}  // namespace server::testing
