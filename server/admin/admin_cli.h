// `velkaria-server admin [--data DIR | --database CONNINFO] <command> ...`: schools, teachers,
// classes and pupils by hand, the pupils' counters, and the demo data.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "server/rules/passwords.h"

namespace server {

struct AdminEnvironment {
    std::ostream& out;
    std::ostream& err;
    std::istream& in;  ///< where add-pupil reads a password given as "-"
    HashLimits hashLimits = HashLimits::recommended();
    /// Today's year and month, for the classes that seed-demo adds.
    std::function<std::pair<int, int>()> today;
    /// The data folder (--data, or the default one beside --database), where
    /// seed-demo keeps the demo pupil's password.
    std::filesystem::path data = {};
};

/// Runs one admin command; `args` are the words after "admin". Returns the
/// exit status: 0 done, 1 refused or failed, 2 wrong usage.
int runAdmin(const std::vector<std::string>& args, const AdminEnvironment& environment);

/// The local date's year and month.
std::pair<int, int> localYearAndMonth();

}  // namespace server
