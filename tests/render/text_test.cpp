// Text fields: where the text lands, what is shown, and that a change of
// text is never hidden by a cached layout.
#include <gtest/gtest.h>

#include "canvas.h"
#include <pango/pangocairo.h>

#include "render/text_field_painter.h"

namespace render::testing {
namespace {

// Bounds are inclusive: ink in columns 3 to 7 gives right - left = 4, one less than the columns
// covered. The edges start inverted, so the first inked pixel replaces all four.
struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    // Columns count from 0, so one recorded pixel is enough to lift right above its starting -1.
    bool empty() const { return right < 0; }
};

/// Where a canvas differs from the background, in stage pixels.
InkBox inkBox(const Canvas& c) {
    InkBox box;
    // Pixels within 60 of the background are passed over, so the faint rim of an antialiased glyph
    // does not widen the box.
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (distance(c.pixel(x, y), opaque(palette::light)) > 60) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

std::shared_ptr<stage::TextField> field(const std::string& text, stage::Rect box,
                                        stage::Align align = stage::Align::Left) {
    auto f = std::make_shared<stage::TextField>();
    f->setPosition(box.x, box.y);
    f->setSize(box.width, box.height);
    stage::TextStyle style;
    style.size = 20;
    style.color = palette::ink;
    style.align = align;
    f->setStyle(style);
    f->setText(text);
    return f;
}

// The renderer and canvas are new on each call, so no layout or ink from an earlier drawing can
// affect what is measured.
InkBox drawn(TinyStage& t, double scale = 1) {
    Renderer renderer;
    Canvas canvas(scale);
    canvas.draw(renderer, t.stage);
    return inkBox(canvas);
}

TEST(Text, SingleLineTextSitsInItsFieldByItsAlignment) {
    const stage::Rect box{100, 50, 400, 40};
    // Indexed by the numeric value of the alignment, so the three values used below must stay
    // within 0 to 2.
    InkBox at[3];
    for (stage::Align align : {stage::Align::Left, stage::Align::Center, stage::Align::Right}) {
        TinyStage t;
        t.add(field("Múltiplos de 7", box, align));
        at[int(align)] = drawn(t);
        ASSERT_FALSE(at[int(align)].empty());
        EXPECT_GE(at[int(align)].top, 50);
        EXPECT_LT(at[int(align)].bottom, 90);
    }
    const InkBox& left = at[int(stage::Align::Left)];
    // The ink's own width, measured on the left-aligned copy, gives the expected place of the
    // centred one: with a width of 130 its left edge belongs near 100 + (400 - 130) / 2 = 235. The
    // tolerance of 3 leaves room for the blank space beside a glyph.
    int width = left.right - left.left;
    EXPECT_NEAR(left.left, box.x + textGutter, 3);
    EXPECT_NEAR(at[int(stage::Align::Center)].left, box.x + (box.width - width) / 2, 3);
    EXPECT_NEAR(at[int(stage::Align::Right)].right, box.right() - textGutter, 3);
    // Alignment may move the text but not change its shape, hence an exact match here.
    EXPECT_EQ(at[int(stage::Align::Right)].right - at[int(stage::Align::Right)].left, width);
}

// Both stages hold the same text in the same box, which ends at x = 300; only the multiline flag
// differs, so it alone accounts for the difference in shape.
TEST(Text, MultilineTextWrapsAtTheFieldWidthAndSingleLineDoesNot) {
    const std::string text = "Um número é múltiplo de outro quando a divisão é exata e o resto é zero.";
    TinyStage wrapped, oneLine;
    auto a = wrapped.add(field(text, {100, 50, 200, 200}));
    a->setMultiline(true);
    oneLine.add(field(text, {100, 50, 200, 200}));
    InkBox w = drawn(wrapped), o = drawn(oneLine);
    EXPECT_LE(w.right, 300);
    EXPECT_GT(w.bottom - w.top, 3 * 20);  // several lines
    EXPECT_GT(o.right, 400);              // runs past the field in one line
    EXPECT_LT(o.bottom - o.top, 30);
}

TEST(Text, MaskedFieldShowsOneBulletPerCharacter) {
    TinyStage masked, bullets;
    // In UTF-8 this text is five bytes but four characters, as "ã" takes two. Counting bytes would
    // draw a fifth bullet and fail the comparison.
    auto secret = masked.add(field("pão7", {100, 50, 300, 30}));
    secret->setMasked(true);
    bullets.add(field("\u2022\u2022\u2022\u2022", {100, 50, 300, 30}));
    Renderer renderer;
    Canvas a, b;
    a.draw(renderer, masked.stage);
    b.draw(renderer, bullets.stage);
    for (int y = 50; y < 80; ++y)
        for (int x = 100; x < 400; ++x) ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
}

TEST(Text, MarkupIsAppliedAndBrokenMarkupShowsAsPlainText) {
    TinyStage t;
    auto rich = t.add(field("<span foreground=\"#FF0000\">7</span> × 3", {100, 50, 300, 30}));
    rich->setMarkup(true);
    // The tag is never closed and the second "<" opens no valid tag, so this cannot be parsed as
    // Pango markup.
    auto broken = t.add(field("<b>3 < 5", {100, 150, 300, 30}));
    broken->setMarkup(true);
    Renderer renderer;
    std::vector<std::string> reported;
    renderer.setProblemReporter([&](const std::string& m) { reported.push_back(m); });
    Canvas canvas;
    canvas.draw(renderer, t.stage);
    // The second frame draws the same broken markup again; the single report expected below shows
    // that a problem is not repeated for every frame.
    canvas.draw(renderer, t.stage);

    int redPixels = 0;
    // These rows cover the first field only, so the broken one at y = 150 cannot add to the count.
    for (int y = 50; y < 80; ++y)
        for (int x = 100; x < 400; ++x) redPixels += distance(canvas.at(x, y), opaque(0xFF0000)) < 40;
    EXPECT_GT(redPixels, 10);
    EXPECT_GT(canvas.inkedPixels({100, 150, 300, 30}), 50);  // "<b>3 < 5" as it was typed
    EXPECT_EQ(reported.size(), 1u);
}

TEST(Text, ChangedTextIsDrawnAnewAndUnchangedTextReusesItsLayout) {
    TinyStage t;
    auto f = t.add(field("1", {100, 50, 100, 30}));
    Renderer renderer;
    Canvas canvas;
    canvas.draw(renderer, t.stage);
    // The ink of "1" is the yardstick: two wide digits must leave more than twice as much, which a
    // stale layout of "1" could not.
    int one = canvas.inkedPixels({100, 50, 100, 30});
    canvas.draw(renderer, t.stage);
    EXPECT_EQ(renderer.texts().size(), 1u);
    f->setText("88");
    canvas.draw(renderer, t.stage);
    EXPECT_GT(canvas.inkedPixels({100, 50, 100, 30}), 2 * one);
    // Only the colour changes here, the text stays "88". The ink count alone would also pass with
    // the old colour, so the search for a red pixel decides it.
    f->setTextColor(0xFF0000);
    canvas.draw(renderer, t.stage);
    EXPECT_GT(canvas.inkedPixels({100, 50, 100, 30}), 2 * one);
    bool red = false;
    for (int x = 100; x < 200 && !red; ++x)
        for (int y = 50; y < 80 && !red; ++y) red = distance(canvas.at(x, y), opaque(0xFF0000)) < 30;
    EXPECT_TRUE(red);
}

/// Pixels of a stage rectangle close to a colour.
int pixelsNear(const Canvas& c, stage::Rect r, std::uint32_t color) {
    int n = 0;
    // Edges are cut to whole pixels and the right and bottom ones are left out: x = 103 with width
    // 4 covers columns 103 to 106.
    for (int y = int(r.y); y < int(r.bottom()); ++y)
        for (int x = int(r.x); x < int(r.right()); ++x) n += distance(c.at(x, y), opaque(color)) < 60;
    return n;
}

TEST(Text, FocusedInputFieldShowsItsBoxHighlightedAndACaretAfterTheText) {
    TinyStage t;
    auto input = t.add(field("", {100, 50, 200, 40}));
    input->setInput(true);
    input->setBackground(true);
    Renderer renderer;
    Canvas canvas;
    // Four pixels in from each side of the field, so that its border is not counted as ink.
    const stage::Rect inside{104, 54, 192, 32};
    canvas.draw(renderer, t.stage);
    EXPECT_EQ(canvas.at(150, 70), opaque(0xFFFFFF));
    EXPECT_LT(distance(canvas.at(100, 70), opaque(palette::border)), 60) << canvas.at(100, 70);
    EXPECT_EQ(pixelsNear(canvas, inside, palette::ink), 0);

    t.stage.setFocus(input.get());
    ASSERT_TRUE(input->focused());
    canvas.draw(renderer, t.stage);
    EXPECT_LT(distance(canvas.at(100, 70), opaque(palette::primary)), 60) << canvas.at(100, 70);
    // A strip four columns wide around the place where text begins. While the field is empty, only
    // the caret can put ink there.
    const stage::Rect start{100 + boxedTextGutter - 1, 54, 4, 32};
    EXPECT_GT(pixelsNear(canvas, start, palette::ink), 30);  // the caret, at the start

    input->typeText("42");
    canvas.draw(renderer, t.stage);
    // Not zero, because the first digit may itself reach into the strip.
    EXPECT_LT(pixelsNear(canvas, start, palette::ink), 15);  // the caret moved on
    // A column counts only with more than 10 of its 32 pixels dark, which keeps out thin or faint
    // marks. The last such column must lie beyond the two digits, yet still close to them.
    int rightmostInk = 0;
    for (int x = 104; x < 296; ++x)
        if (pixelsNear(canvas, {double(x), 54, 1, 32}, palette::ink) > 10) rightmostInk = x;
    EXPECT_GT(rightmostInk, 115);  // past two digits of 20 px
    EXPECT_LT(rightmostInk, 150);
}

TEST(Text, AFieldThatShrinksToFitKeepsWhatIsTypedReadableInsideItsBox) {
    const std::string divisorsOf120 = "1,2,3,4,5,6,8,10,12,15,20,24,30,40,60,120";
    std::string tooLong;
    for (int i = 1; i <= 40; ++i) tooLong += std::to_string(i) + ",";
    const stage::Rect box{100, 50, 360, 40};
    struct Case {
        std::string text;
        bool multiline;
        stage::Rect box;
    };
    const Case cases[] = {
        {divisorsOf120, false, box},
        {tooLong, false, box},  // beyond the smallest size: its end shows
        {tooLong + tooLong + tooLong, true, {100, 50, 360, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Indexed by the flag: 0 holds the ink without shrinking, 1 the ink with it.
        InkBox ink[2];
        for (bool fits : {false, true}) {
            TinyStage t;
            auto f = t.add(field(c.text, c.box));
            f->setMultiline(c.multiline);
            f->setShrinkToFit(fits, 16);
            ink[fits] = drawn(t);
        }
        // Proves that the case is a real one: text that fitted anyway would pass the checks below
        // without any shrinking.
        EXPECT_TRUE(ink[0].right > c.box.right() || ink[0].bottom > c.box.bottom()) << "it spills unless it shrinks";
        EXPECT_GE(ink[1].left, c.box.x);
        EXPECT_LE(ink[1].right, c.box.right());
        EXPECT_GE(ink[1].top, c.box.y);
        EXPECT_LE(ink[1].bottom, c.box.bottom());
        // Still at a legible size: glyphs of at least 16 px reach 11 px high.
        if (!c.multiline) EXPECT_GE(ink[1].bottom - ink[1].top, 11);
    }
    // The list a pupil types for 120 fits whole: it starts at the box's left.
    TinyStage t;
    auto f = t.add(field(divisorsOf120, box));
    f->setShrinkToFit(true, 16);
    // Ink beginning at the gutter means that the start of the list is in view, unlike a text too
    // long for the smallest size, which shows its end.
    EXPECT_NEAR(drawn(t).left, box.x + textGutter, 3);
}

TEST(Text, AHyphenatedWordWrapsWhole) {
    Problems problems;
    TextCache texts(problems);
    stage::TextField f;
    f.setSize(240, 80);
    f.setMultiline(true);
    stage::TextStyle style;
    style.size = 18;
    style.bold = true;
    f.setStyle(style);
    f.setText("Utilizador ou palavra-chave incorreto(s).");
    TextLook look = textLookOf(f, texts);
    ASSERT_TRUE(look.block);
    // The layout still belongs to the block, so it is not released here. It is read directly, with
    // nothing drawn.
    PangoLayout* layout = look.block->layout();
    const char* text = pango_layout_get_text(layout);
    // Pango gives each line as a byte offset and a byte length into the layout's text, so the
    // slice is right even with accented letters. The list is the layout's own and must not be
    // freed.
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
        auto* line = static_cast<PangoLayoutLine*>(l->data);
        std::string shown(text + line->start_index, std::size_t(line->length));
        // A line ending in "ou palavra-" fails, while one holding "palavra-chave" whole passes.
        EXPECT_FALSE(shown.find("palavra-") != std::string::npos && shown.find("chave") == std::string::npos)
            << "a line ends in \"" << shown << "\"";
    }
    // Without a wrap, the loop above would pass without having tested anything.
    EXPECT_GT(pango_layout_get_line_count(layout), 1);
}

}  // namespace
}  // namespace render::testing
