// A password the service makes for a person to read out and type.
#pragma once

#include <string>

namespace server {

std::string readablePassword();

}  // namespace server
