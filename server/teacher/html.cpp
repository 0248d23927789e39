/*
 * Escapes text for HTML and fills the "{}" holes of a pattern from left to right with values that
 * the caller has already turned into markup.
 */
#include "server/teacher/html.h"

namespace server::html {

std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

Markup composeHoles(std::string_view pattern, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(pattern.size() + 16 * values.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // An inserted value is not scanned again, so a "{}" inside a pupil's name stays as text
        // and takes no later value.
        if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' && next < values.size()) {
            out += values[next++];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return Markup(std::move(out));
}

}  // namespace server::html
