// SDL's events as the stage receives them, through a hidden window of the
// stage's own size on SDL's dummy video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "app/sdl_input.h"
#include "stage/text_field.h"

namespace {

// The root's handlers write what reaches the stage into log, in order of arrival, so a test can
// check both which events came and their sequence.
struct SdlInput : ::testing::Test {
    SDL_Window* window = nullptr;
    stage::Stage stage;
    std::shared_ptr<stage::Clip> root = std::make_shared<stage::Clip>();
    std::vector<std::string> log;

    void SetUp() override {
        // The hint has to be set before the video subsystem starts. Override priority puts it
        // above the SDL_VIDEODRIVER environment variable, so no display is needed.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, int(stage::Stage::width), int(stage::Stage::height), SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        stage.setRoot(root);
        // The root starts without children, so the hit box is what lets a pointer event anywhere
        // on the stage land on it.
        root->setHitBox(stage::Rect{0, 0, stage::Stage::width, stage::Stage::height});
        const std::pair<stage::EventType, const char*> logged[] = {
            {stage::EventType::Press, "press"}, {stage::EventType::Release, "release"}, {stage::EventType::Move, "move"}};
        for (auto [type, what] : logged)
            root->on(type, [this, what](stage::Event& e) {
                // The conversion to int cuts off the half pixel: a stage x of 100.5 is logged as
                // 100.
                log.push_back(std::string(what) + " " + std::to_string(int(e.stagePoint.x)) + "," +
                              std::to_string(int(e.stagePoint.y)));
            });
    }
    void TearDown() override {
        // gtest runs TearDown even after a failed SetUp, when there may be no window.
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    app::Delivered deliver(const SDL_Event& e) { return app::deliver(e, window, stage); }

    // Leaves the modifiers to the tests that need them, which set keysym.mod on the returned
    // event.
    static SDL_Event key(SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        return e;
    }
    static SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
};

}  // namespace

TEST_F(SdlInput, TheLeftButtonPressesWhereThePointerIsAndOtherButtonsDoNothing) {
    EXPECT_FALSE(deliver(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10)).pointerMoved);
    // An empty log means that the right button does not even move the pointer.
    deliver(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 10));
    EXPECT_TRUE(log.empty());
    deliver(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200));
    // No motion event is sent here. The press brings the pointer to its own place first, hence the
    // "move" in the log, while the release at another point logs only itself.
    deliver(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 20));
    // A point stands for the middle of its pixel: 100 lands at 100.5.
    EXPECT_EQ(log, (std::vector<std::string>{"move 100,200", "press 100,200", "release 300,20"}));
    EXPECT_EQ(stage.pointer().x, 300.5);
}

TEST_F(SdlInput, AMotionMovesThePointerAndAsksForTheScreenAtOnce) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 40;
    e.motion.y = 50;
    EXPECT_TRUE(deliver(e).pointerMoved);
    EXPECT_EQ(log, (std::vector<std::string>{"move 40,50"}));
    // Only a motion sets pointerMoved in this test; a key leaves it false.
    EXPECT_FALSE(deliver(key(SDLK_a)).pointerMoved);
}

TEST_F(SdlInput, LeavingTheWindowLeavesWhatThePointerWasOverUnlessItIsHeld) {
    deliver(windowEvent(SDL_WINDOWEVENT_LEAVE));
    // -1 lies off the stage, whose x starts at 0, so nothing is under the pointer any more.
    EXPECT_EQ(stage.pointer().x, -1);
    deliver(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200));
    deliver(windowEvent(SDL_WINDOWEVENT_LEAVE));
    EXPECT_EQ(stage.pointer().x, 100.5) << "a held press keeps the pointer where it was";
}

TEST_F(SdlInput, ResizingOrUncoveringTheWindowDrawsAgain) {
    // Nothing on the stage changes with these events, so the version has to be raised for them, or
    // a caller that compares versions would see no reason to draw.
    for (Uint8 what : {SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_EXPOSED}) {
        auto before = stage.version();
        deliver(windowEvent(what));
        EXPECT_GT(stage.version(), before) << int(what);
    }
}

TEST_F(SdlInput, KeysReachTheStageAsItsOwnKeys) {
    std::vector<std::pair<stage::Key, std::uint32_t>> seen;
    stage.onKeyDown("log", [&](stage::Event& e) { seen.push_back({e.key, e.charCode}); });
    // Enter, Tab and Backspace carry their ASCII codes 13, 9 and 8, and characters their own code;
    // the rest carry 0. Some SDL keys share one stage key, such as Return and the keypad's Enter.
    const struct {
        SDL_Keycode code;
        stage::Key key;
        std::uint32_t charCode;
    } cases[] = {
        {SDLK_ESCAPE, stage::Key::Escape, 0},    {SDLK_AC_BACK, stage::Key::Back, 0},
        {SDLK_MENU, stage::Key::Menu, 0},        {SDLK_APPLICATION, stage::Key::Menu, 0},
        {SDLK_AC_SEARCH, stage::Key::Search, 0}, {SDLK_RETURN, stage::Key::Enter, 13},
        {SDLK_KP_ENTER, stage::Key::Enter, 13},  {SDLK_TAB, stage::Key::Tab, 9},
        {SDLK_BACKSPACE, stage::Key::Backspace, 8}, {SDLK_DELETE, stage::Key::Delete, 0},
        {SDLK_LEFT, stage::Key::Left, 0},        {SDLK_RIGHT, stage::Key::Right, 0},
        {SDLK_UP, stage::Key::Up, 0},            {SDLK_DOWN, stage::Key::Down, 0},
        {SDLK_HOME, stage::Key::Home, 0},        {SDLK_END, stage::Key::End, 0},
        {SDLK_PAGEUP, stage::Key::PageUp, 0},    {SDLK_PAGEDOWN, stage::Key::PageDown, 0},
        {SDLK_a, stage::Key::Character, 'a'},    {SDLK_7, stage::Key::Character, '7'},
        {SDLK_SPACE, stage::Key::Character, ' '}, {SDLK_F1, stage::Key::Other, 0},
    };
    for (const auto& c : cases) {
        seen.clear();
        deliver(key(c.code));
        // One press must give exactly one event. The assertion also keeps the lines below from
        // reading an empty list.
        ASSERT_EQ(seen.size(), 1u) << SDL_GetKeyName(c.code);
        EXPECT_EQ(seen[0].first, c.key) << SDL_GetKeyName(c.code);
        EXPECT_EQ(seen[0].second, c.charCode) << SDL_GetKeyName(c.code);
    }
}

