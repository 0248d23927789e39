// Every question of the set against its row of the answer key, answered by
// a pupil: its accepted answers, one wrong answer and its again step, what
// closing its solution panel writes, and the flag it owns.
#include <sstream>

#include "set_fixture.h"

using level3test::SetFixture;

namespace {

// How the pupil answers: text in the field, one option ticked, or one or more boxes marked. It
// decides how a row's strings are read, which marks appear and what is left after a wrong answer.
enum class Kind { Typed, Option, Boxes };

// One question with the data for all the tests below. Answers are strings for every kind: an
// option is its number, and boxes are place numbers with spaces between them, as in "1 3 4".
struct KeyRow {
    int question;
    Kind kind;
    // Name of the question's own validation button inside qN3. The names follow no single pattern,
    // so they are listed rather than built from the number.
    const char* validate;
    /// Typed: the accepted texts; option: the right option; boxes: the right places.
    std::vector<std::string> accepted;
    // Chosen close to the right answer: the right numbers in the wrong order, a separator too
    // many, a zero in front, or one box short.
    std::string wrong;
    /// Typed: the wrong text stays in the field after the again step.
    bool keepsWrongText;
    /// Typed: the text the panel writes; option: the tick it shows.
    std::string panel;
    /// Options or boxes the question has.
    int choices;
};

// Written out from the key, independently of the code's table.
const std::vector<KeyRow> answerKey = {
    {1, Kind::Typed, "validar", {"72;75"}, "75;72", false, "72;75", 0},
    {2, Kind::Option, "validar0", {"2"}, "1", false, "2", 2},
    {3, Kind::Typed, "validar00", {"6"}, "12", false, "6", 0},
    {4, Kind::Typed, "validar004", {"84"}, "168", false, "84", 0},
    {5, Kind::Option, "validar05", {"2"}, "1", false, "2", 2},
    {6, Kind::Typed, "validar06", {"8010"}, "8100", true, "8010", 0},
    {7, Kind::Typed, "validar07", {"1;2;5;10"}, "1;2;5;10;", true, "1;2;5;10", 0},
    {8, Kind::Typed, "validar08", {"7415"}, "7451", true, "7415", 0},
    {9, Kind::Typed, "validar0009", {"97"}, "99", false, "97", 0},
    {10, Kind::Typed, "validar010", {"48"}, "96", false, "48", 0},
    {11, Kind::Option, "validar011a", {"2"}, "1", false, "2", 4},
    {12, Kind::Option, "validar012", {"4"}, "3", false, "4", 4},
    {13, Kind::Typed, "validar013", {"15"}, "5", false, "15", 0},
    {14, Kind::Typed, "validar014", {"8"}, "08", false, "8", 0},
    {15, Kind::Typed, "validar015", {"60"}, "120", false, "60", 0},
    {16, Kind::Typed, "validar016", {"15"}, "30", false, "15", 0},
    {17, Kind::Boxes, "validar017", {"4"}, "2", false, "", 5},
    {18, Kind::Boxes, "validar018", {"1"}, "4", false, "", 5},
    {19, Kind::Boxes, "validar019", {"1 3 4"}, "1 3", false, "", 7},
    {20, Kind::Typed, "validar020", {"72"}, "36", false, "72", 0},
    {21, Kind::Typed, "validar021", {"72;25;12", "27;25;12"}, "72;52;12", true, "27;25;12", 0},
    {22, Kind::Option, "validar022", {"3"}, "4", false, "3", 4},
    {23, Kind::Option, "validar023", {"1"}, "2", false, "1", 3},
    {24, Kind::Option, "validar024", {"3"}, "1", false, "3", 3},
    {25, Kind::Typed, "validar025", {"2;5;10;20", "4;5;10;20"}, "1;5;10;20", true, "2;5;10;20", 0},
    {26, Kind::Typed, "validar026", {"78"}, "72", true, "78", 0},
    {27, Kind::Typed, "validar027", {"54"}, "45", true, "54", 0},
    {28, Kind::Option, "validar028", {"4"}, "3", false, "4", 4},
    {29, Kind::Option, "validar029", {"2"}, "1", false, "2", 4},
    {30, Kind::Typed, "validar030", {"245"}, "235", true, "245", 0},
};

// Turns "1 3 4" into 1, 3, 4; reading stops at the end of the text, so an empty string gives an
// empty list.
std::vector<int> places(const std::string& text) {
    std::vector<int> result;
    std::istringstream in(text);
    for (int k; in >> k;) result.push_back(k);
    return result;
}

struct AnswerKey : SetFixture {
    /// Shows the question afresh: another question first, then it.
    void showAfresh(int n) {
        // Picks a different question first so that the wanted one is entered anew; question 1 has
        // to go by way of 2.
        pick(n == 1 ? 2 : 1);
        pick(n);
        // Question 1 is on frame 3. A failed assertion here leaves only this function, and the
        // calling test goes on.
        ASSERT_EQ(frame(), n + 2);
    }
    void give(const KeyRow& row, const std::string& answer) {
        switch (row.kind) {
            case Kind::Typed: type(answer); break;
            case Kind::Option: tick(std::stoi(answer)); break;
            // Each place is marked with its own click on a box, so "1 3 4" takes three.
            case Kind::Boxes:
                for (int k : places(answer)) markBox(row.question, k);
                break;
        }
    }
    void validate(const KeyRow& row) { app.click(std::string("qN3.") + row.validate); }
    /// The marks a question of this kind uses.
    std::string rightMark(const KeyRow& row) { return row.kind == Kind::Typed ? "tipoFracao.certo" : "certo"; }
    // Typed questions keep their marks inside tipoFracao; options and boxes share a pair that
    // stands directly on the set.
    std::string wrongMark(const KeyRow& row) { return row.kind == Kind::Typed ? "tipoFracao.errado" : "errado"; }
};

}  // namespace

