/*
 * Turns the text of a reply variable into something a caller can test. Looking a name up gives a
 * pointer into the reply, so a missing variable stays distinct from an empty one, and the readers
 * accept that pointer as it is, null included. Comparing with a number rests on a strict parse
 * that must use up the whole trimmed text or yields nothing.
 */
#include "account/reply_values.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "common/text.h"

namespace account {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// A decimal number: an optional sign, digits, an optional fraction of
/// zeros. Very large values are capped, since they are only ever compared
/// with 0 and 1.
std::optional<long long> wholeValue(std::string_view text) {
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::size_t i = 0;
    long long value = 0;
    bool digits = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        digits = true;
        // Once the value reaches 1,000,000,000 it stops growing, so it stays below ten billion and
        // cannot overflow; later digits are still consumed for the end check.
        if (value < 1'000'000'000) value = value * 10 + (text[i] - '0');
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            digits = true;
            if (text[i] != '0') return std::nullopt;  // not a whole number
        }
    }
    // "-" and "." hold no digit and fail; "5." reads as 5 and ".0" as 0; "1 2" fails because the
    // scan stops at the space.
    if (!digits || i != text.size()) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace

// The pointer leads into `reply` and lasts no longer than that entry.
const std::string* variable(const platform::FormFields& reply, const std::string& name) {
    auto it = reply.find(name);
    return it == reply.end() ? nullptr : &it->second;
}

std::string textOf(const platform::FormFields& reply, const std::string& name) {
    const std::string* value = variable(reply, name);
    return value ? *value : std::string();
}

bool readsAs(const std::string* text, int number) {
    if (!text) return false;
    auto value = wholeValue(*text);
    return value && *value == number;
}

int wholeNumber(const std::string* text) { return text ? common::readInt(*text) : 0; }

}  // namespace account
