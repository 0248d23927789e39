// Fuzzes the reading of the outbox's document: whatever the file holds,
// reading must not crash, and what is read back must be written and read
// again as the same reports.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "account/outbox_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    account::DecodedOutbox decoded = account::decodeOutbox(text);

    account::Outbox outbox;
    outbox.restore(decoded.reports, decoded.dead, decoded.deadDropped);
    std::string written = account::encodeOutbox(outbox);
    account::DecodedOutbox again = account::decodeOutbox(written);
    if (!again.whole || again.reports.size() != outbox.pending() || again.dead.size() != outbox.dead())
        std::abort();
    const auto kept = outbox.reports();
    for (std::size_t i = 0; i < again.reports.size(); ++i) {
        const auto& a = again.reports[i];
        const auto& b = kept[i];
        if (a.rid != b.rid || a.made != b.made || a.fields != b.fields) std::abort();
    }
    return 0;
}
