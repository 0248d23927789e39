// Where colour carries meaning, a second cue does too: simulated for the
// three common colour-vision deficiencies, no two colours that mean
// different things look alike unless their cues tell them apart.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "level1/colour_tape.h"
#include "render/palette.h"
#include "screen_picture.h"
#include "stage/text_field.h"
#include "support/harness.h"
#include "tools/colour_vision.h"

using tools::Deficiency;

TEST(ColourVision, GreysStayAsTheyAreAndRedAndGreenMeetOnlyWhereTheyShould) {
    for (Deficiency d : tools::deficiencies) {
        for (std::uint32_t grey : {0x000000u, 0x808080u, 0xFFFFFFu})
            EXPECT_LT(tools::distance(tools::simulate(grey, d), grey), 1.0) << tools::nameOf(d) << " " << std::hex << grey;
    }
    auto seen = [](std::uint32_t a, std::uint32_t b, Deficiency d) {
        return tools::distance(tools::simulate(a, d), tools::simulate(b, d));
    };
    const double normal = tools::distance(0xFF0000, 0x00FF00);
    EXPECT_LT(seen(0xFF0000, 0x00FF00, Deficiency::Deuteranopia), normal / 3);
    EXPECT_LT(seen(0xFF0000, 0x00FF00, Deficiency::Protanopia), normal / 2);
    EXPECT_GT(seen(0xFF0000, 0x00FF00, Deficiency::Tritanopia), normal * 0.8) << "red and green stay apart for tritanopes";
    EXPECT_LT(seen(0xFFFF00, 0xFFFFFF, Deficiency::Tritanopia), seen(0xFFFF00, 0xFFFFFF, Deficiency::Deuteranopia));
}

TEST(ColourVision, TheContrastRatioOfTheGuidelines) {
    EXPECT_NEAR(tools::contrastRatio(0x000000, 0xFFFFFF), 21, 1e-9);
    EXPECT_NEAR(tools::contrastRatio(0xFFFFFF, 0xFFFFFF), 1, 1e-9);
    EXPECT_NEAR(tools::contrastRatio(0x767676, 0xFFFFFF), 4.54, 0.01);  // the lightest grey fit for body text on white
}

TEST(TapeColours, ColoursThatLookAlikeNeverShareTheirShape) {
    std::vector<const level1::TapeColour*> all;
    for (const auto& c : level1::tapeColours()) all.push_back(&c);
    all.push_back(&level1::tapeColourOf(level1::tapeWhite));
    std::set<std::string> shapes;
    for (const auto* c : all) shapes.insert(c->cue);
    EXPECT_EQ(shapes.size(), all.size()) << "one shape (or none, for white) per colour";
    for (const auto& c : level1::tapeColours()) EXPECT_GE(tools::contrastRatio(c.cueInk, c.rgb), 3.0) << c.option;
    int reliedOn = 0;
    for (Deficiency d : tools::deficiencies)
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j)
                if (tools::distance(tools::simulate(all[i]->rgb, d), tools::simulate(all[j]->rgb, d)) < tools::confusable) {
                    ++reliedOn;
                    EXPECT_NE(std::string(all[i]->cue), all[j]->cue) << all[i]->option << " and " << all[j]->option;
                }
    EXPECT_GT(reliedOn, 0) << "the tape's colours do need their shapes (green and yellow for protanopes)";
}

namespace {

struct TapeOnScreen : ::testing::Test {
    support::Harness app{1};
    stage::Clip& sheet() { return app.at<stage::Clip>("qN1"); }
    stage::TextField& field(const std::string& name) { return app.at<stage::TextField>("qN1." + name); }
    void open(std::uint64_t seed) {
        app.random = common::Random(seed);
        app.toMenu();
        app.enter("nivel1");
        sheet().gotoAndStop(1);
        sheet().gotoAndStop(10);
    }
};

}  // namespace

