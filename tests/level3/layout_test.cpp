// The layout holds every name the set's code looks up, on the frames where
// it looks them up, and its selector and option labels come from the
// question texts.
#include <gtest/gtest.h>

#include <fstream>

#include "level3/answer_key.h"
#include "loader/layout_loader.h"
#include "stage/combo_box.h"
#include "stage/library.h"
#include "stage/text_field.h"
#include "support/harness.h"
#include "support/text_fit.h"

namespace {

// Compares three sources that must agree: the level 3 layout, the label text files and the
// question table behind level3::question. The name check loads a library by itself and asks
// loader::checkNames. The selector and statement tests start the whole app through
// support::Harness and inspect live nodes, while the choice count needs only the table and the
// files. The loops over questions put the question number in their messages, so one run shows
// which of them fail.
std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    // Blank lines are dropped, so they never count as labels. A file that cannot be opened gives
    // an empty list, which then fails the count checks of the callers.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// Pads to the form used in the file names: 7 gives "07", so question 7 reads q07-opcoes.txt, and
// 12 stays "12".
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

const std::string texts = std::string(LAYOUT_DIR) + "/texts/level3/";

}  // namespace

TEST(Level3Layout, EveryNameTheCodeLooksUpIsOnItsFrame) {
    stage::Library lib;
    auto loaded = loader::loadLibrary(std::string(LAYOUT_DIR) + "/library.xml", lib);
    ASSERT_TRUE(loaded.ok()) << loaded.errors.front();

    // Names needed whichever question is shown. They are checked alone on frame 2 and again with
    // each question's own names on its frame.
    std::vector<std::string> shared = {"selQ", "trocarimg", "eyeSol", "jaResolvi", "certo", "errado",
                                       "tipoFracao.numtxt", "tipoFracao.dentxt", "tipoFracao.tracoF",
                                       "tipoFracao.marcadorN", "tipoFracao.marcadorD", "tipoFracao.certo",
                                       "tipoFracao.certo.stars", "tipoFracao.errado", "tecladoVirtual.btn41.nameE",
                                       "tecladoVirtual.btn91", "tecladoVirtual.btback",
                                       "tecladoVirtual.bt_close_tv"};
    for (int d = 0; d <= 9; ++d) shared.push_back("tecladoVirtual.btn" + std::to_string(d) + ".nameE");
    EXPECT_EQ(loader::checkNames(lib, "nivel3MC", 2, shared), std::vector<std::string>{});
    EXPECT_EQ(loader::checkNames(lib, "nivel3MC", 1, {"validar"}), std::vector<std::string>{})
        << "the shell shows question 1's validate button before it sends the set to frame 1";

    for (int n = 1; n <= level3::questionCount; ++n) {
        const auto& q = level3::question(n);
        // A fresh copy per question, so that one question's button and boxes are not demanded on
        // the next question's frame.
        std::vector<std::string> names = shared;
        names.insert(names.end(), {q.validateButton, "PR", "PR.closePR"});
        if (q.statementIgnoresPointer) names.push_back("txt");
        for (int k = 1; k <= q.options; ++k) {
            names.push_back("assinalaBT" + std::to_string(k));
            names.push_back("assinala0" + std::to_string(k));
        }
        // A box has a name of its own, but its mark is numbered by position from 1: boxes[0] goes
        // with marcadorS1. A question without boxes adds nothing here.
        for (std::size_t k = 1; k <= q.boxes.size(); ++k) {
            names.push_back(q.boxes[k - 1]);
            names.push_back("marcadorS" + std::to_string(k));
        }
        EXPECT_EQ(loader::checkNames(lib, "nivel3MC", q.frame(), names), std::vector<std::string>{}) << "question " << n;
    }
}

TEST(Level3Layout, TheSelectorCarriesTheLabelsOfItsTextFileWithTheData1To30) {
    support::Harness app;
    ASSERT_TRUE(app.started);
    auto labels = linesOf(texts + "selector.txt");
    // Stops the test on a wrong count, because the loop below indexes labels by the selector's
    // positions.
    ASSERT_EQ(labels.size(), 30u);
    const auto& items = app.at<stage::ComboBox>("qN3.selQ").items();
    ASSERT_EQ(items.size(), 30u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].label, labels[i]);
        EXPECT_EQ(items[i].data, std::to_string(i + 1));
    }
}

TEST(Level3Layout, EachTickOrBoxQuestionHasOneLabelPerChoice) {
    for (int n = 1; n <= level3::questionCount; ++n) {
        const auto& q = level3::question(n);
        if (q.kind == level3::Kind::Typed) continue;
        // Tick questions count their options and the remaining kind counts its boxes. Typed
        // questions were skipped above, so no file is read for them.
        std::size_t choices = q.kind == level3::Kind::Tick ? std::size_t(q.options) : q.boxes.size();
        EXPECT_EQ(linesOf(texts + "q" + twoDigits(n) + "-opcoes.txt").size(), choices) << "question " << n;
    }
}

TEST(Level3Layout, EachStatementEndsAboveWhatItsQuestionDrawsBelowIt) {
    support::Harness app;
    ASSERT_TRUE(app.started);
    app.toMenu();
    app.enter("nivel3");
    auto& set = app.at<stage::Clip>("qN3");
    support::TextFit fit;
    for (int n = 1; n <= level3::questionCount; ++n) {
        // The frame decides which children exist, so the jump has to come before the search for
        // the statement.
        set.gotoAndStop(level3::question(n).frame());
        // The statement is the wrapped text under the question's title.
        const stage::TextField* statement = nullptr;
        for (const auto& child : set.children())
            if (auto* t = dynamic_cast<const stage::TextField*>(child.get()); t && t->multiline() && t->y() == -100)
                statement = t;
        ASSERT_NE(statement, nullptr) << "question " << n;
        stage::Rect text = fit.box(*statement, statement->text());
        // The fitted box is relative to the field, so the field's position is added to compare it
        // with boundsInParent.
        double left = statement->x() + text.x, right = statement->x() + text.right();
        double bottom = statement->y() + text.bottom();
        for (const auto& child : set.children()) {
            if (child.get() == statement || !child->visible()) continue;
            stage::Rect r = child->boundsInParent();
            // "Below" is measured from the statement's top, not from the end of its text, so that
            // a child already overlapped by the text is still caught. With y at -100 and a fitted
            // bottom of 60, the text ends at -40: a child starting at -50 fails and one at -40
            // passes.
            bool below = r.y > statement->y(), beside = r.x < right && r.right() > left;
            if (below && beside && !r.empty()) {
                EXPECT_LE(bottom, r.y) << "question " << n << ": the statement runs into "
                                      << (child->name().empty() ? "a drawing" : child->name());
            }
        }
    }
}
