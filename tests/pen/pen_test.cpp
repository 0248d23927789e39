// The pen layer as a pupil uses it: the toggle, the board's band, strokes,
// the line width, the colour and the clear button.
#include <gtest/gtest.h>

#include "loader/layout_loader.h"
#include "pen_app.h"
#include "stage/combo_box.h"

using pentest::PenApp;
using stage::GraphicsCommand;

namespace {

/// The line styles set so far, one per stroke begun.
std::vector<GraphicsCommand> styles(PenApp& app) {
    // Holds copies, so the list stays valid when the drawing changes later. With no drawing yet it
    // stays empty.
    std::vector<GraphicsCommand> out;
    if (const auto* g = app.drawing())
        for (const auto& c : g->commands())
            if (c.op == GraphicsCommand::Op::LineStyle) out.push_back(c);
    return out;
}

}  // namespace

// Parts are looked up by path while the app runs, so a part renamed in the layout is reported here
// by its name. The paths are relative to the clip named in each call, and the list that comes back
// must be empty.
TEST(PenLayer, EveryNameTheCodeLooksUpIsInTheLayout) {
    support::Harness app;
    const auto& lib = app.stage().library();
    EXPECT_EQ(loader::checkNames(lib, "writePen", 1,
                                 {"packColorsLapis", "packColorsLapis.cpColor", "packColorsLapis.sizeBox",
                                  "packColorsLapis.btnUp", "packColorsLapis.btnDown", "packColorsLapis.btnErase"}),
              std::vector<std::string>{});
    // This list also covers the device menu, the credits panel and the outside links, which are
    // driven by the same paths elsewhere.
    EXPECT_EQ(loader::checkNames(lib, "multiplos", 1,
                                 {"ativaLapis", "lapis", "lapis.packColorsLapis", "menuAndroid",
                                  "menuAndroid.androidBT4", "menuAndroid.androidBT4.androidBT4Text", "creditosMC",
                                  "creditosMC.btfechar", "creditosMC.fundoCr", "subBT.creditos", "subBT.facebookBT",
                                  "subBT.wwwBT", "subBT.moreAppsBT", "login2", "login2.hiperlink"}),
              std::vector<std::string>{});
}

TEST(PenLayer, StartsWithTheBoardDrawingAndMaskAtTheOriginAndWidthSeven) {
    support::Harness app;
    ASSERT_TRUE(app.started);
    EXPECT_FALSE(app.at("lapis").visible()) << "the layer exists, hidden, from the start";
    for (const char* part : {"lapis.spBoard", "lapis.shDrawing", "lapis.shMask"}) {
        // These are positions inside the layer. Once the toggle puts the layer at (-655, 263),
        // they come out at 800 - 655 = 145 and -260 + 263 = 3 on the stage.
        EXPECT_EQ(app.at(part).x(), 800) << part;
        EXPECT_EQ(app.at(part).y(), -260) << part;
    }
    // The mask is what cuts the ink at the board's edge.
    EXPECT_EQ(app.at("lapis.shDrawing").mask(), &app.at("lapis.shMask"));
    // Ink that took the pointer would stand between it and the board, and a stroke could not start
    // on or cross an older one.
    EXPECT_FALSE(app.at("lapis.shDrawing").mouseEnabled());
    EXPECT_TRUE(app.at("lapis.packColorsLapis.btnErase").handCursor());
    auto& pen = *app.at<stage::Clip>("lapis").behaviour<pen::WritePen>();
    EXPECT_FALSE(pen.doDraw());
    EXPECT_EQ(pen.lineSize(), 7);
    EXPECT_EQ(app.at<stage::TextField>("lapis.packColorsLapis.sizeBox").text(), "7");
}

TEST(PenLayer, TheBoardTakesThePointerExactlyOverItsBand) {
    PenApp app;
    app.toggle();
    ASSERT_TRUE(app.layerShown());
    // The band: x 15 to 1039 (beyond the stage's right edge), y 133 to 523.
    struct Case {
        // The left and top edges belong to the board and the bottom edge does not: y 133 hits and
        // y 523 misses. The right edge lies past the stage, so the last point tried there is
        // 1023.5.
        stage::Point p;
        bool onBoard;
    } cases[] = {
        {{15, 133}, true},    {{1023.5, 522.9}, true}, {{512, 300}, true},
        {{14.9, 300}, false}, {{512, 132.9}, false},   {{512, 523}, false},
    };
    for (auto& c : cases) {
        // Compares the node itself, since a miss may return another node or none.
        stage::Node* hit = app.stage().hitTest(c.p);
        EXPECT_EQ(hit == &app.at("lapis.spBoard"), c.onBoard) << c.p.x << "," << c.p.y;
    }
}

