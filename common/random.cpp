/*
 * Scales one fraction to an inclusive range: 0.99 over 1 to 6 gives 6.
 */
#include "common/random.h"

#include <cmath>

namespace common {

int Random::number(int min, int max) {
    double span = 1.0 + double(max) - double(min);
    return static_cast<int>(std::floor(fraction() * span)) + min;
}

}  // namespace common
