// One composed screen against a reviewed picture of it, with a tolerance
// for the antialiasing of other font and library versions. Set
// MULTIPLOS_UPDATE_REFERENCES=1 to write the picture again after a change
// of look (and review it before it is committed).
#include <gtest/gtest.h>

#include <cstdlib>

#include "canvas.h"
#include "render/snapshot.h"

namespace render::testing {
namespace {

// A rounded button with a darker strip along its bottom: both rectangles end at y = 54. Being
// translucent, the strip also exercises blending.
const char* buttonSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="160" height="56" viewBox="0 0 160 56">)"
    R"(<rect x="2" y="2" width="156" height="52" rx="14" fill="#2F6FDE"/>)"
    R"(<rect x="2" y="40" width="156" height="14" rx="7" fill="#1F2A44" opacity="0.25"/></svg>)";
const char* starSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<polygon points="50,4 62,38 98,38 69,60 80,95 50,74 20,95 31,60 2,38 38,38")"
    R"( fill="#FFD54A" stroke="#1F2A44" stroke-width="3"/></svg>)";

// The box gives both the place and the size of the field. It counts from the parent the label is
// added to, so a label inside a button starts at the button's corner.
std::shared_ptr<stage::TextField> label(const std::string& text, stage::Rect box, double size,
                                        bool bold = false, std::uint32_t color = palette::ink,
                                        stage::Align align = stage::Align::Left) {
    auto f = std::make_shared<stage::TextField>();
    f->setPosition(box.x, box.y);
    f->setSize(box.width, box.height);
    stage::TextStyle style;
    style.size = size;
    style.bold = bold;
    style.color = color;
    style.align = align;
    f->setStyle(style);
    f->setText(text);
    return f;
}

/// A level screen: a title, a statement, an answer box, buttons, a combo
/// box, a colour picker, faded and tinted art and a pen drawing.
void buildScreen(TinyStage& t, const TempDir& dir) {
    // The tree keeps paths to these files, so dir has to outlive the drawing of the screen and not
    // just this function.
    std::string button = dir.file("button.svg", buttonSvg);
    std::string star = dir.file("star.svg", starSvg);
    t.add(label("Múltiplos e Divisores", {40, 24, 944, 48}, 36, true, palette::ink,
                stage::Align::Center));
    auto statement = t.add(label("Qual é o <b>menor</b> múltiplo comum de <span foreground=\"#2F6FDE\">4</span> e 6? "
                                 "Escreve a resposta na caixa e carrega em «Verificar».",
                                 {60, 100, 520, 90}, 22));
    // Without markup the tags would be shown as text; multiline lets the statement wrap within its
    // 520 pixels.
    statement->setMarkup(true);
    statement->setMultiline(true);

    auto answer = t.add(label("12", {60, 210, 160, 44}, 24));
    answer->setInput(true);
    answer->setBackground(true);
    t.stage.setFocus(answer.get());

    // Two buttons at x = 60 and x = 250. The second is faded as a whole, label included, because
    // the label is its child.
    for (int i = 0; i < 2; ++i) {
        auto b = t.add(std::make_shared<stage::Button>());
        b->setPosition(60 + i * 190, 280);
        b->setArt({button, 0, 0, 160, 56});
        if (i == 1) b->setAlpha(0.5);
        // 12 above, 32 for the text and 12 below make up the button's height of 56, so the text
        // field is centred in it.
        t.add(label(i == 0 ? "Verificar" : "Apagar", {0, 12, 160, 32}, 22, true, 0xFFFFFF,
                    stage::Align::Center),
              b.get());
    }

    // The same star three times, at x = 640, 750 and 860: plain, tinted and turned. A fault in one
    // effect then shows beside an untouched star.
    for (int i = 0; i < 3; ++i) {
        auto s = std::make_shared<stage::Shape>();
        s->setPosition(640 + i * 110, 110);
        s->setArt({star, 0, 0, 90, 90});
        if (i == 1) s->setTint({0xE5484D, 0.6});
        if (i == 2) s->setRotation(20);
        t.add(s);
    }

    auto combo = std::make_shared<stage::ComboBox>();
    combo->setPosition(640, 260);
    combo->setSize(220, 44);
    stage::TextStyle style;
    style.size = 20;
    style.color = palette::ink;
    combo->setStyle(style);
    for (const char* item : {"Múltiplos de 2", "Múltiplos de 3", "Múltiplos de 4", "Múltiplos de 5",
                             "Múltiplos de 6", "Múltiplos de 7"})
        combo->addItem({item, ""});
    // Six items in four rows, so the open list cannot show them all at once.
    combo->setRowCount(4);
    t.add(combo);

    auto picker = std::make_shared<stage::ColorPicker>();
    picker->setPosition(900, 260);
    picker->setSelectedColor(0x3BA55C);
    t.add(picker);

    auto pen = t.add(std::make_shared<stage::Shape>());
    pen->graphics().lineStyle(5, 0xE5484D);
    pen->graphics().moveTo(80, 420);
    // A zigzag that sinks by one pixel a step: odd points lie 40 lower, so it runs through (92,
    // 461) and (104, 422) and ends at (560, 460).
    for (int i = 1; i <= 40; ++i) pen->graphics().lineTo(80 + i * 12, 420 + (i % 2 ? 40 : 0) + i);
    pen->graphics().beginFill(0x3BA55C, 0.5);
    pen->graphics().drawRect(60, 520, 300, 40);
    pen->graphics().endFill();

    // Opened last, with the rest of the screen in place, and before the pointer moves, as there is
    // no row to hover until the list is open.
    combo->open();
    // The combo box ends at 260 + 44 = 304, so one and a half rows further down is the middle of
    // the second row.
    t.stage.pointerMove(700, 304 + combo->rowHeight() * 1.5);
}

