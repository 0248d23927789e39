#include "level3/question_set.h"

#include "common/panel_keys.h"
#include "common/text.h"
#include "level3/marks.h"
#include "stage/combo_box.h"
#include "stage/stage.h"
#include "stage/text_field.h"

namespace level3 {

using stage::EventType;

QuestionSet::QuestionSet(stage::Clip& clip, common::Services& services, common::ShellApi& shell)
    : clip_(clip), services_(services), shell_(shell), keypad_(
          clip, [this] { colocaValida(); },
          [this]() -> stage::Node* { return questionShown() ? &get(question(questionShown()).validateButton) : nullptr; },
          [this] { return questionShown() && question(questionShown()).answersWithList(); }) {
    for (int n = 1; n <= questionCount; ++n) kinds_[std::size_t(n - 1)] = makeAnswerKind(clip_, question(n));
    clip_.setFrameScript(1, [this] { entry(); });
    clip_.setFrameScript(2, [this] { setUp(); });
    for (int n = 1; n <= questionCount; ++n) clip_.setFrameScript(question(n).frame(), [this, n] { show(n); });
}

void QuestionSet::enter() {
    get("validar").show();
    clip_.gotoAndStop(1);
}

void QuestionSet::leave() { clip_.gotoAndStop(1); }

void QuestionSet::entry() {
    // A return to the menu sends the set back here: a pending again step has
    // nothing left to act on.
    again_.drop();
    clip_.stop();
    clip_.gotoAndStop(2);
}

void QuestionSet::setUp() {
    keypad_.setUp();
    hideMarks(get<stage::Clip>("tipoFracao"));
    get("eyeSol").hide();
    get("trocarimg").on(EventType::Click, [this](stage::Event&) { trocarimg_F(); }, "trocarimg_F");
    clip_.gotoAndStop(3);
    get("eyeSol").on(EventType::Click, [this](stage::Event&) { eyeSol_F(); }, "eyeSol_F");
    get("selQ").on(EventType::Change, [this](stage::Event&) { changeHandler(); }, "changeHandler");
}

void QuestionSet::show(int n) {
    const Question& q = question(n);
    again_.drop();
    auto& panel = get<stage::Clip>("PR");
    panel.hide();
    auto& closePR = panel.get<stage::Node>("closePR");
    closePR.on(EventType::Click, [this, n](stage::Event&) { closePR_F(n); }, "closePR_F");
    common::keepKeysIn(panel, closePR);
    clip_.stop();
    keypad_.hide();
    get("eyeSol").hide();
    // No mark of an earlier question stays, whatever its kind, and the
    // answer box does not keep the keyboard.
    hideMarks(clip_);
    auto& answerBox = get<stage::Clip>("tipoFracao");
    hideMarks(answerBox);
    if (auto* stage = clip_.stage(); stage && stage->focus() && stage->focus()->parent() == &answerBox)
        stage->setFocus(nullptr);
    if (q.statementIgnoresPointer) get("txt").setMouseEnabled(false);
    answerOf(n).prepare();
    bool answered = shell_.questionReported(std::size_t(q.flagIndex()));
    get<stage::TextField>("jaResolvi").setText(answered ? alreadyAnswered : "");
    auto& validate = get(q.validateButton);
    validate.show();
    validate.setX(validateX);
    validate.on(EventType::Click, [this, n](stage::Event&) { validar_F(n); }, q.validateButton + "_F");
}

void QuestionSet::changeHandler() {
    const stage::ComboItem* item = get<stage::ComboBox>("selQ").selectedItem();
    if (!item) return;
    int n = common::readInt(item->data);
    if (n >= 1 && n <= questionCount) clip_.gotoAndStop(question(n).frame());
}

void QuestionSet::trocarimg_F() {
    colocaValida();
    int frame = services_.random.number(question(1).frame(), question(questionCount).frame());
    // Landing on the question shown starts it afresh, as any other question would be.
    if (frame == clip_.currentFrame())
        show(questionOnFrame(frame));
    else
        clip_.gotoAndStop(frame);
}

void QuestionSet::validar_F(int n) {
    const Question& q = question(n);
    AnswerKind& answer = answerOf(n);
    // A new validation ends the wrong state: a wrong one starts the wait anew.
    again_.drop();
    if (answer.isRight()) {
        answer.showVerdict(true);
        get(q.validateButton).hide();
        get("eyeSol").show();
        if (q.kind == Kind::Typed && !q.keypadStaysOpenWhenRight) keypad_.close();
        reportFirstAnswer(q, true);
    } else {
        get("eyeSol").show();
        answer.showVerdict(false);
        reportFirstAnswer(q, false);
        if (auto* stage = clip_.stage()) again_.start(*stage, clip_.visit(), [this, n] { answerOf(n).again(); });
    }
}

void QuestionSet::reportFirstAnswer(const Question& q, bool right) {
    // Only the first answer counts; the shell sets the flag before it
    // reports, so that the report already carries it.
    shell_.reportFirstAnswer(std::size_t(q.flagIndex()), right);
}

void QuestionSet::eyeSol_F() {
    int n = questionShown();
    if (n == 0) return;
    keypad_.close();
    // The solution replaces the wrong answer: its again step would undo
    // what the panel writes.
    if (again_.pending()) {
        again_.drop();
        answerOf(n).hideWrongMark();
    }
    get("PR").show();
    answerOf(n).solutionShown();
    icolocaValida();
}

void QuestionSet::closePR_F(int n) {
    answerOf(n).closePanel();
    get("PR").hide();
}

void QuestionSet::colocaValida() {
    if (int n = questionShown()) get(question(n).validateButton).setX(validateX);
}

void QuestionSet::icolocaValida() {
    if (int n = questionShown()) get(question(n).validateButton).hide();
}

}  // namespace level3
