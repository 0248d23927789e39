// The level-3 question flags as they travel between the app and the
// platform: one flag per question, in question order, "1" once the
// question's first answer has been reported and "0" before, joined by ","
// without spaces. Written once here for the app (the shell's score, the
// account's fetch) and the service (its checks, its merge, the teachers'
// pages).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wire {

/// The questions of level 3, one flag each.
inline constexpr std::size_t questionCount = 30;

/// The flags' text form: each flag in decimal, joined by ",".
std::string writeFlags(const std::vector<int>& flags);

/// `count` flags from a text, read leniently as the app reads a fetch: its
/// first `count` items, each 1 when it reads as a whole number other than
/// 0 and 0 otherwise (missing ones too).
std::vector<int> readFlags(std::string_view text, std::size_t count = questionCount);

/// True for the strict form the service takes and keeps: exactly
/// `questionCount` items of "0" or "1".
bool isFlagsText(std::string_view text);

/// The flags of `kept` with those of `reported` merged in, item by item: a
/// question answered in either is answered. An answer cannot be taken back,
/// so a flag once 1 stays 1, whatever order the reports of a pupil's
/// devices arrive in. Kept flags not in the strict form give way to the
/// reported ones.
std::string mergeFlags(std::string_view kept, std::string_view reported);

}  // namespace wire
