// The platform service under attack, next to a steady load of answer
// reports from the pupils who behave (127.0.0.1, four clients, each
// reporting every 10 ms): first alone, then beside 1,000 connections that
// send nothing and 200 that send a request one byte a second (from
// 127.0.0.2 and up, reopened as they are dropped), then beside a flood of
// 200 clients logging in without pause, each from an address of its own
// (127.0.0.2 to 127.0.0.201), with real argon2id hashes at the service's
// limits (m = 19 MiB, t = 2, a hash worker per core), while a pupil from
// 127.0.0.250 logs in 20 times, spread over the phase. For each phase: the
// reports' latencies (p50, p99, max) and how many were not answered; for the
// flood, what became of the logins, and how many of the pupil's 20 got in
// at the first try (the goal: 19), with their latencies. --flood made-up
// floods with wrong passwords on made-up names instead of right passwords;
// --max-hashes sets the hash workers (default: one per core, as the service).
// Bounded: each phase lasts --seconds (default 20, longer than the request
// deadline, so that the slow clients are seen dropped), talks only to
// loopback and stops by itself. The attacking clients run at the lowest
// priority, below the service's hash workers: on a real network their
// processor is not the service's, and here 200 threads busy with libcurl
// would otherwise take it from the service's threads.
//
//   build/bench/bench_server_attack [--seconds N] [--phase quiet|slow|flood|all] [--flood right|made-up] [--max-hashes N]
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
#include "server/serve_command.h"
#include "wire/form_codec.h"
#include "support/local_platform.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int reportClients = 4;
/// Below every thread of the service, its hash workers included (nice 10):
/// on a network the attackers' processors are not the service's.
constexpr int attackerNiceness = 19;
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
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), attackerNiceness);
        server::testing::HostileClients hostile(
            platform.port(), {.idle = 1000, .slow = 200, .addresses = 12, .byteInterval = 1000ms});
        while (!stop) std::this_thread::sleep_for(50ms);
        dropped = hostile.dropped();
    });
    print("beside 1000 idle + 200 slow", reports);
    std::printf("%-34s connections dropped by the service and opened again: %ld\n", "", dropped);
}

/// What became of a login: in, refused as busy (with `espera`), refused
/// otherwise, or no answer.
enum class LoginOutcome { In, Busy, Refused, Failed };

LoginOutcome outcomeOf(const bench::Client::Reply& reply) {
    auto variables = reply.status == 200 ? wire::decodeForm(reply.body) : std::nullopt;
    if (!variables) return LoginOutcome::Failed;
    auto name = variables->find("onome");
    if (name != variables->end() && !name->second.empty()) return LoginOutcome::In;
    return variables->contains("espera") ? LoginOutcome::Busy : LoginOutcome::Refused;
}

/// The pupil at 127.0.0.250: `tries` logins spread evenly over `seconds`,
/// each a first try from a fresh connection.
struct PupilLogins {
    int in = 0;
    std::vector<double> millis;
};

PupilLogins pupilLogsIn(bench::LocalPlatform& platform, int pupil, int seconds, int tries) {
    PupilLogins result;
    auto start = Clock::now();
    for (int i = 0; i < tries; ++i) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(seconds * 1000 * (2 * i + 1) / (2 * tries)));
        bench::Client client(30);
        client.sendFrom("127.0.0.250");
        auto started = Clock::now();
        bench::Client::Reply reply = client.post(platform.url("newSamdVelkar.php"), platform.loginBody(pupil));
        result.millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        if (outcomeOf(reply) == LoginOutcome::In) ++result.in;
    }
    return result;
}

void loginFlood(bench::LocalPlatform& platform, int seconds, bool madeUp) {
    constexpr int floodClients = 200;
    constexpr int pupilTries = 20;
    // The pupil who logs in is one of her own; the flood logs in as the others.
    const int pupil = reportClients;
    const int firstOfFlood = reportClients + 1;
    std::atomic<long> outcomes[4] = {};
    PupilLogins logins;
    Latencies reports = reportsDuring(platform, seconds, [&](const std::atomic<bool>& stop) {
        std::vector<std::thread> flood;
        for (int i = 0; i < floodClients; ++i) {
            flood.emplace_back([&, i] {
                setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), attackerNiceness);
                bench::Client client(30);
                client.sendFrom("127.0.0." + std::to_string(2 + i));
                std::string url = platform.url("newSamdVelkar.php");
                std::string body = platform.loginBody(firstOfFlood + i % (platform.pupils() - firstOfFlood));
                for (long n = 0; !stop; ++n) {
                    if (madeUp) body = platform.wrongLoginBody("inventado." + std::to_string(i) + "." + std::to_string(n));
                    ++outcomes[static_cast<int>(outcomeOf(client.post(url, body)))];
                }
            });
        }
        logins = pupilLogsIn(platform, pupil, seconds, pupilTries);
        for (std::thread& client : flood) client.join();
    });
    print(madeUp ? "beside 200 guessing made-up names" : "beside 200 clients logging in", reports);
    std::printf("%-34s flood's logins: in %ld, busy %ld, refused %ld, no answer %ld\n", "",
                outcomes[0].load(), outcomes[1].load(), outcomes[2].load(), outcomes[3].load());
    double max = logins.millis.empty() ? 0 : *std::max_element(logins.millis.begin(), logins.millis.end());
    std::printf("%-34s the pupil at 127.0.0.250 got in at the first try %d of %d (p50 %.0f ms, max %.0f ms)\n", "",
                logins.in, pupilTries, percentile(logins.millis, 50), max);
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
    bool madeUp = false;
    unsigned hashWorkers = server::defaultHashWorkers();
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--max-hashes") == 0) hashWorkers = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--phase") == 0) phase = argv[i + 1];
        if (std::strcmp(argv[i], "--flood") == 0) madeUp = std::strcmp(argv[i + 1], "made-up") == 0;
    }
    std::printf("cores %u, load average (1, 5 min) %s, %d s a phase\n", std::thread::hardware_concurrency(),
                loadAverage().c_str(), seconds);

    // The service as it runs for real: four request threads, a hash worker
    // per core at the service's limits, its login limits.
    std::printf("4 request threads, %u hash workers, argon2id m = 19 MiB, t = 2\n", hashWorkers);
    bench::LocalPlatform platform(
        {.hashing = server::HashLimits::recommended(), .threads = 4, .hashWorkers = hashWorkers, .pupils = 64});
    if (phase == "quiet" || phase == "all") quiet(platform, seconds);
    if (phase == "slow" || phase == "all") slowClients(platform, seconds);
    if (phase == "flood" || phase == "all") loginFlood(platform, seconds, madeUp);
    std::printf("load average afterwards %s\n", loadAverage().c_str());
    return 0;
}
