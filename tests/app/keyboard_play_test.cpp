// Whole exercises played with the keyboard alone, through the automation
// protocol: Tab to a control, Space or Enter on it, the arrows in lists and
// for carried pieces, typing into answer boxes. Each ends at the verdict a
// pupil with a pointer would get for the same answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/automation.h"
#include "level1/diagram.h"
#include "level1/worm_number.h"
#include "level3/answer_key.h"
#include "stage/text_field.h"
#include "support/harness.h"

using nlohmann::json;

namespace {

// The harness is built by start, not by SetUp, because each test picks its own seed. start has to
// come first in a test: until then both pointers are null. automation is declared after app, so it
// is destroyed before the services it refers to.
struct KeyboardPlay : ::testing::Test {
    std::unique_ptr<support::Harness> app;
    std::unique_ptr<app::Automation> automation;

    void start(std::uint64_t seed) {
        app = std::make_unique<support::Harness>(seed);
        ASSERT_TRUE(app->started);
        automation = std::make_unique<app::Automation>(
            app->core, app::AutomationServices{app->sound, &app->http, nullptr, app->browser, app->exit, app->store});
        // Time passes only through advance requests, so whatever the app does on starting gets ten
        // seconds here, before the first key.
        advance(10);
    }
    json send(const json& request) { return json::parse(automation->handle(request.dump())); }
    json key(const std::string& name) {
        json a = send({{"cmd", "key"}, {"key", name}});
        EXPECT_EQ(a["ok"], true) << name;
        return a;
    }
    void keys(const std::string& name, int times) {
        for (int i = 0; i < times; ++i) key(name);
    }
    void advance(double seconds) { send({{"cmd", "advance"}, {"seconds", seconds}}); }
    json shell() { return send({{"cmd", "shell"}}); }
    json get(const std::string& path) { return send({{"cmd", "get"}, {"path", path}}); }
    // No focus is reported as null and becomes an empty string here, so callers can compare paths
    // without a null check.
    std::string focus() {
        json f = shell()["focus"];
        return f.is_null() ? "" : f.get<std::string>();
    }
    /// Tab until the focus is on `path`, as a pupil would: at most once
    /// round the controls.
    void tabTo(const std::string& path) {
        // The focus is checked before each Tab, so no key is sent when it is already on the path.
        // The limit of 80 ends the search if the control is never met; the failure is recorded but
        // does not stop the test.
        for (int i = 0; i < 80; ++i) {
            if (focus() == path) return;
            key("tab");
        }
        ADD_FAILURE() << "Tab never reaches " << path << " (the focus is on '" << focus() << "')";
    }
    /// Picks item `index` of a combo box with the keys alone.
    void chooseByKeys(const std::string& combo, int index) {
        tabTo(combo);
        key("space");
        // A list that did not open ends the helper here, so the keys below are not sent to a
        // closed combo box.
        ASSERT_EQ(get(combo)["open"], true) << combo;
        // Home makes the count independent of the current selection: from the first item, index 2
        // takes two Downs.
        key("home");
        keys("down", index);
        key("enter");
        EXPECT_EQ(get(combo)["selectedIndex"], index) << combo;
    }
    /// From the menu into an activity by its card.
    void enter(const std::string& card) {
        // The card needs the menu on screen. The four seconds give the activity time to come on
        // stage before callers look up its controls.
        tabTo(card);
        key("enter");
        advance(4);
    }
    /// Level 1 on exercise k (the sheet's own draw of the next exercise is
    /// random, so the frame is set as the sheet tests set it).
    void sheetOn(int k) {
        enter("nivel1");
        auto& sheet = app->at<stage::Clip>("qN1");
        // Entering may already have drawn exercise k; in that case the sheet is left as it is.
        if (sheet.currentFrame() != k) sheet.gotoAndStop(k);
        // Empties the record of sounds, so that later checks see only what was played during the
        // exercise itself.
        app->sound.takePlayed();
    }
    // Reads the field straight from the stage, without a protocol request.
    std::string text(const std::string& path) { return app->at<stage::TextField>(path).text(); }
    int score() { return shell()["globalScore"].get<int>(); }
};

}  // namespace

