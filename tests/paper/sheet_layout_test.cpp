// What the printed sheets read from the app's layout.
#include <gtest/gtest.h>

#include <filesystem>

#include "level1/odd_multiple.h"
#include "paper/sheet_layout.h"

namespace {

std::unique_ptr<paper::SheetLayout> layout() {
    std::vector<std::string> errors;
    auto l = paper::SheetLayout::load(LAYOUT_DIR, errors);
    // The message is built only when the expectation fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return l;
}

TEST(SheetLayout, TheStatementsPicturesAndRelationsThePaperTakes) {
    auto l = layout();
    ASSERT_TRUE(l);
    // The two lists together cover frames 1 to 11: a frame either has a fixed statement or gives
    // an empty string.
    for (int frame : {1, 5, 8, 9, 11}) EXPECT_FALSE(l->fixedStatement(frame).empty()) << frame;
    for (int frame : {2, 3, 4, 6, 7, 10}) EXPECT_EQ(l->fixedStatement(frame), "") << frame;
    EXPECT_EQ(l->relations(), (std::vector<std::string>{"é divisor de", "é múltiplo de", "é divisível por"}));
    std::vector<std::string> pictures = {l->artOnFrame(3, "retrato"), l->artOnFrame(8, "conjuntos"),
                                         l->artOnFrame(9, "conjuntos")};
    // Pictures are looked up in two ways, by a name on a frame and by class; both must lead to a
    // file that exists.
    for (const char* c : {"q1Worm", "q1Goal", "q1Option", "q1Label", "q1Piece"}) pictures.push_back(l->artOfClass(c));
    for (const auto& p : pictures) EXPECT_TRUE(std::filesystem::exists(p)) << p;
    struct Child {
        int frame;
        const char* name;
    } placed[] = {{7, "bt71"}, {7, "nD71"}, {8, "esq08"}, {9, "meio09"}, {8, "dir08"},
                  {8, "fatores81"}, {9, "fatores92"}, {10, "bt1"}, {10, "txt101"}, {10, "pista10op1"}};
    for (const auto& c : placed) EXPECT_NE(l->childOnFrame(c.frame, c.name), nullptr) << c.name;
}

TEST(SheetLayout, APanelReadsRowByRowWithItsFieldsFilledIn) {
    auto l = layout();
    ASSERT_TRUE(l);
    auto fields = level1::panelFields(120);
    std::map<std::string, std::string> named;
    // Fields are named from t1 on, so the field at index 8 is the t9 removed further down.
    for (std::size_t i = 0; i < fields.size(); ++i) named["t" + std::to_string(i + 1)] = fields[i];
    auto lines = l->panelLines("q1OddExplanation", named);
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines.front(), "Como se chega à resposta");
    // Pieces side by side on one row, punctuation against the word before it.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "A contar para trás a partir de 120: 120, 119, …"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), ":: 115 não é múltiplo de 3;"), lines.end());
    // 105 is the greatest odd multiple of 15 up to 120, so the panel's last line must end the
    // count there.
    EXPECT_EQ(lines.back().rfind(":: 105 é múltiplo de 3", 0), 0u);

    // A field left empty leaves no line of its own.
    named.erase("t9");
    // The panel must close up by exactly one line when the field is gone, with no blank line in
    // its place.
    auto shorter = l->panelLines("q1OddExplanation", named);
    EXPECT_EQ(shorter.size(), lines.size() - 1);
    EXPECT_TRUE(l->panelLines("noSuchPanel", named).empty());
}

TEST(SheetLayout, AFolderWithoutALayoutIsRefusedWithItsReason) {
    std::vector<std::string> errors;
    EXPECT_EQ(paper::SheetLayout::load("/nonexistent", errors), nullptr);
    // A refusal gives both a null layout and a reason that names the folder.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("/nonexistent"), std::string::npos);
}

}  // namespace
