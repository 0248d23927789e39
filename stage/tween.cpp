/*
 * Animates node properties and runs one-shot callbacks on a clock of whole ticks. Tween fills in a
 * TweenState that the engine also holds, TweenHandle reaches the same state through a weak link,
 * and update() carries it from start to completion. A tween reads its starting values when it
 * starts, not when it is made, and then takes over the properties it shares with tweens already
 * running on that node.
 */
#include "stage/tween.h"

#include <algorithm>
#include <cmath>

namespace stage {

Ticks toTicks(double seconds) {
    // Written this way round so that NaN gives 0 too, as zero and negative times do.
    if (!(seconds > 0)) return 0;
    return static_cast<Ticks>(std::llround(seconds * ticksPerSecond));
}

bool TweenHandle::active() const {
    auto s = state_.lock();
    return s && !s->over();
}

void TweenHandle::cancel() {
    if (auto s = state_.lock()) {
        // finished keeps later passes from touching the state; cancelled also stops a completion
        // already queued in update().
        s->finished = true;
        s->cancelled = true;
    }
}

Tween& Tween::to(Property p, double v) {
    state_->animates[int(p)] = true;
    state_->to[int(p)] = v;
    // Stays true after other tweens take the properties away, so start() can tell a tween that
    // lost them all from one that never had any.
    state_->hadProperties = true;
    return *this;
}

Tween& Tween::tint(std::uint32_t color) {
    state_->tintColor = color & 0xFFFFFFu;
    return to(Property::Tint, 1);
}

Tween& Tween::removeTint() {
    // A marker that start() replaces with the colour the node has then.
    state_->tintColor = kKeepTintColor;
    return to(Property::Tint, 0);
}

Tween& Tween::delay(double seconds) {
    state_->delay = toTicks(seconds);
    return *this;
}

Tween& Tween::ease(Ease e) {
    state_->easing = e;
    return *this;
}

Tween& Tween::plays(int count) {
    state_->plays = std::max(1, count);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> done) {
    state_->onComplete = std::move(done);
    return *this;
}

bool TweenState::animatesAnything() const {
    return std::any_of(std::begin(animates), std::end(animates), [](bool b) { return b; });
}

std::shared_ptr<TweenState> TweenEngine::add(std::shared_ptr<Node> target, Ticks now, Ticks duration) {
    auto t = std::make_shared<TweenState>();
    t->target = std::move(target);
    t->created = now;
    t->duration = duration;
    t->order = nextOrder_++;
    tweens_.push_back(t);
    added_ = true;
    return t;
}

std::size_t TweenEngine::size() const {
    return std::size_t(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->over(); }));
}

bool TweenEngine::empty() const {
    return std::all_of(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->over(); });
}

bool TweenEngine::onlyWaits() const {
    return std::all_of(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->over() || !t->target; });
}

void TweenEngine::dropOrphans() {
    for (auto& t : tweens_) {
        if (!t->finished && t->orphaned()) {
            t->finished = true;
            t->cancelled = true;
        }
    }
}

// Gives -1 when nothing is left. A tween not yet started counts by its start, a running one by its
// end, and a time already past is reported as now: with now at 100, a start at 80 gives 100.
Ticks TweenEngine::nextEvent(Ticks now) const {
    Ticks best = -1;
    for (const auto& t : tweens_) {
        if (t->over()) continue;
        Ticks at = t->started ? t->endTime() : t->startTime();
        if (at < now) at = now;
        if (best < 0 || at < best) best = at;
    }
    return best;
}

namespace {

double read(const Node& n, Property p) {
    switch (p) {
        case Property::X: return n.x();
        case Property::Y: return n.y();
        case Property::Alpha: return n.alpha();
        case Property::ScaleX: return n.scaleX();
        case Property::ScaleY: return n.scaleY();
        case Property::Tint: return n.tint().amount;
    }
    return 0;
}

void write(Node& n, Property p, double v) {
    switch (p) {
        case Property::X: n.setX(v); break;
        case Property::Y: n.setY(v); break;
        case Property::Alpha: n.setAlpha(v); break;
        case Property::ScaleX: n.setScaleX(v); break;
        case Property::ScaleY: n.setScaleY(v); break;
        case Property::Tint: break;  // handled with its colour
    }
}

double channel(std::uint32_t c, int shift) { return double((c >> shift) & 0xFF); }

// Mixes two colour transforms as the drawn result would mix: the colour
// part (colour × amount) and the amount move together.
Tint mixTints(Tint from, Tint to, double e) {
    double amount = from.amount + (to.amount - from.amount) * e;
    if (amount <= 0) return {from.color, 0};
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        // Halfway from amount 0 to 0xFF0000 at amount 1, the amount is 0.5 and the red part 127.5;
        // dividing gives 255, so the tint is pure red from the outset and only its strength grows.
        double k = channel(from.color, shift) * from.amount +
                   (channel(to.color, shift) * to.amount - channel(from.color, shift) * from.amount) * e;
        double v = std::clamp(std::round(k / amount), 0.0, 255.0);
        out |= std::uint32_t(v) << shift;
    }
    return {out, amount};
}

}  // namespace

