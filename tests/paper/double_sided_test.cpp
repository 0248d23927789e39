// A class set printed for both sides of the paper and the key a teacher
// marks with, read back from the PDF: every sheet and every sheet's key
// starts on a front, a back left blank says so, each key page names its
// sheet, and a long list of divisors wraps between its numbers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "level1/rules/paper_wording.h"
#include "print_run.h"
#include "printed_document.h"

namespace {

using namespace papertest;

struct PageKind {
    enum { Sheet, Key, Blank, Other } kind = Other;
    int sheet = 0, page = 0;  ///< which sheet, and the page within its unit
};

PageKind kindOf(const std::string& text) {
    static const std::regex sheetFoot(R"((^|\n)Ficha (\d+) de \d+ · semente \d+.*página (\d+) de \d+)");
    static const std::regex keyFoot(R"((^|\n)Soluções · Ficha (\d+) de \d+ · semente \d+.*página (\d+) de \d+)");
    std::smatch m;
    if (text.find("Página deixada em branco") != std::string::npos) return {PageKind::Blank};
    if (std::regex_search(text, m, keyFoot)) return {PageKind::Key, std::stoi(m[2]), std::stoi(m[3])};
    if (std::regex_search(text, m, sheetFoot)) return {PageKind::Sheet, std::stoi(m[2]), std::stoi(m[3])};
    return {};
}

std::vector<std::string> printedPages(const Folder& folder, std::vector<std::string> args) {
    std::string pdf = folder.file("class.pdf");
    args.insert(args.begin(), {"--out", pdf});
    auto run = print(args);
    EXPECT_EQ(run.status, 0) << run.err;
    return pageTexts(pdf);
}

TEST(DoubleSided, EverySheetAndEveryKeyStartsOnAFrontAndABlankBackSaysSo) {
    Folder folder;
    struct Case {
        std::vector<std::string> args;
        bool doubleSided;
    } cases[] = {
        {{"--seed", "5", "--sheets", "3"}, true},
        {{"--seed", "5", "--sheets", "3", "--key", "after-each"}, true},
        {{"--seed", "77", "--sheets", "2", "--paper", "letter", "--key", "after-each"}, true},
        {{"--seed", "8", "--sheets", "2", "--exercises", "3,4"}, true},  // one page a sheet: a blank back each
        {{"--seed", "5", "--sheets", "3", "--single-sided"}, false},
    };
    for (const auto& c : cases) {
        std::string named;
        for (const auto& a : c.args) named += a + " ";
        SCOPED_TRACE(named);
        auto pages = printedPages(folder, c.args);
        int sheetsStarted = 0, keysStarted = 0, blanks = 0;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            auto k = kindOf(pages[i]);
            ASSERT_NE(k.kind, PageKind::Other) << "page " << i + 1 << ": " << pages[i];
            if (k.kind == PageKind::Blank) {
                ++blanks;
                // A blank back follows the last page of a unit, on a back.
                EXPECT_EQ(i % 2, 1u) << "page " << i + 1;
                continue;
            }
            if (k.page != 1) continue;
            (k.kind == PageKind::Sheet ? sheetsStarted : keysStarted)++;
            if (c.doubleSided) EXPECT_EQ(i % 2, 0u) << "page " << i + 1 << " starts a unit on a back";
        }
        EXPECT_EQ(sheetsStarted, c.args[3] == "3" ? 3 : 2);
        EXPECT_EQ(keysStarted, sheetsStarted) << "one key per sheet";
        if (c.doubleSided) EXPECT_EQ(pages.size() % 2, 0u);
        else EXPECT_EQ(blanks, 0);
    }
}

TEST(DoubleSided, EveryKeyPageNamesItsSheetAndSeedAndHoldsNoOtherSheetsAnswers) {
    Folder folder;
    // On Letter a sheet's key runs onto a second page.
    auto pages = printedPages(folder, {"--seed", "5", "--sheets", "4", "--paper", "letter", "--single-sided"});
    std::vector<std::uint64_t> seeds;
    std::map<int, int> keyPages;
    static const std::regex sheetFoot(R"(Ficha (\d+) de 4 · semente (\d+))");
    for (const auto& text : pages) {
        auto k = kindOf(text);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(text, m, sheetFoot)) << text;
        std::string named = "Ficha " + std::string(m[1]) + " de 4 · semente " + std::string(m[2]);
        if (k.kind != PageKind::Key) continue;
        ++keyPages[k.sheet];
        // The heading at the top, not only the footer, names the sheet.
        auto top = text.substr(0, 200);
        EXPECT_NE(top.find(named), std::string::npos) << "page " << k.page << " of key " << k.sheet << ": " << top;
        if (k.page > 1) EXPECT_NE(top.find("(continuação)"), std::string::npos) << top;
        // No other sheet's name on the page.
        for (int other = 1; other <= 4; ++other)
            if (other != k.sheet)
                EXPECT_EQ(text.find("Ficha " + std::to_string(other) + " de 4"), std::string::npos) << text;
    }
    EXPECT_EQ(keyPages.size(), 4u);
}

