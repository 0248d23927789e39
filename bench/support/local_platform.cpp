#include "local_platform.h"

#include <curl/curl.h>
#include <stdlib.h>

#include <ctime>
#include <mutex>
#include <stdexcept>

#include "server/admin/demo_seed.h"
#include "server/serve_command.h"
#include "server/http/open_files.h"
#include "server/rules/tokens.h"
#include "wire/form_codec.h"

namespace bench {

namespace {

// Shared by all pupils, so one hash serves them all and loginBody can send the plain text.
const std::string password = "senha-bench";

std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// libcurl may deliver a reply in several pieces, hence the append. Returning any other count than
// it passed in would abort the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

}  // namespace

LocalPlatform::LocalPlatform(Settings settings) {
    if (settings.join) {
        settings.postgres = settings.join->postgres_;
        settings.pooler = settings.join->pooler_;
    }
    if (settings.postgres.empty()) {
        std::string pattern = (settings.parent / "velkaria-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder in " + settings.parent.string());
        folder_ = pattern;
    }
    postgres_ = settings.postgres;
    pooler_ = settings.pooler;
    unsigned connections = server::defaultDatabaseConnections(settings.threads, settings.hashWorkers);
    server::ServiceSettings service;
    service.database.dataFolder = folder_;
    service.database.postgres = postgres_;
    service.database.pooler = pooler_;
    service.databaseConnections = static_cast<int>(connections);
    service.grouping = settings.grouping;
    service.hashing = settings.hashing;
    service.hashWorkers = settings.hashWorkers;
    service.login = settings.login;
    service.now = &now;
    parts_ = std::make_unique<server::ServiceParts>(service);
    server::HttpServerOptions options;
    options.address = *server::ListenAddress::parse("127.0.0.1:0");
    options.threads = settings.threads;
    options.connectionLimit =
        server::roomForConnections(settings.threads, server::descriptorsKept(service.database, static_cast<int>(connections)))
            .connections;
    http_ = std::make_unique<server::HttpServer>(options, [this](const server::HttpRequest& request,
                                                                server::Respond respond) {
        parts_->service.handle(request, std::move(respond));
    });

    if (settings.join) {
        users_ = settings.join->users_;
        tokens_ = settings.join->tokens_;
    } else {
        addPupils(settings);
    }
}

void LocalPlatform::addPupils(const Settings& settings) {
    server::Storage& storage = parts_->storage;
    server::seedDemo(storage, "26");
    std::string passwordHash = parts_->passwords.hash(password);
    for (int i = 0; i < settings.pupils; ++i) {
        server::NewPupil pupil;
        // The prefix keeps the names of different setups apart when they share a database.
        pupil.userName = settings.userPrefix + std::to_string(i);
        pupil.fullName = "Aluno B";
        pupil.passwordHash = passwordHash;
        pupil.schoolCode = "VELKARIA";
        pupil.classLabel = "5A-26";
        storage.addPupil(pupil);
        std::string token = server::newToken();
        // The database gets only the token's hash; the token itself stays in tokens_ for
        // reportBody.
        storage.addSession(storage.findPupil(pupil.userName)->id, server::hashToken(token), now(),
                             now() + server::tokenLifetimeSeconds);
        users_.push_back(pupil.userName);
        tokens_.push_back(token);
    }
}

LocalPlatform::~LocalPlatform() {
    // The server goes first because its handler uses parts_, and the service goes before the
    // folder its database lies in. With PostgreSQL folder_ is empty and nothing is removed.
    http_.reset();
    parts_.reset();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

std::string LocalPlatform::url(const std::string& script) const {
    return "http://127.0.0.1:" + std::to_string(port()) + "/" + script;
}

// The index must be below the number of pupils, as it is not checked. The flags are 30 values, a 1
// and 29 zeros. bench_server reads its counters back under 28 and 28, so both places must change
// together.
std::string LocalPlatform::reportBody(int pupil) const {
    std::string flags = "1";
    for (int i = 1; i < 30; ++i) flags += ",0";
    auto index = static_cast<std::size_t>(pupil);
    return wire::encodeForm({{"user", users_[index]},
                             {"gr", "28"},
                             {"app", "28"},
                             {"freq", "0"},
                             {"nc", "1"},
                             {"nt", "1"},
                             {"probl", flags},
                             {"action", "insere"},
                             {"token", tokens_[index]}});
}

std::string LocalPlatform::loginBody(int pupil) const {
    return wire::encodeForm(
        {{"usern", users_[static_cast<std::size_t>(pupil)]}, {"passw", password}, {"action", "dpassword"}});
}

std::string LocalPlatform::wrongLoginBody(const std::string& user) {
    return wire::encodeForm({{"usern", user}, {"passw", "nao-e-esta"}, {"action", "dpassword"}});
}

Client::Client(long timeoutSeconds) : timeoutSeconds_(timeoutSeconds) {
    static std::once_flag once;
    // Clients are created on many threads at once, and libcurl's global setup must run just once,
    // before the first handle.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    easy_ = curl_easy_init();
    headers_ = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded; charset=UTF-8");
}

Client::~Client() {
    curl_slist_free_all(static_cast<curl_slist*>(headers_));
    curl_easy_cleanup(static_cast<CURL*>(easy_));
}

Client::Reply Client::post(const std::string& url, const std::string& body) {
    CURL* easy = static_cast<CURL*>(easy_);
    Reply reply;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, timeoutSeconds_);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(headers_));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply.body);
    if (!source_.empty()) curl_easy_setopt(easy, CURLOPT_INTERFACE, ("host!" + source_).c_str());
    if (curl_easy_perform(easy) == CURLE_OK) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply.status);
    return reply;
}

}  // namespace bench
