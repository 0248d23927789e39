/*
 * Makes and checks password hashes with libsodium, with a limit on how many calls run at once.
 * hash and verify each hold a Slot while they work: its constructor waits until freeSlots_ is
 * above zero and takes one, and its destructor gives it back and wakes one waiter, also when hash
 * throws.
 */
#include "server/passwords.h"

#include <sodium.h>

#include <algorithm>

namespace server {

/// Holds one of the hasher's slots for as long as it lives.
class PasswordHasher::Slot {
public:
    explicit Slot(const PasswordHasher& owner) : owner_(owner) {
        std::unique_lock lock(owner_.mutex_);
        owner_.freed_.wait(lock, [&] { return owner_.freeSlots_ > 0; });
        --owner_.freeSlots_;
    }
    ~Slot() {
        {
            std::lock_guard lock(owner_.mutex_);
            ++owner_.freeSlots_;
        }
        owner_.freed_.notify_one();
    }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

private:
    const PasswordHasher& owner_;
};

HashLimits HashLimits::interactive() {
    return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
}

HashLimits HashLimits::minimal() {
    return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
}

// A maximum below one counts as one, since with no slots every call would wait forever.
PasswordHasher::PasswordHasher(HashLimits limits, int maxRunningAtOnce)
    : limits_(limits), freeSlots_(std::max(1, maxRunningAtOnce)) {
    if (sodium_init() < 0) throw HashError("libsodium could not be initialised");
}

std::string PasswordHasher::hash(std::string_view password) const {
    char encoded[crypto_pwhash_STRBYTES];
    Slot slot(*this);
    if (crypto_pwhash_str_alg(encoded, password.data(), password.size(), limits_.opsLimit,
                              limits_.memLimit, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw HashError("out of memory while hashing a password");
    }
    return encoded;
}

bool PasswordHasher::verify(const std::string& encodedHash, std::string_view password) const {
    // crypto_pwhash_STRBYTES includes the closing null, so a string of that length cannot be a
    // hash. It is turned away without waiting for a slot.
    if (encodedHash.empty() || encodedHash.size() >= crypto_pwhash_STRBYTES) return false;
    Slot slot(*this);
    return crypto_pwhash_str_verify(encodedHash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace server
