// The credits panel's openings and closing, and the outside pages.
#include <gtest/gtest.h>

#include <stdexcept>

#include "stage/text_field.h"
#include "support/harness.h"

using support::Harness;

namespace {

void openCredits(Harness& app) { app.click("subBT.creditos"); }
void closeCredits(Harness& app) { app.click("creditosMC.btfechar"); }

}  // namespace

// The state is checked twice: straight after the click, before any time has passed, and one second
// later, when the opening is over. The panel's x is read before the click so that the last check
// compares with its resting place.
TEST(Credits, TheFirstOpeningGrowsFromATenthInPlace) {
    Harness app;
    app.toMenu();
    auto& panel = app.at("creditosMC");
    auto& background = app.at("creditosMC.fundoCr");
    const double x = panel.x();
    openCredits(app);
    EXPECT_EQ(app.sound.takePlayed(), std::vector<std::string>{"selectionsound"});
    EXPECT_TRUE(panel.visible());
    EXPECT_EQ(panel.scaleX(), 0.1);
    EXPECT_EQ(panel.y(), 325);
    app.advance(1);
    EXPECT_TRUE(background.visible());
    EXPECT_EQ(panel.scaleX(), 1);
    EXPECT_EQ(panel.scaleY(), 1);
    EXPECT_EQ(panel.y(), 325);
    EXPECT_EQ(panel.alpha(), 1);
    EXPECT_EQ(panel.x(), x) << "x is never changed";
}

// Pins the slide's length to one second, with a check just before its end and one at it. The final
// position and scale matter as well, since the next opening starts from them.
TEST(Credits, ClosingHidesTheBackgroundAtOnceAndThePanelAfterItsSlide) {
    Harness app;
    app.toMenu();
    auto& panel = app.at("creditosMC");
    openCredits(app);
    app.advance(1);
    // Empties the record of the opening's sound, so the next check sees the closing's sound alone.
    app.sound.takePlayed();
    closeCredits(app);
    EXPECT_EQ(app.sound.takePlayed(), std::vector<std::string>{"selectionsound"});
    EXPECT_FALSE(app.at("creditosMC.fundoCr").visible());
    app.advance(0.99);
    EXPECT_TRUE(panel.visible()) << "still sliding down";
    app.advance(0.01);
    EXPECT_FALSE(panel.visible());
    EXPECT_EQ(panel.y(), 898);
    EXPECT_EQ(panel.scaleX(), 1);
}

// Two full rounds run first, so the third opening shows that the growth from a tenth belongs to
// the first one and does not come back on alternate openings.
TEST(Credits, LaterOpeningsComeUpFullSizeFromBelowTheScreen) {
    Harness app;
    app.toMenu();
    auto& panel = app.at("creditosMC");
    for (int round = 0; round < 2; ++round) {
        openCredits(app);
        // A whole second after each click lets that movement finish; a shorter wait would test an
        // interrupted one, which is the next test's subject.
        app.advance(1);
        closeCredits(app);
        app.advance(1);
    }
    openCredits(app);
    EXPECT_TRUE(panel.visible());
    EXPECT_EQ(panel.y(), 898);
    EXPECT_EQ(panel.scaleX(), 1) << "not from a tenth again";
    app.advance(0.5);
    EXPECT_EQ(panel.scaleX(), 1);
    EXPECT_FALSE(app.at("creditosMC.fundoCr").visible()) << "the background comes at the end";
    app.advance(0.5);
    EXPECT_EQ(panel.y(), 325);
    EXPECT_TRUE(app.at("creditosMC.fundoCr").visible());
}

// The close comes halfway through the one-second opening. The two seconds after it outlast both
// the rest of the opening and the closing slide, so a step left over from the opening would have
// shown the background by then.
TEST(Credits, ClosingDuringTheOpeningEndsClosed) {
    Harness app;
    app.toMenu();
    openCredits(app);
    app.advance(0.5);
    closeCredits(app);
    app.advance(2);
    EXPECT_FALSE(app.at("creditosMC").visible());
    EXPECT_FALSE(app.at("creditosMC.fundoCr").visible()) << "the opening's end never came";
}

