#include "account/tab_order.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

#include "stage/stage.h"
#include "stage/text_field.h"

namespace account {

namespace {

std::vector<stage::TextField*> inputFields(stage::Clip& panel) {
    std::vector<stage::TextField*> fields;
    std::function<void(stage::Node&)> walk = [&](stage::Node& n) {
        if (!n.visible()) return;
        if (auto* t = dynamic_cast<stage::TextField*>(&n); t && t->input() && t->mouseEnabled()) fields.push_back(t);
        if (auto* c = dynamic_cast<stage::Clip*>(&n))
            for (auto& child : c->children()) walk(*child);
    };
    walk(panel);
    std::stable_sort(fields.begin(), fields.end(), [](stage::TextField* a, stage::TextField* b) {
        return (a->tabIndex() < 0 ? INT_MAX : a->tabIndex()) < (b->tabIndex() < 0 ? INT_MAX : b->tabIndex());
    });
    return fields;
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
        auto fields = inputFields(panel);
        auto current = std::find(fields.begin(), fields.end(), panel.stage()->focus());
        if (current == fields.end()) return;
        e.preventDefault();
        auto next = std::next(current) == fields.end() ? fields.begin() : std::next(current);
        panel.stage()->setFocus(*next);
    }, key);
}

}  // namespace account
