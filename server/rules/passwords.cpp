#include "server/rules/passwords.h"

#include <sodium.h>

#include "server/rules/tokens.h"

namespace server {

HashLimits HashLimits::interactive() {
    return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
}

HashLimits HashLimits::minimal() {
    return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
}

PasswordHasher::PasswordHasher(HashLimits limits) : limits_(limits) {
    if (sodium_init() < 0) throw HashError("libsodium could not be initialised");
}

std::string PasswordHasher::hash(std::string_view password) const {
    char encoded[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(encoded, password.data(), password.size(), limits_.opsLimit,
                              limits_.memLimit, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw HashError("out of memory while hashing a password");
    }
    return encoded;
}

bool PasswordHasher::verify(const std::string& encodedHash, std::string_view password) const {
    if (encodedHash.empty() || encodedHash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(encodedHash.c_str(), password.data(), password.size()) == 0;
}

const std::string& PasswordHasher::unknownUserHash() const {
    // The password is random and forgotten at once: nothing matches it.
    std::call_once(unknownMade_, [&] { unknownUserHash_ = hash(newToken() + newToken()); });
    return unknownUserHash_;
}

}  // namespace server
