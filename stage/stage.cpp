/*
 * Runs the stage's clock and what hangs on it. advance() cuts a stretch of time into steps that
 * end at the next timeline frame, the next tween event or the target, and at each step updates
 * tweens and waits before it ticks the clips. Waits are tweens without a node, so both share one
 * engine and one order. animating() and onlyWaitingFor() read that engine and the clip tree.
 */
#include "stage/stage.h"

#include <algorithm>

namespace stage {

namespace {

constexpr Ticks ticksPerFrame = ticksPerSecond / Stage::framesPerSecond;

}  // namespace

Stage::Stage() = default;

Stage::~Stage() = default;

Clip& Stage::setRoot(const std::string& className) {
    auto root = library_.makeClip(className, this);
    if (!root) {
        root = std::make_shared<Clip>();
        root->setStage(this);
    }
    return setRoot(root);
}

Clip& Stage::setRoot(std::shared_ptr<Clip> root) {
    // Passing the current root again leaves its visits running.
    if (root_ && root_ != root) root_->endVisits();
    root_ = std::move(root);
    // Adopted before start(), so that the frame 1 set-up already finds its stage.
    root_->adoptStage(this);
    markChanged();
    root_->start();
    return *root_;
}

Node* Stage::find(std::string_view dottedPath) const {
    if (!root_) return nullptr;
    return root_->descendant(dottedPath);
}

// ---- Clock ---------------------------------------------------------------

void Stage::advance(double seconds) {
    const Ticks target = now_ + toTicks(seconds);
    if (tweens_.hasNew()) tweens_.update(now_);
    while (now_ < target) {
        // Counted from the frames done, not from now_, so stops in between never shift the
        // 1000-tick grid. With a wait due at 1200, advance(0.1) from 0 stops at 1000, 1200, 2000
        // and 2400.
        const Ticks nextTick = (ticksDone_ + 1) * ticksPerFrame;
        Ticks next = std::min(nextTick, target);
        Ticks due = tweens_.nextEvent(now_);
        // nextEvent() may give -1 or now_ itself; taking either would turn the clock back or leave
        // the loop standing still.
        if (due > now_ && due < next) next = due;
        now_ = next;
        tweens_.update(now_);
        if (now_ == nextTick) {
            ++ticksDone_;
            tickTimelines();
            if (tweens_.hasNew()) tweens_.update(now_);  // made by frame scripts
        }
    }
    input_.followPanels();
}

void Stage::tickTimelines() {
    if (!root_) return;
    // Every clip playing now moves one frame; clips made during the tick
    // start on their frame 1 and move from the next tick on.
    std::vector<std::shared_ptr<Clip>> playing;
    std::vector<Clip*> stack{root_.get()};
    while (!stack.empty()) {
        Clip* c = stack.back();
        stack.pop_back();
        if (c->isPlaying() && c->totalFrames() > 1)
            playing.push_back(std::static_pointer_cast<Clip>(c->shared_from_this()));
        const auto& kids = c->children();
        // Pushed last to first, so the stack hands them out first to last.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (auto* k = dynamic_cast<Clip*>(it->get())) stack.push_back(k);
    }
    // A tick may take other clips out of the tree or replace the root: the shared pointers keep
    // them alive, the check skips them.
    for (auto& c : playing)
        if (&c->root() == root_.get()) c->tick();
}

bool Stage::animating() const {
    if (!tweens_.empty()) return true;
    return anyClipPlaying();
}

std::optional<double> Stage::onlyWaitingFor() const {
    if (tweens_.empty() || !tweens_.onlyWaits() || anyClipPlaying()) return std::nullopt;
    Ticks due = tweens_.nextEvent(now_);
    return due < 0 ? std::nullopt : std::optional<double>(double(due - now_) / ticksPerSecond);
}

bool Stage::anyClipPlaying() const {
    if (!root_) return false;
    std::vector<const Clip*> stack{root_.get()};
    while (!stack.empty()) {
        const Clip* c = stack.back();
        stack.pop_back();
        if (c->isPlaying() && c->totalFrames() > 1) return true;
        for (const auto& k : c->children())
            if (auto* kc = dynamic_cast<const Clip*>(k.get())) stack.push_back(kc);
    }
    return false;
}

Tween Stage::tween(Node& target, double seconds) {
    return Tween(tweens_.add(target.shared_from_this(), now_, toTicks(seconds)));
}

std::shared_ptr<TweenState> Stage::addWait(double seconds, std::function<void()> done) {
    // No duration: the whole time goes into the delay, so start and end fall on the same moment.
    auto t = tweens_.add(nullptr, now_, 0);
    t->delay = toTicks(seconds);
    t->onComplete = std::move(done);
    return t;
}

TweenHandle Stage::wait(double seconds, std::function<void()> done) {
    return TweenHandle(addWait(seconds, std::move(done)));
}

TweenHandle Stage::wait(double seconds, std::function<void()> done, const Visit& owner) {
    auto t = addWait(seconds, std::move(done));
    t->owner = owner;
    return TweenHandle(t);
}

bool Stage::artHits(const ArtRef& art, Point local) const {
    return artHitTest_ ? artHitTest_(art, local) : true;
}

}  // namespace stage
