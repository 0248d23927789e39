// A visit: the time one clip spends in the tree, from when it is made until
// it leaves the tree (its frame span ends, code removes it, an ancestor
// leaves or the stage takes another root) or is destroyed. A clip whose span
// comes back is a fresh instance with a visit of its own, so what a
// behaviour binds to its clip's visit never acts on the next showing.
//
// Handlers that may be called after their behaviour is gone (waits, key
// listeners of the whole stage, listeners on nodes outside the behaviour's
// clip) are bound to the behaviour's visit; listeners on the clip's own
// children go with them and need nothing.
#pragma once

#include <memory>
#include <utility>

namespace stage {

class Visit {
public:
    /// A visit that is already over: nothing bound to it runs.
    Visit() = default;

    /// True while the clip is in the tree.
    bool lasts() const { return !token_.expired(); }

    /// A callable that runs `f` with the arguments it is given while the
    /// visit lasts, and does nothing once it is over.
    template <class F>
    auto bind(F f) const {
        return [token = token_, f = std::move(f)](auto&&... args) mutable {
            if (!token.expired()) f(std::forward<decltype(args)>(args)...);
        };
    }

private:
    friend class Clip;
    explicit Visit(std::weak_ptr<const void> token) : token_(std::move(token)) {}

    std::weak_ptr<const void> token_;
};

}  // namespace stage
