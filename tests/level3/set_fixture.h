// Level 3 as a pupil meets it: the whole app entered on the set, with
// helpers that pick a question in the selector, type on the set's keypad,
// tick, mark and validate, and a recorder of the reports the shell hands on.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/combo_box.h"
#include "stage/text_field.h"
#include "support/harness.h"

namespace level3test {

/// Stands in for the account part: keeps every report the shell hands on.
struct ReportRecorder : common::AccountPort {
    std::vector<common::AnswerReport> reports;
    void wire(stage::Clip&) override {}
    void imLogged() override {}
    void saveDados(const common::AnswerReport& answer) override { reports.push_back(answer); }
};

struct SetFixture : ::testing::Test {
    support::Harness app{5};
    ReportRecorder recorder;

    void SetUp() override {
        ASSERT_TRUE(app.started);
        app.shell().setAccount(&recorder);
        app.toMenu();
        app.enter("nivel3");
        app.sound.takePlayed();
    }

    stage::Node& at(const std::string& name) { return app.at("qN3." + name); }
    template <class T>
    T& at(const std::string& name) {
        return app.at<T>("qN3." + name);
    }
    bool shown(const std::string& name) { return at(name).visible(); }
    int frame() { return app.at<stage::Clip>("qN3").currentFrame(); }
    stage::TextField& field() { return at<stage::TextField>("tipoFracao.numtxt"); }

    /// Picks question n in the selector, as a pupil would.
    void pick(int n) {
        app.click("qN3.selQ");
        auto& combo = at<stage::ComboBox>("selQ");
        ASSERT_TRUE(combo.isOpen());
        app.tap(combo.revealRow(n - 1).centre(), false);
    }
    /// Touches the answer field and types the text on the set's keypad.
    void type(const std::string& text) {
        app.click("qN3.tipoFracao.numtxt");
        for (char c : text) key(c == ';' ? "btn41" : std::string("btn") + c);
    }
    void key(const std::string& name) { app.press("qN3.tecladoVirtual." + name); }
    static std::string boxName(int question, int k) {
        return question == 19 ? "boxS" + std::to_string(k) + "1" : "boxS" + std::to_string(k);
    }
    void tick(int k) { app.click("qN3.assinalaBT" + std::to_string(k)); }
    void markBox(int question, int k) { app.click("qN3." + boxName(question, k)); }
    std::vector<int> ticksShown(int options) {
        std::vector<int> shownTicks;
        for (int k = 1; k <= options; ++k)
            if (shown("assinala0" + std::to_string(k))) shownTicks.push_back(k);
        return shownTicks;
    }
    std::vector<int> marksShown(int boxes) {
        std::vector<int> shownMarks;
        for (int k = 1; k <= boxes; ++k)
            if (shown("marcadorS" + std::to_string(k))) shownMarks.push_back(k);
        return shownMarks;
    }
    int flag(int question) { return app.shell().fields().globalProblems.at(std::size_t(question - 1)); }
};

}  // namespace level3test