TEST(PenToggle, ShowsAndHidesTheLayerInEveryActivity) {
    for (const char* activity : {"nivel0", "nivel1", "nivel3"}) {
        SCOPED_TRACE(activity);
        PenApp app(activity);
        EXPECT_FALSE(app.layerShown());
        app.at("lapis").setPosition(0, 0);  // wherever it was, showing puts it in place
        app.toggle();
        EXPECT_TRUE(app.layerShown());
        EXPECT_EQ(app.at("lapis").x(), -655);
        EXPECT_EQ(app.at("lapis").y(), 263);
        app.toggle();
        EXPECT_FALSE(app.layerShown());
        EXPECT_TRUE(app.sound.takePlayed().empty()) << "the toggle makes no sound";
    }
}

TEST(PenToggle, ActsOnThePressNotTheClick) {
    PenApp app;
    // Moves, presses and releases one by one, because a whole click could not show which half
    // acted.
    auto c = app.at("ativaLapis").stageBounds().centre();
    app.stage().pointerMove(c.x, c.y);
    app.stage().pointerDown(c.x, c.y);
    EXPECT_TRUE(app.layerShown());
    // The release must not toggle the layer a second time.
    app.stage().pointerUp(c.x, c.y);
    EXPECT_TRUE(app.layerShown());
}

TEST(PenBoard, PressesInTheBandDrawAndDoNotReachTheActivityUntilTheLayerIsHidden) {
    PenApp app;
    auto& combo = app.at<stage::ComboBox>("qN1.cmb1");
    stage::Point p = combo.stageBounds().centre();
    // The combo has to lie inside the band; otherwise the press would miss the board and the test
    // would prove nothing.
    ASSERT_GT(p.y, 133);
    ASSERT_LT(p.y, 523);
    app.toggle();
    app.stroke({p, {p.x + 30, p.y}});
    EXPECT_FALSE(combo.isOpen()) << "the press went to the board";
    EXPECT_EQ(app.segments(), 1);
    app.toggle();
    // The same point as before: with the layer hidden it opens the combo and adds no segment.
    app.tap(p, false);
    EXPECT_TRUE(combo.isOpen()) << "the layer hidden, the activity answers again";
    EXPECT_EQ(app.segments(), 1);
}

TEST(PenBoard, TheBoardCoversTheBandInEveryActivityAndThePackAndToggleStayReachable) {
    for (const char* activity : {"nivel0", "nivel1", "nivel3"}) {
        SCOPED_TRACE(activity);
        PenApp app(activity);
        app.toggle();
        // One point near the band's top left, one in the middle and one near its bottom right.
        for (stage::Point p : {stage::Point{40, 150}, stage::Point{512, 330}, stage::Point{1000, 510}})
            EXPECT_EQ(app.stage().hitTest(p), &app.at("lapis.spBoard")) << p.x << "," << p.y;
        for (const char* control : {"ativaLapis", "lapis.packColorsLapis.btnUp", "lapis.packColorsLapis.btnDown",
                                    "lapis.packColorsLapis.btnErase", "lapis.packColorsLapis.cpColor"}) {
            stage::Rect b = app.at(control).stageBounds();
            // Wholly above or wholly below the band, so the board cannot take a press meant for
            // the control.
            EXPECT_TRUE(b.bottom() <= 133 || b.y >= 523) << control << " lies outside the band";
            stage::Node* hit = app.stage().hitTest(b.centre());
            // The hit may be a part inside the control, so its path only has to begin with the
            // control's path.
            EXPECT_TRUE(hit && hit->path().rfind(control, 0) == 0) << control;
        }
    }
}

