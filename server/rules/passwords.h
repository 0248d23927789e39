// Password hashes: argon2id through libsodium's crypto_pwhash_str. Each hash
// costs tens of megabytes and milliseconds; the service runs them on a pool
// of their own (hash_pool.h), which also bounds how many run at once.
#pragma once

#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

namespace server {

struct HashLimits {
    unsigned long long opsLimit;
    std::size_t memLimit;

    /// libsodium's interactive limits: what the service uses.
    static HashLimits interactive();
    /// The smallest limits argon2id takes, for tests and the fuzzer only.
    static HashLimits minimal();
};

/// Raised when a hash cannot be made (out of memory).
class HashError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PasswordHasher {
public:
    explicit PasswordHasher(HashLimits limits);

    /// The encoded hash ("$argon2id$v=19$m=...") of `password`.
    std::string hash(std::string_view password) const;

    /// True when `password` matches `encodedHash`. A malformed hash does not
    /// match anything. The hash's own parameters are used, so hashes made
    /// under other limits still verify.
    bool verify(const std::string& encodedHash, std::string_view password) const;

    /// A hash at this hasher's limits that no password matches: a login for
    /// a name without an account is checked against it, so that it takes
    /// as long as one for a name with an account. Made on first use.
    const std::string& unknownUserHash() const;

private:
    HashLimits limits_;
    mutable std::once_flag unknownMade_;
    mutable std::string unknownUserHash_;
};

}  // namespace server
