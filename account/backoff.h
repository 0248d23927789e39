// How long a queue of the outbox waits before it tries again.
#pragma once

namespace account {

/// The longest wait, in seconds.
inline constexpr double longestBackoff = 300;

/// Seconds to wait after `failures` failures in a row (1 or more): the step
/// 2, 4, 8 … up to 300, spread by jitter so that many devices that lost the
/// network together do not come back together. `fraction` (0 to 1) picks a
/// point from 80 % to 120 % of the step, never past 300.
double backoffSeconds(int failures, double fraction);

}  // namespace account
