// Texts and panels that fit their screens: nothing of an exercise sticks out
// of its card, a typed list stays inside its box, an open list ends on a
// row's edge, panels cover what lies behind them, and titles keep clear of
// their panel's border.
#include <gtest/gtest.h>

#include <pango/pangocairo.h>

#include "render/canvas.h"
#include "render/text_field_painter.h"
#include "stage/combo_box.h"
#include "support/harness.h"

using support::Harness;

namespace {

// Shared edges count as inside, and there is no tolerance for rounding.
bool inside(const stage::Rect& inner, const stage::Rect& outer) {
    return inner.x >= outer.x && inner.right() <= outer.right() && inner.y >= outer.y &&
           inner.bottom() <= outer.bottom();
}

/// The laid-out text of a field as the renderer would draw it, in stage
/// coordinates, and its lines.
struct DrawnText {
    // Keeps its default value, with lines empty, when the field has no text block to draw.
    stage::Rect ink;
    std::vector<std::string> lines;
};

// Takes the ink box from the text block, shifts it by the look's origin into the field's own
// coordinates, then applies the field's global transform to reach the stage. That order matters,
// since the origin is not in stage units when the field is scaled.
DrawnText drawnText(const stage::TextField& field) {
    // Both are static so that calls share one cache; problems comes first because texts is built
    // with it.
    static render::Problems problems;
    static render::TextCache texts(problems);
    render::TextLook look = render::textLookOf(field, texts);
    DrawnText out;
    if (!look.block) return out;
    stage::Rect ink = look.block->ink();
    ink.x += look.origin.x;
    ink.y += look.origin.y;
    out.ink = field.globalTransform().apply(ink);
    PangoLayout* layout = look.block->layout();
    const char* text = pango_layout_get_text(layout);
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
        auto* line = static_cast<PangoLayoutLine*>(l->data);
        // Pango gives start and length in bytes, not characters, so accented text is cut correctly
        // from the UTF-8 buffer.
        out.lines.emplace_back(text + line->start_index, std::size_t(line->length));
    }
    return out;
}

// Each test gets its own app, already inside level 1, and picks the frame of the sheet it needs.
struct LevelOne : ::testing::Test {
    Harness app{3};
    void SetUp() override {
        app.toMenu();
        app.enter("nivel1");
    }
    stage::Clip& sheet() { return app.at<stage::Clip>("qN1"); }
};

}  // namespace

TEST_F(LevelOne, NothingOfAnyExerciseSticksOutOfTheCard) {
    // The sheet's first child serves as the card. Its bounds are read once, before the frames
    // change, and hold for all eleven.
    const stage::Rect card = sheet().children().front()->stageBounds();
    for (int frame = 1; frame <= 11; ++frame) {
        sheet().gotoAndStop(frame);
        for (const auto& child : sheet().children()) {
            // Hidden children and those with empty bounds draw nothing that could stick out.
            if (!child->visible() || child->stageBounds().empty()) continue;
            EXPECT_TRUE(inside(child->stageBounds(), card))
                << "frame " << frame << ": " << (child->name().empty() ? "(art)" : child->name()) << " at x "
                << child->stageBounds().x << " to " << child->stageBounds().right();
        }
    }
}

TEST_F(LevelOne, TheLongestListsAPupilTypesStayInsideTheirBoxes) {
    sheet().gotoAndStop(5);
    // The second number reaches 140 (120 has sixteen divisors), the first
    // 60, and the common divisors are some of the first number's.
    const std::pair<const char*, const char*> lists[] = {
        {"txt051", "1,2,3,4,5,6,10,12,15,20,30,60"},
        {"txt052", "1,2,3,4,5,6,8,10,12,15,20,24,30,40,60,120"},
        {"txt053", "1,2,3,4,5,6,10,12,15,20,30,60"},
    };
    for (auto [box, typed] : lists) {
        auto& field = app.at<stage::TextField>(std::string("qN1.") + box);
        field.setText(typed);
        DrawnText drawn = drawnText(field);
        EXPECT_TRUE(inside(drawn.ink, field.stageBounds())) << box;
        // Stricter than the check above: the first digit must start at least 4 units in from the
        // box's left edge.
        EXPECT_GE(drawn.ink.x, field.stageBounds().x + 4) << box << ": the list shows from its start";
    }
    sheet().gotoAndStop(4);
    auto& list = app.at<stage::TextField>("qN1.txt04");
    // All thirty divisors of 720.
    list.setText("1,2,3,4,5,6,8,9,10,12,15,16,18,20,24,30,36,40,45,48,60,72,80,90,120,144,180,240,360,720");
    EXPECT_TRUE(inside(drawnText(list).ink, list.stageBounds()));
}

