// The physical keyboard in the answer boxes of the three activities: it
// types through the shown keypad by the keypad's own rule, so a box holds
// the same text whichever keys typed it.
#include <gtest/gtest.h>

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
    const char* separators;  ///< the separators its keypad carries
    const char* separatorKeys[2];
};

const Activity activities[] = {
    {"level 1", "nivel1", "qN1", 3, "qN1.txt03", "tecladoVirtual", ",", {"btnv", nullptr}},
    {"level 3", "nivel3", "qN3", 3, "qN3.tipoFracao.numtxt", "qN3.tecladoVirtual", ";", {"btn41", nullptr}},
    {"lessons", "nivel0", "recorda", 38, "recorda.tipoFracao2.numtxt", "recorda.tecladoVirtual", ";,",
     {"btn41", "btn91"}},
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
    // A separator the keypad lacks is ignored in level 1 and level 3.
    for (const auto* a : {&activities[0], &activities[1]}) {
        Opened open(*a);
        open.app.stage().textInput(std::string(a->name) == "level 1" ? ";" : ",");
        EXPECT_EQ(open.box().text(), "") << a->name;
    }
}
