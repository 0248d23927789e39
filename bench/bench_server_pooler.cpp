// Answer reports through PgBouncer in transaction mode, against a direct
// connection, on a replicated PostgreSQL of the benchmark's own
// (scripts/throwaway-cluster.sh, syncing to disk: three nodes under
// Patroni, each commit acknowledged once it is on the primary and on its
// synchronous standby, HAProxy leading to the primary). One and three
// instances of the service each way, at 64 and 256 clients, in one run;
// "direct" is HAProxy straight to the primary, as the schema steps go.
// Prints reports a second, p50 and p99, and compares every setup's stored
// counters with the reports it acknowledged.
//
//   bench_server_pooler [--seconds S] [--threads N] [--disk DIR]
//
// --disk is where the cluster's folder goes (its nodes' data).

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/report_load.h"
#include "throwaway_cluster.h"

namespace {

constexpr int clientCounts[] = {64, 256};
constexpr int maxClients = 256;

struct Settings {
    double seconds = 3;
    unsigned threads = 8;
    std::string disk = "/var/tmp";
};

bool parse(int argc, char** argv, Settings& s) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--seconds") s.seconds = std::atof(argv[i + 1]);
        else if (a == "--threads") s.threads = static_cast<unsigned>(std::atoi(argv[i + 1]));
        else if (a == "--disk") s.disk = argv[i + 1];
        else return false;
    }
    return argc % 2 == 1 && s.seconds > 0 && s.threads > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!parse(argc, argv, settings)) {
        std::fprintf(stderr, "usage: bench_server_pooler [--seconds S] [--threads N] [--disk DIR]\n");
        return 64;
    }
    setenv("TMPDIR", settings.disk.c_str(), 1);
    server::testing::ThrowawayCluster cluster(true);
    setenv("PGPASSFILE", cluster.pgpassFile().c_str(), 1);

    std::vector<std::unique_ptr<bench::ReportSetup>> setups;
    auto add = [&](const char* name, const std::string& pooler, int instances, const char* prefix) {
        setups.push_back(std::make_unique<bench::ReportSetup>(name, cluster.direct(), pooler, instances, prefix,
                                                              settings.threads, maxClients));
    };
    add("direct, 1 instance", "", 1, "direct1.");
    add("direct, 3 instances", "", 3, "direct3.");
    add("PgBouncer, 1 instance", cluster.pooler(), 1, "pooled1.");
    add("PgBouncer, 3 instances", cluster.pooler(), 3, "pooled3.");

    std::printf("%u service threads an instance, each with %u database connections; %.1f s a run; "
                "cluster in %s; %u cores\n",
                settings.threads, settings.threads + 2, settings.seconds, settings.disk.c_str(),
                std::thread::hardware_concurrency());
    std::printf("%-30s %8s %12s %9s %9s %8s\n", "setup", "clients", "reports/s", "p50 ms", "p99 ms", "refused");
    for (int clients : clientCounts) {
        for (auto& setup : setups) {
            bench::LoadFigures f = bench::measureReports(*setup, clients, settings.seconds);
            std::printf("%-30s %8d %12.0f %9.2f %9.2f %8ld\n", setup->name().c_str(), clients, f.perSecond, f.p50,
                        f.p99, f.refused);
            std::fflush(stdout);
        }
    }
    std::printf("\n");
    bool noneLost = true;
    for (auto& setup : setups) noneLost = setup->noneLost() && noneLost;
    setups.clear();
    return noneLost ? 0 : 1;
}
