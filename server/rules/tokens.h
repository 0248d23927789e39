// Session tokens: 128 random bits handed to the app as 32 hex digits. Only a
// hash of a token is stored, so a copy of the database cannot be used to
// log in as anybody.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

using TokenHash = std::array<unsigned char, 32>;

/// A token is valid for 180 days after the login that made it; a re-login
/// neither renews nor replaces it.
inline constexpr std::int64_t tokenLifetimeSeconds = 180LL * 24 * 60 * 60;

/// 16 bytes from the system's random source, as 32 lower-case hex digits.
std::string newToken();

/// BLAKE2b-256 of the token's text.
TokenHash hashToken(std::string_view token);

}  // namespace server
