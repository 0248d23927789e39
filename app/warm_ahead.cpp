/*
 * Queues expected screens as weak references and warms them in order of arrival until the
 * deadline.
 */
#include "app/warm_ahead.h"

namespace app {

bool WarmAhead::pending() {
    for (auto& node : stage_.takeExpected()) waiting_.push_back(std::move(node));
    std::erase_if(waiting_, [](const auto& node) { return node.expired(); });
    return !waiting_.empty();
}

bool WarmAhead::step(double scale, render::Renderer::Deadline deadline) {
    while (pending()) {
        auto node = waiting_.front().lock();
        // An unfinished node stays at the front, so the next call takes it up again.
        if (!renderer_.warm(*node, scale, deadline)) return false;
        waiting_.erase(waiting_.begin());
    }
    return true;
}

}  // namespace app
