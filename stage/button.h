// A button: a clip with up, over and down looks and the hand cursor; the
// layout's text on it is a label child.
#pragma once

#include "stage/clip.h"

namespace stage {

class Button : public Clip {
public:
    using State = PointerState;

    Button() : Clip(Kind::Button) {
        setHandCursor(true);
        setMouseChildren(false);
    }
    /// A button of the definition's class (its looks), with its label.
    static std::shared_ptr<Node> make(const ChildDef& def, const Library& library, Stage* stage);

    State state() const { return state_; }
    void setState(State s) { set(state_, s); }
    void showPointerState(PointerState s) override { setState(s); }

    // A button with a place in the tab order takes the focus, shows it with
    // its over look and is clicked by Enter or Space.
    int tabIndex() const override { return tabIndex_; }
    void setTabIndex(int i) { tabIndex_ = i; }
    bool takesFocus() const override { return tabIndex_ >= 0; }
    bool clicksOnKey(const Event& e) const override {
        return takesFocus() && (e.key == Key::Enter || (e.key == Key::Character && e.charCode == ' '));
    }
    void showFocus(bool focused) override { set(focused_, focused); }
    bool focused() const { return focused_; }

    const ArtRef& overArt() const { return overArt_; }
    const ArtRef& downArt() const { return downArt_; }
    void setOverArt(ArtRef art) { overArt_ = std::move(art); }
    void setDownArt(ArtRef art) { downArt_ = std::move(art); }
    /// The look for the current state (falls back to the up look).
    const ArtRef& currentArt() const {
        if (state_ == State::Down && downArt_.present()) return downArt_;
        if ((state_ != State::Up || focused_) && overArt_.present()) return overArt_;
        return art();
    }
    const ArtRef& shownArt() const override { return currentArt(); }
    /// Held down without a down look of its own, it shrinks a little about
    /// its centre, so that a press is always seen.
    Matrix lookTransform() const override;
    /// A push button named by the texts on it.
    Accessible accessible() const override;

private:
    State state_ = State::Up;
    int tabIndex_ = -1;
    bool focused_ = false;
    ArtRef overArt_;
    ArtRef downArt_;
};

}  // namespace stage
