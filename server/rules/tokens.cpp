/*
 * Makes random session tokens and the hashes they are stored under; both functions first make sure
 * libsodium is ready.
 */
#include "server/rules/tokens.h"

#include <sodium.h>

#include <stdexcept>

namespace server {

namespace {

void requireSodium() {
    // Initialised once, even with several threads calling; a failure is remembered and throws on
    // every call.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

}  // namespace

std::string newToken() {
    requireSodium();
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    // sodium_bin2hex also writes a closing null, which the returned string leaves out.
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    sodium_memzero(bytes, sizeof bytes);
    return std::string(hex, sizeof bytes * 2);
}

TokenHash hashToken(std::string_view token) {
    requireSodium();
    TokenHash hash{};
    // No key is used, so a token always hashes to the same value and can be looked up by it.
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    return hash;
}

}  // namespace server