TEST_F(KeyboardPlay, TheMenuCardsAndBarAreStopsAndEnterOpensTheSheet) {
    start(1);
    std::vector<std::string> order;
    // Eight stops make a full round: indexes 0 to 7 are different places, and the ninth Tab is
    // back on the first card.
    for (int i = 0; i < 9; ++i) {
        key("tab");
        order.push_back(focus());
    }
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3), (std::vector<std::string>{"nivel0", "nivel1", "nivel3"}));
    EXPECT_EQ(order[3], "subBT.loginButton");
    EXPECT_EQ(order[8], "nivel0") << "round again";
    EXPECT_EQ(shell()["focusShown"], true);
    // From the first stop, going backwards wraps round to the last one.
    key("shift+tab");
    EXPECT_EQ(focus(), "subBT.creditos");
    send({{"cmd", "click"}, {"x", 5}, {"y", 300}});
    EXPECT_EQ(shell()["focusShown"], false) << "a pointer press hides the ring";
    tabTo("nivel1");
    key("enter");
    advance(4);
    EXPECT_EQ(get("qN1")["onStage"], true);
    // The card gives the focus to the sheet it opened: its first control, with the ring.
    EXPECT_EQ(focus().rfind("qN1.", 0), 0u) << focus();
    EXPECT_EQ(shell()["focusShown"], true);
    app->sound.takePlayed();
    // Back on the menu, on the card the pupil came from.
    tabTo("retmenu");
    key("enter");
    advance(4);
    EXPECT_EQ(focus(), "nivel1");
    EXPECT_EQ(shell()["focusShown"], true);
    // No tabTo before this Enter: it opens the sheet again only because the focus came back to the
    // same card.
    key("enter");
    advance(4);
    EXPECT_EQ(get("qN1")["onStage"], true);
    auto& sheet = app->at<stage::Clip>("qN1");
    // The exercise drawn on entering is random, and the controls looked for below are those of the
    // first one.
    if (sheet.currentFrame() != 1) sheet.gotoAndStop(1);
    // The activity and the shell's controls around it, the return button among them.
    tabTo("retmenu");
    tabTo("ativaLapis");
    // These calls are checks in themselves, since tabTo records a failure when a control is not
    // met.
    tabTo("qN1.btver");
}

TEST_F(KeyboardPlay, ExerciseOneByTheKeys) {
    start(3);
    sheetOn(1);
    for (int row = 1; row <= 6; ++row) {
        // Row r compares fields 2r-1 and 2r; row 3, for example, reads n5 and n6.
        int left = std::stoi(text("qN1.n" + std::to_string(2 * row - 1)));
        int right = std::stoi(text("qN1.n" + std::to_string(2 * row)));
        // Item 2 is right when the left number divides exactly by the right one, otherwise item 1:
        // 12 and 4 give 2, 12 and 5 give 1.
        chooseByKeys("qN1.cmb" + std::to_string(row), left % right == 0 ? 2 : 1);
    }
    tabTo("qN1.btver");
    key("enter");
    for (int row = 1; row <= 6; ++row) EXPECT_EQ(get("qN1.certo" + std::to_string(row))["visible"], true) << row;
    // The record was emptied in sheetOn, so this demands exactly one sound from the first choice
    // to the verdict.
    EXPECT_EQ(app->sound.takePlayed(), (std::vector<std::string>{"certo"}));
    EXPECT_EQ(score(), 1);
    EXPECT_EQ(focus(), "qN1.trocarimg") << "right: on to a new exercise";
    key("enter");
    // rfind with position 0 can match only at the start of the string, so a result of 0 means that
    // the path begins with "qN1.".
    EXPECT_EQ(focus().rfind("qN1.", 0), 0u) << "the new exercise's first control, not the top of the screen";
}

TEST_F(KeyboardPlay, ExerciseFiveOneTabFromBoxToBoxAndTheKeypadByTheArrows) {
    start(3);
    sheetOn(5);
    const std::vector<std::string> boxes{"qN1.txt051", "qN1.txt052", "qN1.txt053", "qN1.txt054"};
    tabTo(boxes[0]);
    EXPECT_EQ(get("qN1")["onStage"], true);
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        key("tab");
        EXPECT_EQ(focus(), boxes[i]) << "no keypad key between two boxes";
    }
    // The loop ended on the fourth box, so one step back is the third.
    key("shift+tab");
    EXPECT_EQ(focus(), boxes[2]);
    // The keypad shown beside the boxes is reached by the arrows.
    std::string reached;
    // The number of presses is not fixed by the test: it stops at the first keypad key and allows
    // up to four Rights.
    for (int i = 0; i < 4 && reached.rfind("tecladoVirtual.", 0) != 0; ++i) {
        key("right");
        reached = focus();
    }
    ASSERT_EQ(reached.rfind("tecladoVirtual.", 0), 0u) << "the arrows reach the keypad (focus on '" << reached << "')";
    // Tab from a key goes on after the box, never to the top of the screen.
    key("tab");
    EXPECT_EQ(focus().rfind("qN1.", 0), 0u) << focus();
}

