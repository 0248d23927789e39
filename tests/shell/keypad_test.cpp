/*
 * Tests the key rule by itself, as a function from text and key to new text, and then the whole
 * keypad on the level-1 sheet. There, touching a box stores its selector and opens the keypad, and
 * later keys go to the box the selector stands for. A test must therefore move to the box's frame
 * before touching it. The selector outlives both closing the keypad and changing frame.
 */
#include <gtest/gtest.h>

#include "common/keypad.h"
#include "support/harness.h"
#include "stage/text_field.h"

// Deleting takes the last character, and an "e" then left at the end goes too: "2e5" loses the 5,
// then the "e", and ends as "2".
TEST(ApplyKey, AppendsOrDeletes) {
    struct Case {
        const char* text;
        const char* key;
        const char* after;
    } cases[] = {
        {"", "1", "1"},   {"1", ",", "1,"},  {"1,", "5", "1,5"}, {"", "del", ""},     {"12", "del", "1"},
        {"2e5", "del", "2"}, {"5 e", "del", "5 "}, {"e", "del", ""}, {"ee", "del", ""}, {"7;", "del", "7"},
    };
    for (auto& c : cases) EXPECT_EQ(common::applyKey(c.text, c.key), c.after) << c.text << " + " << c.key;
}

namespace {

// The shell's keypad on the level-1 sheet.
struct ShellKeypad : ::testing::Test {
    support::Harness app{3};
    void SetUp() override {
        // A fatal failure here keeps the test body from running.
        ASSERT_TRUE(app.started);
        app.toMenu();
        app.enter("nivel1");
    }
    stage::TextField& box(const std::string& name) { return app.at<stage::TextField>("qN1." + name); }
    void key(const std::string& name) { app.press("tecladoVirtual." + name); }
};

}  // namespace

TEST_F(ShellKeypad, AKeyBeforeAnyBoxWasTouchedChangesNothing) {
    app.at<stage::Clip>("qN1").gotoAndStop(3);
    // Shown directly, without touching a box, so no selector has been set.
    app.at("tecladoVirtual").show();
    key("btn7");
    EXPECT_EQ(box("txt03").text(), "");
    EXPECT_EQ(app.sheet().globalBoxText(), std::nullopt);
}

TEST_F(ShellKeypad, TouchingABoxOpensTheKeypadAndTypesIntoIt) {
    app.at<stage::Clip>("qN1").gotoAndStop(3);
    app.click("qN1.txt03");
    EXPECT_TRUE(app.at("tecladoVirtual").visible());
    EXPECT_EQ(app.at("tecladoVirtual").y(), 422);
    EXPECT_TRUE(app.at("qN1.marcador").visible());
    for (const char* k : {"btn1", "btnv", "btn5"}) key(k);
    EXPECT_EQ(box("txt03").text(), "1,5");
    key("btback");
    EXPECT_EQ(box("txt03").text(), "1,");
    EXPECT_EQ(app.at<stage::TextField>("tecladoVirtual.btnv.nameE").text(), ",");
}

TEST_F(ShellKeypad, EachSelectorValueReachesItsBox) {
    struct Case {
        int frame;
        const char* box;
        // Not derived from the frame: frame 3 has selector 1, while frame 5 has four boxes, 51 to
        // 54.
        int selector;
    } cases[] = {{3, "txt03", 1}, {4, "txt04", 2}, {5, "txt051", 51}, {5, "txt052", 52},
                 {5, "txt053", 53}, {5, "txt054", 54}, {11, "txt11", 11}};
    for (auto& c : cases) {
        app.at<stage::Clip>("qN1").gotoAndStop(c.frame);
        app.click(std::string("qN1.") + c.box);
        EXPECT_EQ(app.sheet().globalBoxText(), c.selector) << c.box;
        key("btn4");
        EXPECT_EQ(box(c.box).text(), "4") << c.box;
    }
}

TEST_F(ShellKeypad, ABoxNotOnTheFrameShownGetsNothing) {
    app.at<stage::Clip>("qN1").gotoAndStop(5);
    app.click("qN1.txt052");
    app.at<stage::Clip>("qN1").gotoAndStop(1);
    std::string before = box("n1").text();
    app.at("tecladoVirtual").show();
    key("btn9");  // the box is not on the frame shown: nothing happens
    EXPECT_EQ(box("n1").text(), before);
    EXPECT_EQ(app.sheet().globalBoxText(), 52);
}

TEST_F(ShellKeypad, TheCloseButtonHidesItAndTheSelectorStays) {
    app.at<stage::Clip>("qN1").gotoAndStop(4);
    app.click("qN1.txt04");
    app.click("tecladoVirtual.bt_close_tv");
    EXPECT_FALSE(app.at("tecladoVirtual").visible());
    EXPECT_EQ(app.sheet().globalBoxText(), 2);
}

TEST_F(ShellKeypad, AKeyActsOnThePressOnce) {
    app.at<stage::Clip>("qN1").gotoAndStop(4);
    app.click("qN1.txt04");
    auto p = app.at("tecladoVirtual.btn8").stageBounds().centre();
    // Press and release are sent separately so that the text can be checked between them.
    app.stage().pointerDown(p.x, p.y);
    EXPECT_EQ(box("txt04").text(), "8") << "typed on the press";
    // Time passes with the key down, so a repeating key would show up as more than one "8".
    app.advance(2);  // held down
    app.stage().pointerUp(p.x, p.y);
    EXPECT_EQ(box("txt04").text(), "8");
}
