// The cycle every question shares: entering the set, choosing a question,
// the random jump, validating with the flag and the single report, the
// notice, the again step's wait, the eye, and the keypad's routing.
#include <set>

#include "level3/question_set.h"
#include "set_fixture.h"

using level3test::SetFixture;

namespace {

// Plays the level 3 set as a pupil would and checks what each step leaves on screen, in the flags
// and among the recorded reports. SetFixture has already entered the set, so a test body begins on
// question 1. Picks, ticks, keys and clicks then drive the set, app.advance moves the clock past
// or just short of the again step's wait, and the expectations read the stage back. The flags
// belong to the shell and outlive a visit, while marks, ticks and the notice are worked out afresh
// when a question is shown.
struct Cycle : SetFixture {
    level3::QuestionSet& set() { return *app.at<stage::Clip>("qN3").behaviour<level3::QuestionSet>(); }
    std::string notice() { return at<stage::TextField>("jaResolvi").text(); }
    // The 3 s outlast the again step's 2.5 s wait, so nothing is still pending when the set is
    // entered a second time.
    void backToMenuAndIn() {
        app.click("retmenu");
        app.advance(3);
        app.enter("nivel3");
    }
    static std::string flagsWithOneAt(int question) {
        std::string text;
        // A comma goes before every digit but the first, so question 2 gives "0,1,0" and so on up
        // to 30 digits, the form in which a report carries its flags.
        for (int n = 1; n <= 30; ++n) text += std::string(n > 1 ? "," : "") + (n == question ? "1" : "0");
        return text;
    }
};

}  // namespace

TEST_F(Cycle, TheSetOpensOnQuestionOneFreshlySetUp) {
    EXPECT_EQ(frame(), 3);
    EXPECT_EQ(at<stage::ComboBox>("selQ").selectedIndex(), 0);
    EXPECT_TRUE(shown("validar"));
    EXPECT_TRUE(shown("tipoFracao"));
    EXPECT_EQ(field().text(), "");
    for (const char* hidden : {"eyeSol", "PR", "tecladoVirtual", "certo", "errado", "tipoFracao.certo",
                               "tipoFracao.errado", "tipoFracao.marcadorN", "tipoFracao.marcadorD",
                               "tipoFracao.dentxt", "tipoFracao.tracoF", "tecladoVirtual.btn91"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_EQ(notice(), "");
}

TEST_F(Cycle, EnteringAgainAlwaysStartsOnQuestionOneWhateverWasShown) {
    type("72;75");
    app.click("qN3.validar");
    // A right answer takes the validate button away. Without this check, finding it visible after
    // coming back would prove nothing.
    ASSERT_FALSE(shown("validar"));
    pick(7);
    type("1;2");
    backToMenuAndIn();
    EXPECT_EQ(frame(), 3);
    EXPECT_EQ(at<stage::ComboBox>("selQ").selectedIndex(), 0) << "the selector is made afresh too";
    EXPECT_TRUE(shown("validar")) << "question 1 starts afresh though it was answered right";
    EXPECT_EQ(field().text(), "");
    // The answer is gone but the flag set by 72;75 is kept, so the notice already shows on
    // entering.
    EXPECT_EQ(notice(), "Já resolveste esta questão.");
}

TEST_F(Cycle, PickingQuestionNShowsFrameNPlusTwoWithItsOwnFlag) {
    // The order jumps forwards and backwards and takes in both ends: question 1 is frame 3 and
    // question 30 is frame 32.
    for (int n : {2, 17, 19, 30, 1, 13, 16}) {
        pick(n);
        EXPECT_EQ(frame(), n + 2) << n;
        EXPECT_EQ(at<stage::ComboBox>("selQ").selectedItem()->data, std::to_string(n));
    }
    // Question 13 and question 16 both accept 15, with flags of their own.
    pick(13);
    type("15");
    app.click("qN3.validar013");
    EXPECT_EQ(flag(13), 1);
    EXPECT_EQ(flag(16), 0);
    pick(30);
    type("1");
    app.click("qN3.validar030");
    // Validating sets the flag whether the answer is right or wrong, so this does not depend on 1
    // being the solution.
    EXPECT_EQ(flag(30), 1);
}

TEST_F(Cycle, TheFirstValidationIsReportedOnceWithItsFlagAlreadySetEvenWhenWrong) {
    pick(2);
    tick(1);
    app.click("qN3.validar0");
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].right, false);
    EXPECT_EQ(recorder.reports[0].item, wire::level3Question(2)) << "the question names its item";
    // The flags text must already hold question 2's 1 when the report is made, so the flag has to
    // be set before reporting.
    EXPECT_EQ(recorder.reports[0].flags, flagsWithOneAt(2));
    EXPECT_EQ(app.sound.takePlayed(), (std::vector<std::string>{"wrong"}));
    // Right at the second try, and again on a later visit: no more reports.
    tick(2);
    app.click("qN3.validar0");
    EXPECT_TRUE(shown("certo"));
    pick(1);
    pick(2);
    tick(2);
    app.click("qN3.validar0");
    EXPECT_TRUE(shown("certo")) << "marks as usual";
    EXPECT_EQ(recorder.reports.size(), 1u);
    // takePlayed empties the list as it reads it, so this covers only the validations since the
    // first one: they make no sound.
    EXPECT_EQ(app.sound.takePlayed(), std::vector<std::string>{});
    // Total and score move with the first validation alone: one question counted, none right,
    // although two right answers followed.
    EXPECT_EQ(app.shell().fields().globalTotal, 1);
    EXPECT_EQ(app.shell().fields().globalScore, 0);
}

