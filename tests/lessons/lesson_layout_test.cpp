/*
 * Checks the lesson layout against what the code expects of it: that it loads without faults, that
 * the names looked up exist on the frames where they are used, that frame labels and anchors are
 * in place, and that each page's text fits and draws without problems. The name checks work on the
 * library's definitions, while the last test opens the real lesson and draws every page off
 * screen.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>

#include "lessons/lesson_pages.h"
#include "loader/layout_loader.h"
#include "render/cairo_handles.h"
#include "render/renderer.h"
#include "stage/text_field.h"
#include "support/harness.h"
#include "support/text_fit.h"

namespace {

// Loads the library afresh and keeps the errors whose text contains "/lessons/", so a fault in
// another part of the layout does not fail this test.
std::vector<std::string> lessonFaults() {
    stage::Library library;
    auto loaded = loader::loadLibrary(std::string(LAYOUT_DIR) + "/library.xml", library);
    std::vector<std::string> faults;
    for (const auto& e : loaded.errors)
        if (e.find("/lessons/") != std::string::npos) faults.push_back(e);
    return faults;
}

// Both ends are included: numbered("paginasNav.bp", 1, 8) gives eight names, bp1 to bp8.
std::vector<std::string> numbered(const std::string& prefix, int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(LessonLayout, LoadsWithoutFaults) { EXPECT_EQ(lessonFaults(), std::vector<std::string>{}); }

TEST(LessonLayout, EveryNameTheCodeLooksUpIsOnTheFramesWhereItIsUsed) {
    support::Harness app;
    const auto& lib = app.stage().library();
    const std::vector<std::string> everyPage =
        std::vector<std::string>{"av", "re", "quadroResumoVBT", "avancarResumo", "paginasNav", "paginasT", "retmenu",
                                 "tecladoVirtual", "tecladoVirtual.btn41", "tecladoVirtual.btn41.nameE",
                                 "tecladoVirtual.btn91", "tecladoVirtual.btn91.nameE", "tecladoVirtual.btback",
                                 "tecladoVirtual.bt_close_tv", "tipoFracao2", "tipoFracao2.numtxt",
                                 "tipoFracao2.marcadorN", "txtPagina"} +
        numbered("paginasNav.bp", 1, 8) + numbered("tecladoVirtual.btn", 0, 9);
    // Each page is checked on its own because a control can be present on one frame and absent on
    // another. An empty result means that every name was found, and comparing whole lists lets a
    // failure print its contents.
    for (int page = 1; page <= lessons::pageCount; ++page)
        EXPECT_EQ(loader::checkNames(lib, "recorda", page, everyPage), std::vector<std::string>{}) << page;

    std::vector<std::string> board = {"quadroResumo"};
    for (const char* topic : {"propriedadesMC.propriedadesB", "mdcMC.mdcB", "mmcMC.mmcB"}) {
        // The part before the dot is the panel: "mdcMC.mdcB" gives "mdcMC", and so the names
        // quadroResumo.mdcMC, its botaoClose and quadroResumo.mdcMC.mdcB.
        std::string panel = std::string(topic).substr(0, std::string(topic).find('.'));
        board = board + std::vector<std::string>{"quadroResumo." + panel, "quadroResumo." + panel + ".botaoClose",
                                                 std::string("quadroResumo.") + topic};
    }
    board = board + numbered("quadroResumo.botaoP", 1, 3) + std::vector<std::string>{"pipoIni"};
    EXPECT_EQ(loader::checkNames(lib, "recorda", 1, board), std::vector<std::string>{});
    EXPECT_EQ(loader::checkNames(lib, "recorda", 2, {"pipoIni"}), std::vector<std::string>{});
    // These are the judging pages, each one after its question page, where the tick is looked up.
    for (int page : {39, 48, 51})
        EXPECT_EQ(loader::checkNames(lib, "recorda", page, {"certo"}), std::vector<std::string>{}) << page;
    EXPECT_EQ(loader::checkNames(lib, "recorda", 35, numbered("quadriculas.boxPC", 1, 96)),
              std::vector<std::string>{});
}

TEST(LessonLayout, TheBoardsLabelsTheSectionsAndThePlacementsAreThere) {
    support::Harness app;
    const stage::ClassDef* lesson = app.stage().library().findClass("recorda");
    ASSERT_NE(lesson, nullptr);
    EXPECT_EQ(lesson->frames, lessons::pageCount);
    EXPECT_EQ(lesson->frameOf("mdcpos"), 53);
    EXPECT_EQ(lesson->frameOf("mmcpos"), 62);
    EXPECT_EQ(lesson->frameOf("propriedades"), 82);
    // The play from "propriedades" must stop soon, on a page of its own.
    EXPECT_TRUE(lessons::letsPlayOn(82));
    // Playing from 82 therefore moves one page and rests on 83; if 83 let it go on, the play would
    // run past the end of the lesson.
    EXPECT_FALSE(lessons::letsPlayOn(83));
    for (const char* anchor : {"caixaPagina38", "tecladoPagina38", "caixaPaginas47e50", "tecladoPaginas47e50"})
        EXPECT_EQ(lesson->anchors.count(anchor), 1u) << anchor;
}

TEST(LessonLayout, EveryPageHasItsTextWhichFitsAndItsPicturesAreFound) {
    support::Harness app;
    ASSERT_TRUE(app.started);
    app.toMenu();
    app.enter("nivel0");
    auto& lesson = app.at<stage::Clip>("recorda");
    render::Renderer renderer;
    std::vector<std::string> problems;
    // Problems are gathered over all the draws and compared once at the end, so a single run
    // reports every page's faults.
    renderer.setProblemReporter([&problems](const std::string& p) { problems.push_back(p); });
    render::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 600));
    render::ContextPtr cr = render::contextOn(surface.get());
    support::TextFit fit;
    auto fits = [&fit](const stage::TextField& field) { return fit.fits(field); };
    for (int page = 1; page <= lessons::pageCount; ++page) {
        lesson.gotoAndStop(page);
        // The text is looked up again for each page, so no reference to it is held across a change
        // of frame.
        auto& text = lesson.get<stage::TextField>("txtPagina");
        // A low floor that catches a page left empty or nearly so; it sets no intended length.
        EXPECT_GT(text.text().size(), 20u) << "page " << page;
        EXPECT_TRUE(text.onStage()) << "page " << page;
        EXPECT_TRUE(fits(text)) << "page " << page << " does not fit its box";
        renderer.draw(cr.get(), app.stage(), 1);
    }
    // The summary board is on page 1, so the lesson returns there before its panels are examined.
    lesson.gotoAndStop(1);
    for (const char* panel : {"propriedadesMC", "mdcMC", "mmcMC"}) {
        auto& clip = lesson.get<stage::Clip>("quadroResumo").get<stage::Clip>(panel);
        // Each panel is made visible so that the draw below covers it; none is hidden again, so
        // later draws include the earlier panels.
        clip.show();
        for (const auto& child : clip.children())
            if (auto* text = dynamic_cast<stage::TextField*>(child.get())) {
                // The cast gives null for children that are not text fields, which are passed
                // over; fields nested deeper in the panel are not visited.
                EXPECT_TRUE(fits(*text)) << panel;
            }
        renderer.draw(cr.get(), app.stage(), 1);
    }
    EXPECT_EQ(problems, std::vector<std::string>{});
    EXPECT_EQ(fit.problems(), std::vector<std::string>{});
}
