/*
 * Keeps listeners in a flat list with at most one entry per pair of type and key, and runs those
 * of an event's type in list order.
 */
#include "stage/events.h"

#include <algorithm>

namespace stage {

void Listeners::add(EventType type, std::string key, Handler handler) {
    for (auto& e : entries_) {
        if (e.type == type && e.key == key) {
            // Replaced in place, so the listener keeps its turn.
            e.handler = std::move(handler);
            return;
        }
    }
    entries_.push_back({type, std::move(key), std::move(handler)});
}

void Listeners::remove(EventType type, const std::string& key) {
    std::erase_if(entries_, [&](const Entry& e) { return e.type == type && e.key == key; });
}

bool Listeners::has(EventType type) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.type == type; });
}

void Listeners::dispatch(Event& event) const {
    std::vector<Handler> due;
    for (const auto& e : entries_)
        if (e.type == event.type) due.push_back(e.handler);
    // A stopped propagation does not end this loop.
    for (auto& h : due) h(event);
}

}  // namespace stage
