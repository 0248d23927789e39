/*
 * Makes and checks encoded argon2id hashes: libargon2 does the hashing and verifying, libsodium
 * supplies the salt and compares a hash's limits with the hasher's. The limits are fixed at
 * construction, and the only state that changes later is the hash for unknown names, made once on
 * demand.
 */
#include "server/rules/passwords.h"

#include <argon2.h>
#include <sodium.h>

#include <cstdint>
#include <string>

#include "server/rules/tokens.h"

namespace server {

HashLimits HashLimits::recommended() { return {2, std::size_t{19} * 1024 * 1024}; }

HashLimits HashLimits::interactive() {
    return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
}

HashLimits HashLimits::minimal() {
    return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
}

PasswordHasher::PasswordHasher(HashLimits limits) : limits_(limits) {
    // sodium_init() returns 1 when the library is already initialised, so only a negative result
    // is a failure.
    if (sodium_init() < 0) throw HashError("libsodium could not be initialised");
}

std::string PasswordHasher::hash(std::string_view password) const {
    constexpr std::size_t saltBytes = 16, hashBytes = 32;
    unsigned char salt[saltBytes];
    randombytes_buf(salt, sizeof salt);
    auto passes = static_cast<std::uint32_t>(limits_.opsLimit);
    // libargon2 takes its memory in KiB: 19 MiB is passed as 19456.
    auto kibibytes = static_cast<std::uint32_t>(limits_.memLimit / 1024);
    char encoded[crypto_pwhash_STRBYTES];
    int result = argon2id_hash_encoded(passes, kibibytes, 1, password.data(), password.size(), salt, sizeof salt,
                                       hashBytes, encoded, sizeof encoded);
    if (result != ARGON2_OK) throw HashError(std::string("a password could not be hashed: ") + argon2_error_message(result));
    return encoded;
}

bool PasswordHasher::verify(const std::string& encodedHash, std::string_view password) const {
    // The upper bound is the size of the buffer hash() writes to, so whatever it makes passes.
    if (encodedHash.empty() || encodedHash.size() >= crypto_pwhash_STRBYTES) return false;
    return argon2id_verify(encodedHash.c_str(), password.data(), password.size()) == ARGON2_OK;
}

bool PasswordHasher::outdated(const std::string& encodedHash) const {
    // libsodium answers 1 for other limits and -1 for a string it cannot read; both count as
    // outdated.
    return crypto_pwhash_str_needs_rehash(encodedHash.c_str(), limits_.opsLimit, limits_.memLimit) != 0;
}

// Threads that arrive during the first call wait for its hash. If hashing throws, the flag stays
// unset and the next call tries again.
const std::string& PasswordHasher::unknownUserHash() const {
    // The password is random and forgotten at once: nothing matches it.
    std::call_once(unknownMade_, [&] { unknownUserHash_ = hash(newToken() + newToken()); });
    return unknownUserHash_;
}

}  // namespace server
