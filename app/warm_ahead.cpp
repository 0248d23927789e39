#include "app/warm_ahead.h"

namespace app {

namespace {

bool onScreen(const stage::Node& node) {
    if (!node.visible() || !(node.alpha() > 0)) return false;
    stage::Rect bounds = node.stageBounds();
    return !bounds.empty() && bounds.intersects({0, 0, stage::Stage::width, stage::Stage::height});
}

}  // namespace

WarmAhead::WarmAhead(const stage::Stage& stage, render::Renderer& renderer) : renderer_(renderer) {
    if (const stage::Clip* root = stage.root())
        for (const auto& child : root->children())
            if (child && !onScreen(*child)) waiting_.push_back(child);
}

bool WarmAhead::step(double scale) {
    while (!waiting_.empty()) {
        auto node = waiting_.front().lock();
        waiting_.erase(waiting_.begin());
        if (!node) continue;
        renderer_.warm(*node, scale);
        return !waiting_.empty();
    }
    return false;
}

}  // namespace app
