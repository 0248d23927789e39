/*
 * Works out where the keyboard focus can go. tabStops() walks the topmost focus scope, or the
 * whole tree without one, keeps the nodes that pass reachable(), and puts those with a tab index
 * before the rest, which readingOrder() sorts by their stageArea() boxes. nearestToward() picks a
 * target for an arrow key from rectangles alone. Nothing is stored between calls, so the answers
 * follow the tree as it is at that moment.
 */
#include "stage/tab_order.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <numeric>

#include "stage/clip.h"
#include "stage/input_router.h"
#include "stage/stage.h"

namespace stage {

Rect stageArea(const Node& node) {
    Rect b = node.stageBounds();
    if (b.empty() && node.hitBox()) b = node.globalTransform().apply(*node.hitBox());
    return b;
}

namespace {

bool isWithin(const Node* candidate, const Node& ancestor) {
    for (const Node* n = candidate; n; n = n->parent())
        if (n == &ancestor) return true;
    return false;
}

/// Shown, switched on and not faded out, and what the pointer reaches at
/// its centre is itself, something of its own, or nothing of anyone else's.
bool reachable(Node& node, const InputRouter& router) {
    if (!node.mouseEnabled() || !node.onStage()) return false;
    double alpha = 1;
    // Alpha multiplies down the tree: a node at 0.2 in a parent at 0.2 comes to 0.04 and counts as
    // faded out.
    for (const Node* n = &node; n; n = n->parent()) alpha *= n->alpha();
    if (alpha < 0.05) return false;
    for (const Clip* p = node.parent(); p; p = p->parent())
        if (!p->mouseChildren()) return false;
    Rect b = stageArea(node);
    if (b.empty() || b.right() <= 0 || b.bottom() <= 0 || b.x >= Stage::width || b.y >= Stage::height)
        return false;
    Node* hit = router.hitTest(b.centre());
    // A hit on a descendant, or on an ancestor that takes the pointer in its place, does not count
    // as covered.
    return !hit || isWithin(hit, node) || isWithin(&node, *hit);
}

}  // namespace

bool isReachable(Node& node, const InputRouter& router) { return reachable(node, router); }

Clip* topmostScope(Clip& root) {
    Clip* top = nullptr;
    std::function<void(Node&)> walk = [&](Node& n) {
        if (!n.visible() || n.isMask()) return;
        auto* clip = dynamic_cast<Clip*>(&n);
        if (!clip) return;
        // Parents are walked before children and earlier siblings before later ones, so the last
        // match wins: a scope nested in another beats the outer one.
        if (clip->focusScope()) top = clip;
        for (auto& k : clip->children()) walk(*k);
    };
    walk(root);
    return top;
}

std::vector<std::size_t> readingOrder(const std::vector<Rect>& boxes) {
    std::vector<std::size_t> byTop(boxes.size());
    std::iota(byTop.begin(), byTop.end(), 0);
    std::stable_sort(byTop.begin(), byTop.end(), [&](std::size_t a, std::size_t b) { return boxes[a].y < boxes[b].y; });
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < byTop.size();) {
        const Rect& first = boxes[byTop[i]];
        std::size_t end = i + 1;
        // Each box is measured against the row's topmost one, not its neighbour, so a staircase of
        // boxes can't chain into one row. With a first box from y 0 to 20, one at y 5 and 10 high
        // has its centre at 10 and joins; one at y 30 starts the next row.
        while (end < byTop.size()) {
            double centre = boxes[byTop[end]].centre().y;
            if (centre < first.y || centre > first.bottom()) break;
            ++end;
        }
        std::stable_sort(byTop.begin() + std::ptrdiff_t(i), byTop.begin() + std::ptrdiff_t(end),
                         [&](std::size_t a, std::size_t b) { return boxes[a].x < boxes[b].x; });
        out.insert(out.end(), byTop.begin() + std::ptrdiff_t(i), byTop.begin() + std::ptrdiff_t(end));
        i = end;
    }
    return out;
}

std::optional<std::size_t> nearestToward(const Rect& from, Direction direction, const std::vector<Rect>& to) {
    const Point c = from.centre();
    std::optional<std::size_t> best;
    double bestScore = 0;
    for (std::size_t i = 0; i < to.size(); ++i) {
        const Point p = to[i].centre();
        double along = 0, across = 0;
        switch (direction) {
            case Direction::Left: along = c.x - p.x; across = p.y - c.y; break;
            case Direction::Right: along = p.x - c.x; across = p.y - c.y; break;
            case Direction::Up: along = c.y - p.y; across = p.x - c.x; break;
            case Direction::Down: along = p.y - c.y; across = p.x - c.x; break;
        }
        // Leaves out the starting rectangle itself and whatever is level with it or behind.
        if (along < 1) continue;
        const double score = along + 2 * std::abs(across);
        // A target 30 along and 10 across scores 50 and beats one 60 straight ahead; on a tie the
        // earlier index stays.
        if (!best || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

std::vector<Node*> tabStops(Clip& root, const InputRouter& router, bool arrows) {
    Clip* scope = topmostScope(root);
    std::vector<Node*> found;
    std::function<void(Node&)> walk = [&](Node& n) {
        if (!n.visible() || n.isMask()) return;
        if ((arrows ? n.keyReachable() : n.tabReachable()) && reachable(n, router)) found.push_back(&n);
        if (auto* c = dynamic_cast<Clip*>(&n))
            for (auto& k : c->children()) walk(*k);
    };
    walk(scope ? static_cast<Node&>(*scope) : static_cast<Node&>(root));

    std::vector<Node*> numbered, rest;
    // A negative tab index counts as none; equal indexes keep tree order through the stable sort.
    for (Node* n : found) (n->tabIndex() >= 0 ? numbered : rest).push_back(n);
    std::stable_sort(numbered.begin(), numbered.end(), [](Node* a, Node* b) { return a->tabIndex() < b->tabIndex(); });
    std::vector<Rect> boxes;
    for (Node* n : rest) boxes.push_back(stageArea(*n));
    // The indexes returned for boxes fit rest too, since both were filled in step.
    for (std::size_t i : readingOrder(boxes)) numbered.push_back(rest[i]);
    return numbered;
}

}  // namespace stage
