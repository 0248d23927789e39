/*
 * Parses and prints frame spans, splitting the text at its first dash and leaving the numbers to
 * parseInteger.
 */
#include "loader/frame_span.h"

#include "loader/element_reader.h"

namespace loader {

std::optional<FrameSpan> parseFrameSpan(std::string_view text, int frames) {
    // With 10 frames, "3-" gives 3 to 10. "-3" has nothing before its dash and is refused. A
    // reversed span such as "6-2" passes, so callers must check order and range.
    std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        auto frame = parseInteger(text);
        if (!frame) return std::nullopt;
        return FrameSpan{*frame, *frame};
    }
    auto first = parseInteger(text.substr(0, dash));
    std::string_view rest = text.substr(dash + 1);
    if (!first) return std::nullopt;
    if (rest.find_first_not_of(" \t") == std::string_view::npos) return FrameSpan{*first, frames};
    auto last = parseInteger(rest);
    if (!last) return std::nullopt;
    return FrameSpan{*first, *last};
}

std::string describeSpan(int first, int last) {
    return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

}  // namespace loader
