/*
 * Passes each distinct message on once: the set's insert result drops repeats before they reach
 * list or reporter.
 */
#include "render/problems.h"

#include <cstdio>

namespace render {

void Problems::report(const std::string& message) {
    if (!seen_.insert(message).second) return;
    messages_.push_back(message);
    if (reporter_)
        reporter_(message);
    else
        std::fprintf(stderr, "render: %s\n", message.c_str());
}

}  // namespace render
