// The random streams of printed sheets. Every exercise of every sheet draws
// from a stream of its own, so that a sheet, or one exercise of it, can be
// printed again from the seed printed on it, and so that printing never
// touches the stream of the app itself.
//
//   sheet 1's seed is the seed asked for, N;
//   sheet j + 1's seed is mix(seed of sheet j) mod 10^9;
//   exercise e of a sheet of seed s draws from common::Random(mix(mix(s) + e)),
//
// where mix is the finaliser of splitmix64 (a bijection of 64-bit numbers
// that spreads every bit of its input over its output). Printing K sheets
// from the seed of sheet j therefore starts with sheet j itself. Seeds are
// kept below 10^9 when chosen or derived, so that they are short to read
// and to type.
#pragma once

#include <cstdint>

namespace paper {

inline constexpr std::uint64_t seedLimit = 1'000'000'000;

std::uint64_t mix(std::uint64_t x);

/// The seed of sheet `sheet` (from 1) of a print started from `first`.
std::uint64_t sheetSeed(std::uint64_t first, int sheet);

/// The seed of the stream that exercise `exercise` (1 to 11) draws from on
/// a sheet of seed `sheet`.
std::uint64_t exerciseSeed(std::uint64_t sheet, int exercise);

}  // namespace paper