TEST_F(LevelOne, AnOpenListOfExerciseOneEndsWhereABoxOfTheColumnEnds) {
    for (int k = 1; k <= 6; ++k) {
        auto& combo = app.at<stage::ComboBox>("qN1.cmb" + std::to_string(k));
        app.click("qN1.cmb" + std::to_string(k));
        ASSERT_TRUE(combo.isOpen());
        stage::Rect list = combo.popupBounds();
        // The free edge is the one away from the box: the top when the list opens upward, the
        // bottom otherwise.
        double edge = combo.opensUp() ? list.y : list.bottom();
        for (int other = 1; other <= 6; ++other) {
            stage::Rect box = app.at("qN1.cmb" + std::to_string(other)).stageBounds();
            // An edge may fall in a gap between boxes or within half a unit of a box's border. For
            // a box from 100 to 120, an edge at 110 fails while 119.6 passes.
            EXPECT_FALSE(edge > box.y + 0.5 && edge < box.bottom() - 0.5)
                << "the list of cmb" << k << " ends half-way through cmb" << other;
        }
        // Leaves one list open at a time, so the next click meets the column as the first one did.
        app.click("qN1.cmb" + std::to_string(k));  // closed again
    }
}

TEST_F(LevelOne, TheResolutionTitleAndItsBulbKeepClearOfThePanelsTopEdge) {
    sheet().gotoAndStop(1);
    auto& panel = app.at("qN1.propReso1");
    panel.show();
    render::testing::Canvas canvas;
    // The check reads rendered pixels rather than bounds, so the panel must be shown before this
    // draw.
    canvas.draw(app.core.renderer(), app.stage());
    stage::Rect b = panel.stageBounds();
    // Just under the border, away from the rounded corners, only the
    // panel's own fill shows.
    const render::testing::Rgba fill = render::testing::opaque(0xFFF8DC);
    // Scans three rows, 3 to 5 units below the top, leaving out 24 units at each side. The
    // distance limit of 40 allows small colour differences, and ASSERT stops at the first bad
    // pixel instead of reporting hundreds.
    for (double y = b.y + 3; y <= b.y + 5; ++y)
        for (double x = b.x + 24; x < b.right() - 24; ++x)
            ASSERT_LT(render::testing::distance(canvas.at(x, y), fill), 40) << "at " << x - b.x << "," << y - b.y;
}

// The cards are the inner rectangles here: each must lie wholly within the credits' background, so
// none shows past its edge.
TEST(Panels, TheOpenCreditsCoverTheCardsOfTheMenuWhole) {
    Harness app;
    app.toMenu();
    app.click("subBT.creditos");
    app.advance(2);
    stage::Rect panel = app.at("creditosMC.fundoCr").stageBounds();
    for (const char* card : {"nivel0", "nivel1", "nivel3"})
        EXPECT_TRUE(inside(app.at(card).stageBounds(), panel)) << card;
}

TEST(Panels, TheLoginPanelsMessagesFitTheirLineWithoutSplittingAWord) {
    Harness app;
    app.toMenu();
    auto& line = app.at<stage::TextField>("autenticacao.txtError");
    // The messages come from the login code's own constants, so a longer wording there is measured
    // here without changing the test.
    for (const char* message : {account::Login::wrongLogin, account::Login::loginNotKept}) {
        line.setText(message);
        DrawnText drawn = drawnText(line);
        EXPECT_TRUE(inside(drawn.ink, line.stageBounds())) << message;
        for (const std::string& shown : drawn.lines)
            EXPECT_NE(shown.back(), '-') << message << ": a line ends in \"" << shown << "\"";
    }
}
