// A proxy between the app and the platform service on loopback that makes
// the network a classroom's: it can refuse every connection for a while,
// and, for a number of answer reports, lose the reply after the service has
// answered (so the app times out on a report that was stored), hold the
// reply past the app's time-out, or close the connection halfway through
// the reply. Everything else goes through. It writes down what became of
// each report, with the service's answer, for the test to count.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "e2e/loopback_http.h"

namespace e2e {

class FaultProxy {
public:
    enum class Fate {
        Passed,    ///< the reply went through
        Lost,      ///< the service answered; the app never heard
        Late,      ///< the service answered; the reply came after the app had given up
        Cut,       ///< the service answered; half of the reply, then the connection closed
    };

    /// What the proxy saw of one answer report.
    struct Report {
        std::string rid;      ///< "" when it carried none
        std::string erro;     ///< the service's answer ("" when it was never asked)
        Fate fate = Fate::Passed;
    };

    /// The rates of the faults dealt to reports, from 0 to 1 together.
    struct Faults {
        double lost = 0;
        double late = 0;
        double cut = 0;
    };

    /// Forwards to the service at 127.0.0.1:`servicePort`; `lateSeconds`
    /// is how long a late reply is held (past the app's time-out).
    FaultProxy(int servicePort, std::uint64_t seed, double lateSeconds);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    /// "http://127.0.0.1:PORT/", or "" when it could not listen.
    const std::string& url() const { return acceptor_->url(); }

    /// Every connection is reset at once (true) or served (false).
    void refuseConnections(bool refuse);
    /// The next `reports` answer reports meet these faults; the ones after
    /// them go through.
    void dealFaults(Faults faults, int reports);
    /// What became of every report that reached the proxy so far.
    std::vector<Report> reports() const;
    /// How many connections were reset unread.
    int refused() const { return refused_; }

private:
    void accept(int client);
    void handle(int client);
    Fate fateOfReport();
    void record(Report report);

    int servicePort_;
    double lateSeconds_;
    std::atomic<bool> refusing_{false};
    std::atomic<int> refused_{0};
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    int handling_ = 0;
    std::mt19937_64 random_;
    Faults faults_;
    int faultyReports_ = 0;
    std::vector<Report> reports_;
    std::unique_ptr<Acceptor> acceptor_;
};

}  // namespace e2e