TEST(DoubleSided, LongListsOfDivisorsWrapBetweenNumbersInTheKey) {
    Folder folder;
    std::string pdf = folder.file("lists.pdf");
    // Forty sheets of exercise 4 alone: numbers with many divisors among them.
    auto run = print({"--out", pdf, "--seed", "9", "--sheets", "40", "--exercises", "4", "--single-sided"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto doc = readPrinted(pdf);
    int wrapped = 0;
    for (const auto& sheet : doc.sheets) {
        auto& answer = doc.keys[sheet.sheet].answers;
        ASSERT_EQ(answer.size(), 1u);
        // Read the number back from the sheet's statement.
        std::smatch m;
        std::string statement = sheet.exercises.at(0).text();
        static const std::regex number(R"((\d+))");
        ASSERT_TRUE(std::regex_search(statement, m, number)) << statement;
        int n = std::stoi(m[1]);
        std::string expected;
        for (int d = 1; d <= n; ++d)
            if (n % d == 0) expected += (expected.empty() ? "" : ", ") + std::to_string(d);
        // The list, and that any order counts.
        EXPECT_EQ(answer[0].lines.empty() ? "" : answer[0].text(), expected + " " + level1::anyOrderCounts)
            << "sheet " << sheet.sheet;
        if (answer[0].lines.size() > 1) ++wrapped;
        // A line ends after a comma, or with the list's last number before the note.
        const auto& lines = answer[0].lines;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            char last = lines[i].words.back().text.back();
            bool inside = last >= '0' && last <= '9' && lines[i + 1].words.front().text.front() != '(';
            EXPECT_FALSE(inside) << "a line ends inside a number: " << lines[i].text();
        }
    }
    EXPECT_GT(wrapped, 0) << "some list wraps, or the test shows nothing";
}

TEST(DoubleSided, TheSameCommandWritesTheSameBytes) {
    Folder folder;
    auto bytes = [&](const std::string& name, const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"--out", folder.file(name), "--seed", "31", "--sheets", "2"};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_EQ(print(args).status, 0);
        std::ifstream in(folder.file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string first = bytes("first.pdf", {}), second = bytes("second.pdf", {});
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << "two prints of one seed differ";
    EXPECT_NE(first.find("/CreationDate (20000101000000Z)"), std::string::npos);
    // A build that sets the epoch gets its dates.
    ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    std::string dated = bytes("dated.pdf", {});
    ::unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_NE(dated.find("/CreationDate (20231114221320Z)"), std::string::npos);
    EXPECT_NE(dated.find("/ModDate (20231114221320Z)"), std::string::npos);
}

}  // namespace

namespace {

TEST(CompactKey, EachSheetsFinalAnswersStandUnderItsNameSeveralSheetsAPage) {
    Folder folder;
    std::string compact = folder.file("compact.pdf"), full = folder.file("full.pdf");
    std::vector<std::string> common = {"--seed", "21", "--sheets", "9", "--exercises", "3,11,4"};
    auto args = [&](const std::string& out, const std::string& key) {
        std::vector<std::string> a = {"--out", out, "--key", key};
        a.insert(a.end(), common.begin(), common.end());
        return a;
    };
    ASSERT_EQ(print(args(compact, "compact")).status, 0);
    ASSERT_EQ(print(args(full, "separate")).status, 0);
    auto keyed = readPrinted(full);
    auto pages = pageTexts(compact);
    std::string answers;  // the compact key's pages, after the sheets'
    int keyPages = 0;
    for (const auto& text : pages)
        if (text.find("Soluções · Fichas 1 a 9 · resumo") != std::string::npos) {
            answers += text;
            ++keyPages;
        }
    EXPECT_GE(keyPages, 1);
    EXPECT_LT(keyPages, 9) << "several sheets share a page";
    std::size_t at = 0;
    for (const auto& sheet : keyed.sheets) {
        // In sheet order: the sheet's name, then its three answers, as the full key gives them.
        std::string heading = "Ficha " + std::to_string(sheet.sheet) + " · semente " + std::to_string(sheet.seed);
        at = answers.find(heading, at);
        ASSERT_NE(at, std::string::npos) << heading;
        const auto& full = keyed.keys[sheet.sheet].answers;
        ASSERT_EQ(full.size(), 3u);
        std::string next = "Ficha " + std::to_string(sheet.sheet + 1) + " · semente ";
        std::string block = answers.substr(at, answers.find(next, at) - at);
        for (int i : {0, 1}) {  // exercises 3 and 11: a number alone
            std::string expected = std::to_string(full[std::size_t(i)].number) + ". " + full[std::size_t(i)].lines.front().text();
            EXPECT_NE(block.find(expected), std::string::npos) << expected << " in " << block;
        }
    }
}

}  // namespace
