// The device's back, menu and search keys, and the device menu's exit.
#include <gtest/gtest.h>

#include "stage/text_field.h"
#include "support/harness.h"

using support::Harness;
using stage::Key;

// Sends keys straight to the stage and checks three things: whether the device menu shows, whether
// keyDown reports the key as prevented, and that no exit or sound was recorded. The table of keys
// runs on the menu and inside two activities, while the later tests follow repeated presses within
// one activity. The app is left by a click on the menu's exit button, which the recording exit
// counts.
TEST(DeviceKeys, ActOnTheDeviceMenuAndOnlyBackIsPrevented) {
    struct Case {
        const char* name;
        Key key;
        bool menuBefore, menuAfter, prevented;
    } cases[] = {
        {"back, menu hidden", Key::Back, false, false, true},
        {"back, menu shown", Key::Back, true, false, true},
        {"escape stands in for back", Key::Escape, true, false, true},
        {"menu shows", Key::Menu, false, true, false},
        {"menu hides", Key::Menu, true, false, false},
        {"search hides", Key::Search, true, false, false},
        {"search, menu hidden", Key::Search, false, false, false},
        {"enter does nothing", Key::Enter, true, true, false},
        {"a letter does nothing", Key::Character, true, true, false},
    };
    // One app serves all rows of a place, so the exit and sound checks after the rows cover every
    // key pressed there.
    for (const char* where : {"menu", "nivel1", "nivel0"}) {
        Harness app;
        app.toMenu();
        if (std::string(where) != "menu") app.enter(where);
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(where) + ": " + c.name);
            // Set directly, so that no row depends on how the row before it left the menu.
            app.at("menuAndroid").setVisible(c.menuBefore);
            bool prevented = app.stage().keyDown(c.key, c.key == Key::Character ? 'a' : 0);
            EXPECT_EQ(app.at("menuAndroid").visible(), c.menuAfter);
            EXPECT_EQ(prevented, c.prevented);
        }
        SCOPED_TRACE(where);
        EXPECT_EQ(app.exit.calls(), 0) << "no key leaves the app";
        EXPECT_TRUE(app.sound.takePlayed().empty()) << "the device keys make no sound";
    }
}

TEST(DeviceKeys, BackNeverLeavesTheActivity) {
    for (const char* activity : {"nivel0", "nivel1", "nivel3"}) {
        SCOPED_TRACE(activity);
        Harness app;
        app.toMenu();
        app.enter(activity);
        for (int i = 0; i < 3; ++i) app.stage().keyDown(Key::Back);
        // Gives a hand-over to the menu, had a key started one, the time to show.
        app.advance(3);
        EXPECT_TRUE(app.at("titsubst").visible());
        EXPECT_FALSE(app.at("subBT").visible()) << "still in the activity, not back on the menu";
        EXPECT_TRUE(app.at("ativaLapis").visible());
    }
}

TEST(DeviceKeys, MenuTwiceShowsThenHidesOverAnActivity) {
    Harness app;
    app.toMenu();
    app.enter("nivel1");
    app.stage().keyDown(Key::Menu);
    EXPECT_TRUE(app.at("menuAndroid").onStage());
    // The hit must be the button itself, which holds because its label takes no pointer.
    EXPECT_EQ(app.stage().hitTest(app.at("menuAndroid.androidBT4").stageBounds().centre()),
              &app.at("menuAndroid.androidBT4")) << "the overlay lies over the activity";
    app.stage().keyDown(Key::Menu);
    EXPECT_FALSE(app.at("menuAndroid").visible());
}

TEST(DeviceMenu, TheExitButtonLightsUnderThePointerAndLeavesTheApp) {
    Harness app;
    app.toMenu();
    app.stage().keyDown(Key::Menu);
    auto& button = app.at("menuAndroid.androidBT4");
    auto& label = app.at<stage::TextField>("menuAndroid.androidBT4.androidBT4Text");
    EXPECT_TRUE(button.handCursor());
    EXPECT_FALSE(label.mouseEnabled());
    stage::Point c = button.stageBounds().centre();
    // Moving onto the button turns the label black; moving away turns it white.
    app.stage().pointerMove(c.x, c.y);
    EXPECT_EQ(label.textColor(), 0x000000u);
    EXPECT_EQ(app.stage().cursor(), stage::Cursor::Hand);
    // Same x but y 100, which is off the button.
    app.stage().pointerMove(c.x, 100);
    EXPECT_EQ(label.textColor(), 0xFFFFFFu);
    // Hovering alone must not exit; the click below makes the count one.
    EXPECT_EQ(app.exit.calls(), 0);
    EXPECT_EQ(app.click("menuAndroid.androidBT4"), "menuAndroid.androidBT4");
    EXPECT_EQ(app.exit.calls(), 1);
}
