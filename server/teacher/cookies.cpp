/*
 * Reads one cookie out of a Cookie header by slicing views of it, and builds Set-Cookie values.
 * Setting and clearing both go through withAttributes, because a browser drops a cookie only when
 * the clearing one has the same name and path.
 */
#include "server/teacher/cookies.h"

namespace server {

namespace {

std::string_view trimmed(std::string_view text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string withAttributes(std::string value, bool secure) {
    value += "; Path=/professor; HttpOnly; SameSite=Strict";
    if (secure) value += "; Secure";
    return value;
}

}  // namespace

std::optional<std::string> cookieValue(std::string_view header, std::string_view name) {
    while (!header.empty()) {
        auto end = header.find(';');
        std::string_view pair = trimmed(header.substr(0, end));
        // The header moves on before the pair is judged, so that the continue below cannot loop on
        // the same pair; after the last pair it becomes empty and ends the loop.
        header = end == std::string_view::npos ? std::string_view{} : header.substr(end + 1);
        auto equals = pair.find('=');
        if (equals == std::string_view::npos || trimmed(pair.substr(0, equals)) != name) continue;
        std::string_view value = trimmed(pair.substr(equals + 1));
        // The size check keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        return std::string(value);
    }
    return std::nullopt;
}

std::string sessionCookie(std::string_view sessionId, bool secure) {
    return withAttributes(std::string(sessionCookieName) + "=" + std::string(sessionId), secure);
}

std::string deviceCookie(std::string_view name, std::string_view value, bool secure) {
    constexpr int yearInSeconds = 365 * 24 * 3600;
    return withAttributes(std::string(name) + "=" + std::string(value) + "; Max-Age=" + std::to_string(yearInSeconds),
                          secure);
}

std::string clearedSessionCookie(bool secure) {
    return withAttributes(std::string(sessionCookieName) + "=; Max-Age=0", secure);
}

}  // namespace server
