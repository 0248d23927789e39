// The lessons' three typed checks: the shared answer box `tipoFracao2`, the
// lessons' own keypad `tecladoVirtual` with its box selector, the set-up of
// a question page and the judging on the page after it.
#pragma once

#include <memory>
#include <string>

#include "common/keypad.h"
#include "stage/clip.h"

namespace lessons {

class AnswerChecks {
public:
    /// The selector value that sends the keypad's keys to the answer box.
    static constexpr int answerBox = 3;

    /// Where a question puts the box and the keypad.
    enum class Placement { Page38, Pages47And50 };

    explicit AnswerChecks(stage::Clip& lesson) : lesson_(lesson) {}

    /// Prepares the keypad's keys and wires them, the close button and the
    /// box. Done once: later calls change nothing.
    void wire();

    /// Touching the box: the keypad opens and types into it.
    void numtxt_F2();
    void bt_close_tv_F();
    /// A key's text, or "del", applied to the box the selector names.
    void buttonAction(const std::string& key);

    /// Closes the keypad and hides the box; `alsoMarker` hides the marker too.
    void close(bool alsoMarker);
    /// Entry of a question page: the box shown, placed and emptied.
    void setUpQuestion(Placement placement);
    /// Entry of a judging page: the typed text hidden, the tick shown when
    /// the text is one the page accepts.
    void judge(int page);

    int globalBoxText() const { return globalBoxText_; }

private:
    stage::Clip& box() const { return lesson_.get<stage::Clip>("tipoFracao2"); }
    stage::TextField& numtxt() const;
    stage::Clip& keypadClip() const { return lesson_.get<stage::Clip>("tecladoVirtual"); }
    void place(const char* boxAnchor, const char* keypadAnchor);

    stage::Clip& lesson_;
    std::unique_ptr<common::Keypad> keypad_;
    int globalBoxText_ = 0;
};

}  // namespace lessons
