// The physical keyboard in the answer boxes of the three activities: it
// types through the shown keypad by the keypad's own rule, so a box holds
// the same text whichever keys typed it; a list's other separator is written
// as the box's own; and Enter checks the answer in the box touched last.
#include <gtest/gtest.h>

#include <functional>

#include "shell/shell.h"
#include "stage/stage.h"
#include "stage/text_field.h"
#include "support/harness.h"

using support::Harness;

namespace {

struct Activity {
    const char* name;
    const char* card;
    const char* frameClip;  ///< the activity's clip, sent to `frame`
    int frame;
    const char* box;     ///< the answer box, touched to open the keypad
    const char* keypad;  ///< its keypad clip
    const char* separators;  ///< the separators the keyboard types as its keypad's keys
    const char* separatorKeys[2];
    const char* check;  ///< the button Enter in the box clicks
};

// Level 3's frame 3 is question 1, answered with a list; the lessons'
// keypad carries both separators, and the keyboard's ";" is written as ","
// (below), so only its "," types as the key.
const Activity activities[] = {
    {"level 1", "nivel1", "qN1", 3, "qN1.txt03", "tecladoVirtual", ",", {"btnv", nullptr}, "qN1.btver3"},
    {"level 3", "nivel3", "qN3", 3, "qN3.tipoFracao.numtxt", "qN3.tecladoVirtual", ";", {"btn41", nullptr},
     "qN3.validar"},
    {"lessons", "nivel0", "recorda", 38, "recorda.tipoFracao2.numtxt", "recorda.tecladoVirtual", ",",
     {"btn91", nullptr}, "recorda.av"},
};

struct Opened {
    Harness app{3};
    const Activity& a;
    explicit Opened(const Activity& activity) : a(activity) {
        app.toMenu();
        app.enter(a.card);
        app.at<stage::Clip>(a.frameClip).gotoAndStop(a.frame);
        app.click(a.box);
    }
    stage::TextField& box() { return app.at<stage::TextField>(a.box); }
    void key(const std::string& name) { app.press(std::string(a.keypad) + "." + name); }
};

}  // namespace

TEST(KeyboardInTheBoxes, TypesWhatTheKeypadWouldInEveryActivity) {
    for (const auto& a : activities) {
        SCOPED_TRACE(a.name);
        Opened onScreen(a), keyboard(a);
        ASSERT_TRUE(keyboard.app.at(a.keypad).onStage());

        // Digits and each separator, a character no key carries, Backspace.
        for (const char* k : {"btn1", "btn2"}) onScreen.key(k);
        for (const char* s : a.separatorKeys)
            if (s) onScreen.key(s);
        onScreen.key("btn3");
        onScreen.key("btback");
        onScreen.key("btn4");

        keyboard.app.stage().textInput("1");
        keyboard.app.stage().textInput(std::string("2") + a.separators + "3x");
        keyboard.app.stage().textInput("a. ");
        keyboard.app.stage().keyDown(stage::Key::Backspace);
        keyboard.app.stage().textInput("4");

        EXPECT_FALSE(keyboard.box().text().empty());
        EXPECT_EQ(keyboard.box().text(), onScreen.box().text());
        EXPECT_EQ(keyboard.box().text(), std::string("12") + a.separators + "4");
    }
}

TEST(KeyboardInTheBoxes, TypesNothingWhileTheKeypadIsClosedNorWhatItsKeysLack) {
    for (const auto& a : activities) {
        SCOPED_TRACE(a.name);
        Opened open(a);
        open.app.stage().textInput("5");
        ASSERT_EQ(open.box().text(), "5");
        open.app.click(std::string(a.keypad) + ".bt_close_tv");
        open.app.stage().textInput("6");
        open.app.stage().keyDown(stage::Key::Backspace);
        EXPECT_EQ(open.box().text(), "5") << "closed";
    }
    // A separator the keypad lacks is ignored in level 1.
    Opened open(activities[0]);
    open.app.stage().textInput(";");
    EXPECT_EQ(open.box().text(), "");
}

