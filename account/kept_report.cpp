/*
 * Reads a kept report's user and queue key out of its form fields, and makes and checks request
 * ids.
 */
#include "account/kept_report.h"

#include <random>

#include "wire/protocol.h"

namespace account {

namespace {

// A missing field reads as empty, and the lookup adds nothing to the map.
std::string fieldOf(const platform::FormFields& fields, const char* name) {
    auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
}

}  // namespace

std::string KeptReport::user() const { return fieldOf(fields, wire::progress::user); }

// Without a "/" in the user code, two users cannot run together into one key.
std::string KeptReport::queue() const {
    // A user code has no "/" (the platform allows letters, digits and . _ - @).
    return user() + "/" + fieldOf(fields, wire::progress::group) + "/" + fieldOf(fields, wire::progress::app);
}

std::string newRequestId() {
    static const char digits[] = "0123456789abcdef";
    std::random_device source;
    std::string id;
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = source();
        // The lowest four bits come first: 0x1234abcd is written "dcba4321". Four words of eight
        // digits make the 32.
        for (int nibble = 0; nibble < 8; ++nibble, bits >>= 4) id += digits[bits & 0xF];
    }
    return id;
}

bool isRequestId(const std::string& text) {
    // With the length settled first, an empty text is turned down here rather than passing the
    // loop unchecked.
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace account
