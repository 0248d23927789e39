// A PostgreSQL server of a benchmark's own (scripts/throwaway-postgres.sh),
// in a new folder under a parent folder of the benchmark's choice (on the
// disk, or on tmpfs), stopped and removed when the object goes.
#pragma once

#include <filesystem>
#include <string>

namespace bench {

class ThrowawayPostgres {
public:
    /// Starts it; `durable` syncs as a production server does (else it
    /// syncs nothing, which only speeds up filling it). Raises when it does
    /// not start.
    ThrowawayPostgres(const std::filesystem::path& parent, bool durable);
    ~ThrowawayPostgres();
    ThrowawayPostgres(const ThrowawayPostgres&) = delete;
    ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;

    const std::string& conninfo() const { return conninfo_; }

private:
    bool run(const char* command);

    std::filesystem::path parent_;
    bool durable_;
    std::filesystem::path folder_;
    std::string conninfo_;
};

}  // namespace bench
