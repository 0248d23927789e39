// How a report's question flags join the ones the service keeps: a flag
// marks a question the pupil has answered, and an answer cannot be taken
// back, so a flag once 1 stays 1. A device that was offline delivers
// reports made before the other device's answers; taken as they come, its
// older flags would un-answer those questions, and the app would count the
// next answer to one of them as a first answer again.
#pragma once

#include <string>
#include <string_view>

namespace server {

/// The stored flags with the reported ones merged in, item by item: "1"
/// where either has "1". Both are 30 items of "0" or "1" joined by ","
/// (rules::isFlags); stored flags of any other form give way to the
/// reported ones. PostgreSQL's report statement (postgres_storage.cpp) does
/// the same in SQL.
std::string mergedFlags(std::string_view stored, std::string_view reported);

}  // namespace server
