// The platform service under attack, next to a steady load of answer
// reports from the pupils who behave (127.0.0.1, four clients, each
// reporting every 10 ms): first alone, then beside 1,000 connections that
// send nothing and 200 that send a request one byte a second (from
// 127.0.0.2 and up, reopened as they are dropped), then beside a flood of
// 200 clients logging in without pause (real argon2id hashes at the
// interactive limits). For each phase: the reports' latencies (p50, p99,
// max) and how many were not answered; for the flood, what became of the
// logins. Bounded: each phase lasts --seconds (default 20, longer than the
// request deadline, so that the slow clients are seen dropped), talks only to
// loopback and stops by itself. The attacking clients run at a lower
// priority: on a real network their processor is not the service's, and
// here 200 threads busy with libcurl would otherwise take it from the
// service's four.
//
//   build/bench/bench_server_attack [--seconds N] [--phase quiet|slow|flood|all]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hostile_clients.h"
#include "support/local_platform.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int reportClients = 4;
constexpr auto reportPause = 10ms;

struct Latencies {
    std::vector<double> millis;
    long notAnswered = 0;
};

/// Reports from `reportClients` threads until `stop`.
Latencies steadyReports(bench::LocalPlatform& platform, const std::atomic<bool>& stop) {
    Latencies all;
    std::mutex mutex;
    std::vector<std::thread> clients;
    for (int c = 0; c < reportClients; ++c) {
        clients.emplace_back([&, c] {
            bench::Client client(10);
            std::string url = platform.url("appsinfophp.php?noCache=900");
            std::string body = platform.reportBody(c);
            Latencies own;
            while (!stop) {
                auto started = Clock::now();
                bench::Client::Reply reply = client.post(url, body);
                own.millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
                if (reply.status != 200 || reply.body != "erro=0") ++own.notAnswered;
                std::this_thread::sleep_for(reportPause);
            }
            std::lock_guard lock(mutex);
            all.millis.insert(all.millis.end(), own.millis.begin(), own.millis.end());
            all.notAnswered += own.notAnswered;
        });
    }
    for (std::thread& client : clients) client.join();
    return all;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    auto index = static_cast<std::size_t>(p / 100 * static_cast<double>(values.size() - 1));
    return values[index];
}

void print(const char* phase, const Latencies& reports) {
    double max = reports.millis.empty() ? 0 : *std::max_element(reports.millis.begin(), reports.millis.end());
    std::printf("%-34s reports %6zu  not answered %4ld  p50 %7.2f ms  p99 %7.2f ms  max %8.2f ms\n", phase,
                reports.millis.size(), reports.notAnswered, percentile(reports.millis, 50),
                percentile(reports.millis, 99), max);
}

/// Runs the steady report load for `seconds` while `attack` runs alongside.
template <typename Attack>
Latencies reportsDuring(bench::LocalPlatform& platform, int seconds, Attack&& attack) {
    std::atomic<bool> stop{false};
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        stop = true;
    });
    std::thread attacker([&] { attack(stop); });
    Latencies reports = steadyReports(platform, stop);
    stopper.join();
    attacker.join();
    return reports;
}

void quiet(bench::LocalPlatform& platform, int seconds) {
    print("reports alone", reportsDuring(platform, seconds, [](const std::atomic<bool>&) {}));
}

void slowClients(bench::LocalPlatform& platform, int seconds) {
    long dropped = 0;
    Latencies reports = reportsDuring(platform, seconds, [&](const std::atomic<bool>& stop) {
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
        server::testing::HostileClients hostile(
            platform.port(), {.idle = 1000, .slow = 200, .addresses = 12, .byteInterval = 1000ms});
        while (!stop) std::this_thread::sleep_for(50ms);
        dropped = hostile.dropped();
    });
    print("beside 1000 idle + 200 slow", reports);
    std::printf("%-34s connections dropped by the service and opened again: %ld\n", "", dropped);
}

void loginFlood(bench::LocalPlatform& platform, int seconds) {
    constexpr int floodClients = 200;
    std::atomic<long> accepted{0}, refusedForNow{0}, failed{0};
    Latencies reports = reportsDuring(platform, seconds, [&](const std::atomic<bool>& stop) {
        std::vector<std::thread> flood;
        for (int i = 0; i < floodClients; ++i) {
            flood.emplace_back([&, i] {
                setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
                bench::Client client(30);
                std::string url = platform.url("newSamdVelkar.php");
                std::string body = platform.loginBody(reportClients + i % (platform.pupils() - reportClients));
                while (!stop) {
                    bench::Client::Reply reply = client.post(url, body);
                    if (reply.status != 200) {
                        ++failed;
                    } else if (reply.body.rfind("onome=&", 0) == 0 || reply.body == "onome=") {
                        ++refusedForNow;
                    } else {
                        ++accepted;
                    }
                }
            });
        }
        for (std::thread& client : flood) client.join();
    });
    print("beside 200 clients logging in", reports);
    std::printf("%-34s logins accepted %ld, refused for now %ld, failed %ld\n", "", accepted.load(),
                refusedForNow.load(), failed.load());
}

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five;
    file >> one >> five;
    return one + " " + five;
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 20;
    std::string phase = "all";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--phase") == 0) phase = argv[i + 1];
    }
    std::printf("cores %u, load average (1, 5 min) %s, %d s a phase\n", std::thread::hardware_concurrency(),
                loadAverage().c_str(), seconds);

    // The service as it runs for real: four request threads, two hash
    // workers at argon2id's interactive limits.
    bench::LocalPlatform platform({.hashing = server::HashLimits::interactive(), .threads = 4, .pupils = 24});
    if (phase == "quiet" || phase == "all") quiet(platform, seconds);
    if (phase == "slow" || phase == "all") slowClients(platform, seconds);
    if (phase == "flood" || phase == "all") loginFlood(platform, seconds);
    std::printf("load average afterwards %s\n", loadAverage().c_str());
    return 0;
}
