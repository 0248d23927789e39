/*
 * Keeps a failure count for each name and each address in two maps under one mutex, and turns them
 * into a hold for the next attempt. A login asks hold() first, then reports a checked password
 * through failed() or succeeded(). Time comes from the caller in seconds, so its values must share
 * one clock.
 */
#include "server/rules/login_limiter.h"

#include <algorithm>

namespace server {

void AttemptCount::fail(std::int64_t now, int threshold, const LoginLimits& limits) {
    // From the threshold on, the window runs from the end of the last delay, so the delay itself
    // does not use it up.
    bool windowOver = failures < threshold ? now - windowStart >= limits.windowSeconds
                                           : now - delayedUntil >= limits.windowSeconds;
    if (failures == 0 || windowOver) {
        failures = 0;
        windowStart = now;
        delayedUntil = 0;
    }
    ++failures;
    if (failures < threshold) return;
    std::int64_t delay = limits.firstDelaySeconds;
    // With the defaults, a name's fifth failure gives 60 seconds, the sixth 120, and the ninth
    // 960, cut to 900. Stopping at the ceiling keeps the doubling from overflowing, however many
    // failures there are.
    for (int i = threshold; i < failures && delay < limits.maxDelaySeconds; ++i) delay *= 2;
    delayedUntil = now + std::min(delay, limits.maxDelaySeconds);
}

LoginHold holdFor(bool nameDelayed, bool addressDelayed, const LoginLimits& limits) {
    if (nameDelayed) return {.refused = true};
    return {.wait = addressDelayed ? limits.addressWait : std::chrono::milliseconds{0}};
}

// Must mirror the window test in fail(): an entry is dropped only when the next failure would
// restart its count anyway.
bool AttemptCount::forgotten(std::int64_t now, int threshold, const LoginLimits& limits) const {
    if (failures == 0) return true;
    if (failures < threshold) return now - windowStart >= limits.windowSeconds;
    return now - delayedUntil >= limits.windowSeconds;
}

LoginHold MemoryLoginLimiter::hold(std::string_view name, std::string_view address, std::int64_t now) {
    std::lock_guard lock(mutex_);
    auto byName = names_.find(std::string(name));
    auto byAddress = addresses_.find(std::string(address));
    return holdFor(byName != names_.end() && byName->second.delayed(now),
                   byAddress != addresses_.end() && byAddress->second.delayed(now), limits_);
}

void MemoryLoginLimiter::failed(std::string_view name, std::string_view address, std::int64_t now) {
    std::lock_guard lock(mutex_);
    names_[std::string(name)].fail(now, limits_.failuresPerName, limits_);
    addresses_[std::string(address)].fail(now, limits_.failuresPerAddress, limits_);
    forgetOld(now);
}

void MemoryLoginLimiter::succeeded(std::string_view name, std::int64_t /*now*/) {
    std::lock_guard lock(mutex_);
    names_.erase(std::string(name));
}

void MemoryLoginLimiter::forgetOld(std::int64_t now) {
    constexpr std::size_t every = 1024;
    // A sweep walks both maps, so it runs once in 1024 failures. The caller already holds the
    // mutex.
    if (++failuresSinceForgetting_ < every) return;
    failuresSinceForgetting_ = 0;
    std::erase_if(names_, [&](const auto& entry) {
        return entry.second.forgotten(now, limits_.failuresPerName, limits_);
    });
    std::erase_if(addresses_, [&](const auto& entry) {
        return entry.second.forgotten(now, limits_.failuresPerAddress, limits_);
    });
}

}  // namespace server
