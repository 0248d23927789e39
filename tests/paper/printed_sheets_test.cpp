// Printed sheets read back from the PDF: what a pupil and a teacher see on
// paper, held against the generators and against an independent solve.
#include <gtest/gtest.h>

#include "level1/birth_year.h"
#include "level1/colour_tape.h"
#include "level1/diagram.h"
#include "level1/divisor_labels.h"
#include "level1/divisor_lists.h"
#include "level1/exercise01.h"
#include "level1/goal_game.h"
#include "level1/odd_multiple.h"
#include "level1/rules/paper_wording.h"
#include "level1/worm_number.h"
#include "paper/exercise_list.h"
#include "paper/seeds.h"
#include "print_run.h"
#include "printed_document.h"
#include "solved_sheet.h"

namespace {

using namespace papertest;

struct Case {
    std::uint64_t seed;
    int sheets;
    std::string exercises;
    std::string key;
};

// Between them the cases cover both key layouts, ranges and lists, an order that isn't ascending,
// and the smallest and largest 64-bit seeds.
const Case cases[] = {
    {7, 3, "1-11", "separate"},
    {123456789, 2, "4,1,10,8", "after-each"},
    {0, 1, "9,2,3", "separate"},
    {18446744073709551615ull, 1, "5-7,11", "after-each"},
};

// Statements may hold line breaks of their own, while Entry::text joins the printed lines with
// single spaces. Both must have the same form before one is searched in the other.
std::string oneLine(std::string s) {
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

/// The statement and the numbers the generators make for exercise e of a
/// sheet of seed s, as the sheet prints them (see numbersOf).
std::pair<std::string, std::vector<int>> generated(int e, std::uint64_t sheetSeed) {
    // Each exercise gets a fresh generator from the sheet's seed and its own number, so the result
    // doesn't depend on which other exercises are on the sheet or in what order.
    common::Random r(paper::exerciseSeed(sheetSeed, e));
    std::vector<int> v;
    switch (e) {
        case 1: {
            for (const auto& row : level1::drawRelationRows(r)) v.insert(v.end(), {row.left, row.right});
            return {level1::relationsOnPaper(), v};
        }
        case 2: {
            auto d = level1::drawWorms(r);
            auto task = level1::wormTask(d.variant);
            v.assign(d.shown.begin(), d.shown.end());
            // After the numbers shown come the divisor and a flag, 1 when the greatest is asked
            // for and 0 otherwise. The order must match what numbersOf reads from the paper.
            v.insert(v.end(), {task.divisor, task.greatest ? 1 : 0});
            return {level1::wormsOnPaper(d.variant, d.number), v};
        }
        // The riddle is all in its statement, so the list of numbers stays empty.
        case 3: return {level1::birthYearRiddles()[std::size_t(level1::drawRiddle(r))].statement, v};
        case 4: {
            int n = level1::drawDivisorListNumber(r);
            return {level1::divisorListOnPaper(n), {n}};
        }
        case 5: {
            auto [a, b] = level1::drawWalkPair(r);
            return {level1::walkStory(a, b), {a, b}};
        }
        case 6: {
            auto d = level1::drawGoal(r);
            v = {d.n};
            v.insert(v.end(), d.options.begin(), d.options.end());
            return {level1::goalOnPaper(d.n), v};
        }
        case 7: {
            auto d = level1::drawLabels(r);
            v = {d.v};
            v.insert(v.end(), d.labels.begin(), d.labels.end());
            return {level1::labelsOnPaper(d.v), v};
        }
        case 8:
        case 9: {
            // The exercise number is itself the DiagramKind value, so 8 and 9 can be cast
            // directly.
            auto d = level1::drawDiagramItem(r, level1::DiagramKind(e));
            // Smaller first, whichever way round they were drawn: a = 6 and b = 4 give 4, 6.
            v = {std::min(d.a, d.b), std::max(d.a, d.b)};
            v.insert(v.end(), d.pieces.begin(), d.pieces.end());
            return {"Escreve cada número na parte certa do diagrama.", v};
        }
        case 10: {
            auto d = level1::drawTape(r);
            return {level1::tapeOnPaper(level1::tapeQuestion(d.tape)), {d.tape.p}};
        }
        default: {
            int n = level1::drawOddMultipleNumber(r);
            // Only the end of the statement is compared, the part that carries the number.
            return {"que seja menor ou igual a " + std::to_string(n) + ".", {n}};
        }
    }
}

// Each test gets its own fixture object, hence its own folder, removed when the test ends.
class PrintedSheets : public ::testing::TestWithParam<Case> {
protected:
    Folder folder;

    PrintedDocument printed(const Case& c, const std::string& name) {
        std::string pdf = folder.file(name);
        auto run = print({"--out", pdf, "--seed", std::to_string(c.seed), "--sheets", std::to_string(c.sheets),
                          "--exercises", c.exercises, "--key", c.key});
        // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns one. If no PDF was written, readPrinted throws and the test fails
        // there.
        EXPECT_EQ(run.status, 0) << run.err;
        return readPrinted(pdf);
    }
};

TEST_P(PrintedSheets, EverySheetHoldsTheGeneratorsExercisesOfItsPrintedSeed) {
    const Case& c = GetParam();
    auto doc = printed(c, "sheets.pdf");
    // Expands ranges in the order given: "5-7,11" becomes 5, 6, 7, 11.
    auto numbers = paper::parseExerciseList(c.exercises).exercises;
    // Must stop the test on a mismatch: front() below needs at least one sheet.
    ASSERT_EQ(int(doc.sheets.size()), c.sheets);
    EXPECT_EQ(doc.sheets.front().seed, c.seed) << "sheet 1 has the seed asked for";
    for (const auto& sheet : doc.sheets) {
        SCOPED_TRACE("sheet " + std::to_string(sheet.sheet) + ", seed " + std::to_string(sheet.seed));
        EXPECT_EQ(sheet.sheets, c.sheets);
        ASSERT_EQ(sheet.exercises.size(), numbers.size());
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const Entry& e = sheet.exercises[i];
            ASSERT_EQ(e.number, numbers[i]);
            // Generated from the seed read off the paper, not from the case's, so the test proves
            // that the printed seed alone is enough to make the sheet again.
            auto [statement, values] = generated(e.number, sheet.seed);
            EXPECT_NE(e.text().find(oneLine(statement)), std::string::npos) << e.number << ": " << e.text();
            auto read = numbersOf(e);
            EXPECT_EQ(read.error, "");
            EXPECT_EQ(read.values, values) << "exercise " << e.number;
        }
    }
    // Every sheet's seed is printed on each of its pages, with its count.
    for (const auto& sheet : doc.sheets)
        for (int page = 1; page <= sheet.pages; ++page) {
            std::string footer = "Ficha " + std::to_string(sheet.sheet) + " de " + std::to_string(c.sheets) +
                                 " · semente " + std::to_string(sheet.seed);
            std::string count = "página " + std::to_string(page) + " de " + std::to_string(sheet.pages);
            // Exactly one page may carry each footer: 0 means a page without its count, 2 a number
            // repeated. The sheet's footer must open the line, so the pages of an after-each key,
            // whose footers begin with "Soluções", are not counted.
            EXPECT_EQ(std::count_if(doc.pageFooters.begin(), doc.pageFooters.end(),
                                    [&](const std::string& f) {
                                        return f.rfind(footer, 0) == 0 && f.find(count) != std::string::npos;
                                    }),
                      1)
                << footer << " " << count;
        }
}

TEST_P(PrintedSheets, TheKeyAgreesWithAnIndependentSolveOfThePrintedNumbers) {
    const Case& c = GetParam();
    auto doc = printed(c, "key.pdf");
    for (const auto& sheet : doc.sheets) {
        SCOPED_TRACE("sheet " + std::to_string(sheet.sheet));
        // Checked before the lookup below, since operator[] on a map would quietly add an empty
        // key for a missing sheet.
        ASSERT_EQ(doc.keys.count(sheet.sheet), 1u);
        const PrintedKey& key = doc.keys[sheet.sheet];
        EXPECT_EQ(key.seed, sheet.seed);
        ASSERT_EQ(key.answers.size(), sheet.exercises.size());
        for (std::size_t i = 0; i < sheet.exercises.size(); ++i) {
            const Entry& form = sheet.exercises[i];
            const Entry& answer = key.answers[i];
            SCOPED_TRACE("exercise " + std::to_string(form.number) + ": " + answer.text());
            ASSERT_EQ(answer.number, form.number);
            // Diagram answers are compared region by region as a whole, not as text, so they skip
            // the checks on wording below.
            if (form.number == 8 || form.number == 9) {
                EXPECT_EQ(regionsInKey(answer), solveRegions(form));
                continue;
            }
            auto expected = solve(form);
            ASSERT_EQ(expected.error, "");
            // An empty firstLine means the exercise has no fixed opening to its answer; then only
            // the texts in holds are looked for.
            if (!expected.firstLine.empty()) {
                // The answer comes first; a long list may wrap onto the next lines.
                std::string text = answer.text();
                ASSERT_FALSE(answer.lines.empty());
                // Compared with the joined text of the whole answer, because the printed first
                // line may end before the expected one does.
                EXPECT_EQ(text.substr(0, expected.firstLine.size()), expected.firstLine);
                // The match must end at a word's end: an expected "1, 2" is not satisfied by a
                // printed "1, 24".
                EXPECT_TRUE(text.size() == expected.firstLine.size() || text[expected.firstLine.size()] == ' ') << text;
            }
            for (const auto& text : expected.holds) EXPECT_NE(answer.text().find(text), std::string::npos) << text;
        }
    }
}

// Two promises: equal options give equal text, and any one sheet can be had again from its own
// seed without the rest of its print.
TEST_P(PrintedSheets, TheSameSeedPrintsTheSameTextAndASheetPrintsAgainAloneFromItsSeed) {
    const Case& c = GetParam();
    std::string first = folder.file("first.pdf"), second = folder.file("second.pdf");
    auto args = [&](const std::string& out) {
        return std::vector<std::string>{"--out", out, "--seed", std::to_string(c.seed), "--sheets", std::to_string(c.sheets),
                                        "--exercises", c.exercises, "--key", c.key};
    };
    ASSERT_EQ(print(args(first)).status, 0);
    ASSERT_EQ(print(args(second)).status, 0);
    // The extracted text is compared, keys included, and not the files' bytes.
    EXPECT_EQ(rawText(first), rawText(second));

    auto whole = readPrinted(first);
    const auto& last = whole.sheets.back();
    std::string alone = folder.file("alone.pdf");
    // --sheets is left out, so one sheet is printed, and the first sheet of a print uses the given
    // seed unchanged. That is why the last sheet's seed brings back that sheet.
    ASSERT_EQ(print({"--out", alone, "--seed", std::to_string(last.seed), "--exercises", c.exercises}).status, 0);
    auto again = readPrinted(alone);
    ASSERT_EQ(again.sheets.size(), 1u);
    EXPECT_EQ(again.sheets[0].seed, last.seed);
    // Only the exercises are compared. The footers differ rightly: the third sheet of three says
    // "Ficha 3 de 3", and alone it says "Ficha 1 de 1".
    ASSERT_EQ(again.sheets[0].exercises.size(), last.exercises.size());
    for (std::size_t i = 0; i < last.exercises.size(); ++i)
        EXPECT_EQ(again.sheets[0].exercises[i].text(), last.exercises[i].text());
}

// Runs each of the three tests above once for every case, twelve in all.
INSTANTIATE_TEST_SUITE_P(Seeds, PrintedSheets, ::testing::ValuesIn(cases));

}  // namespace
