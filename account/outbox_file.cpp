/*
 * Turns an outbox into JSON text and back, without touching files itself. Encoding appends the
 * pending reports and then the dead letters to one string, both through appendReport(). Decoding
 * parses the text into a tree and puts the entries of both lists through readReport(), keeping
 * what passes. Malformed text or an unusable entry raises no exception but clears `whole`, so a
 * caller has to look at that flag before it writes over the source.
 */
#include "account/outbox_file.h"

#include <nlohmann/json.hpp>
#include <set>

#include "utf8/utf8.h"

namespace account {

namespace {

using Json = nlohmann::json;
constexpr int version = 1;

/// `text` as a JSON string. Written by hand: the outbox is written whole
/// for every answer, and a library's value tree costs too much at the
/// outbox's bound. Text that is not UTF-8 (it never should be) goes through
/// the library, which replaces what is broken.
void appendString(std::string& out, const std::string& text) {
    if (!utf8::isValid(text)) {
        out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative and pass for a control
        // character below. The cast keeps it above 0x20, so the bytes of "é" are copied unchanged.
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

// Writes a finished object whose last character is the entry's own closing brace. encodeOutbox()
// relies on that: it takes the brace off a dead letter to add `reason` and `at` to the same
// object, then closes it again.
void appendReport(std::string& out, const KeptReport& report) {
    out += "{\"rid\":";
    appendString(out, report.rid);
    out += ",\"made\":" + std::to_string(report.made) + ",\"fields\":{";
    bool first = true;
    for (const auto& [name, value] : report.fields) {
        if (!first) out += ',';
        first = false;
        appendString(out, name);
        out += ':';
        appendString(out, value);
    }
    out += "}}";
}

// On false, `report` may be partly filled, so the caller has to discard it. Members other than the
// three read here are ignored.
bool readReport(const Json& entry, KeptReport& report) {
    if (!entry.is_object()) return false;
    auto rid = entry.find("rid");
    auto made = entry.find("made");
    auto fields = entry.find("fields");
    if (rid == entry.end() || !rid->is_string() || made == entry.end() || !made->is_number_integer() ||
        fields == entry.end() || !fields->is_object())
        return false;
    report.rid = rid->get<std::string>();
    report.made = made->get<std::int64_t>();
    report.fields.clear();
    for (const auto& [name, value] : fields->items()) {
        if (!value.is_string()) return false;
        report.fields[name] = value.get<std::string>();
    }
    return isRequestId(report.rid) && !report.user().empty();
}

}  // namespace

std::string encodeOutbox(const Outbox& outbox) {
    // One entry a line: a person can read it.
    std::string out = "{\"version\": " + std::to_string(version) + ",\n\"pending\": [";
    // The first entry gets only a newline before it and later ones a comma as well, so no comma
    // trails and an empty list stays "[]".
    const char* separator = "\n";
    outbox.visitReports([&](const KeptReport& report) {
        out += separator;
        appendReport(out, report);
        separator = ",\n";
    });
    out += "],\n\"dead\": [";
    separator = "\n";
    for (const DeadReport& letter : outbox.deadLetters()) {
        out += separator;
        appendReport(out, letter.report);
        out.pop_back();  // the entry goes on after its fields
        out += ",\"reason\":";
        appendString(out, letter.reason);
        out += ",\"at\":" + std::to_string(letter.at) + "}";
        separator = ",\n";
    }
    out += "],\n\"deadDropped\": " + std::to_string(outbox.deadDropped()) + "}\n";
    return out;
}

DecodedOutbox decodeOutbox(const std::string& text) {
    DecodedOutbox decoded;
    // With exceptions turned off, malformed text gives a discarded value. That is not an object,
    // so it leaves by the same exit as valid JSON of another shape, such as a bare array.
    Json document = Json::parse(text, nullptr, false);
    if (!document.is_object()) {
        decoded.whole = false;
        return decoded;
    }
    auto written = document.find("version");
    auto pending = document.find("pending");
    if (written == document.end() || !written->is_number_integer() || written->get<std::int64_t>() != version ||
        pending == document.end() || !pending->is_array()) {
        decoded.whole = false;
        return decoded;
    }
    std::set<std::string> seen;
    for (const Json& entry : *pending) {
        KeptReport report;
        // The id is noted only once the entry has proved readable, so a broken entry does not shut
        // out a later good one with the same id. Of two good ones the first stays and the second
        // clears `whole`: ids must be unique among the pending reports because answers are matched
        // by them.
        if (readReport(entry, report) && seen.insert(report.rid).second) decoded.reports.push_back(std::move(report));
        else decoded.whole = false;
    }
    auto dead = document.find("dead");
    if (dead != document.end() && dead->is_array()) {
        for (const Json& entry : *dead) {
            DeadReport letter;
            // For an entry that is not an object both iterators are end(), and readReport(),
            // tested first, refuses it before either is read.
            auto reason = entry.is_object() ? entry.find("reason") : entry.end();
            auto at = entry.is_object() ? entry.find("at") : entry.end();
            if (readReport(entry, letter.report) && reason != entry.end() && reason->is_string() && at != entry.end() &&
                at->is_number_integer()) {
                letter.reason = reason->get<std::string>();
                letter.at = at->get<std::int64_t>();
                decoded.dead.push_back(std::move(letter));
            } else {
                decoded.whole = false;
            }
        }
    } else if (dead != document.end()) {
        // Here the member exists but is not an array; a missing one simply means no dead letters.
        decoded.whole = false;
    }
    // A missing, negative or non-integer count falls back to 0 and leaves `whole` alone, since no
    // report is lost by it.
    auto dropped = document.find("deadDropped");
    if (dropped != document.end() && dropped->is_number_integer() && dropped->get<std::int64_t>() >= 0)
        decoded.deadDropped = dropped->get<std::int64_t>();
    return decoded;
}

}  // namespace account