TEST(Credits, NameTheAppItsMakersAndTheLibrariesItUses) {
    Harness app;
    std::string text;
    // Looks at the panel's direct children and joins the text of those that are text fields, so a
    // name may stand in whichever field the layout puts it.
    for (const auto& child : app.at<stage::Clip>("creditosMC").children())
        if (auto* field = dynamic_cast<stage::TextField*>(child.get())) text += field->text();
    for (const char* name : {"Múltiplos e Divisores", "equipa", "SDL2", "cairo", "pango", "librsvg", "libcurl",
                             "pugixml", "nlohmann-json"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
}

// The first three buttons open a new window with a sound; the login prompt's link replaces the
// current window and is silent. Taking the opened pages and the played sounds in each round keeps
// one case from counting in the next.
TEST(OutsideLinks, EachOpensItsAddressInItsWindow) {
    struct Case {
        const char* button;
        std::string url;
        platform::Window window;
        bool sound;
    } cases[] = {
        {"subBT.facebookBT", "https://social.example.org/m", platform::Window::New, true},
        {"subBT.wwwBT", "https://www.example.org/", platform::Window::New, true},
        {"subBT.moreAppsBT", "https://apps.example.org/m", platform::Window::New, true},
        {"login2.hiperlink", "https://velkaria.test/menuprincipal.php", platform::Window::Self, false},
    };
    Harness app;
    app.toMenu();
    auto& prompt = app.at("login2");  // the second login prompt, brought into view
    prompt.show();
    prompt.setY(300);
    for (auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The click reports what it hit, so this fails if something else lies over the button,
        // before a missing page is blamed on the link.
        EXPECT_EQ(app.click(c.button), c.button);
        auto opened = app.browser.takeOpened();
        // Stops the test here if nothing was opened, since the lines below read the first element.
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].url, c.url);
        EXPECT_EQ(opened[0].window, c.window);
        EXPECT_EQ(app.sound.takePlayed().size(), c.sound ? 1u : 0u);
    }
}

namespace {

/// A platform that cannot open pages.
struct BrokenBrowser : platform::Browser {
    // Counted before the throw, so a failed attempt still shows and the test can tell a swallowed
    // error from a button that did nothing.
    int tries = 0;
    void open(const std::string&, platform::Window) override {
        ++tries;
        throw std::runtime_error("no browser");
    }
};

}  // namespace

// The services are put together by hand so that the throwing browser can take its place among the
// recording ones. An exception that escaped from a tap would fail the test by itself.
TEST(OutsideLinks, APageThatCannotBeOpenedIsIgnored) {
    common::Random random{1};
    platform::RecordingSound sound;
    platform::RecordingHttp http;
    platform::MemoryStore store;
    BrokenBrowser browser;
    platform::RecordingExit exit;
    platform::FixedCalendar calendar{{2026, 12, 23}};
    platform::MemoryDocuments documents;
    common::Settings settings{"https://velkaria.test/", "https://www.example.org/", "https://s.example.org/",
                              "https://a.example.org/", ""};
    common::Services services{sound, http, store, browser, exit, calendar, random, settings, documents};
    app::Core core{services};
    ASSERT_TRUE(core.start(LAYOUT_DIR));
    auto& s = core.stage();
    s.advance(10);
    // A tap is a move, a press and a release at the middle of the clip's bounds on the stage, so
    // it takes the same pointer path as a real one.
    auto tap = [&](const char* path) {
        stage::Point p = s.find(path)->stageBounds().centre();
        s.pointerMove(p.x, p.y);
        s.pointerDown(p.x, p.y);
        s.pointerUp(p.x, p.y);
    };
    tap("subBT.wwwBT");
    tap("subBT.facebookBT");
    // Two tries show that the first failure did not keep the second button from working.
    EXPECT_EQ(browser.tries, 2);
    EXPECT_FALSE(s.find("mensagens")->visible()) << "nothing is shown";
    tap("nivel1");  // the app goes on
    s.advance(3);
    EXPECT_TRUE(s.find("qN1")->onStage());
}