TEST_F(AnswerKey, EveryAcceptedAnswerIsRightAndTheFirstValidationSetsTheQuestionsOwnFlag) {
    // Filled in step with the loop and compared whole after each validation, so a question that
    // set another one's flag would be noticed at once.
    std::vector<int> flags(30, 0);
    for (const auto& row : answerKey) {
        for (const auto& answer : row.accepted) {
            SCOPED_TRACE("question " + std::to_string(row.question) + ", answer " + answer);
            showAfresh(row.question);
            give(row, answer);
            validate(row);
            EXPECT_TRUE(shown(rightMark(row)));
            EXPECT_FALSE(shown(wrongMark(row)));
            EXPECT_FALSE(shown(row.validate)) << "no second validation once right";
            EXPECT_TRUE(shown("eyeSol"));
            if (row.kind == Kind::Typed) {
                EXPECT_TRUE(shown("tipoFracao.certo.stars"));
                // The comparison works both ways: open for question 3 and closed for every other
                // typed one.
                EXPECT_EQ(shown("tecladoVirtual"), row.question == 3) << "only question 3 keeps its keypad open";
            }
            flags[std::size_t(row.question - 1)] = 1;
            EXPECT_EQ(app.shell().fields().globalProblems, flags);
        }
    }
    // Questions 21 and 25 accept two answers each, so 32 validations lead to 30 reports.
    EXPECT_EQ(app.shell().fields().globalScore, 30) << "one report per question, however many answers it accepts";
    EXPECT_EQ(app.shell().fields().globalTotal, 30);
}