// Counts the pixels in which some channel differs by more than 48. The loops take their size from
// a, so both surfaces must have the same size; the caller checks that first.
int differingPixels(cairo_surface_t* a, cairo_surface_t* b) {
    int n = 0;
    for (int y = 0; y < cairo_image_surface_get_height(a); ++y) {
        // Each surface uses its own stride, as rows may be padded.
        auto* ra = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(a) +
                                                         y * cairo_image_surface_get_stride(a));
        auto* rb = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(b) +
                                                         y * cairo_image_surface_get_stride(b));
        for (int x = 0; x < cairo_image_surface_get_width(a); ++x)
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(int(ra[x] >> shift & 0xFF) - int(rb[x] >> shift & 0xFF)) > 48) {
                    ++n;
                    // Leaves the channel loop, so that a pixel counts once however many of its
                    // channels differ.
                    break;
                }
    }
    return n;
}

TEST(Screen, ComposedScreenLooksAsReviewed) {
    TempDir dir;
    TinyStage t;
    buildScreen(t, dir);
    // Checked before anything is written, or a screen without its open list could become the new
    // reference.
    ASSERT_EQ(t.stage.popup() != nullptr, true);
    std::string reference = std::string(RENDER_REFERENCE_DIR) + "/composed_screen.png";
    // Tests whether the variable exists, not its value: setting it to 0 writes the picture as
    // well. A missing reference is written the same way.
    if (std::getenv("MULTIPLOS_UPDATE_REFERENCES") || !std::filesystem::exists(reference)) {
        std::filesystem::create_directories(RENDER_REFERENCE_DIR);
        ASSERT_TRUE(writePng(t.stage, reference));
        // Skips instead of passing, so that a run which compared nothing can be told from one that
        // did. It also returns from the test here.
        GTEST_SKIP() << "wrote " << reference << "; review it";
    }
    std::string actual = "composed_screen.actual.png";
    // The picture goes through a PNG file like the reference, so both are compared after the same
    // conversion.
    ASSERT_TRUE(writePng(t.stage, actual));
    SurfacePtr want(cairo_image_surface_create_from_png(reference.c_str()));
    SurfacePtr got(cairo_image_surface_create_from_png(actual.c_str()));
    // For a file it cannot read, cairo returns a surface in an error state and not a null pointer,
    // so the status has to be asked for.
    ASSERT_EQ(cairo_surface_status(want.get()), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(want.get()), cairo_image_surface_get_width(got.get()));
    ASSERT_EQ(cairo_image_surface_get_height(want.get()), cairo_image_surface_get_height(got.get()));
    // Half a percent of the screen: a moved or missing element is far more.
    int allowed = 1024 * 600 / 200;
    // The limit works out as 614400 / 200 = 3072 pixels.
    int differing = differingPixels(want.get(), got.get());
    EXPECT_LE(differing, allowed) << "see " << std::filesystem::absolute(actual);
    // On failure the picture stays in the working folder, to be looked at beside the reference.
    if (differing <= allowed) std::filesystem::remove(actual);
}

}  // namespace
}  // namespace render::testing
