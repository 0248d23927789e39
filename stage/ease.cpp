/*
 * Maps normalised time to eased progress. ease() settles both ends itself and then picks a
 * formula, so the two helpers work between 0 and 1.
 */
#include "stage/ease.h"

#include <cmath>

namespace stage {

namespace {

// Four parabolas, each shifted to its own low point and raised: t = 0.5 falls in the second,
// giving 7.5625 × (0.5 − 0.5455)² + 0.75, about 0.766.
double bounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

// Penner's easeInOutElastic with d = 1, c = 1, a = c: period 0.3 × 1.5, s = p / 4.
double elasticInOut(double t) {
    const double p = 0.3 * 1.5;
    const double s = p / 4;
    t *= 2;
    if (t < 1) {
        t -= 1;
        return -0.5 * (std::pow(2, 10 * t) * std::sin((t - s) * (2 * M_PI) / p));
    }
    t -= 1;
    return std::pow(2, -10 * t) * std::sin((t - s) * (2 * M_PI) / p) * 0.5 + 1;
}

}  // namespace

double ease(Ease e, double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (e) {
        case Ease::QuadOut: return -t * (t - 2);
        case Ease::Linear: return t;
        case Ease::ElasticInOut: return elasticInOut(t);
        case Ease::BounceOut: return bounceOut(t);
    }
    return t;
}

}  // namespace stage