// The screenshot itself, transformed: squares whose colours look alike
// under a deficiency show different shapes, and each option shows the
// shape of the colour it names.
TEST_F(TapeOnScreen, SquaresThatLookAlikeCarryDifferentShapesAndTheOptionsTheirColoursShapes) {
    std::set<int> mainColours;
    for (std::uint64_t seed = 1; seed <= 40 && mainColours.size() < 4; ++seed) {
        open(seed);
        auto& tape = dynamic_cast<level1::Exercise10&>(app.sheet().exercise(10));
        if (!mainColours.insert(tape.tape().main).second) continue;
        colourtest::ScreenPicture shot(app.core.renderer(), app.stage());
        for (int i = 1; i <= 3; ++i) {
            const auto& named = level1::tapeColourNamed(field("txt10" + std::to_string(i)).text());
            EXPECT_EQ(field("pista10op" + std::to_string(i)).text(), named.cue) << "seed " << seed;
            EXPECT_TRUE(field("pista10op" + std::to_string(i)).onStage());
        }
        for (Deficiency d : tools::deficiencies) {
            for (int a = 1; a <= level1::Exercise10::squares; ++a) {
                for (int b = a + 1; b <= level1::Exercise10::squares; ++b) {
                    auto square = [&](int n) { return app.at("qN1.backSquare10" + std::to_string(n)).stageBounds(); };
                    // Inside the square, clear of its rim and of the shape in its middle.
                    auto sample = [&](int n) { return shot.at(square(n).x + 6, square(n).y + 6); };
                    std::uint32_t ca = sample(a), cb = sample(b);
                    if (ca == cb) continue;  // the same colour means the same
                    if (tools::distance(tools::simulate(ca, d), tools::simulate(cb, d)) >= tools::confusable) continue;
                    EXPECT_NE(field("pista10" + std::to_string(a)).text(), field("pista10" + std::to_string(b)).text())
                        << tools::nameOf(d) << ": squares " << a << " and " << b << " look alike, seed " << seed;
                    EXPECT_TRUE(field("pista10" + std::to_string(a)).onStage());
                }
            }
        }
    }
    EXPECT_EQ(mainColours.size(), 4u) << "every pair of tape colours was seen";
}

TEST(FocusRing, StandsOutOnEveryBackground) {
    // A dark band inside white edges: on any background one of the two has
    // at least 3:1, because the two have at least 9:1 between them.
    const std::uint32_t ring = render::palette::focusRing, edge = render::palette::paper;
    EXPECT_GE(tools::contrastRatio(ring, edge), 9.0);
    for (std::uint32_t r = 0; r <= 255; r += 17)
        for (std::uint32_t g = 0; g <= 255; g += 17)
            for (std::uint32_t b = 0; b <= 255; b += 17) {
                std::uint32_t background = r << 16 | g << 8 | b;
                ASSERT_GE(std::max(tools::contrastRatio(ring, background), tools::contrastRatio(edge, background)), 3.0)
                    << std::hex << background;
            }
}

// Level 3's boxes: the keyboard's focus on a box is a cool tint, never the
// yellow band of a marked box (question 17's five boxes).
TEST(MarkedBoxes, AFocusedBoxDoesNotLookMarked) {
    support::Harness app{1};
    app.toMenu();
    app.enter("nivel3");
    auto& set = app.at<stage::Clip>("qN3");
    set.gotoAndStop(19);  // question 17
    app.advance(1);
    app.click("qN3.boxS2");  // marked
    auto& focused = app.at("qN3.boxS1");
    app.stage().input().setFocus(&focused);
    app.advance(0.5);
    colourtest::ScreenPicture shot(app.core.renderer(), app.stage());
    auto inside = [&](const std::string& box) {
        stage::Rect b = app.at("qN3." + box).stageBounds();
        return shot.commonest({b.x + b.width - 60, b.y + 6, 40, 10});  // past the square and the words
    };
    const std::uint32_t marked = inside("boxS2"), focus = inside("boxS1");
    auto red = [](std::uint32_t c) { return int(c >> 16 & 0xFF); };
    auto blue = [](std::uint32_t c) { return int(c & 0xFF); };
    EXPECT_GT(red(marked), blue(marked) + 30) << std::hex << marked << ": the marked band is yellow";
    EXPECT_GE(blue(focus), red(focus)) << std::hex << focus << ": the focused box is not";
}
