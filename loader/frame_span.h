// Frame spans as the layout writes them: "4" (one frame), "2-6", "3-" (to
// the class's last frame).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace loader {

struct FrameSpan {
    int first = 1;
    int last = 1;
};

/// The span written in `text`; nullopt when it is not of one of the three
/// forms. "a-" ends on `frames`. The range is not checked here.
std::optional<FrameSpan> parseFrameSpan(std::string_view text, int frames);

/// "4" or "2-6", for messages.
std::string describeSpan(int first, int last);

}  // namespace loader
