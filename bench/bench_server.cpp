// Answer reports per second through the platform service on loopback: the
// real HTTP layer, the token check and a durable SQLite write per report
// (WAL, synchronous=FULL) in a temporary folder on disk. Each client thread
// reports for its own pupil over a kept-alive connection. After the runs the
// stored counters are compared with the reports the service acknowledged.
#include <curl/curl.h>
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "wire/form_codec.h"
#include "server/demo_seed.h"
#include "server/hash_pool.h"
#include "server/http_server.h"
#include "server/login_limiter.h"
#include "server/passwords.h"
#include "server/service.h"
#include "server/sqlite_storage.h"
#include "server/tokens.h"

namespace {

constexpr int maxThreads = 16;

struct LocalPlatform {
    std::filesystem::path folder;
    std::unique_ptr<server::SqliteStorage> storage;
    std::unique_ptr<server::PasswordHasher> passwords;
    std::unique_ptr<server::MemoryLoginLimiter> limiter;
    std::unique_ptr<server::HashPool> hashes;
    std::unique_ptr<server::Service> service;
    std::unique_ptr<server::HttpServer> http;
    std::vector<std::string> users;
    std::vector<std::string> tokens;
    std::atomic<long> acknowledged{0};
    std::atomic<long> refused{0};
};

LocalPlatform* localPlatform = nullptr;

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

void startPlatform() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velkaria-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    localPlatform = new LocalPlatform;
    localPlatform->folder = pattern;
    localPlatform->storage = std::make_unique<server::SqliteStorage>(localPlatform->folder, 8);
    localPlatform->passwords = std::make_unique<server::PasswordHasher>(server::HashLimits::minimal());
    localPlatform->limiter = std::make_unique<server::MemoryLoginLimiter>();
    localPlatform->hashes = std::make_unique<server::HashPool>(server::HashPool::Limits{});
    localPlatform->service = std::make_unique<server::Service>(server::ServiceContext{
        *localPlatform->storage, *localPlatform->passwords, *localPlatform->hashes, *localPlatform->limiter,
        [] { return static_cast<std::int64_t>(std::time(nullptr)); }});
    server::HttpServerOptions options;
    options.address = *server::ListenAddress::parse("127.0.0.1:0");
    options.threads = 8;
    localPlatform->http = std::make_unique<server::HttpServer>(
        options, [](const server::HttpRequest& request, server::Respond respond) {
            localPlatform->service->handle(request, std::move(respond));
        });

    server::seedDemo(*localPlatform->storage, "26");
    auto now = static_cast<std::int64_t>(std::time(nullptr));
    for (int i = 0; i < maxThreads; ++i) {
        server::NewPupil pupil;
        pupil.userName = "aluno.b" + std::to_string(i);
        pupil.fullName = "Aluno B";
        pupil.passwordHash = localPlatform->passwords->hash("senha-bench");
        pupil.schoolCode = "VELKARIA";
        pupil.classLabel = "5A-26";
        localPlatform->storage->addPupil(pupil);
        std::string token = server::newToken();
        localPlatform->storage->addSession(localPlatform->storage->findPupil(pupil.userName)->id, server::hashToken(token), now,
                                      now + server::tokenLifetimeSeconds);
        localPlatform->users.push_back(pupil.userName);
        localPlatform->tokens.push_back(token);
    }
}

/// Stored answers of every pupil against the acknowledged reports.
bool checkNoneLost() {
    long stored = 0;
    for (const std::string& user : localPlatform->users) {
        auto account = localPlatform->storage->findPupil(user);
        if (auto counters = localPlatform->storage->counters(account->id, 28, 28)) stored += counters->answers;
    }
    long acknowledged = localPlatform->acknowledged.load();
    std::printf("reports acknowledged: %ld, stored: %ld, lost: %ld, refused or failed: %ld\n", acknowledged, stored,
                acknowledged - stored, localPlatform->refused.load());
    return stored == acknowledged;
}

void BM_ReportsOverLoopback(benchmark::State& state) {
    CURL* easy = curl_easy_init();
    curl_slist* headers =
        curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded; charset=UTF-8");
    auto index = static_cast<std::size_t>(state.thread_index());
    std::string url = "http://127.0.0.1:" + std::to_string(localPlatform->http->port()) + "/appsinfophp.php?noCache=900";
    std::string flags = "1";
    for (int i = 1; i < 30; ++i) flags += ",0";
    std::string body = wire::encodeForm({{"user", localPlatform->users[index]},
                                             {"gr", "28"},
                                             {"app", "28"},
                                             {"freq", "0"},
                                             {"nc", "1"},
                                             {"nt", "1"},
                                             {"probl", flags},
                                             {"action", "insere"},
                                             {"token", localPlatform->tokens[index]}});
    std::string reply;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);

    long refused = 0;
    for (auto _ : state) {
        reply.clear();
        long status = 0;
        bool sent = curl_easy_perform(easy) == CURLE_OK;
        if (sent) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (sent && status == 200 && reply == "erro=0") {
            localPlatform->acknowledged++;
        } else {
            ++refused;
        }
    }
    localPlatform->refused += refused;
    state.SetItemsProcessed(state.iterations());
    state.counters["refused"] = benchmark::Counter(static_cast<double>(refused), benchmark::Counter::kAvgThreads);
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
}
BENCHMARK(BM_ReportsOverLoopback)->Threads(1)->Threads(4)->Threads(8)->Threads(maxThreads)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    startPlatform();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bool noneLost = checkNoneLost();
    localPlatform->http.reset();
    localPlatform->service.reset();
    localPlatform->hashes.reset();
    localPlatform->storage.reset();
    std::error_code ignored;
    std::filesystem::remove_all(localPlatform->folder, ignored);
    return noneLost ? 0 : 1;
}