TEST_F(KeyboardPlay, TheArrowsNeverLeaveTheActivity) {
    start(3);
    sheetOn(9);
    tabTo("qN1.btver9");
    // The row of arrows pushes towards all four sides and is checked after each press, so a step
    // out and back in would be noticed too.
    for (const char* arrow : {"down", "down", "right", "right", "down", "left", "up", "up", "up", "up"}) {
        key(arrow);
        EXPECT_EQ(focus().rfind("qN1.", 0), 0u) << arrow << " took the focus to '" << focus() << "'";
    }
    // Presses whatever control the arrows ended on. If that led out of the activity, the sheet
    // would be gone after the two seconds.
    key("space");
    advance(2);
    EXPECT_EQ(get("qN1")["onStage"], true) << "still in level 1";
}

TEST_F(KeyboardPlay, AnOpenListFollowsTheKeysAndEscapeClosesItWithoutPicking) {
    start(1);
    sheetOn(1);
    const std::string combo = "qN1.cmb1";
    tabTo(combo);
    key("alt+down");
    ASSERT_EQ(get(combo)["open"], true);
    // Moves away from item 0 first; otherwise a pick made by Escape would leave the index at 0 and
    // go unnoticed.
    key("end");
    key("escape");
    EXPECT_EQ(get(combo)["open"], false);
    EXPECT_EQ(get(combo)["selectedIndex"], 0) << "Escape picks nothing";
    EXPECT_EQ(get("qN1")["onStage"], true) << "and it does not act as the back key";
    // Enter opens the list as well. One Down then reaches item 1, which shows that the list starts
    // from the selected item and not from where End had left it.
    key("enter");
    key("down");
    key("enter");
    EXPECT_EQ(get(combo)["selectedIndex"], 1);
    EXPECT_EQ(get(combo)["open"], false);
}

TEST_F(KeyboardPlay, ExerciseTwoTheWormsCarriedByTheKeys) {
    start(5);
    sheetOn(2);
    // The task is drawn at random, so the test asks the exercise for its variant and extremes and
    // works out the answer. Casting to a reference throws if exercise 2 is of another type.
    auto& worms = dynamic_cast<level1::Exercise02&>(app->sheet().exercise(2));
    level1::Digits digits{};
    for (int i = 1; i <= 4; ++i) digits[std::size_t(i - 1)] = std::stoi(text("qN1.tart" + std::to_string(i) + ".t"));
    // places[w-1] is the column for worm w, counted from 0 at the left; digits is indexed by worm
    // in the same way.
    auto places = level1::correctionPlaces(
        digits, level1::correctionTarget(level1::wormTask(worms.variant()), worms.extremes()));
    // The row's places from left (thousands) to right; the carry moves over them in their own order.
    std::vector<int> byX{1, 2, 3, 4};
    auto x = [&](int p) { return get("qN1.containerMinhoca" + std::to_string(p))["x"].get<double>(); };
    // Container numbers need not run from left to right, so they are sorted by their x on the
    // stage.
    std::sort(byX.begin(), byX.end(), [&](int a, int b) { return x(a) < x(b); });
    std::vector<int> at{1, 2, 3, 4};  // each worm starts on its own place
    for (int w = 1; w <= 4; ++w) {
        // Goes from column to container number: with byX {1,2,3,4}, a worm whose place is 2
        // belongs on container 3.
        int target = byX[std::size_t(places[std::size_t(w - 1)])];
        tabTo("qN1.tart" + std::to_string(w));
        key("space");
        // The carry goes round the four places, so the distance is taken modulo 4. From 3 to 1 it
        // is (1-3+4)%4 = 2 presses, 3 to 4 to 1. Without the +4 the count would be negative and
        // keys would press nothing.
        keys("right", (target - at[std::size_t(w - 1)] + 4) % 4);
        // The first Space picked the worm up; this one puts it down.
        key("space");
        EXPECT_EQ(get("qN1.tart" + std::to_string(w))["x"].get<double>(), x(target)) << "worm " << w;
        at[std::size_t(w - 1)] = target;
    }
    tabTo("qN1.btver2");
    key("enter");
    EXPECT_EQ(text("qN1.msgtart"), "Muito bem.... conseguiste!!!");
    EXPECT_EQ(score(), 1);
}

