// The outbox as a document of its own beside the login store, in JSON:
//
//   {"version": 1,
//    "pending": [{"rid": "…", "made": 1760000000, "fields": {"user": "…", …}}, …],
//    "dead": [{"rid": "…", "made": …, "fields": {…}, "reason": "refused erro=3", "at": …}, …],
//    "deadDropped": 0}
//
// The pending reports in the order they were made, the dead letters oldest
// first. Reading is strict about each entry and lenient about the whole: an
// entry that cannot be used is left out, and the document is then reported
// as not whole, so that the caller keeps the original aside.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "account/kept_report.h"
#include "account/outbox.h"

namespace account {

std::string encodeOutbox(const Outbox& outbox);

struct DecodedOutbox {
    bool whole = true;  ///< false: not an outbox at all, or some entries were left out
    std::vector<KeptReport> reports;
    std::vector<DeadReport> dead;
    std::int64_t deadDropped = 0;
};

DecodedOutbox decodeOutbox(const std::string& text);

}  // namespace account