TEST(PenBoard, TheColourPackCoversNoControlOnAnyFrameOfAnyActivity) {
    // Each activity on every frame, with its keypad shown: nothing under the
    // pack that answers a press, once the pen is off.
    auto control = [](stage::Node* hit) -> stage::Node* {
        // Climbs from the node hit to its ancestors, because a press on a label belongs to the
        // button holding it. The climb stops before the root, which has no parent, so listeners
        // there do not count; a null hit gives null.
        for (stage::Node* n = hit; n && n->parent(); n = n->parent()) {
            // Buttons, combos and pickers count by their kind, even with no listener; other nodes
            // count only if they listen for a click or a press.
            bool widget = n->kind() == stage::Kind::Button || n->kind() == stage::Kind::Combo ||
                          n->kind() == stage::Kind::Picker;
            if (widget || n->listens(stage::EventType::Click) || n->listens(stage::EventType::Press)) return n;
        }
        return nullptr;
    };
    // The clip is the one whose frames are stepped through. The keypad needs its own path, since
    // in one activity it stands outside that clip.
    struct Activity {
        const char* card;
        const char* clip;
        const char* keypad;
    };
    for (const Activity a : {Activity{"nivel0", "recorda", "recorda.tecladoVirtual"},
                             Activity{"nivel1", "qN1", "tecladoVirtual"},
                             Activity{"nivel3", "qN3", "qN3.tecladoVirtual"}}) {
        SCOPED_TRACE(a.card);
        PenApp app(a.card);
        app.toggle();
        // Measured while the layer is shown, because showing it is what puts the pack in place.
        // The second toggle then hides it, so the hits below find what lies under it.
        const stage::Rect pack = app.at("lapis.packColorsLapis").stageBounds();
        app.toggle();
        auto& clip = app.at<stage::Clip>(a.clip);
        // Frames count from 1, and the last one is included.
        for (int frame = 1; frame <= clip.totalFrames(); ++frame) {
            clip.gotoAndStop(frame);
            // Shown after the jump, so that the frame just entered cannot leave it hidden.
            app.at(a.keypad).show();
            // Samples the pack on a grid 8 pixels apart, begun 2 pixels inside its top left
            // corner. A smaller step costs a hit test per point on each frame.
            for (double y = pack.y + 2; y < pack.bottom(); y += 8)
                for (double x = pack.x + 2; x < pack.right(); x += 8) {
                    stage::Node* covered = control(app.stage().hitTest({x, y}));
                    // Stops at the first control found. The message reads its path only on
                    // failure, when the node is not null.
                    ASSERT_EQ(covered, nullptr)
                        << "frame " << frame << ": the pack covers " << covered->path() << " at " << x << "," << y;
                }
        }
    }
}

TEST(PenStroke, FollowsThePointerInTheDrawingsCoordinates) {
    PenApp app;
    app.toggle();
    // The press gives a line style and a move, and each of the two later points gives a line: four
    // commands, two of them segments.
    app.stroke({{100, 200}, {150, 220}, {300, 400}});
    EXPECT_EQ(app.segments(), 2);
    const auto& cmds = app.drawing()->commands();
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].op, GraphicsCommand::Op::LineStyle);
    EXPECT_EQ(cmds[0].width, 7);
    EXPECT_EQ(cmds[0].color, 0x1F2A44u) << "the picker's start colour";
    EXPECT_EQ(cmds[0].alpha, 1);
    // The drawing stands at (145, 3) on the stage.
    EXPECT_EQ(cmds[1].op, GraphicsCommand::Op::MoveTo);
    // Stage (100, 200) becomes (-45, 197) in the drawing.
    EXPECT_DOUBLE_EQ(cmds[1].x, 100 - 145);
    EXPECT_DOUBLE_EQ(cmds[1].y, 200 - 3);
    EXPECT_DOUBLE_EQ(cmds[3].x, 300 - 145);
    EXPECT_DOUBLE_EQ(cmds[3].y, 400 - 3);
    EXPECT_FALSE(app.pen().doDraw()) << "the release ends the stroke";
    app.stage().pointerMove(500, 300);
    EXPECT_EQ(app.segments(), 2) << "moves without the button draw nothing";
}

TEST(PenStroke, StartsOnAndCrossesEarlierStrokes) {
    PenApp app;
    app.toggle();
    // Seven clicks on top of the starting width of 7.
    for (int i = 0; i < 7; ++i) app.click("lapis.packColorsLapis.btnUp");  // 14 pixels wide
    app.stroke({{300, 300}, {700, 300}});
    app.stroke({{500, 300}, {500, 250}});  // begins on the first stroke
    // One segment from each stroke; the press on old ink counts like any other.
    EXPECT_EQ(app.segments(), 2);
    // Its second point, (400, 300), lies on the first stroke. Three moves after the press bring
    // the count from 2 to 5.
    app.stroke({{400, 250}, {400, 300}, {400, 350}, {400, 400}});  // runs across it
    EXPECT_EQ(app.segments(), 5) << "the ink under the pointer does not end the stroke";
}

