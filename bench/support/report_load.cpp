/*
 * Posts reports from one thread a client and sums up the replies. measureReports gives all threads
 * one deadline; each posts its own body to the instance its index picks and writes to its own
 * slots, which are merged after the join. Acknowledgements go instead to the setup's atomic
 * counter, which noneLost compares with the stored answers. Nothing here resets that counter, so
 * it adds up over all measurements on a setup, and noneLost needs the clients to have finished.
 */
#include "support/report_load.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "server/storage/sqlite/sqlite_storage.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

/// One client: reports until `end`, keeping each acknowledged report's latency.
void client(ReportSetup& setup, int index, Clock::time_point end, std::vector<double>& latencies, long& refused) {
    Client client;
    std::string url = setup.instanceFor(index).url("appsinfophp.php?noCache=900");
    std::string body = setup.reportBody(index);
    // The deadline is tested only before a post: one begun just in time is still finished and
    // counted.
    while (Clock::now() < end) {
        auto start = Clock::now();
        Client::Reply reply = client.post(url, body);
        // Both the status and the whole body must match: a 200 with any other text counts as
        // refused and leaves no latency.
        if (reply.status == 200 && reply.body == "erro=0") {
            latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            setup.acknowledged++;
        } else {
            ++refused;
        }
    }
}

}  // namespace

ReportSetup::ReportSetup(std::string name, const std::filesystem::path& parent, server::sqlite::WriteGrouping grouping,
                         unsigned threads, int pupils)
    : name_(std::move(name)) {
    instances_.push_back(std::make_unique<LocalPlatform>(
        LocalPlatform::Settings{.parent = parent, .grouping = grouping, .threads = threads, .pupils = pupils}));
}

ReportSetup::ReportSetup(std::string name, const std::string& conninfo, const std::string& pooler, int count,
                         const std::string& userPrefix, unsigned threads, int pupils)
    : name_(std::move(name)) {
    instances_.push_back(std::make_unique<LocalPlatform>(LocalPlatform::Settings{
        .postgres = conninfo, .pooler = pooler, .userPrefix = userPrefix, .threads = threads, .pupils = pupils}));
    // Starts at 1 because the first instance exists already. The others join it by pointer, which
    // stays good while the vector grows, since only the unique_ptrs move.
    for (int i = 1; i < count; ++i) {
        instances_.push_back(
            std::make_unique<LocalPlatform>(LocalPlatform::Settings{.join = instances_.front().get(), .threads = threads}));
    }
}

bool ReportSetup::noneLost() {
    LocalPlatform& first = *instances_.front();
    long stored = 0;
    for (int i = 0; i < first.pupils(); ++i) {
        auto account = first.storage().findPupil(first.user(i));
        if (auto counters = first.storage().counters(account->id, 28, 28)) stored += counters->answers;
    }
    std::printf("%-30s acknowledged %ld, stored %ld, lost %ld", name_.c_str(), acknowledged.load(), stored,
                acknowledged.load() - stored);
    if (auto* sqlite = dynamic_cast<server::SqliteStorage*>(&first.storage())) {
        // With no groups yet the ratio prints as 0.0 instead of dividing by zero.
        auto [groups, writes] = sqlite->writeGroups();
        std::printf("; %.1f writes a commit", groups ? double(writes) / double(groups) : 0.0);
    }
    std::printf("\n");
    return stored == acknowledged.load();
}

LoadFigures measureReports(ReportSetup& setup, int clients, double seconds) {
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    std::vector<long> refused(static_cast<std::size_t>(clients), 0);
    auto start = Clock::now();
    auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        auto k = static_cast<std::size_t>(i);
        // `i` and `k` are copied because the loop changes them; the vectors have their full size
        // already, so the references into them hold until the join.
        threads.emplace_back([&, i, k] { client(setup, i, end, latencies[k], refused[k]); });
    }
    for (std::thread& t : threads) t.join();
    // Taken after the join, so the time covers the posts that ran past the deadline, as their
    // count does.
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    std::vector<double> all;
    LoadFigures f;
    for (std::size_t i = 0; i < latencies.size(); ++i) {
        all.insert(all.end(), latencies[i].begin(), latencies[i].end());
        f.refused += refused[i];
    }
    f.perSecond = double(all.size()) / elapsed;
    if (!all.empty()) {
        std::sort(all.begin(), all.end());
        // With 200 latencies p50 is index 100 and p99 index 198; with none both stay 0.
        f.p50 = all[all.size() / 2];
        f.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
    return f;
}

}  // namespace bench
