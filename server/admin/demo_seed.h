// The demo data of a local platform: one school, the teacher code "velkri"
// and a few classes of the school year the app lists today.
#pragma once

#include <string>
#include <vector>

#include "server/storage/storage.h"

namespace server {

struct DemoSeed {
    School school;
    std::string teacherCode;
    std::vector<std::string> classLabels;
};

/// Adds whatever of the demo data is missing; running it again changes
/// nothing. `yearCode` is the code of the classes to add (see school_year.h).
DemoSeed seedDemo(Storage& storage, const std::string& yearCode);

}  // namespace server
