// Answer reports through the platform service on loopback: the real HTTP
// layer, the token check and a durable write per report. One run compares,
// side by side, SQLite (WAL, synchronous=FULL) with its data on the real
// disk and on tmpfs (where a sync costs nothing), with writes committed in
// groups (the service's default) and one commit per report, and PostgreSQL
// (fsync and synchronous_commit on) with one instance of the service and
// with three instances on the same database, at 1, 16 and 64 clients. Each
// client reports for its own pupil over a kept-alive connection; on three
// instances the clients are spread over them as a load balancer would.
// Afterwards every setup's stored counters are compared with the reports
// it acknowledged.
//
//   bench_server [--seconds S] [--disk DIR] [--tmpfs DIR] [--threads N] [--wait MICROSECONDS] [--max-group N]
//                [--database CONNINFO | --no-postgres]
//
// --wait and --max-group set SQLite's grouping (the service's defaults when
// left out). Without --database the benchmark starts PostgreSQL servers of
// its own (scripts/throwaway-postgres.sh, syncing as in production), one in
// the folder of --disk and one in that of --tmpfs, and removes them at the
// end; with it, it adds its pupils to that database alone.

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/storage/sqlite/sqlite_storage.h"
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
    std::string postgres;
    bool withPostgres = true;
};

/// A PostgreSQL server of the benchmark's own, in a folder on the disk.
class ThrowawayPostgres {
public:
    explicit ThrowawayPostgres(const std::filesystem::path& disk) : disk_(disk) {
        std::string pattern = (disk / "velkaria-bench-pg-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder in " + disk.string());
        folder_ = pattern;
        if (!run("start")) throw std::runtime_error("the PostgreSQL server did not start");
        std::ifstream record(folder_ / "record");
        std::string line;
        std::getline(record, line);
        std::getline(record, conninfo_);
    }
    ~ThrowawayPostgres() {
        run("stop");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    const std::string& conninfo() const { return conninfo_; }

private:
    bool run(const char* command) {
        pid_t child = fork();
        if (child == 0) {
            setenv("TMPDIR", disk_.c_str(), 1);
            setenv("THROWAWAY_POSTGRES_DURABLE", "1", 1);
            std::string record = (folder_ / "record").string();
            execl("/bin/bash", "bash", VELKARIA_THROWAWAY_POSTGRES, command, record.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::filesystem::path disk_;
    std::filesystem::path folder_;
    std::string conninfo_;
};

/// One setup: a service, or several instances of it on one database, with
/// its pupils.
class Setup {
public:
    /// SQLite in a folder under `parent`.
    Setup(std::string name, const std::filesystem::path& parent, server::sqlite::WriteGrouping grouping,
          unsigned threads)
        : name_(std::move(name)) {
        instances_.push_back(std::make_unique<bench::LocalPlatform>(bench::LocalPlatform::Settings{
            .parent = parent, .grouping = grouping, .threads = threads, .pupils = maxClients}));
    }
    /// `count` instances on the PostgreSQL database `conninfo`.
    Setup(std::string name, const std::string& conninfo, int count, const std::string& userPrefix, unsigned threads)
        : name_(std::move(name)) {
        instances_.push_back(std::make_unique<bench::LocalPlatform>(bench::LocalPlatform::Settings{
            .postgres = conninfo, .userPrefix = userPrefix, .threads = threads, .pupils = maxClients}));
        for (int i = 1; i < count; ++i) {
            instances_.push_back(std::make_unique<bench::LocalPlatform>(
                bench::LocalPlatform::Settings{.join = instances_.front().get(), .threads = threads}));
        }
    }

    const std::string& name() const { return name_; }
    /// Client `i` reports to one instance, always the same.
    bench::LocalPlatform& instanceFor(int i) { return *instances_[static_cast<std::size_t>(i) % instances_.size()]; }
    std::string reportBody(int i) const { return instances_.front()->reportBody(i); }
    std::atomic<long> acknowledged{0};

    /// Prints the stored answers against the acknowledged reports.
    bool noneLost() {
        bench::LocalPlatform& first = *instances_.front();
        long stored = 0;
        for (int i = 0; i < first.pupils(); ++i) {
            auto account = first.storage().findPupil(first.user(i));
            if (auto counters = first.storage().counters(account->id, 28, 28)) stored += counters->answers;
        }
        std::printf("%-30s acknowledged %ld, stored %ld, lost %ld", name_.c_str(), acknowledged.load(), stored,
                    acknowledged.load() - stored);
        if (auto* sqlite = dynamic_cast<server::SqliteStorage*>(&first.storage())) {
            auto [groups, writes] = sqlite->writeGroups();
            std::printf("; %.1f writes a commit", groups ? double(writes) / double(groups) : 0.0);
        }
        std::printf("\n");
        return stored == acknowledged.load();
    }

private:
    std::string name_;
    std::vector<std::unique_ptr<bench::LocalPlatform>> instances_;
};

struct Figures {
    double perSecond = 0;
    double p50 = 0, p99 = 0;  // milliseconds
    long refused = 0;
};

/// One client: reports until `end`, keeping each acknowledged report's latency.
void client(Setup& setup, int index, Clock::time_point end, std::vector<double>& latencies, long& refused) {
    bench::Client client;
    std::string url = setup.instanceFor(index).url("appsinfophp.php?noCache=900");
    std::string body = setup.reportBody(index);
    while (Clock::now() < end) {
        auto start = Clock::now();
        bench::Client::Reply reply = client.post(url, body);
        if (reply.status == 200 && reply.body == "erro=0") {
            latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            setup.acknowledged++;
        } else {
            ++refused;
        }
    }
}

Figures measure(Setup& setup, int clients, double seconds) {
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    std::vector<long> refused(static_cast<std::size_t>(clients), 0);
    auto start = Clock::now();
    auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        auto k = static_cast<std::size_t>(i);
        threads.emplace_back([&, i, k] { client(setup, i, end, latencies[k], refused[k]); });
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
        if (a == "--no-postgres") {
            s.withPostgres = false;
            continue;
        }
        if (i + 1 >= argc) return false;
        if (a == "--seconds") s.seconds = std::atof(argv[++i]);
        else if (a == "--disk") s.disk = argv[++i];
        else if (a == "--tmpfs") s.tmpfs = argv[++i];
        else if (a == "--threads") s.threads = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (a == "--wait") s.grouping.wait = std::chrono::microseconds(std::atoi(argv[++i]));
        else if (a == "--max-group") s.grouping.maxGroup = static_cast<std::size_t>(std::atoi(argv[++i]));
        else if (a == "--database") s.postgres = argv[++i];
        else return false;
    }
    return s.seconds > 0 && s.threads > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!parse(argc, argv, settings)) {
        std::fprintf(stderr, "usage: bench_server [--seconds S] [--disk DIR] [--tmpfs DIR] [--threads N] [--wait US] "
                             "[--max-group N] [--database CONNINFO | --no-postgres]\n");
        return 64;
    }
    const server::sqlite::WriteGrouping grouped = settings.grouping;
    const server::sqlite::WriteGrouping alone{1, std::chrono::microseconds(0)};
    std::unique_ptr<ThrowawayPostgres> ownPostgres;
    std::unique_ptr<ThrowawayPostgres> ownPostgresOnTmpfs;
    if (settings.withPostgres && settings.postgres.empty()) {
        ownPostgres = std::make_unique<ThrowawayPostgres>(settings.disk);
        ownPostgresOnTmpfs = std::make_unique<ThrowawayPostgres>(settings.tmpfs);
        settings.postgres = ownPostgres->conninfo();
    }

    std::vector<std::unique_ptr<Setup>> setups;
    setups.push_back(std::make_unique<Setup>("sqlite disk, grouped", settings.disk, grouped, settings.threads));
    setups.push_back(std::make_unique<Setup>("sqlite tmpfs, grouped", settings.tmpfs, grouped, settings.threads));
    setups.push_back(std::make_unique<Setup>("sqlite disk, one per report", settings.disk, alone, settings.threads));
    setups.push_back(std::make_unique<Setup>("sqlite tmpfs, one per report", settings.tmpfs, alone, settings.threads));
    if (settings.withPostgres) {
        std::string run = std::to_string(::getpid()) + ".";
        setups.push_back(
            std::make_unique<Setup>("postgresql, 1 instance", settings.postgres, 1, "bench1." + run, settings.threads));
        setups.push_back(
            std::make_unique<Setup>("postgresql, 3 instances", settings.postgres, 3, "bench3." + run, settings.threads));
    }
    if (ownPostgresOnTmpfs) {
        const std::string& tmpfs = ownPostgresOnTmpfs->conninfo();
        setups.push_back(std::make_unique<Setup>("postgresql tmpfs, 1 instance", tmpfs, 1, "bench1.", settings.threads));
        setups.push_back(std::make_unique<Setup>("postgresql tmpfs, 3 instances", tmpfs, 3, "bench3.", settings.threads));
    }

    std::printf("%u service threads an instance, SQLite's groups of up to %zu waiting up to %lld us, %.1f s a run; "
                "disk %s, tmpfs %s; PostgreSQL %s; %u cores\n",
                settings.threads, grouped.maxGroup, static_cast<long long>(grouped.wait.count()), settings.seconds,
                settings.disk.c_str(), settings.tmpfs.c_str(),
                !settings.withPostgres ? "left out" : ownPostgres ? "of its own on the disk and on tmpfs" : "as given",
                std::thread::hardware_concurrency());
    std::printf("%-30s %8s %12s %9s %9s %8s\n", "storage", "clients", "reports/s", "p50 ms", "p99 ms", "refused");
    std::map<std::pair<std::string, int>, Figures> figures;
    for (int clients : clientCounts) {
        for (auto& setup : setups) {
            Figures f = measure(*setup, clients, settings.seconds);
            figures[{setup->name(), clients}] = f;
            std::printf("%-30s %8d %12.0f %9.2f %9.2f %8ld\n", setup->name().c_str(), clients, f.perSecond, f.p50,
                        f.p99, f.refused);
            std::fflush(stdout);
        }
    }
    auto ratio = [&](const char* a, const char* b, int clients) {
        return figures[{a, clients}].perSecond / figures[{b, clients}].perSecond;
    };
    std::printf("\n%8s %24s %30s", "clients", "sqlite grouped disk/tmpfs", "sqlite disk grouped/one each");
    if (settings.withPostgres) std::printf(" %24s %24s", "postgresql 3/1 instances", "postgresql 1/sqlite disk");
    if (ownPostgresOnTmpfs) std::printf(" %30s", "on tmpfs: postgresql 1/sqlite");
    std::printf("\n");
    for (int clients : clientCounts) {
        std::printf("%8d %24.2f %30.2f", clients, ratio("sqlite disk, grouped", "sqlite tmpfs, grouped", clients),
                    ratio("sqlite disk, grouped", "sqlite disk, one per report", clients));
        if (settings.withPostgres) {
            std::printf(" %24.2f %24.2f", ratio("postgresql, 3 instances", "postgresql, 1 instance", clients),
                        ratio("postgresql, 1 instance", "sqlite disk, grouped", clients));
        }
        if (ownPostgresOnTmpfs) {
            std::printf(" %30.2f", ratio("postgresql tmpfs, 1 instance", "sqlite tmpfs, grouped", clients));
        }
        std::printf("\n");
    }
    std::printf("\n");
    bool noneLost = true;
    for (auto& setup : setups) noneLost = setup->noneLost() && noneLost;
    setups.clear();

    return noneLost ? 0 : 1;
}
