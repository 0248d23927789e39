// Failed logins counted per user name and per client address. Past a
// threshold of failures in a window, every further attempt for that name is
// answered as a wrong password without its hash being checked, for a delay
// that doubles with each further failure up to a ceiling; a success clears
// the name's count. An address past its own threshold is slowed instead,
// never refused: each attempt from it waits a moment before it is checked,
// so that a school behind one address is not locked out by one of its
// pupils. The rule itself is `AttemptCount`, a value a database could hold
// as one row per key; the `LoginLimiter` interface is what the logins use,
// and `MemoryLoginLimiter` keeps the counts in this process.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

/// Thresholds and delays, in failures and seconds.
struct LoginLimits {
    int failuresPerName = 5;
    /// Much higher: a school behind one address, or the local platform
    /// where every client is 127.0.0.1, shares it.
    int failuresPerAddress = 100;
    std::int64_t windowSeconds = 15 * 60;
    std::int64_t firstDelaySeconds = 60;
    std::int64_t maxDelaySeconds = 15 * 60;
    /// How long each attempt from an address past its threshold waits
    /// before it is checked, while the address's delay lasts.
    std::chrono::milliseconds addressWait{2000};
};

/// What the limiter says of an attempt before its password is checked.
struct LoginHold {
    /// The name is delayed: the attempt is answered as a wrong password,
    /// whatever the password, without a check.
    bool refused = false;
    /// The address is delayed: the attempt is checked after this wait.
    std::chrono::milliseconds wait{0};

    bool operator==(const LoginHold&) const = default;
};

/// The failures of one key (a name or an address).
struct AttemptCount {
    int failures = 0;
    std::int64_t windowStart = 0;   ///< when the first failure counted happened
    std::int64_t delayedUntil = 0;  ///< attempts before this are refused unchecked

    bool delayed(std::int64_t now) const { return now < delayedUntil; }

    /// Counts a checked failure at `now` against `threshold`. Below the
    /// threshold the failures count within a window from the first; from
    /// the threshold on each failure starts a delay, twice the one before,
    /// until a whole window passes after a delay without another failure.
    void fail(std::int64_t now, int threshold, const LoginLimits& limits);

    /// True when nothing of the count is left to remember at `now`.
    bool forgotten(std::int64_t now, int threshold, const LoginLimits& limits) const;
};

/// The hold of an attempt whose name or address is delayed or not.
LoginHold holdFor(bool nameDelayed, bool addressDelayed, const LoginLimits& limits);

class LoginLimiter {
public:
    virtual ~LoginLimiter() = default;

    /// Refused while `name` is delayed; slowed while `address` is.
    virtual LoginHold hold(std::string_view name, std::string_view address, std::int64_t now) = 0;
    /// A password checked and found wrong (also for a name without an
    /// account, which must look the same).
    virtual void failed(std::string_view name, std::string_view address, std::int64_t now) = 0;
    /// A password checked and found right: the name's count starts again.
    /// The address's does not, so that logging in to one's own account
    /// does not buy more guesses at another.
    virtual void succeeded(std::string_view name, std::int64_t now) = 0;
};

class MemoryLoginLimiter : public LoginLimiter {
public:
    explicit MemoryLoginLimiter(LoginLimits limits = {}) : limits_(limits) {}

    LoginHold hold(std::string_view name, std::string_view address, std::int64_t now) override;
    void failed(std::string_view name, std::string_view address, std::int64_t now) override;
    void succeeded(std::string_view name, std::int64_t now) override;

private:
    using Counts = std::unordered_map<std::string, AttemptCount>;

    /// Drops the counts with nothing left to remember, now and then, so that
    /// names tried once do not pile up.
    void forgetOld(std::int64_t now);

    LoginLimits limits_;
    std::mutex mutex_;
    Counts names_;
    Counts addresses_;
    std::size_t failuresSinceForgetting_ = 0;
};

}  // namespace server
