// Fuzzes the decoder of the platform's replies: whatever the network sends,
// decoding must not crash, and whatever decodes must survive a round trip.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "wire/form_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    auto decoded = wire::decodeForm(body);
    if (!decoded) return 0;

    std::string encoded = wire::encodeForm(*decoded);
    auto again = wire::decodeForm(encoded);
    if (!again || *again != *decoded) std::abort();
    for (char c : encoded) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~' || c == '+' || c == '%' ||
                     c == '=' || c == '&';
        if (!plain) std::abort();
    }
    return 0;
}
