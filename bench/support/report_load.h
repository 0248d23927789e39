// Answer reports as load: a setup of one service, or of several instances
// of it on one PostgreSQL database, with a pupil for each client; clients
// that each report for their own pupil over a kept-alive connection as
// fast as they are answered (on several instances spread over them as a
// load balancer would); reports a second, p50 and p99; and the stored
// counters compared with the reports acknowledged.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/local_platform.h"

namespace bench {

class ReportSetup {
public:
    /// SQLite in a folder under `parent`.
    ReportSetup(std::string name, const std::filesystem::path& parent, server::sqlite::WriteGrouping grouping,
                unsigned threads, int pupils);
    /// `count` instances on the PostgreSQL database `conninfo`, their
    /// connections through `pooler` when it is not "".
    ReportSetup(std::string name, const std::string& conninfo, const std::string& pooler, int count,
                const std::string& userPrefix, unsigned threads, int pupils);

    const std::string& name() const { return name_; }
    /// Client `i` reports to one instance, always the same.
    LocalPlatform& instanceFor(int i) { return *instances_[static_cast<std::size_t>(i) % instances_.size()]; }
    std::string reportBody(int i) const { return instances_.front()->reportBody(i); }
    std::atomic<long> acknowledged{0};

    /// Prints the stored answers against the acknowledged reports; true
    /// when they are equal.
    bool noneLost();

private:
    std::string name_;
    std::vector<std::unique_ptr<LocalPlatform>> instances_;
};

struct LoadFigures {
    double perSecond = 0;
    double p50 = 0, p99 = 0;  // milliseconds
    long refused = 0;
};

/// `clients` clients reporting for `seconds`.
LoadFigures measureReports(ReportSetup& setup, int clients, double seconds);

}  // namespace bench
