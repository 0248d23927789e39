/*
 * Pure integer arithmetic, wrapping at 64 bits, so the same inputs give the same seeds on every
 * run.
 */
#include "paper/seeds.h"

namespace paper {

std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

std::uint64_t sheetSeed(std::uint64_t first, int sheet) {
    std::uint64_t seed = first;
    // Sheet 1 takes no step and keeps `first` unreduced; sheet 3 takes two.
    for (int j = 1; j < sheet; ++j) seed = mix(seed) % seedLimit;
    return seed;
}

std::uint64_t exerciseSeed(std::uint64_t sheet, int exercise) {
    return mix(mix(sheet) + std::uint64_t(exercise));
}

}  // namespace paper
