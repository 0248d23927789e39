// The shape of the lesson: how many pages it has, where its parts begin and
// which pages let the clip play on.
#pragma once

#include <array>

namespace lessons {

inline constexpr int pageCount = 97;
/// Forward paging ends here; the pages after it are reached through labels.
inline constexpr int lastLessonPage = 80;
/// The first page of each of the eight parts, for the section buttons.
inline constexpr std::array<int, 8> sectionStarts{2, 10, 20, 30, 40, 50, 60, 70};

/// True for the pages that do not hold the clip when it enters them while
/// playing: 38, 39, 82 and 84 to 97.
constexpr bool letsPlayOn(int page) { return page == 38 || page == 39 || page == 82 || (page >= 84 && page <= 97); }

}  // namespace lessons
