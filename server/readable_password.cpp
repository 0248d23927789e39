/*
 * Makes a password from the first twelve characters of a new token.
 */
#include "server/readable_password.h"

#include "server/tokens.h"

namespace server {

std::string readablePassword() { return newToken().substr(0, 12); }

}  // namespace server
