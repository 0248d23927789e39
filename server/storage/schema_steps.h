// How a schema's steps are applied, the same on SQLite and PostgreSQL: each
// step takes the schema from the version before it to its own, and a
// database is brought from its version to the newest by the steps after it.
#pragma once

#include <cstddef>
#include <iostream>
#include <string>

#include "server/storage/storage.h"

namespace server {

/// One step: the SQL that takes the schema from the version before to
/// `version`, and what its data needs beyond SQL (a Unicode fold), filled
/// in code after it. Steps are never edited once released; a change is a
/// new step.
template <typename Connection>
struct SchemaStep {
    int version;
    const char* sql;
    void (*fill)(Connection&) = nullptr;
};

/// Says on standard error how many user names a step left as they were
/// because their NFC form is another account's name; never which (nothing
/// the service logs holds a name). `admin list-collisions` lists the pairs.
inline void reportNamesKept(int count) {
    if (count == 0) return;
    std::cerr << "velkaria-server: " << count
              << " user name(s) left as they were: in NFC each is another account's name (see admin list-collisions)"
              << std::endl;
}

/// The version the last of `steps` reaches.
template <typename Step, std::size_t N>
constexpr int newestVersion(const Step (&steps)[N]) {
    return steps[N - 1].version;
}

/// Runs `run(step)` for every step after `current` up to `target`, in
/// order, and returns the version reached. A database newer than the steps
/// is refused with StorageError before anything runs.
template <typename Step, std::size_t N, typename Run>
int applySteps(const Step (&steps)[N], int current, int target, Run&& run) {
    if (current > newestVersion(steps)) {
        throw StorageError("the database has schema version " + std::to_string(current) +
                           ", newer than this build's " + std::to_string(newestVersion(steps)));
    }
    for (const Step& step : steps) {
        if (step.version <= current || step.version > target) continue;
        run(step);
        current = step.version;
    }
    return current;
}

}  // namespace server
