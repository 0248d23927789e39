// Eases in Robert Penner's forms, on a normalised time t from 0 to 1.
#pragma once

namespace stage {

enum class Ease {
    QuadOut,        ///< the default: quadratic ease-out
    Linear,
    ElasticInOut,   ///< period 0.3 × 1.5, amplitude 1
    BounceOut,      ///< 7.5625 and 2.75
};

/// The eased progress for time t (0 gives 0 and 1 gives 1 exactly).
double ease(Ease e, double t);

}  // namespace stage
