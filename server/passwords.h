// Password hashes: argon2id through libsodium's crypto_pwhash_str. Each hash
// costs tens of megabytes and milliseconds, so only a few run at once and
// the rest wait their turn.
#pragma once

#include <condition_variable>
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
    PasswordHasher(HashLimits limits, int maxRunningAtOnce);

    /// The encoded hash ("$argon2id$v=19$m=...") of `password`.
    std::string hash(std::string_view password) const;

    /// True when `password` matches `encodedHash`. A malformed hash does not
    /// match anything. The hash's own parameters are used, so hashes made
    /// under other limits still verify.
    bool verify(const std::string& encodedHash, std::string_view password) const;

private:
    class Slot;

    HashLimits limits_;
    mutable std::mutex mutex_;
    mutable std::condition_variable freed_;
    mutable int freeSlots_;
};

}  // namespace server