TEST_F(KeyboardPlay, EscapePutsACarriedPieceBackAndLeavingItPutsItDown) {
    start(2);
    sheetOn(2);
    const std::string worm = "qN1.tart1";
    // Kept for an exact comparison after Escape, which has to restore both coordinates.
    double x0 = get(worm)["x"], y0 = get(worm)["y"];
    tabTo(worm);
    key("space");
    key("right");
    EXPECT_NE(get(worm)["x"].get<double>(), x0) << "carried to the next place";
    key("escape");
    EXPECT_EQ(get(worm)["x"].get<double>(), x0);
    EXPECT_EQ(get(worm)["y"].get<double>(), y0);
    EXPECT_EQ(get("qN1")["onStage"], true) << "Escape put the worm back and did nothing else";
    key("space");
    key("right");
    // Taken while the worm is still being carried, so the checks below can tell whether the loss
    // of focus moved it.
    double carriedTo = get(worm)["x"];
    key("tab");
    EXPECT_EQ(get(worm)["x"].get<double>(), carriedTo) << "put down where it was when the focus left";
    // The focus is elsewhere by now, so this arrow must not reach the worm.
    key("right");
    EXPECT_EQ(get(worm)["x"].get<double>(), carriedTo) << "no longer carried";
}

TEST_F(KeyboardPlay, ExerciseSixAnOptionPickedByTheKeys) {
    start(7);
    sheetOn(6);
    // The divisor is the last word of the question: the text after the final space. Without a
    // space, rfind gives npos, adding 1 wraps to 0, and the whole text is read.
    int n = std::stoi(text("qN1.enunciadoTXT").substr(text("qN1.enunciadoTXT").rfind(' ') + 1));
    // Stays 0 if none of the four options is a multiple of n, which the assertion below turns into
    // a stop before a path is built from it.
    int right = 0;
    for (int i = 1; i <= 4; ++i)
        if (std::stoi(text("qN1.txt60" + std::to_string(i))) % n == 0) right = i;
    ASSERT_NE(right, 0);
    tabTo("qN1.bt" + std::to_string(right));
    key("enter");
    advance(3);
    // Only the first sound counts here; others may follow it during the three seconds.
    EXPECT_EQ(app->sound.takePlayed().front(), "certo");
    EXPECT_EQ(score(), 1);
}

TEST_F(KeyboardPlay, ExerciseEightThePiecesIntoTheirRegionsByTheKeys) {
    start(4);
    sheetOn(8);
    // Gives the number at the end of a caption, again the text after the last space.
    auto caption = [&](int which) {
        std::string t = text("qN1.fatores8" + std::to_string(which));
        return std::stoi(t.substr(t.rfind(' ') + 1));
    };
    for (int i = 1; i <= 4; ++i) {
        const std::string piece = "qN1.bt8" + std::to_string(i);
        int number = std::stoi(text(piece + ".txt"));
        // The carry goes over the piece's own place, then left, middle and right.
        level1::Region r = level1::regionOf(level1::DiagramKind::Divisors, number, caption(1), caption(2));
        // Counts Downs from the piece's own place: Left takes 1, Middle 2, and anything else 3.
        int steps = r == level1::Region::Left ? 1 : r == level1::Region::Middle ? 2 : 3;
        tabTo(piece);
        // Enter picks up and puts down here, where the worms were carried with Space.
        key("enter");
        keys("down", steps);
        key("enter");
    }
    tabTo("qN1.btver8");
    key("enter");
    EXPECT_EQ(get("qN1.certo08")["visible"], true);
    EXPECT_EQ(score(), 1);
}

