/*
 * Builds CSV text in one growing string, a field at a time. The calls chain, and a flag shared by
 * them tells whether the current record already has a field and so needs a comma first; ending the
 * record resets it.
 */
#include "server/teacher/csv.h"

namespace server::csv {

namespace {

bool startsLikeAFormula(std::string_view text) {
    if (text.empty()) return false;
    switch (text.front()) {
    case '=': case '+': case '-': case '@': case '\t': case '\r': return true;
    default: return false;
    }
}

}  // namespace

std::string field(std::string_view text) {
    // The apostrophe goes in before the quoting, so it lands inside the quotes: =1,2 becomes
    // "'=1,2".
    std::string value = startsLikeAFormula(text) ? "'" + std::string(text) : std::string(text);
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

void Writer::separate() {
    if (recordStarted_) out_ += ',';
    recordStarted_ = true;
}

Writer& Writer::text(std::string_view value) {
    separate();
    out_ += field(value);
    return *this;
}

Writer& Writer::number(std::int64_t value) {
    separate();
    out_ += std::to_string(value);
    return *this;
}

Writer& Writer::maybeNumber(std::optional<std::int64_t> value) {
    // The empty text still goes through separate(), so the columns after it keep their place.
    return value ? number(*value) : text("");
}

Writer& Writer::end() {
    out_ += "\r\n";
    recordStarted_ = false;
    return *this;
}

}  // namespace server::csv
