/*
 * Moves the focus on Tab by collecting the panel's focusable controls afresh at each press,
 * finding the focused one among them and focusing its successor. Because no list is kept between
 * presses, controls shown, hidden or disabled in the meantime are taken into account.
 */
#include "account/tab_order.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

#include "stage/stage.h"
#include "stage/text_field.h"

namespace account {

namespace {

/// The panel's visible controls that take the focus (input fields, buttons
/// with a tab index), in tab order.
std::vector<stage::Node*> focusStops(stage::Clip& panel) {
    std::vector<stage::Node*> stops;
    std::function<void(stage::Node&)> walk = [&](stage::Node& n) {
        // A hidden clip ends the walk here, so its children are skipped whatever their own flags
        // say.
        if (!n.visible()) return;
        if (n.takesFocus() && n.mouseEnabled()) stops.push_back(&n);
        if (auto* c = dynamic_cast<stage::Clip*>(&n))
            for (auto& child : c->children()) walk(*child);
    };
    walk(panel);
    // A negative tab index sorts last; the stable sort keeps equal ones in tree order.
    std::stable_sort(stops.begin(), stops.end(), [](stage::Node* a, stage::Node* b) {
        return (a->tabIndex() < 0 ? INT_MAX : a->tabIndex()) < (b->tabIndex() < 0 ? INT_MAX : b->tabIndex());
    });
    return stops;
}

}  // namespace

bool isWithin(const stage::Node* node, const stage::Node& ancestor) {
    for (; node; node = node->parent())
        if (node == &ancestor) return true;
    return false;
}

void keepTabOrderWithin(stage::Clip& panel, const char* key) {
    panel.on(stage::EventType::KeyDown, [&panel](stage::Event& e) {
        if (e.key != stage::Key::Tab || !panel.stage()) return;
        auto stops = focusStops(panel);
        auto current = std::find(stops.begin(), stops.end(), panel.stage()->input().focus());
        // Focus outside the panel leaves the event untouched.
        if (current == stops.end()) return;
        e.preventDefault();
        auto next = std::next(current) == stops.end() ? stops.begin() : std::next(current);
        panel.stage()->input().setFocus(*next);
    }, key);
}

}  // namespace account