TEST_F(KeyboardPlay, LevelThreeEveryAnswerKindByTheKeys) {
    start(1);
    enter("nivel3");
    // Finds the first question of a kind and returns its number, counted from 1, or 0 if there is
    // none.
    auto firstOf = [](level3::Kind kind, bool plainText) {
        for (int n = 1; n <= level3::questionCount; ++n) {
            const auto& q = level3::question(n);
            if (q.kind != kind) continue;
            // Passes over answers with characters other than digits and semicolons: "2;4" is
            // taken, "2, 4" is not. accepted is not read at all when plainText is false.
            if (plainText && q.accepted[0].find_first_not_of("0123456789;") != std::string::npos) continue;
            return n;
        }
        return 0;
    };
    int expected = 0;
    for (level3::Kind kind : {level3::Kind::Typed, level3::Kind::Tick, level3::Kind::Boxes}) {
        int n = firstOf(kind, kind == level3::Kind::Typed);
        ASSERT_NE(n, 0);
        const auto& q = level3::question(n);
        // Questions count from 1 and list items from 0, so question 5 is item 4.
        chooseByKeys("qN3.selQ", n - 1);
        advance(1);
        if (kind == level3::Kind::Typed) {
            tabTo("qN3.tipoFracao.numtxt");
            EXPECT_EQ(get("qN3.tecladoVirtual")["onStage"], true) << "the focus selects the box as a touch does";
            send({{"cmd", "type"}, {"text", q.accepted[0]}});
            EXPECT_EQ(text("qN3.tipoFracao.numtxt"), q.accepted[0]);
            key("enter");  // the validate button
        } else if (kind == level3::Kind::Tick) {
            tabTo("qN3.assinalaBT" + std::to_string(q.rightOption));
            key("space");
            tabTo("qN3." + q.validateButton);
            key("enter");
        } else {
            // rightBoxes also counts from 1 while boxes is indexed from 0. Each right box gets its
            // own Space before the answer is validated.
            for (int b : q.rightBoxes) {
                tabTo("qN3." + q.boxes[std::size_t(b - 1)]);
                key("space");
            }
            tabTo("qN3." + q.validateButton);
            key("enter");
        }
        // The score runs on over the three questions, so expected grows by one each time and a
        // missed point also shows in the later rounds.
        EXPECT_EQ(score(), ++expected) << "question " << n;
        EXPECT_EQ(shell()["globalProblems"][std::size_t(n - 1)], 1) << "question " << n;
    }
}

TEST_F(KeyboardPlay, WithThePenOnTabGoesOverThePensButtonsAndNeverToItsBoard) {
    start(1);
    sheetOn(1);
    tabTo("ativaLapis");
    key("space");  // the pen toggle acts on a press, as the pointer's does
    advance(1);
    std::vector<std::string> seen;
    // Records a fixed run of Tabs instead of using tabTo, because showing that the board is not a
    // stop needs the whole path.
    for (int i = 0; i < 20; ++i) {
        key("tab");
        seen.push_back(focus());
    }
    for (const char* control : {"lapis.packColorsLapis.btnErase", "lapis.packColorsLapis.btnUp", "ativaLapis"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), control), seen.end()) << control;
    for (const auto& path : seen) EXPECT_EQ(path.find("spBoard"), std::string::npos) << path;
    tabTo("lapis.packColorsLapis.btnUp");
    // Only a change of the size is asked for, not a certain value.
    std::string before = text("lapis.packColorsLapis.sizeBox");
    key("enter");
    EXPECT_NE(text("lapis.packColorsLapis.sizeBox"), before) << "Enter acts on the pen's button";
}

TEST_F(KeyboardPlay, TheLessonsCheckOnPageThirtyEightByTheKeys) {
    start(1);
    enter("nivel0");
    // Asks for the frame anew at each call, so the loop below sees the page turn.
    auto page = [&] { return get("recorda")["frame"].get<int>(); };
    tabTo("recorda.avancarResumo");  // from the summary board to the lessons
    key("enter");
    advance(2);
    // The limit of 60 ends the loop if a page refuses to turn; the assertion after it then stops
    // the test instead of typing on the wrong page.
    for (int i = 0; i < 60 && page() < 38; ++i) {
        tabTo("recorda.av");
        key("enter");
        advance(2);
    }
    ASSERT_EQ(page(), 38);
    tabTo("recorda.tipoFracao2.numtxt");
    // type has no path of its own and goes to the box that tabTo has just focused. The text lists
    // the six divisors of 12.
    send({{"cmd", "type"}, {"text", "1,2,3,4,6,12"}});
    EXPECT_EQ(text("recorda.tipoFracao2.numtxt"), "1,2,3,4,6,12");
    key("enter");  // as the forward button: on to the page that judges
    advance(2);
    EXPECT_EQ(page(), 39);
    EXPECT_EQ(get("recorda.certo")["visible"], true);
}
