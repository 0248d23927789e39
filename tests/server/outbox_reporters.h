// Pupils who report as the app's outbox does (docs/automation.md, The
// outbox): each report with a request id of its own, sent again with that
// id until it is acknowledged. What was acknowledged is kept, so that a
// test can find it stored exactly once after instances, servers or whole
// machines were lost under the load.
#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "server/storage/postgres/postgres_connection.h"
#include "server/storage/storage.h"
#include "wire/form_fields.h"

namespace server::testing {

struct Reporter {
    std::string user;
    std::string token;
    std::set<std::string> acknowledged;  ///< request ids
    int acknowledgedRight = 0;
};

/// The demo school and `count` pupils in its class 5A-26, PREFIX0,
/// PREFIX1, ..., each with a session.
std::vector<Reporter> addReporters(Storage& storage, const std::string& prefix, int count);

/// A request id as the app draws one: 32 lower-case hex digits.
std::string randomRid(std::mt19937_64& random);

/// The form of one answer by `reporter`, right (1) or not (0), with `rid`.
wire::FormFields reportFields(const Reporter& reporter, const std::string& rid, int right);

/// Expects each reporter's counters and stored request ids on `db` to be
/// exactly its acknowledged reports; returns the answers stored in all.
std::int64_t expectStoredOnce(pg::Connection& db, const std::vector<Reporter>& reporters);

}  // namespace server::testing
