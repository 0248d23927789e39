#include "account/outbox_file.h"

#include <nlohmann/json.hpp>
#include <set>

namespace account {

namespace {

using Json = nlohmann::json;
constexpr int version = 1;

Json reportJson(const KeptReport& report) {
    Json fields = Json::object();
    for (const auto& [name, value] : report.fields) fields[name] = value;
    return {{"rid", report.rid}, {"made", report.made}, {"fields", fields}};
}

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
    Json pending = Json::array();
    for (const KeptReport& report : outbox.reports()) pending.push_back(reportJson(report));
    Json dead = Json::array();
    for (const DeadReport& letter : outbox.deadLetters()) {
        Json entry = reportJson(letter.report);
        entry["reason"] = letter.reason;
        entry["at"] = letter.at;
        dead.push_back(std::move(entry));
    }
    // One entry a line: a person can read it, and it stays small.
    std::string out = "{\"version\": " + std::to_string(version) + ",\n\"pending\": [";
    auto list = [&out](const Json& entries) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            out += (i ? ",\n" : "\n") + entries[i].dump(-1, ' ', false, Json::error_handler_t::replace);
        out += "]";
    };
    list(pending);
    out += ",\n\"dead\": [";
    list(dead);
    out += ",\n\"deadDropped\": " + std::to_string(outbox.deadDropped()) + "}\n";
    return out;
}

DecodedOutbox decodeOutbox(const std::string& text) {
    DecodedOutbox decoded;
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
        if (readReport(entry, report) && seen.insert(report.rid).second) decoded.reports.push_back(std::move(report));
        else decoded.whole = false;
    }
    auto dead = document.find("dead");
    if (dead != document.end() && dead->is_array()) {
        for (const Json& entry : *dead) {
            DeadReport letter;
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
        decoded.whole = false;
    }
    auto dropped = document.find("deadDropped");
    if (dropped != document.end() && dropped->is_number_integer() && dropped->get<std::int64_t>() >= 0)
        decoded.deadDropped = dropped->get<std::int64_t>();
    return decoded;
}

}  // namespace account
