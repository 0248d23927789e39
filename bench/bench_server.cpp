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

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/storage/sqlite/sqlite_storage.h"
#include "support/local_platform.h"
#include "support/report_load.h"
#include "support/throwaway_postgres.h"

namespace {

using bench::LoadFigures;
using bench::ReportSetup;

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
    std::unique_ptr<bench::ThrowawayPostgres> ownPostgres;
    std::unique_ptr<bench::ThrowawayPostgres> ownPostgresOnTmpfs;
    if (settings.withPostgres && settings.postgres.empty()) {
        ownPostgres = std::make_unique<bench::ThrowawayPostgres>(settings.disk, true);
        ownPostgresOnTmpfs = std::make_unique<bench::ThrowawayPostgres>(settings.tmpfs, true);
        settings.postgres = ownPostgres->conninfo();
    }

    std::vector<std::unique_ptr<ReportSetup>> setups;
    auto sqlite = [&](const char* name, const std::filesystem::path& parent, server::sqlite::WriteGrouping grouping) {
        setups.push_back(std::make_unique<ReportSetup>(name, parent, grouping, settings.threads, maxClients));
    };
    auto postgres = [&](const char* name, const std::string& conninfo, int instances, const std::string& prefix) {
        setups.push_back(
            std::make_unique<ReportSetup>(name, conninfo, "", instances, prefix, settings.threads, maxClients));
    };
    sqlite("sqlite disk, grouped", settings.disk, grouped);
    sqlite("sqlite tmpfs, grouped", settings.tmpfs, grouped);
    sqlite("sqlite disk, one per report", settings.disk, alone);
    sqlite("sqlite tmpfs, one per report", settings.tmpfs, alone);
    if (settings.withPostgres) {
        std::string run = std::to_string(::getpid()) + ".";
        postgres("postgresql, 1 instance", settings.postgres, 1, "bench1." + run);
        postgres("postgresql, 3 instances", settings.postgres, 3, "bench3." + run);
    }
    if (ownPostgresOnTmpfs) {
        const std::string& tmpfs = ownPostgresOnTmpfs->conninfo();
        postgres("postgresql tmpfs, 1 instance", tmpfs, 1, "bench1.");
        postgres("postgresql tmpfs, 3 instances", tmpfs, 3, "bench3.");
    }

    std::printf("%u service threads an instance, SQLite's groups of up to %zu waiting up to %lld us, %.1f s a run; "
                "disk %s, tmpfs %s; PostgreSQL %s; %u cores\n",
                settings.threads, grouped.maxGroup, static_cast<long long>(grouped.wait.count()), settings.seconds,
                settings.disk.c_str(), settings.tmpfs.c_str(),
                !settings.withPostgres ? "left out" : ownPostgres ? "of its own on the disk and on tmpfs" : "as given",
                std::thread::hardware_concurrency());
    std::printf("%-30s %8s %12s %9s %9s %8s\n", "storage", "clients", "reports/s", "p50 ms", "p99 ms", "refused");
    std::map<std::pair<std::string, int>, LoadFigures> figures;
    for (int clients : clientCounts) {
        for (auto& setup : setups) {
            LoadFigures f = bench::measureReports(*setup, clients, settings.seconds);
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
