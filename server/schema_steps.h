// How a schema's steps are applied, the same on SQLite and PostgreSQL: each
// step takes the schema from the version before it to its own, and a
// database is brought from its version to the newest by the steps after it.
#pragma once

#include <cstddef>
#include <string>

#include "server/storage.h"

namespace server {

/// One step: the SQL of one database that takes the schema from the
/// version before to `version`. Steps are never edited once released; a
/// change is a new step.
struct SchemaStep {
    int version;
    const char* sql;
};

/// The version the last of `steps` reaches.
template <std::size_t N>
constexpr int newestVersion(const SchemaStep (&steps)[N]) {
    return steps[N - 1].version;
}

/// Runs `run(step)` for every step after `current`, in order, and returns
/// the version reached. A database newer than the steps is refused with
/// StorageError before anything runs.
template <std::size_t N, typename Run>
int applySteps(const SchemaStep (&steps)[N], int current, Run&& run) {
    if (current > newestVersion(steps)) {
        throw StorageError("the database has schema version " + std::to_string(current) +
                           ", newer than this build's " + std::to_string(newestVersion(steps)));
    }
    for (const SchemaStep& step : steps) {
        if (step.version <= current) continue;
        run(step);
        current = step.version;
    }
    return current;
}

}  // namespace server