void TweenEngine::start(TweenState& t) {
    t.started = true;
    if (!t.target) return;
    for (int p = 0; p < propertyCount; ++p)
        if (t.animates[p]) t.from[p] = read(*t.target, Property(p));
    t.tintFrom = t.target->tint();
    if (t.tintColor == kKeepTintColor) t.tintColor = t.tintFrom.color;
    for (auto& other : tweens_) {
        if (other.get() == &t || other->finished || !other->started || other->target != t.target) continue;
        for (int p = 0; p < propertyCount; ++p)
            if (t.animates[p]) other->animates[p] = false;
        // One that keeps some other property runs on and can still complete.
        if (other->hadProperties && !other->animatesAnything()) other->finished = true;  // dropped, no completion
    }
}

void TweenEngine::apply(TweenState& t, double progress) {
    if (!t.target) return;
    Node& n = *t.target;
    // The last step writes the target itself, so neither easing nor rounding can leave the node
    // slightly off.
    bool last = progress >= 1;
    double e = last ? 1 : ease(t.easing, progress);
    for (int p = 0; p < propertyCount; ++p) {
        if (!t.animates[p]) continue;
        if (Property(p) == Property::Tint) {
            Tint to{t.tintColor, t.to[p]};
            n.setTint(last ? (to.amount > 0 ? to : Tint{t.tintFrom.color, 0}) : mixTints(t.tintFrom, to, e));
        } else {
            write(n, Property(p), last ? t.to[p] : t.from[p] + (t.to[p] - t.from[p]) * e);
        }
    }
}

void TweenEngine::update(Ticks now) {
    // Completions may start new tweens at this same moment; a chain of
    // zero-length tweens is cut off after many passes and goes on at the
    // next step, so it can never hang the app. Starting and animating never
    // add tweens, so the list is walked as it is; completions run after.
    std::vector<std::shared_ptr<TweenState>> completed;
    for (int pass = 0; pass < 1000; ++pass) {
        added_ = false;
        dropOrphans();
        bool startedAny = false;
        for (std::size_t i = 0; i < tweens_.size(); ++i) {
            TweenState& t = *tweens_[i];
            if (!t.finished && !t.started && t.startTime() <= now) {
                start(t);
                startedAny = true;
            }
        }
        completed.clear();
        for (std::size_t i = 0; i < tweens_.size(); ++i) {
            TweenState& t = *tweens_[i];
            if (t.finished || !t.started) continue;
            Ticks elapsed = now - t.startTime();
            Ticks total = t.duration * t.plays;
            if (elapsed >= total) {
                apply(t, 1);
                t.finished = true;
                completed.push_back(tweens_[i]);
            } else {
                // The remainder restarts each play: duration 100, three plays and 250 elapsed give
                // 50, halfway through the third. The duration cannot be 0 here, as the total would
                // then be 0 and the branch above taken.
                Ticks inPlay = elapsed % t.duration;
                apply(t, double(inPlay) / double(t.duration));
            }
        }
        // Removed before the completions run, since those may add or cancel tweens and so change
        // this list; completed holds its own shared pointers.
        std::erase_if(tweens_, [](const auto& t) { return t->finished; });  // cancelled ones too
        if (completed.empty() && !startedAny) return;
        // An earlier completion may have cancelled a later one or ended its visit.
        for (auto& t : completed)
            if (!t->cancelled && !t->orphaned() && t->onComplete) t->onComplete();
        // Another pass is needed only if something completed or was added; tweens just started
        // have already been animated above.
        if (completed.empty() && !added_) return;
    }
}

void TweenEngine::cancelAllOf(const Node& target) {
    for (auto& t : tweens_) {
        if (t->target.get() == &target) {
            t->finished = true;
            t->cancelled = true;
        }
    }
    // Erases at once, unlike a handle's cancel(), so it must not be called while the list is being
    // walked.
    std::erase_if(tweens_, [](const auto& t) { return t->finished; });
}

}  // namespace stage
