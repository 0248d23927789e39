/*
 * Decides from the version and the header fields alone whether a request is refused, and with
 * which status. headRefusal walks the fields once, checking names and lengths and counting what
 * may not be repeated. Only when a Transfer-Encoding is present does it hand over to
 * codingRefusal, which gathers the codings of all such fields and ends in a refusal whatever they
 * are. No state is kept between calls.
 */
#include "server/http/request_head.h"

#include <algorithm>
#include <string>
#include <vector>

namespace server {

namespace {

/// RFC 9110's tchar: what a field name is made of.
bool isTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), isTokenChar); }

// Ignores case for ASCII letters only, whatever the locale. The sizes are compared first because
// std::equal reads as many characters of b as a has.
bool sameName(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool isDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// The transfer codings of every Transfer-Encoding field, in order, empty
/// list items left out (RFC 9110's list rule).
std::vector<std::string_view> codings(std::span<const HeadField> fields) {
    std::vector<std::string_view> out;
    for (const HeadField& field : fields) {
        if (!sameName(field.name, "Transfer-Encoding")) continue;
        std::string_view rest = field.value;
        while (true) {
            std::size_t comma = rest.find(',');
            // Without a further comma, substr takes all that is left, so the last item is handled
            // like the others: "gzip, , chunked" gives "gzip" and "chunked".
            std::string_view item = trimmed(rest.substr(0, comma));
            if (!item.empty()) out.push_back(item);
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }
    return out;
}

std::optional<HeadRefusal> codingRefusal(std::string_view version, std::span<const HeadField> fields,
                                         bool hasLength) {
    if (version == "HTTP/1.0") return HeadRefusal{400, "Transfer-Encoding is not HTTP/1.0"};
    if (hasLength) return HeadRefusal{400, "Content-Length and Transfer-Encoding together"};
    std::vector<std::string_view> list = codings(fields);
    if (list.empty()) return HeadRefusal{400, "an empty Transfer-Encoding"};
    auto chunked = [](std::string_view coding) { return sameName(coding, "chunked"); };
    auto count = std::count_if(list.begin(), list.end(), chunked);
    if (count > 1) return HeadRefusal{400, "chunked more than once"};
    // The order of these tests picks the status: "chunked, gzip" gets the 400 here, "gzip,
    // chunked" goes on to the 501, and "chunked" alone reaches the 411.
    if (count == 1 && !chunked(list.back())) return HeadRefusal{400, "chunked is not the last transfer coding"};
    if (count == 0 || list.size() > 1) return HeadRefusal{501, "a transfer coding this service does not know"};
    return HeadRefusal{411, "a chunked body: send it with a Content-Length"};
}

}  // namespace

std::optional<HeadRefusal> headRefusal(std::string_view version, std::span<const HeadField> fields) {
    int hosts = 0;
    int lengths = 0;
    bool codingsGiven = false;
    for (const HeadField& field : fields) {
        if (!isToken(field.name)) return HeadRefusal{400, "a header name that is not a token"};
        if (sameName(field.name, "Host")) ++hosts;
        if (sameName(field.name, "Transfer-Encoding")) codingsGiven = true;
        if (sameName(field.name, "Content-Length")) {
            if (++lengths > 1) return HeadRefusal{400, "more than one Content-Length"};
            // Only digits pass, so an empty value, "+5" and "5, 5" are refused as well.
            if (!isDigits(trimmed(field.value))) return HeadRefusal{400, "a Content-Length that is not a number"};
        }
    }
    if (hosts > 1) return HeadRefusal{400, "more than one Host"};
    // Waits for the end of the loop so that a Content-Length that comes after the
    // Transfer-Encoding is counted too.
    if (codingsGiven) return codingRefusal(version, fields, lengths > 0);
    return std::nullopt;
}

}  // namespace server
