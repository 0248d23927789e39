// Tweens and one-shot waits on the stage's clock.
//
// A tween animates some of x, y, alpha, scaleX and scaleY of one node, and
// optionally its tint, over a duration after a delay, with an ease, played
// a number of times in a row (each play from the values the first play
// started from), and runs its completion at the end. A tween with no
// properties is a one-shot wait.
//
// Takeover: when a tween starts (its delay has passed) it takes its
// properties over from the other running tweens of the same node. A tween
// left with nothing to animate is dropped without its completion; one that
// keeps some properties goes on and completes. Tweens finish exactly on
// their targets.
//
// A wait may belong to a visit: once the visit is over the wait is dropped,
// never runs and no longer counts as running. Tweens with properties never
// belong to one: a tween of a node that leaves the tree goes on and completes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "stage/ease.h"
#include "stage/node.h"
#include "stage/visit.h"

namespace stage {

/// Time on the stage's clock, in 1/24000 s: every timeline tick (1/24 s)
/// and every duration given in hundredths of a second is a whole number.
using Ticks = std::int64_t;
inline constexpr Ticks ticksPerSecond = 24000;
Ticks toTicks(double seconds);

enum class Property { X, Y, Alpha, ScaleX, ScaleY, Tint };
inline constexpr int propertyCount = 6;

struct TweenState;

/// Marks a tint removal: the colour stays what it was when the tween started.
inline constexpr std::uint32_t kKeepTintColor = 0xFF000000u;

/// Refers to a tween or wait; does not keep it alive.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}
    /// True until it completes, is cancelled or is dropped by a takeover.
    bool active() const;
    /// Stops it without its completion.
    void cancel();

private:
    std::weak_ptr<TweenState> state_;
};

/// Builds a tween; it is registered on creation and starts at the clock's
/// next step once its delay has passed, with the values set here.
class Tween {
public:
    Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

    Tween& x(double v) { return to(Property::X, v); }
    Tween& y(double v) { return to(Property::Y, v); }
    Tween& alpha(double v) { return to(Property::Alpha, v); }
    Tween& scaleX(double v) { return to(Property::ScaleX, v); }
    Tween& scaleY(double v) { return to(Property::ScaleY, v); }
    Tween& scale(double v) { return scaleX(v).scaleY(v); }
    /// Animates the colour transform to the plain colour (amount 1).
    Tween& tint(std::uint32_t color);
    /// Animates the colour transform's amount to 0.
    Tween& removeTint();
    Tween& delay(double seconds);
    Tween& ease(Ease e);
    /// Plays so many times in a row (at least 1).
    Tween& plays(int count);
    Tween& onComplete(std::function<void()> done);

    TweenHandle handle() const { return TweenHandle(state_); }
    operator TweenHandle() const { return handle(); }

private:
    Tween& to(Property p, double v);
    std::shared_ptr<TweenState> state_;
};

struct TweenState {
    std::shared_ptr<Node> target;  // null for a wait; keeps a detached node alive
    Ticks created = 0;
    Ticks delay = 0;
    Ticks duration = 0;
    int plays = 1;
    Ease easing = Ease::QuadOut;
    std::function<void()> onComplete;
    std::optional<Visit> owner;  // a wait dropped when this visit ends
    std::uint64_t order = 0;

    bool animates[propertyCount] = {};
    double to[propertyCount] = {};
    double from[propertyCount] = {};
    std::uint32_t tintColor = 0;
    Tint tintFrom;

    bool hadProperties = false;
    bool started = false;
    bool finished = false;   // completed, cancelled or dropped
    bool cancelled = false;  // its completion must not run

    Ticks startTime() const { return created + delay; }
    Ticks endTime() const { return startTime() + duration * plays; }
    bool animatesAnything() const;
    /// The visit it belongs to has ended: it must not run any more.
    bool orphaned() const { return owner && !owner->lasts(); }
    /// Finished, or about to be dropped for its visit.
    bool over() const { return finished || orphaned(); }
};

/// The running tweens and waits of one stage.
class TweenEngine {
public:
    std::shared_ptr<TweenState> add(std::shared_ptr<Node> target, Ticks now, Ticks duration);

    /// The next time after `now` at which a tween starts or ends (or `now`
    /// itself when one is due), or -1 when nothing is pending.
    Ticks nextEvent(Ticks now) const;
    /// Starts, animates and completes everything due at `now`.
    void update(Ticks now);
    /// Cancels every tween of a node.
    void cancelAllOf(const Node& target);
    /// True when tweens were made since the last update.
    bool hasNew() const { return added_; }
    /// The tweens and waits still to run: not finished, cancelled or dropped.
    std::size_t size() const;
    bool empty() const;
    /// True when everything still to run is a one-shot wait (or nothing is).
    bool onlyWaits() const;

private:
    void dropOrphans();
    void start(TweenState& t);
    static void apply(TweenState& t, double progress);

    std::vector<std::shared_ptr<TweenState>> tweens_;
    std::uint64_t nextOrder_ = 0;
    bool added_ = false;
};

}  // namespace stage
