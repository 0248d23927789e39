// The shell's hand-overs reach an activity through a slot: the app connects
// the slot before the activity's clip exists, and the clip's behaviour binds
// itself to it when the clip is made.
#pragma once

#include <memory>
#include <string>

#include "common/peers.h"
#include "stage/library.h"

namespace common {

template <class T>
class ActivitySlot final : public Activity {
public:
    void bind(std::weak_ptr<T> behaviour) { current_ = std::move(behaviour); }
    /// The behaviour of the activity's clip, or null before it is made.
    std::shared_ptr<T> current() const { return current_.lock(); }
    void enter() override {
        if (auto b = current()) b->enter();
    }
    void leave() override {
        if (auto b = current()) b->leave();
    }

private:
    std::weak_ptr<T> current_;
};

/// Makes `make(clip)` the behaviour of every clip of the class and binds
/// the newest to the returned slot.
template <class T, class Make>
std::shared_ptr<ActivitySlot<T>> attachActivity(stage::Library& library, const std::string& className, Make make) {
    auto slot = std::make_shared<ActivitySlot<T>>();
    library.setBehaviour(className, [make = std::move(make), weakSlot = std::weak_ptr(slot)](stage::Clip& clip) {
        std::shared_ptr<T> behaviour = make(clip);
        if (auto s = weakSlot.lock()) s->bind(behaviour);
        clip.setBehaviour(behaviour);
    });
    return slot;
}

}  // namespace common
