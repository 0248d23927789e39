// An answer report as the outbox keeps it until the platform acknowledges
// it: every field it is sent with (the user and the token of the pupil who
// made it among them), the request id that makes a resend safe, and when it
// was made. A report the platform will never take is kept apart, as a dead
// letter, for a teacher or a developer to read.
#pragma once

#include <cstdint>
#include <string>

#include "platform/services.h"

namespace account {

struct KeptReport {
    std::string rid;                 ///< 32 lower-case hex digits, the same on every resend
    std::int64_t made = 0;           ///< seconds since the epoch, by the device's clock; sent as `t`
    platform::FormFields fields;     ///< as sent, without `rid`, `t` and `noCache`

    /// The pupil's user code.
    std::string user() const;
    /// The queue it waits in: one per user and app, so that one pupil's
    /// reports go in the order they were made.
    std::string queue() const;
};

/// Why a report was set aside.
namespace deadReason {
inline constexpr const char* refused = "refused";    ///< the platform answered erro 3 or 4
inline constexpr const char* expired = "expired";    ///< older than the platform keeps request ids
inline constexpr const char* overflow = "overflow";  ///< the outbox was full
}  // namespace deadReason

struct DeadReport {
    KeptReport report;  ///< without its token, which nothing will use again
    std::string reason;  ///< one of deadReason, with the platform's erro for a refusal ("refused erro=3")
    std::int64_t at = 0; ///< when it was set aside
};

/// 128 random bits from the system's source as 32 lower-case hex digits:
/// never the app's seeded generator, so that two runs with one seed never
/// share an id.
std::string newRequestId();

/// True for 32 lower-case hex digits.
bool isRequestId(const std::string& text);

}  // namespace account
