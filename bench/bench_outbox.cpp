// What keeping one more answer costs the pupil while the network is away:
// the outbox written through (encoded whole, written to a temporary file,
// synced, renamed) with N reports already waiting; and reading it back at
// start. Budget: a pupil's answer stays instant (under 50 ms) even at the
// bound of 10,000 reports.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "account/outbox.h"
#include "account/outbox_file.h"
#include "platform/file_documents.h"

namespace {

namespace fs = std::filesystem;

account::KeptReport reportNumber(int n) {
    std::string flags = "0";
    for (int i = 1; i < 30; ++i) flags += i % 7 == n % 7 ? ",1" : ",0";
    return {account::newRequestId(), 1760000000 + n,
            {{"user", "ana.silva"}, {"gr", "28"}, {"app", "28"}, {"freq", n == 0 ? "1" : "0"}, {"nc", "1"},
             {"nt", "1"}, {"probl", flags}, {"action", "insere"}, {"token", "0123456789abcdef0123456789abcdef"}}};
}

account::Outbox outboxOf(int reports) {
    account::Outbox outbox;
    for (int n = 0; n < reports; ++n) outbox.add(reportNumber(n), 1760000000);
    return outbox;
}

struct Folder {
    fs::path path = fs::temp_directory_path() / ("outbox-bench-" + std::to_string(std::random_device{}()));
    ~Folder() { fs::remove_all(path); }
};

}  // namespace

static void BM_KeepOneMoreReport(benchmark::State& state) {
    Folder folder;
    platform::FileDocuments documents(folder.path.string());
    account::Outbox outbox = outboxOf(int(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = account::encodeOutbox(outbox);
        bytes = text.size();
        if (!documents.write("fatorlab0001-outbox", text)) state.SkipWithError("the write failed");
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_KeepOneMoreReport)->Arg(0)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

static void BM_ReadTheOutboxAtStart(benchmark::State& state) {
    std::string text = account::encodeOutbox(outboxOf(int(state.range(0))));
    for (auto _ : state) {
        account::DecodedOutbox decoded = account::decodeOutbox(text);
        account::Outbox outbox;
        outbox.restore(std::move(decoded.reports), std::move(decoded.dead), decoded.deadDropped);
        benchmark::DoNotOptimize(outbox.pending());
    }
}
BENCHMARK(BM_ReadTheOutboxAtStart)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
