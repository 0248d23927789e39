/*
 * Computes a capped exponential wait with jitter, holding no state.
 */
#include "account/backoff.h"

#include <algorithm>
#include <cmath>

namespace account {

double backoffSeconds(int failures, double fraction) {
    int doublings = std::clamp(failures, 1, 16);
    double step = std::min(std::ldexp(1.0, doublings), longestBackoff);
    double spread = 0.8 + 0.4 * std::clamp(fraction, 0.0, 1.0);
    // Capped again: from the ninth failure the step is 300, and a spread of 1.2 would make it 360.
    return std::min(step * spread, longestBackoff);
}

}  // namespace account
