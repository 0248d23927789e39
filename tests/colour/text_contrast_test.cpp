// Every text a pupil reads stands out from what lies behind it: at least
// 4.5:1, or 3:1 for text of 24 px and more. Each screen is drawn with its
// texts hidden, and each text's colour (and the colours of its markup) is
// held against the colour most of its box shows. Texts dimmed with a
// switched-off control are left out: they are meant to look off.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "screen_picture.h"
#include "stage/text_field.h"
#include "support/harness.h"
#include "tools/colour_vision.h"

namespace {

std::string hex(std::uint32_t rgb) {
    char out[8];
    std::snprintf(out, sizeof out, "%06x", rgb);
    return out;
}

double shownAlpha(const stage::Node& n) {
    double a = 1;
    for (const stage::Node* p = &n; p; p = p->parent()) a *= p->alpha();
    return a;
}

/// The colours a text is drawn in: its own, and those its markup names.
std::vector<std::uint32_t> inksOf(const stage::TextField& t) {
    std::vector<std::uint32_t> inks{t.textColor()};
    if (!t.markup()) return inks;
    static const std::regex colour(R"((?:foreground|color|fgcolor)=["']#([0-9a-fA-F]{6})["'])");
    for (std::sregex_iterator it(t.text().begin(), t.text().end(), colour), end; it != end; ++it)
        inks.push_back(std::uint32_t(std::stoul((*it)[1].str(), nullptr, 16)));
    return inks;
}

/// Something of another control lies over the text's middle (a panel over
/// a button that waits beneath it): the pupil does not see the text.
bool isCovered(const stage::TextField& t) {
    const stage::Node* hit = t.stage()->hitTest(t.stageBounds().centre());
    for (const stage::Node* n = &t; n; n = n->parent())
        if (n == hit) return false;
    for (const stage::Node* n = hit; n; n = n->parent())
        if (n == &t) return false;
    return hit != nullptr;
}

struct Contrast : ::testing::Test {
    support::Harness app{1};
    std::vector<std::string> failures;

    /// The texts shown under `within` (a path; "" for everything).
    void check(const std::string& screen, const std::string& within = "") {
        std::vector<stage::TextField*> texts;
        std::function<void(stage::Node&)> walk = [&](stage::Node& n) {
            if (!n.visible()) return;
            if (auto* t = dynamic_cast<stage::TextField*>(&n); t && !t->text().empty() && !t->input() &&
                                                               shownAlpha(*t) > 0.99 && t->tint().amount == 0)
                texts.push_back(t);
            if (auto* c = dynamic_cast<stage::Clip*>(&n))
                for (auto& k : c->children()) walk(*k);
        };
        walk(within.empty() ? static_cast<stage::Node&>(*app.stage().root()) : app.at(within));
        for (auto* t : texts) t->hide();
        colourtest::ScreenPicture shot(app.core.renderer(), app.stage());
        for (auto* t : texts) t->show();
        for (auto* t : texts) {
            stage::Rect box = t->stageBounds();
            if (isCovered(*t)) continue;
            if (box.right() <= 0 || box.x >= stage::Stage::width || box.bottom() <= 0 || box.y >= stage::Stage::height)
                continue;
            const std::uint32_t background = shot.commonest(box);
            const double needed = t->style().size >= 24 ? 3.0 : 4.5;
            for (std::uint32_t ink : inksOf(*t)) {
                double ratio = tools::contrastRatio(ink, background);
                if (ratio < needed)
                    failures.push_back(screen + ": " + t->path() + " #" + hex(ink) + " on #" + hex(background) + " " +
                                       std::to_string(ratio).substr(0, 4) + ":1 \"" + t->text().substr(0, 30) + "\"");
            }
        }
    }
    void report() {
        std::string all;
        for (const auto& f : failures) all += f + "\n";
        EXPECT_TRUE(failures.empty()) << failures.size() << " texts fall short:\n" << all;
    }
};

}  // namespace

TEST_F(Contrast, TheMenuAndItsPanels) {
    app.toMenu();
    check("menu");
    app.click("subBT.creditos");
    app.advance(1.5);
    check("credits", "creditosMC");
    app.click("creditosMC.btfechar");
    app.advance(1.5);
    app.click("subBT.loginButton");
    app.advance(1.5);
    check("login", "autenticacao");
    app.click("autenticacao.jogarRegisto");
    app.advance(1.5);
    check("registration", "registroVelkaria");
    app.stage().keyDown(stage::Key::Escape);
    app.advance(1.5);
    app.stage().keyDown(stage::Key::Menu);
    check("device menu", "menuAndroid");
    report();
}

TEST_F(Contrast, EveryExerciseOfLevelOne) {
    app.toMenu();
    app.enter("nivel1");
    auto& sheet = app.at<stage::Clip>("qN1");
    for (int k = 1; k <= 11; ++k) {
        sheet.gotoAndStop(k);
        check("level 1, exercise " + std::to_string(k), "qN1");
        check("level 1 chrome, exercise " + std::to_string(k), "");
    }
    report();
}

TEST_F(Contrast, EveryQuestionOfLevelThreeAndEveryLessonPage) {
    struct Activity {
        const char* card;
        const char* clip;
        int firstFrame;  // the frames before it hold no question
    } activities[] = {{"nivel3", "qN3", 3}, {"nivel0", "recorda", 1}};
    for (const auto& a : activities) {
        app.toMenu();
        app.enter(a.card);
        auto& clip = app.at<stage::Clip>(a.clip);
        for (int frame = a.firstFrame; frame <= clip.totalFrames(); ++frame) {
            clip.gotoAndStop(frame);
            check(std::string(a.clip) + ", frame " + std::to_string(frame), a.clip);
        }
        app.click("retmenu");
        app.advance(3);
    }
    report();
}
