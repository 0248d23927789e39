// When a reported answer was given, as the answers table keeps it: the
// time the report carries (`t`, the device's clock when the pupil
// answered), held within the 400 days before the report arrived, since a
// device's clock may be wrong and the app sends nothing older; without a
// time, the report's arrival.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

namespace server {

/// The longest before its arrival that an answer is dated.
inline constexpr std::int64_t answerAgeLimit = std::int64_t{400} * 24 * 3600;

inline std::int64_t answeredAt(std::optional<std::int64_t> reported, std::int64_t arrived) {
    if (!reported) return arrived;
    return std::clamp(*reported, arrived - answerAgeLimit, arrived);
}

}  // namespace server
