/*
 * Makes and checks device cookies without storing them: the signature is computed again from the
 * id, the teacher's code and the current password hash, then compared with the one given. Both
 * directions share signature(), so a change to its key, message or length invalidates the cookies
 * already handed out.
 */
#include "server/teacher/device_cookie.h"

#include <sodium.h>

#include <stdexcept>

#include "wire/field_rules.h"
#include "server/rules/tokens.h"

namespace server {

namespace {

constexpr std::size_t signatureBytes = 16;

/// The signature of the cookie `id` of teacher `code` as 32 hex digits.
std::string signature(std::string_view id, std::string_view code, std::string_view passwordHash) {
    static constexpr std::string_view purpose = "velkaria teacher device";
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure and calling it each time is fine.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    unsigned char key[crypto_generichash_KEYBYTES];
    // The password hash is hashed with the purpose as key, which keeps this key apart from other
    // uses of the same hash.
    crypto_generichash(key, sizeof key, reinterpret_cast<const unsigned char*>(passwordHash.data()),
                       passwordHash.size(), reinterpret_cast<const unsigned char*>(purpose.data()), purpose.size());
    // The code's characters never include ".", so that the message reads
    // one way only.
    std::string message = std::string(code) + "." + std::string(id);
    unsigned char digest[signatureBytes];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                       key, sizeof key);
    sodium_memzero(key, sizeof key);
    char hex[signatureBytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return std::string(hex, signatureBytes * 2);
}

}  // namespace

std::string deviceCookieName(std::string_view code) { return "dispositivo-" + std::string(code); }

std::string newDeviceCookie(std::string_view code, std::string_view passwordHash) {
    std::string id = newToken();
    return id + "." + signature(id, code, passwordHash);
}

std::optional<std::string> deviceCookieId(std::string_view value, std::string_view code,
                                          std::string_view passwordHash) {
    auto dot = value.find('.');
    // Without a password hash the key would depend on the fixed purpose alone, so such a teacher
    // has no valid device cookie.
    if (dot == std::string_view::npos || passwordHash.empty()) return std::nullopt;
    std::string_view id = value.substr(0, dot);
    std::string_view given = value.substr(dot + 1);
    if (!wire::rules::isToken(id) || !wire::rules::isToken(given)) return std::nullopt;
    std::string expected = signature(id, code, passwordHash);
    // sodium_memcmp reads expected.size() characters of given without knowing its length, so the
    // isToken check has to come first. Its running time does not depend on where the texts differ.
    if (sodium_memcmp(given.data(), expected.data(), expected.size()) != 0) return std::nullopt;
    return std::string(id);
}

}  // namespace server