TEST_F(Cycle, TheNoticeComesOnlyOnALaterShowing) {
    pick(5);
    tick(1);
    app.click("qN3.validar05");
    EXPECT_EQ(notice(), "") << "not during the visit that set the flag";
    pick(6);
    // Question 6 has no flag, so showing it must also clear any notice text.
    EXPECT_EQ(notice(), "");
    pick(5);
    EXPECT_EQ(notice(), "Já resolveste esta questão.") << "answered wrongly, yet answered";
}

TEST_F(Cycle, FlagsRestoredAsTextCountZeroAsUnset) {
    // Flags as a fetch restores them: digit texts.
    app.shell().score().setFlagsText("0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    pick(2);
    EXPECT_EQ(notice(), "Já resolveste esta questão.");
    tick(2);
    app.click("qN3.validar0");
    EXPECT_TRUE(shown("certo"));
    EXPECT_EQ(recorder.reports.size(), 0u) << "restored as answered: nothing reported";
    pick(1);
    // Question 1 was restored as the text "0". Taken for a set flag merely because it is not
    // empty, it would show the notice and hold back the report expected below.
    EXPECT_EQ(notice(), "");
    type("72;75");
    app.click("qN3.validar");
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].right, true);
    EXPECT_EQ(recorder.reports[0].item, wire::level3Question(1));
    EXPECT_EQ(recorder.reports[0].flags, "1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
}

TEST_F(Cycle, TheRandomJumpReachesEveryQuestionAndStartsTheOneShownAfresh) {
    std::set<int> reached;
    bool landedOnItself = false;
    // The loop ends once all 30 questions have come up and one jump has landed on the question
    // already shown. The bound of 2000 only keeps a faulty jump from looping for ever; the checks
    // after the loop then fail.
    for (int i = 0; i < 2000 && (reached.size() < 30 || !landedOnItself); ++i) {
        int before = frame();
        // Leave the question half answered, with a wrong mark and a pending again step.
        app.click("qN3." + level3::question(before - 2).validateButton);
        ASSERT_TRUE(shown("eyeSol"));
        app.click("qN3.trocarimg");
        int after = frame();
        ASSERT_GE(after, 3);
        ASSERT_LE(after, 32);
        reached.insert(after - 2);
        // Only a jump onto the same question can show whether it was set up again, since its old
        // marks would otherwise still be there.
        if (after != before) continue;
        landedOnItself = true;
        EXPECT_FALSE(shown("eyeSol")) << "question " << after - 2 << " set up afresh";
        EXPECT_FALSE(shown("errado"));
        EXPECT_FALSE(shown("tipoFracao.errado"));
        // Past the 2.5 s wait, so a step that survived the jump would run here.
        app.advance(3);
    }
    EXPECT_EQ(reached.size(), 30u);
    EXPECT_TRUE(landedOnItself);
}

