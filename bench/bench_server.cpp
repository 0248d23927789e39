// Answer reports through the platform service on loopback: the real HTTP
// layer, the token check and a durable SQLite write per report (WAL,
// synchronous=FULL). One run compares, side by side, the data on the real
// disk and on tmpfs (where a sync costs nothing), with writes committed in
// groups (the service's default) and one commit per report, at 1, 16 and 64
// clients. Each client reports for its own pupil over a kept-alive
// connection. Afterwards every platform's stored counters are compared with
// the reports it acknowledged.
//
//   bench_server [--seconds S] [--disk DIR] [--tmpfs DIR] [--threads N] [--wait MICROSECONDS] [--max-group N]
//
// --wait and --max-group set the grouping (the service's defaults when left out).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/sqlite_storage.h"
#include "support/local_platform.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int clientCounts[] = {1, 16, 64};
constexpr int maxClients = 64;

struct Settings {
    double seconds = 3;
    std::filesystem::path disk = "/var/tmp";
    std::filesystem::path tmpfs = "/dev/shm";
    unsigned threads = 8;
    server::sqlite::WriteGrouping grouping;
};

/// One service with its own data folder and pupils.
class Platform {
public:
    Platform(std::string name, const std::filesystem::path& parent, server::sqlite::WriteGrouping grouping,
             unsigned threads)
        : name_(std::move(name)),
          local_({.parent = parent, .grouping = grouping, .threads = threads, .pupils = maxClients}) {}

    const std::string& name() const { return name_; }
    std::string reportUrl() const { return local_.url("appsinfophp.php?noCache=900"); }
    std::string reportBody(int i) const { return local_.reportBody(i); }
    std::atomic<long> acknowledged{0};

    /// Prints the stored answers against the acknowledged reports.
    bool noneLost() {
        long stored = 0;
        for (int i = 0; i < local_.pupils(); ++i) {
            auto account = local_.storage().findPupil(local_.user(i));
            if (auto counters = local_.storage().counters(account->id, 28, 28)) stored += counters->answers;
        }
        auto [groups, writes] = dynamic_cast<server::SqliteStorage&>(local_.storage()).writeGroups();
        std::printf("%-22s acknowledged %ld, stored %ld, lost %ld; %.1f writes a commit\n", name_.c_str(),
                    acknowledged.load(), stored, acknowledged.load() - stored,
                    groups ? double(writes) / double(groups) : 0.0);
        return stored == acknowledged.load();
    }

private:
    std::string name_;
    bench::LocalPlatform local_;
};

struct Figures {
    double perSecond = 0;
    double p50 = 0, p99 = 0;  // milliseconds
    long refused = 0;
};

/// One client: reports until `end`, keeping each acknowledged report's latency.
void client(Platform& platform, int index, Clock::time_point end, std::vector<double>& latencies,
            long& refused) {
    bench::Client client;
    std::string url = platform.reportUrl();
    std::string body = platform.reportBody(index);
    while (Clock::now() < end) {
        auto start = Clock::now();
        bench::Client::Reply reply = client.post(url, body);
        if (reply.status == 200 && reply.body == "erro=0") {
            latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            platform.acknowledged++;
        } else {
            ++refused;
        }
    }
}

Figures measure(Platform& platform, int clients, double seconds) {
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    std::vector<long> refused(static_cast<std::size_t>(clients), 0);
    auto start = Clock::now();
    auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        auto k = static_cast<std::size_t>(i);
        threads.emplace_back([&, i, k] { client(platform, i, end, latencies[k], refused[k]); });
    }
    for (std::thread& t : threads) t.join();
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    std::vector<double> all;
    Figures f;
    for (std::size_t i = 0; i < latencies.size(); ++i) {
        all.insert(all.end(), latencies[i].begin(), latencies[i].end());
        f.refused += refused[i];
    }
    f.perSecond = double(all.size()) / elapsed;
    if (!all.empty()) {
        std::sort(all.begin(), all.end());
        f.p50 = all[all.size() / 2];
        f.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
    return f;
}

bool parse(int argc, char** argv, Settings& s) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return false;
        if (a == "--seconds") s.seconds = std::atof(argv[++i]);
        else if (a == "--disk") s.disk = argv[++i];
        else if (a == "--tmpfs") s.tmpfs = argv[++i];
        else if (a == "--threads") s.threads = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (a == "--wait") s.grouping.wait = std::chrono::microseconds(std::atoi(argv[++i]));
        else if (a == "--max-group") s.grouping.maxGroup = static_cast<std::size_t>(std::atoi(argv[++i]));
        else return false;
    }
    return s.seconds > 0 && s.threads > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!parse(argc, argv, settings)) {
        std::fprintf(stderr, "usage: bench_server [--seconds S] [--disk DIR] [--tmpfs DIR] [--threads N] [--wait US] [--max-group N]\n");
        return 64;
    }
    const server::sqlite::WriteGrouping grouped = settings.grouping;
    const server::sqlite::WriteGrouping alone{1, std::chrono::microseconds(0)};
    std::vector<std::unique_ptr<Platform>> platforms;
    platforms.push_back(std::make_unique<Platform>("disk, grouped", settings.disk, grouped, settings.threads));
    platforms.push_back(std::make_unique<Platform>("tmpfs, grouped", settings.tmpfs, grouped, settings.threads));
    platforms.push_back(std::make_unique<Platform>("disk, one per report", settings.disk, alone, settings.threads));
    platforms.push_back(std::make_unique<Platform>("tmpfs, one per report", settings.tmpfs, alone, settings.threads));

    std::printf("%u service threads, groups of up to %zu waiting up to %lld us, %.1f s a run; disk %s, tmpfs %s; "
                "%u cores\n",
                settings.threads, grouped.maxGroup, static_cast<long long>(grouped.wait.count()), settings.seconds, settings.disk.c_str(), settings.tmpfs.c_str(), std::thread::hardware_concurrency());
    std::printf("%-22s %8s %12s %9s %9s %8s\n", "storage", "clients", "reports/s", "p50 ms", "p99 ms", "refused");
    std::map<std::pair<std::string, int>, Figures> figures;
    for (int clients : clientCounts) {
        for (auto& platform : platforms) {
            Figures f = measure(*platform, clients, settings.seconds);
            figures[{platform->name(), clients}] = f;
            std::printf("%-22s %8d %12.0f %9.2f %9.2f %8ld\n", platform->name().c_str(), clients, f.perSecond, f.p50,
                        f.p99, f.refused);
            std::fflush(stdout);
        }
    }
    std::printf("\n%8s %22s %26s\n", "clients", "grouped disk / tmpfs", "disk grouped / one per report");
    for (int clients : clientCounts) {
        double ratio = figures[{"disk, grouped", clients}].perSecond / figures[{"tmpfs, grouped", clients}].perSecond;
        double gain =
            figures[{"disk, grouped", clients}].perSecond / figures[{"disk, one per report", clients}].perSecond;
        std::printf("%8d %22.2f %26.2f\n", clients, ratio, gain);
    }
    std::printf("\n");
    bool noneLost = true;
    for (auto& platform : platforms) noneLost = platform->noneLost() && noneLost;
    platforms.clear();

    return noneLost ? 0 : 1;
}
