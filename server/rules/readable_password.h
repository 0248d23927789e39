// Passwords the service makes for people to read out and type: the demo
// accounts' and the pupils' new ones that a teacher passes on.
#pragma once

#include <string>

namespace server {

/// A fresh password: 12 letters and digits drawn from the system's random
/// source, none that can be mistaken for another (no 0, O, 1, l or I).
std::string readablePassword();

}  // namespace server
