// What the menu and the account's panels take from the pointer around the
// menu's fade-in and the hand-overs: one screen at a time, whatever the
// pupil presses and when.
#include <gtest/gtest.h>

#include "support/harness.h"

using support::Harness;

namespace {

constexpr const char* cards[] = {"nivel0", "nivel1", "nivel3"};

/// Steps the clock until the spinner's fade has ended and the menu begins
/// to fade in (at most 1/240 s late).
void untilTheMenuFadesIn(Harness& app) {
    for (int i = 0; i < 240 * 12 && !app.at("subBT").visible(); ++i) app.advance(1.0 / 240);
    ASSERT_TRUE(app.at("subBT").visible());
}

/// Activities on the stage: shown, not transparent and inside 1024 × 600.
int activitiesShown(Harness& app) {
    int shown = 0;
    for (const char* activity : {"recorda", "qN1", "qN3"}) {
        auto& clip = app.at(activity);
        stage::Rect b = clip.stageBounds();
        bool inside = b.x < 1024 && b.right() > 0 && b.y < 600 && b.bottom() > 0;
        if (clip.onStage() && clip.alpha() > 0 && inside) ++shown;
    }
    return shown;
}

/// True when a press at the centre of the named node would reach the menu.
bool menuTakes(Harness& app, const std::string& path) {
    stage::Node* hit = app.stage().hitTest(app.at(path).stageBounds().centre());
    if (!hit) return false;
    std::string p = hit->path();
    for (const char* part : {"nivel0", "nivel1", "nivel3", "subBT"})
        if (p == part || p.rfind(std::string(part) + ".", 0) == 0) return true;
    return false;
}

bool anyMenuPartShown(Harness& app) {
    for (const char* part : {"nivel0", "nivel1", "nivel3", "subBT"})
        if (app.at(part).onStage()) return true;
    return false;
}

}  // namespace

TEST(MenuInput, NothingOfTheMenuTakesAPressWhileTheSpinnerTurns) {
    // The menu fades in at 4.8 s at the earliest (two turns).
    for (double t : {0.5, 2.5, 3.5, 4.5}) {
        SCOPED_TRACE(t);
        Harness app;
        app.advance(t);
        for (const char* target : {"nivel0", "nivel1", "nivel3"}) {
            EXPECT_FALSE(menuTakes(app, target)) << target;
            app.click(target);
        }
        app.advance(10);
        EXPECT_EQ(activitiesShown(app), 0);
        for (const char* card : cards) EXPECT_EQ(app.at(card).alpha(), 1) << card;
        EXPECT_EQ(app.at("subBT").alpha(), 1);
        EXPECT_TRUE(menuTakes(app, "nivel1")) << "the menu answers once it is there";
    }
}

TEST(MenuInput, DuringTheFadeInACardTakesPressesOnceItsOwnFadeHasBegun) {
    // The cards' fades begin 0, 0.15 and 0.45 s after the menu's.
    struct Case { const char* card; double afterFadeIn; bool taken; };
    const Case cases[] = {
        {"nivel0", 0.005, true}, {"nivel1", 0.1, false}, {"nivel1", 0.2, true},
        {"nivel3", 0.4, false},  {"nivel3", 0.5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " at +" + std::to_string(c.afterFadeIn));
        Harness app;
        untilTheMenuFadesIn(app);
        app.advance(c.afterFadeIn);
        EXPECT_EQ(menuTakes(app, c.card), c.taken);
        EXPECT_TRUE(menuTakes(app, "subBT.loginButton")) << "the bar's fade begins at once";
        app.click(c.card);
        app.advance(6);
        EXPECT_EQ(activitiesShown(app), c.taken ? 1 : 0);
        // A hand-over begun while the menu still fades in takes its fades
        // over: nothing of the menu comes back over the activity.
        if (c.taken) EXPECT_FALSE(anyMenuPartShown(app));
    }
}

TEST(MenuInput, TheBarTakesNoPressFromTheStartOfAHandOver) {
    for (double t : {0.05, 0.3, 1.0, 1.9}) {
        SCOPED_TRACE(t);
        Harness app;
        app.toMenu();
        app.click("nivel0");
        app.advance(t);
        EXPECT_FALSE(menuTakes(app, "subBT.loginButton"));
        for (const char* button : {"subBT.loginButton", "subBT.creditos", "subBT.wwwBT"}) app.click(button);
        app.advance(4);
        EXPECT_FALSE(app.at("autenticacao").visible());
        EXPECT_FALSE(app.at("creditosMC").visible());
        EXPECT_TRUE(app.browser.takeOpened().empty());
        EXPECT_EQ(activitiesShown(app), 1);
        EXPECT_FALSE(anyMenuPartShown(app));
    }
}

TEST(MenuInput, APromptLeftOpenOverTheMenuClosesWhenAnActivityIsEntered) {
    Harness app;
    app.toMenu();
    app.click("subBT.loginButton");
    app.advance(1.5);
    app.click("autenticacao.jogarSemRegisto");
    ASSERT_TRUE(app.at("login2").onStage());
    ASSERT_TRUE(app.at("nivel0").onStage()) << "the cards come back beside the prompt";
    app.click("nivel0");
    EXPECT_FALSE(app.at("login2").visible());
    app.advance(3);
    for (const char* panel : {"autenticacao", "login2", "registroVelkaria"})
        EXPECT_FALSE(app.at(panel).visible()) << panel;
    EXPECT_EQ(activitiesShown(app), 1);
}

TEST(MenuInput, TheAccountShowsTheCardsAgainOnlyOverTheMenu) {
    // A login sent from the menu whose reply comes once the pupil has gone
    // on into level 1 without waiting for it.
    Harness app;
    app.toMenu();
    app.click("subBT.loginButton");
    app.advance(1.5);
    app.at<stage::TextField>("autenticacao.userVelkar").setText("ana");
    app.click("autenticacao.loginEntrar");
    auto login = app.http.takeRequests();
    ASSERT_EQ(login.size(), 1u);
    app.click("autenticacao.btfechar");
    app.advance(1);
    app.click("login2.loginSim");
    app.enter("nivel1");
    ASSERT_TRUE(app.http.respond(login[0].id, "onome=Ana+Silva&aescola=E&codEscola=E&cturma=5A&token=t"));
    app.http.poll();
    app.advance(1);
    EXPECT_EQ(app.shell().fields().globalCodUser, "ana");
    for (const char* card : cards) {
        EXPECT_FALSE(app.at(card).visible()) << card;
        EXPECT_FALSE(menuTakes(app, card)) << card;
    }
    EXPECT_FALSE(app.at("subBT").visible());
    EXPECT_EQ(activitiesShown(app), 1);
}

TEST(MenuInput, AReturnAtAnyMomentOfAHandOverLeavesTheMenuWhole) {
    for (double t : {0.1, 0.6, 1.2, 1.9}) {
        SCOPED_TRACE(t);
        Harness app;
        app.toMenu();
        app.click("nivel0");
        app.advance(t);
        app.shell().retmenu_F();  // the lessons' own return button
        app.advance(4);
        EXPECT_EQ(activitiesShown(app), 0);
        for (const char* card : cards) {
            EXPECT_TRUE(app.at(card).onStage()) << card;
            EXPECT_EQ(app.at(card).alpha(), 1) << card;
            EXPECT_TRUE(menuTakes(app, card)) << card;
        }
        EXPECT_EQ(app.at("subBT").alpha(), 1);
    }
}
