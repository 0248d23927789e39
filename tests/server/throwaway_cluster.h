// A replicated PostgreSQL of its own for a test or a benchmark
// (scripts/throwaway-cluster.sh): etcd, three nodes under Patroni with a
// synchronous standby, HAProxy to the primary and PgBouncer in front, on
// loopback, removed at the end. What Patroni says of each node is read from
// its REST API, so that a test waits on the cluster's state, never on time.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace server::testing {

class ThrowawayCluster {
public:
    static constexpr std::array<const char*, 3> nodes = {"node1", "node2", "node3"};

    /// Starts one and waits for its primary, synchronous standby and third
    /// node; raises when they do not come. `durable`: PostgreSQL syncs to
    /// disk, as a benchmark wants.
    explicit ThrowawayCluster(bool durable = false);
    /// Stops everything and removes its folder.
    ~ThrowawayCluster();
    ThrowawayCluster(const ThrowawayCluster&) = delete;
    ThrowawayCluster& operator=(const ThrowawayCluster&) = delete;

    /// libpq connection strings: through PgBouncer, and through HAProxy
    /// straight to the primary. Their password is in pgpassFile().
    const std::string& pooler() const { return record_.at("pooler"); }
    const std::string& direct() const { return record_.at("direct"); }
    const std::string& pgpassFile() const { return record_.at("pgpassfile"); }

    /// The nodes whose Patroni answers 200 to `check`: "primary", "sync"
    /// (the synchronous standby), "replica" (a streaming standby).
    std::vector<std::string> answering(const std::string& check) const;
    /// The one node that answers as the primary; "" when none or several do.
    std::string primary() const;

    /// Loses `node` as a machine dies: its Patroni and its PostgreSQL
    /// killed together with SIGKILL. Returns once they are gone.
    void kill(const std::string& node);
    /// Starts `node`'s Patroni again.
    void revive(const std::string& node);
    /// A planned switchover to the synchronous standby; returns once
    /// Patroni reports it done.
    void switchover();

private:
    void run(const std::vector<std::string>& arguments) const;

    std::filesystem::path folder_;
    std::filesystem::path recordFile_;
    std::map<std::string, std::string> record_;
};

}  // namespace server::testing
