// Password hashes: argon2id in its encoded form ("$argon2id$v=19$m=...").
// Each hash costs megabytes and milliseconds; the service runs them on a
// pool of its own (hash_pool.h), which also bounds how many run at once. A
// hash keeps the limits it was made with, so hashes made under other limits
// verify, and a login that finds one makes it again at the limits of today.
//
// The hashes are made and checked with the reference implementation
// (libargon2), which takes its memory from malloc: each worker's arena keeps
// the block from one hash to the next. libsodium's crypto_pwhash_str, which
// earlier builds used and whose hashes are of the same form, maps and
// unmaps the block for every hash; with a worker per core, the page faults
// and the unmapping took half the processor and stalled every thread of the
// process, the request threads too.
#pragma once

#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

namespace server {

struct HashLimits {
    unsigned long long opsLimit;  ///< argon2id's passes over the memory (t)
    std::size_t memLimit;         ///< bytes (m); one lane (p = 1) always

    /// What the service uses unless told otherwise: OWASP's current minimum
    /// for argon2id, m = 19 MiB, t = 2, p = 1.
    static HashLimits recommended();
    /// libsodium's interactive limits (64 MiB, t = 2), what earlier builds
    /// hashed with.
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

    /// True when `encodedHash` was made under other limits than this
    /// hasher's (or is not a hash of its kind): the password it matched is
    /// to be hashed again.
    bool outdated(const std::string& encodedHash) const;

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