TEST_F(Cycle, AnAgainStepPendingWhenThePupilLeavesTheQuestionIsDropped) {
    // Question 1 clears its field 2.5 s after a wrong answer; question 3
    // uses the same answer box.
    type("7");
    app.click("qN3.validar");
    app.advance(1);
    pick(3);
    type("5");
    // With the 1 s before the pick this makes 3 s, so question 1's step would by now have cleared
    // the shared box and its 5.
    app.advance(2);
    EXPECT_EQ(field().text(), "5");
    // Leaving the set: question 2's step would hide ticks that question 1 does not have.
    pick(2);
    tick(1);
    app.click("qN3.validar0");
    app.click("retmenu");
    EXPECT_NO_THROW(app.advance(3));
    app.enter("nivel3");
    EXPECT_EQ(frame(), 3);
}

TEST_F(Cycle, AnAgainStepPendingWhenTheSetLeavesTheTreeNeverRuns) {
    type("7");
    app.click("qN3.validar");
    auto& set = app.at<stage::Clip>("qN3");
    auto& answer = field();
    // Holding the set keeps it and its answer box alive after removal, so leaving the tree is the
    // only thing that can stop the step, and the answer can still be read. Do not use that
    // reference after the reset below.
    auto held = set.shared_from_this();
    set.parent()->removeChild(set);
    app.advance(3);
    EXPECT_EQ(answer.text(), "7") << "the step would have cleared the answer of a set no longer in the tree";
    held.reset();  // destroyed now: nothing is left to call it back
    EXPECT_NO_THROW(app.advance(3));
}

TEST_F(Cycle, ASecondWrongValidationWithinTheWaitRestartsIt) {
    type("7");
    app.click("qN3.validar");
    app.advance(2);
    app.click("qN3.validar");
    app.advance(1);
    EXPECT_TRUE(shown("tipoFracao.errado")) << "2.5 s after the first, 1 s after the second";
    EXPECT_EQ(field().text(), "7");
    // The second validation came at 2 s, so the step is due at 4.5 s. This stops at 4.45 s, and
    // the next 0.05 s reaches it.
    app.advance(1.45);
    EXPECT_TRUE(shown("tipoFracao.errado"));
    app.advance(0.05);
    EXPECT_FALSE(shown("tipoFracao.errado"));
    EXPECT_EQ(field().text(), "");
    type("3");
    app.advance(5);
    EXPECT_EQ(field().text(), "3") << "one again step, not two";
}

TEST_F(Cycle, ARightValidationOrTheEyeWithinTheWaitKeepsTheAnswer) {
    type("7");
    app.click("qN3.validar");
    // Removes the 7 first, or the field would read 772;75.
    key("btback");
    type("72;75");
    app.click("qN3.validar");
    app.advance(3);
    EXPECT_EQ(field().text(), "72;75");
    EXPECT_TRUE(shown("tipoFracao.certo"));

    pick(2);
    tick(1);
    app.click("qN3.validar0");
    app.advance(1);
    app.click("qN3.eyeSol");
    EXPECT_FALSE(shown("errado")) << "the solution takes the wrong answer's place";
    app.click("qN3.PR.closePR");
    app.advance(3);
    // The eye left the solution's tick, option 2. The wrong answer's step, due 1.5 s after the eye
    // was clicked, would have hidden it.
    EXPECT_EQ(ticksShown(2), std::vector<int>{2});
}

TEST_F(Cycle, TheEyeClosesTheKeypadAndHidesTheValidateButtonBeforeAnyRightAnswer) {
    type("1");
    app.click("qN3.validar");
    ASSERT_TRUE(shown("tecladoVirtual")) << "a wrong answer leaves the keypad open";
    app.click("qN3.eyeSol");
    EXPECT_FALSE(shown("tecladoVirtual"));
    EXPECT_FALSE(shown("tipoFracao.marcadorN"));
    EXPECT_FALSE(shown("validar"));
    EXPECT_TRUE(shown("PR"));
    app.click("qN3.PR.closePR");
    // The solution has replaced the pupil's 1 in the field.
    EXPECT_EQ(field().text(), "72;75");
    EXPECT_FALSE(shown("validar")) << "not again in this visit";
    app.click("qN3.eyeSol");
    EXPECT_TRUE(shown("PR"));
}

