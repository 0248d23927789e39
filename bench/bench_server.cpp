// Answer reports per second through the platform service on loopback: the
// real HTTP layer, the token check and a durable SQLite write per report
// (WAL, synchronous=FULL) in a temporary folder on disk. Each client thread
// reports for its own pupil over a kept-alive connection. After the runs the
// stored counters are compared with the reports the service acknowledged.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <memory>

#include "support/local_platform.h"

namespace {

constexpr int maxThreads = 16;

std::unique_ptr<bench::LocalPlatform> platform;
std::atomic<long> acknowledged{0};
std::atomic<long> refused{0};

/// Stored answers of every pupil against the acknowledged reports.
bool checkNoneLost() {
    long stored = 0;
    for (int i = 0; i < platform->pupils(); ++i) {
        auto account = platform->storage().findPupil(platform->user(i));
        if (auto counters = platform->storage().counters(account->id, 28, 28)) stored += counters->answers;
    }
    std::printf("reports acknowledged: %ld, stored: %ld, lost: %ld, refused or failed: %ld\n", acknowledged.load(),
                stored, acknowledged - stored, refused.load());
    return stored == acknowledged;
}

void BM_ReportsOverLoopback(benchmark::State& state) {
    bench::Client client;
    std::string url = platform->url("appsinfophp.php?noCache=900");
    std::string body = platform->reportBody(state.thread_index());
    long failed = 0;
    for (auto _ : state) {
        bench::Client::Reply reply = client.post(url, body);
        if (reply.status == 200 && reply.body == "erro=0") {
            acknowledged++;
        } else {
            ++failed;
        }
    }
    refused += failed;
    state.SetItemsProcessed(state.iterations());
    state.counters["refused"] = benchmark::Counter(static_cast<double>(failed), benchmark::Counter::kAvgThreads);
}
BENCHMARK(BM_ReportsOverLoopback)->Threads(1)->Threads(4)->Threads(8)->Threads(maxThreads)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    platform = std::make_unique<bench::LocalPlatform>(bench::LocalPlatform::Settings{.pupils = maxThreads});
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bool noneLost = checkNoneLost();
    platform.reset();
    return noneLost ? 0 : 1;
}
