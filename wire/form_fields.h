// The fields of a request and the variables of a reply, as the platform's
// protocol carries them.
#pragma once

#include <map>
#include <string>

namespace wire {

/// Form fields and reply variables: names and values as UTF-8 text.
using FormFields = std::map<std::string, std::string>;

}  // namespace wire