TEST(PenStroke, LeavingTheBoardEndsTheStrokeEvenIfThePointerComesBackHeld) {
    struct Case {
        // The right edge has no case, as the band runs past the stage on that side.
        const char* edge;
        stage::Point outside;
    } cases[] = {{"top", {400, 120}}, {"left", {5, 300}}, {"bottom", {400, 540}}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.edge);
        PenApp app;
        app.toggle();
        auto& s = app.stage();
        s.pointerMove(400, 300);
        s.pointerDown(400, 300);
        s.pointerMove(420, 310);
        EXPECT_EQ(app.segments(), 1);
        // The move that leaves the board ends the stroke and adds no segment of its own.
        s.pointerMove(c.outside.x, c.outside.y);
        EXPECT_FALSE(app.pen().doDraw());
        // Coming back is not enough: a stroke begins with a press, and none happens here.
        s.pointerMove(450, 320);  // back on the board, button still down
        s.pointerMove(480, 330);
        EXPECT_EQ(app.segments(), 1) << "nothing after the exit";
        s.pointerUp(480, 330);
        app.stroke({{480, 330}, {500, 340}});
        EXPECT_EQ(app.segments(), 2) << "the next press draws again";
    }
}

TEST(PenWidth, StaysWithinOneToTwenty) {
    struct Case {
        // Counted from the starting width of 7: six clicks down reach 1 and a seventh changes
        // nothing; thirteen clicks up reach 20 and a fourteenth changes nothing.
        const char* button;
        int clicks;
        int width;
    } cases[] = {
        {"btnDown", 1, 6}, {"btnDown", 6, 1}, {"btnDown", 7, 1}, {"btnUp", 1, 8}, {"btnUp", 13, 20}, {"btnUp", 14, 20},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " x" + std::to_string(c.clicks));
        PenApp app;
        app.toggle();
        for (int i = 0; i < c.clicks; ++i) app.click(std::string("lapis.packColorsLapis.") + c.button);
        EXPECT_EQ(app.pen().lineSize(), c.width);
        // The box must show the limited width, not the number of clicks.
        EXPECT_EQ(app.sizeBox(), std::to_string(c.width));
    }
}

TEST(PenWidth, ANewWidthOrColourAppliesFromTheNextPress) {
    PenApp app;
    app.toggle();
    app.stroke({{100, 200}, {200, 200}});
    // Width and colour are written into the drawing when a stroke begins, so changing them here
    // leaves the first stroke at 7 in its old colour.
    app.click("lapis.packColorsLapis.btnUp");
    app.picker().setSelectedColor(0xE5484D);
    app.stroke({{100, 300}, {200, 300}});
    auto s = styles(app);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].width, 7);
    EXPECT_EQ(s[0].color, 0x1F2A44u);
    EXPECT_EQ(s[1].width, 8);
    EXPECT_EQ(s[1].color, 0xE5484Du);
    EXPECT_EQ(app.pen().currentColor(), 0xE5484Du);
}

TEST(PenClear, RemovesEveryStrokeAndTheNextUsesTheCurrentColourAndWidth) {
    PenApp app;
    app.toggle();
    app.stroke({{100, 200}, {200, 250}, {300, 200}});
    app.stroke({{100, 400}, {300, 400}});
    // Takes the width from 7 to 3. Both changes come before the clear, to show that clearing does
    // not reset them.
    for (int i = 0; i < 4; ++i) app.click("lapis.packColorsLapis.btnDown");
    app.picker().setSelectedColor(0x3BA55C);
    app.click("lapis.packColorsLapis.btnErase");
    EXPECT_EQ(app.segments(), 0);
    // Stricter than counting segments: the line styles and moves must be gone too.
    EXPECT_TRUE(app.drawing()->empty());
    app.stroke({{500, 300}, {600, 300}});
    auto s = styles(app);
    // A single style, that of the new stroke, shows that nothing older remained.
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].width, 3);
    EXPECT_EQ(s[0].color, 0x3BA55Cu);
    EXPECT_EQ(app.segments(), 1);
}

TEST(PenStrokes, SurviveHidingShowingAndChangingActivity) {
    PenApp app("nivel1");
    app.toggle();
    app.stroke({{100, 200}, {200, 250}, {300, 200}});
    // Counts all commands, here a style, a move and two lines, so the loss of any of them shows.
    auto before = app.drawing()->commands().size();
    app.toggle();
    app.toggle();
    EXPECT_EQ(app.drawing()->commands().size(), before);
    app.click("retmenu");
    // Lets the hand-over to the menu finish before the layer is looked at and another activity
    // entered.
    app.advance(3);
    EXPECT_FALSE(app.layerShown());
    app.enter("nivel0");
    EXPECT_FALSE(app.layerShown()) << "hidden after every hand-over";
    app.toggle();
    EXPECT_TRUE(app.at("lapis").onStage());
    // Leaving one activity and entering another kept the ink, as both share the one drawing.
    EXPECT_EQ(app.drawing()->commands().size(), before);
    EXPECT_EQ(app.segments(), 2);
    // Adds to the kept drawing: two old segments and one new make three.
    app.stroke({{100, 300}, {200, 300}});
    EXPECT_EQ(app.segments(), 3) << "drawing goes on over the lessons";
}
