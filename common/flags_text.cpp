#include "common/flags_text.h"

#include "common/text.h"

namespace common {

std::string writeFlags(const std::vector<int>& flags) {
    std::string out;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(flags[i]);
    }
    return out;
}

std::vector<int> readFlags(const std::string& text, std::size_t count) {
    std::vector<int> flags(count, 0);
    std::size_t start = 0, index = 0;
    while (index < flags.size() && start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // A flag is answered or not: any other whole number than 0 counts
        // as answered, as every test of a flag compares it with 0, and is
        // kept as 1, so that the reports carry thirty 0s and 1s.
        flags[index++] = readInt(item) != 0 ? 1 : 0;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return flags;
}

}  // namespace common