TEST_F(AnswerKey, AWrongAnswerShowsTheWrongMarkAndItsAgainStepComesAfterTwoAndAHalfSeconds) {
    for (const auto& row : answerKey) {
        SCOPED_TRACE("question " + std::to_string(row.question) + ", answer " + row.wrong);
        showAfresh(row.question);
        give(row, row.wrong);
        validate(row);
        EXPECT_TRUE(shown(wrongMark(row)));
        EXPECT_FALSE(shown(rightMark(row)));
        EXPECT_TRUE(shown("eyeSol"));
        EXPECT_TRUE(shown(row.validate)) << "a wrong answer may be validated again";
        // Together with the 0.05 s further down this makes 2.5 s: the mark must still be there
        // just before and gone at that moment.
        app.advance(2.45);
        EXPECT_TRUE(shown(wrongMark(row)));
        app.advance(0.05);
        EXPECT_FALSE(shown(wrongMark(row)));
        EXPECT_TRUE(shown(row.validate));
        // What the again step leaves differs by kind: a typed text stays or is cleared according
        // to its row, ticks are removed, and boxes show the right places although the pupil marked
        // others.
        switch (row.kind) {
            case Kind::Typed: EXPECT_EQ(field().text(), row.keepsWrongText ? row.wrong : ""); break;
            case Kind::Option: EXPECT_EQ(ticksShown(row.choices), std::vector<int>{}); break;
            case Kind::Boxes: EXPECT_EQ(marksShown(row.choices), places(row.accepted[0])); break;
        }
    }
    EXPECT_EQ(app.shell().fields().globalScore, 0);
    // Wrong answers are reported as well, once per question, and add nothing to the score.
    EXPECT_EQ(app.shell().fields().globalTotal, 30);
}

TEST_F(AnswerKey, EscapeClosesTheSolutionPanelAsItsCloseButtonDoes) {
    // Two typed questions and one with boxes, from the start, middle and end of the set.
    for (int question : {1, 17, 30}) {
        const auto& row = answerKey[std::size_t(question - 1)];
        SCOPED_TRACE("question " + std::to_string(row.question));
        showAfresh(row.question);
        give(row, row.wrong);
        validate(row);
        // Lets the 2.5 s of the again step run out, so that it cannot change the answer after the
        // panel has opened.
        app.advance(3);
        app.click("qN3.eyeSol");
        ASSERT_TRUE(shown("PR"));
        app.advance(0);
        EXPECT_EQ(app.stage().input().focus(), &app.at("qN3.PR.closePR")) << "the panel took the focus";
        EXPECT_TRUE(app.stage().keyDown(stage::Key::Escape));
        EXPECT_FALSE(shown("PR"));
        EXPECT_TRUE(shown("eyeSol")) << "still on the question: Escape closed the panel, nothing more";
        // For question 17 only the closing is checked here; what becomes of its boxes is tested
        // below.
        if (row.kind == Kind::Typed) EXPECT_EQ(field().text(), row.panel);
    }
}

TEST_F(AnswerKey, ClosingTheSolutionPanelWritesTheSolutionIntoTheAnswer) {
    for (const auto& row : answerKey) {
        SCOPED_TRACE("question " + std::to_string(row.question));
        showAfresh(row.question);
        give(row, row.wrong);
        validate(row);
        // Past the again step, so whatever stands in the answer afterwards was put there by the
        // panel.
        app.advance(3);
        app.click("qN3.eyeSol");
        EXPECT_TRUE(shown("PR"));
        EXPECT_FALSE(shown(row.validate)) << "the solution seen, no more validating in this visit";
        // While the panel is open the boxes show the right places; once it is closed they must be
        // empty again.
        if (row.kind == Kind::Boxes) EXPECT_EQ(marksShown(row.choices), places(row.accepted[0]));
        // The name that comes back must be that of the close button, or the click went to
        // something else.
        EXPECT_EQ(app.click("qN3.PR.closePR"), "qN3.PR.closePR");
        EXPECT_FALSE(shown("PR"));
        EXPECT_TRUE(shown("eyeSol")) << "the panel can be opened again";
        switch (row.kind) {
            case Kind::Typed: EXPECT_EQ(field().text(), row.panel); break;
            // Exactly one tick, on the right option, and none left over from the wrong answer
            // given before.
            case Kind::Option: EXPECT_EQ(ticksShown(row.choices), std::vector<int>{std::stoi(row.panel)}); break;
            case Kind::Boxes:
                EXPECT_EQ(marksShown(row.choices), std::vector<int>{});
                for (int k = 1; k <= row.choices; ++k)
                    EXPECT_FALSE(at(boxName(row.question, k)).mouseEnabled()) << "box " << k << " stays locked";
                break;
        }
    }
}
