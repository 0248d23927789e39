#include "server/question_flags.h"

#include "server/field_rules.h"

namespace server {

std::string mergedFlags(std::string_view stored, std::string_view reported) {
    std::string merged(reported);
    if (!rules::isFlags(stored) || !rules::isFlags(reported)) return merged;
    // The items are the characters at even positions, the commas between them.
    for (std::size_t i = 0; i < merged.size(); i += 2)
        if (stored[i] == '1') merged[i] = '1';
    return merged;
}

}  // namespace server
