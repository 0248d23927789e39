// The whole app opened on the review lessons, driven as a pupil drives it:
// clicks and presses land where the pupil's would, on whatever lies on top.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/text_field.h"
#include "support/harness.h"

namespace lessons_test {

/// The page-1 views, as the shared controls they show.
inline const std::string summaryView = "quadroResumo avancarResumo av re";
inline const std::string titleView = "quadroResumoVBT pipoIni paginasNav av re";
inline const std::string plainView = "quadroResumoVBT av re";

class Pupil {
public:
    support::Harness app{3};

    /// Opens the lessons from the main menu.
    Pupil() {
        EXPECT_TRUE(app.started);
        app.toMenu();
        app.enter("nivel0");
    }

    stage::Clip& lesson() { return app.at<stage::Clip>("recorda"); }
    int page() { return lesson().currentFrame(); }
    std::string pageNumber() { return app.at<stage::TextField>("recorda.paginasT").text(); }

    /// Whether a control of the lessons is visible; false when the page on
    /// show does not have it.
    bool shown(const std::string& path) {
        stage::Node* node = lesson().descendant(path);
        return node && node->visible();
    }

    /// The visible ones among the controls that make the page-1 views.
    std::string controls() {
        std::string list;
        for (const char* name :
             {"quadroResumo", "avancarResumo", "quadroResumoVBT", "pipoIni", "paginasNav", "av", "re"})
            if (shown(name)) list += (list.empty() ? "" : " ") + std::string(name);
        return list;
    }

    /// A click on a control of the lessons, which must be on show and on top.
    void tap(const std::string& path) {
        std::string full = "recorda." + path;
        ASSERT_TRUE(app.at(full).onStage()) << full << " is not on show";
        ASSERT_EQ(app.click(full), full) << "something lies over " << full;
    }
    /// A pointer press and release, for the keys and the grid's cells.
    void press(const std::string& path) {
        std::string full = "recorda." + path;
        ASSERT_TRUE(app.at(full).onStage()) << full << " is not on show";
        ASSERT_EQ(app.press(full), full) << "something lies over " << full;
    }

    /// Types on the lessons' keypad, "del" for the delete key.
    void type(const std::string& keys) {
        for (char c : keys) press("tecladoVirtual." + keyFor(c));
    }
    static std::string keyFor(char c) {
        if (c == ';') return "btn41";
        if (c == ',') return "btn91";
        return "btn" + std::string(1, c);
    }
    std::string boxText() { return app.at<stage::TextField>("recorda.tipoFracao2.numtxt").text(); }

    /// Goes to a lesson page as a pupil does: the section buttons brought
    /// up if they are hidden, the section button, then forward.
    void goTo(int target) {
        if (!shown("paginasNav")) {
            if (!shown("avancarResumo")) tap("quadroResumoVBT");
            tap("avancarResumo");
        }
        static const int starts[] = {2, 10, 20, 30, 40, 50, 60, 70};
        int section = 0;
        while (section < 7 && starts[section + 1] <= target) ++section;
        tap("paginasNav.bp" + std::to_string(section + 1));
        while (page() < target) tap("av");
        ASSERT_EQ(page(), target);
    }
    /// Clicks the controls in turn; "page:N" goes to page N.
    void follow(const std::vector<std::string>& steps) {
        for (const std::string& step : steps) {
            if (step.rfind("page:", 0) == 0)
                goTo(std::stoi(step.substr(5)));
            else
                tap(step);
        }
    }
};

}  // namespace lessons_test