TEST_F(Cycle, TheKeypadTypesOnlyIntoTheSelectedField) {
    // Nothing selected yet: a key does nothing.
    at("tecladoVirtual").show();
    key("btn7");
    EXPECT_EQ(field().text(), "");
    // 0 means no field is selected, 1 the numtxt field and 2 the dentxt field. Showing the keypad
    // directly, without touching a field, leaves it at 0.
    EXPECT_EQ(set().keypad().globalBoxText(), 0);

    app.click("qN3.tipoFracao.numtxt");
    EXPECT_TRUE(shown("tecladoVirtual"));
    EXPECT_TRUE(shown("tipoFracao.marcadorN"));
    EXPECT_FALSE(shown("tipoFracao.marcadorD"));
    EXPECT_EQ(set().keypad().globalBoxText(), 1);
    // The first five keys give 72;75, btback leaves 72;7 and btn0 makes 72;70.
    for (const char* k : {"btn7", "btn2", "btn41", "btn7", "btn5", "btback", "btn0"}) key(k);
    EXPECT_EQ(field().text(), "72;70");
    EXPECT_EQ(at<stage::TextField>("tecladoVirtual.btn41.nameE").text(), ";");
    EXPECT_FALSE(at<stage::TextField>("tecladoVirtual.btn41.nameE").mouseEnabled());
    EXPECT_TRUE(at("tecladoVirtual.btback").handCursor());

    // The denominator field, hidden on every question, is routed all the same.
    set().keypad().dentxt_F();
    EXPECT_TRUE(shown("tipoFracao.marcadorD"));
    EXPECT_FALSE(shown("tipoFracao.marcadorN"));
    key("btn4");
    EXPECT_EQ(at<stage::TextField>("tipoFracao.dentxt").text(), "4");
    EXPECT_EQ(field().text(), "72;70");

    app.click("qN3.tecladoVirtual.bt_close_tv");
    EXPECT_FALSE(shown("tecladoVirtual"));
    EXPECT_FALSE(shown("tipoFracao.marcadorD"));
    EXPECT_EQ(set().keypad().globalBoxText(), 2) << "closing keeps the selection";
    EXPECT_EQ(at("validar").x(), level3::QuestionSet::validateX);
}

TEST_F(Cycle, TouchingTheFieldHidesAWrongMarkAndAWrongAnswerLeavesTheKeypadAsItWas) {
    type("1");
    // Typing opened the keypad, so it is closed before validating to show that a wrong answer does
    // not bring it back.
    app.click("qN3.tecladoVirtual.bt_close_tv");
    app.click("qN3.validar");
    EXPECT_FALSE(shown("tecladoVirtual")) << "a wrong answer does not open the keypad";
    EXPECT_TRUE(shown("tipoFracao.errado"));
    app.click("qN3.tipoFracao.numtxt");
    EXPECT_FALSE(shown("tipoFracao.errado"));
    EXPECT_EQ(field().text(), "1");
}

TEST_F(Cycle, TheStatementsOfQuestionsThreeFourAndNineIgnoreThePointer) {
    for (int n : {3, 4, 9}) {
        pick(n);
        EXPECT_FALSE(at("txt").mouseEnabled()) << n;
    }
}

TEST_F(Cycle, AnotherQuestionShownLeavesNoMarkOrKeyboardFocusBehind) {
    app.click("qN3.tipoFracao.numtxt");
    app.stage().textInput("7");
    // Proves that the box had the keyboard; otherwise the 8 below would be lost for another reason
    // and the check would pass emptily.
    ASSERT_EQ(field().text(), "7") << "the keyboard types through the keypad";
    pick(2);
    app.stage().textInput("8");
    EXPECT_EQ(field().text(), "7") << "the hidden answer box does not keep the keyboard";
    tick(2);
    app.click("qN3.validar0");
    ASSERT_TRUE(shown("certo"));
    pick(3);
    EXPECT_FALSE(shown("certo"));
    EXPECT_TRUE(shown("tipoFracao"));
    pick(2);
    EXPECT_FALSE(shown("tipoFracao"));
    // The tick from the earlier visit is gone although question 2 was answered right.
    EXPECT_EQ(ticksShown(2), std::vector<int>{});
}