TEST_F(SdlInput, TheBackKeyQuitsUnlessTheAppPreventsItAndF11IsTheWindows) {
    // No handler is registered yet, so Escape keeps its default, which is to quit.
    EXPECT_TRUE(deliver(key(SDLK_ESCAPE)).quit);
    EXPECT_FALSE(deliver(key(SDLK_a)).quit);
    SDL_Event close{};
    close.type = SDL_QUIT;
    EXPECT_TRUE(deliver(close).quit);

    int keys = 0;
    stage.onKeyDown("shell", [&](stage::Event& e) {
        ++keys;
        // Preventing the default is how the app keeps the back key for itself: deliver then
        // reports no quit, while the key is still counted.
        if (e.key == stage::Key::Back || e.key == stage::Key::Escape) e.preventDefault();
    });
    EXPECT_FALSE(deliver(key(SDLK_ESCAPE)).quit);
    EXPECT_FALSE(deliver(key(SDLK_AC_BACK)).quit);
    auto f11 = deliver(key(SDLK_F11));
    EXPECT_TRUE(f11.toggleFullscreen);
    EXPECT_FALSE(f11.quit);
    // The two are Escape and the back key. F11 is reported to the caller through toggleFullscreen
    // instead.
    EXPECT_EQ(keys, 2) << "F11 never reaches the stage";
}

TEST_F(SdlInput, TypedTextGoesToTheFocusedField) {
    auto field = std::make_shared<stage::TextField>();
    // The field has to be an input field and hold the focus before the text arrives, since the
    // event itself names no target.
    field->setInput(true);
    root->addChild(field);
    stage.setFocus(field.get());
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // é takes two bytes in UTF-8, so this also shows that a character of several bytes comes
    // through whole. The copy is limited to SDL's fixed array.
    SDL_strlcpy(typed.text.text, "ré", sizeof typed.text.text);
    deliver(typed);
    EXPECT_EQ(field->text(), "ré");
}

TEST_F(SdlInput, AWheelTurnedAwayScrollsTheOpenListUp) {
    // Stands in for an open list and records the rows it is told to scroll; the other overrides
    // are empty because the test sends nothing but wheel events.
    struct List : stage::Popup {
        std::vector<double> scrolled;
        stage::Rect popupBounds() const override { return {0, 0, stage::Stage::width, stage::Stage::height}; }
        void popupPress(stage::Point) override {}
        void popupMove(stage::Point) override {}
        void popupRelease(stage::Point) override {}
        void popupWheel(double rows) override { scrolled.push_back(rows); }
        void popupClosed() override {}
    } list;
    stage.openPopup(&list);
    // SDL counts a turn away from the user as positive, and the popup receives the opposite sign:
    // 1 becomes -1 and -2 becomes 2. Each event arrives as one call with its full amount.
    for (int y : {1, -2}) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        deliver(e);
    }
    // The list is a local and goes before the fixture's stage, so it has to be closed here or the
    // stage would keep a pointer to a dead object.
    stage.closePopup(&list);
    EXPECT_EQ(list.scrolled, (std::vector<double>{-1, 2}));
}

TEST_F(SdlInput, AltF4LeavesAndTheModifiersReachTheStage) {
    std::vector<std::pair<bool, bool>> seen;  // shift, alt
    stage.onKeyDown("log", [&](stage::Event& e) { seen.push_back({e.shift, e.alt}); });
    SDL_Event altF4 = key(SDLK_F4);
    // The left Alt here and the right one further down both count as Alt, so the side makes no
    // difference.
    altF4.key.keysym.mod = KMOD_LALT;
    EXPECT_TRUE(deliver(altF4).quit);
    EXPECT_TRUE(seen.empty()) << "the window's own, as F11";
    SDL_Event backTab = key(SDLK_TAB);
    backTab.key.keysym.mod = KMOD_LSHIFT;
    deliver(backTab);
    SDL_Event altDown = key(SDLK_DOWN);
    altDown.key.keysym.mod = KMOD_RALT;
    deliver(altDown);
    // Two entries only: Alt+F4 left no trace, Tab came with shift alone and Down with alt alone.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
    EXPECT_FALSE(deliver(key(SDLK_F4)).quit) << "F4 alone is nothing";
}