TEST(KeyboardInTheBoxes, ListsTakeTheOtherSeparatorAsTheirOwn) {
    struct Case {
        const Activity& activity;
        int frame;
        const char* typed;
        const char* boxHolds;
    };
    const Activity& level1 = activities[0];
    const Activity& level3 = activities[1];
    const Activity& lessons = activities[2];
    const Case cases[] = {
        {level3, 3, "72,75", "72;75"},         // question 1: a list
        {level3, 9, "1,2;5,10", "1;2;5;10"},   // question 7: a list, typed with both
        {level3, 23, "72,25,12", "72;25;12"},  // question 21
        {level3, 5, "6,", "6"},                // question 3: one number, no list
        {level3, 6, "8,4", "84"},              // question 4
        {lessons, 38, "1;2;3,4;6;12", "1,2,3,4,6,12"},
        {lessons, 47, "2;4;8", "2,4,8"},
        {level1, 3, "20;1,4", "201,4"},        // level 1's keypad has no ";" to stand for
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.activity.name) + " frame " + std::to_string(c.frame) + ": " + c.typed);
        Activity at = c.activity;
        at.frame = c.frame;
        Opened open(at);
        ASSERT_TRUE(open.app.at(at.keypad).onStage());
        open.app.stage().textInput(c.typed);
        EXPECT_EQ(open.box().text(), c.boxHolds);
    }
    // The keypad's own keys type what they carry.
    Opened open(lessons);
    for (const char* k : {"btn1", "btn41", "btn2", "btn91", "btn3"}) open.key(k);
    EXPECT_EQ(open.box().text(), "1;2,3");
}

TEST(KeyboardInTheBoxes, ListAnswersTypedWithCommasAreJudgedRight) {
    Opened open(activities[1]);  // question 1
    open.app.stage().textInput("72,75");
    open.app.stage().keyDown(stage::Key::Enter);
    open.app.advance(1);
    EXPECT_EQ(open.app.shell().score().globalScore(), 1);
    EXPECT_EQ(open.app.shell().score().globalTotal(), 1);
}

TEST(KeyboardInTheBoxes, EnterChecksTheAnswerInTheBoxTouchedLast) {
    struct Case {
        const char* what;
        std::function<void(Opened&)> before;  ///< after the box was touched by the pointer
        int checks;
    };
    const Case cases[] = {
        {"touched by the pointer", [](Opened&) {}, 1},
        {"a keypad key pressed since", [](Opened& o) { o.key("btn4"); }, 1},
        {"the focus come and gone", [](Opened& o) {
             o.app.stage().input().setFocus(&o.box());
             o.app.stage().input().setFocus(nullptr);
         }, 1},
        {"the focus on another control", [](Opened& o) {
             o.app.stage().input().setFocus(&o.app.at("ativaLapis"));
         }, 0},
        {"back at the menu", [](Opened& o) {
             o.app.click(std::string(o.a.name) == "lessons" ? "recorda.retmenu" : "retmenu");
             o.app.advance(3);
         }, 0},
        {"a message lying over the check button", [](Opened& o) {
             auto centre = o.app.at(o.a.check).stageBounds().centre();
             auto& message = o.app.at("mensagens");
             message.setPosition(centre.x, centre.y);
             message.show();
         }, 0},
    };
    for (const auto& a : activities)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(a.name) + ", " + c.what);
            Opened open(a);
            ASSERT_EQ(open.app.stage().input().focus(), nullptr) << "a touch leaves the focus nowhere";
            int checks = 0;
            open.app.at(a.check).on(stage::EventType::Click, [&checks](stage::Event&) { ++checks; }, "counted");
            c.before(open);
            open.app.stage().keyDown(stage::Key::Enter);
            EXPECT_EQ(checks, c.checks);
        }
}
