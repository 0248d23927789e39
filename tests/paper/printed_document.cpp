/*
 * Turns a PDF back into sheets, exercises and keys by running pdftotext and reasoning from where
 * each word stands. The word boxes are parsed into pages, grouped into lines by height, and each
 * page is classed by its footer as a sheet's page or a key's. Its columns are then walked from top
 * to bottom, a number in the margin opening a new entry and the following lines joining it. The
 * key being filled is remembered from page to page, so pages must be handled in print order. The
 * margins and distances here mirror the printed layout and have to change with it.
 */
#include "printed_document.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>
#include <cstring>
#include <stdexcept>

namespace papertest {

namespace {

/// The badge of an exercise stands in the left margin of the text: its
/// number starts within 7 mm of the page's left margin, where no other
/// number does (statements, forms and answers start 9 to 10 mm in).
constexpr double leftMargin = 16 * 72 / 25.4;
// In points: 16 mm is 45.4 and 7 mm is 19.8, so a badge in the first column starts left of 65.2.
constexpr double badgeLimit = leftMargin + 7 * 72 / 25.4;
/// The footer is the last line of a page, 10 mm above its foot.
constexpr double footerZone = 16 * 72 / 25.4;

// Gives the command's whole output or throws; a failed command never passes as a short document.
std::string run(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string out;
    std::array<char, 65536> buffer{};
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) out.append(buffer.data(), got);
    // release() hands the pipe over so that it is closed once, here, where its status can be read.
    // The deleter is for the case where reading throws.
    int status = ::pclose(pipe.release());
    if (status != 0) throw std::runtime_error(command + " failed (is poppler-utils installed?)");
    return out;
}

std::string unescaped(std::string s) {
    // "&amp;" must come last. Done first, "&amp;lt;", which stands for the text "&lt;", would
    // become "&lt;" and then wrongly "<".
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (auto [from, to] : entities)
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1)) s.replace(at, std::strlen(from), to);
    return s;
}

struct Page {
    double width = 0, height = 0;
    std::vector<Word> words;
};

// Groups words by the height of their centres. Every line returned has at least one word, which
// the callers rely on when they take words.front().
std::vector<Line> intoLines(std::vector<Word> words) {
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.centreY() < b.centreY(); });
    std::vector<Line> lines;
    double at = -1e9;
    for (auto& w : words) {
        // Measured from the line's first word, not the previous one, so small steps can't chain:
        // centres at 100, 102 and 104 give one line with the first two and another with the third,
        // 4 points down.
        if (lines.empty() || w.centreY() - at > 3.5) {
            lines.emplace_back();
            at = w.centreY();
        }
        lines.back().words.push_back(std::move(w));
    }
    // The sort by height leaves words of one line in no useful order across the page, so each line
    // is sorted again from left to right.
    for (auto& line : lines)
        std::sort(line.words.begin(), line.words.end(), [](const Word& a, const Word& b) { return a.x0 < b.x0; });
    return lines;
}

// Relies on pdftotext -bbox writing each page tag and each word on a line of its own. Words belong
// to the latest page tag seen.
std::vector<Page> pagesOf(const std::string& html) {
    std::vector<Page> pages;
    static const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    static const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::smatch m;
    std::istringstream in(html);
    for (std::string text; std::getline(in, text);) {
        if (std::regex_search(text, m, page))
            pages.push_back({std::stod(m[1]), std::stod(m[2]), {}});
        else if (!pages.empty() && std::regex_search(text, m, word))
            pages.back().words.push_back(
                {unescaped(m[5]), std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
    }
    return pages;
}

/// A number in the margin of a column that starts at `left`.
bool isBadge(const Word& w, double left) {
    // The difference of the two constants is the 7 mm allowance, applied to whichever column is
    // asked about. The empty test is needed because all_of is true for an empty text.
    return w.x0 < left + badgeLimit - leftMargin && !w.text.empty() &&
           std::all_of(w.text.begin(), w.text.end(), ::isdigit);
}

}  // namespace

std::string Line::text() const {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : " ") + w.text;
    return out;
}

std::string Entry::text() const {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : " ") + l.text();
    return out;
}

std::string rawText(const std::string& pdf) { return run("pdftotext -raw '" + pdf + "' - 2>&1"); }

std::vector<std::string> pageTexts(const std::string& pdf) {
    std::vector<std::string> pages;
    std::string all = rawText(pdf);
    // pdftotext ends each page with a form feed, so a page is what stands before one; anything
    // after the last is left out.
    for (std::size_t start = 0, feed; (feed = all.find('\f', start)) != std::string::npos; start = feed + 1)
        pages.push_back(all.substr(start, feed - start));
    return pages;
}

PrintedDocument readPrinted(const std::string& pdf) {
    PrintedDocument doc;
    static const std::regex sheetFooter(R"(^Ficha (\d+) de (\d+) · semente (\d+))");
    // Anchored at both ends, unlike the footers, which go on with more text after the seed. An
    // answer that merely mentions a sheet can't pass for a heading.
    static const std::regex keyHeading(R"(^Ficha (\d+) · semente (\d+)$)");
    static const std::regex afterEachFooter(R"(^Soluções · Ficha (\d+) de \d+ · semente (\d+))");
    // Lives across pages because a separate key's part for one sheet may run on to the next page
    // without a new heading. It points into a std::map, whose elements stay put when others are
    // added.
    PrintedKey* key = nullptr;
    for (const Page& page : pagesOf(run("pdftotext -bbox '" + pdf + "' - 2>/dev/null"))) {
        std::vector<Word> body, foot;
        for (const auto& w : page.words) (w.y0 > page.height - footerZone ? foot : body).push_back(w);
        auto footLines = intoLines(foot);
        std::string footer = footLines.empty() ? "" : footLines.back().text();
        doc.pageFooters.push_back(footer);
        for (const auto& line : intoLines(page.words)) doc.allText += line.text() + "\n";

        std::smatch m;
        std::vector<Entry>* entries = nullptr;  // a sheet's page: its exercises
        if (std::regex_search(footer, m, sheetFooter)) {
            int j = std::stoi(m[1]);
            // A sheet of several pages repeats its number in each footer, so only a change of
            // number opens a new sheet; the page count grows either way.
            if (doc.sheets.empty() || doc.sheets.back().sheet != j) doc.sheets.push_back({j, std::stoi(m[2]), std::stoull(m[3]), {}, 0});
            ++doc.sheets.back().pages;
            entries = &doc.sheets.back().exercises;
            key = nullptr;
        } else if (std::regex_search(footer, m, afterEachFooter)) {
            key = &doc.keys[std::stoi(m[1])];
            key->seed = std::stoull(m[2]);
        }
        // A sheet's page has one column, a key's page two. A column starts
        // with a block's start; above the first block, across the page,
        // stands only the header.
        std::vector<std::vector<Word>> columns(entries ? 1 : 2);
        for (const auto& w : body) columns[!entries && w.x0 >= page.width / 2 ? 1 : 0].push_back(w);
        // Starts at the foot of the page: if no badge or heading is found in the first column, all
        // the body words are dropped below.
        double contentTop = page.height;
        for (const auto& line : intoLines(columns[0]))
            if (isBadge(line.words.front(), leftMargin) || std::regex_match(line.text(), keyHeading)) {
                // The cut is taken from the first column and used for both. The 2 points of slack
                // keep words that stand slightly higher in the same row.
                contentTop = line.words.front().y0 - 2;
                break;
            }
        for (auto& column : columns)
            std::erase_if(column, [&](const Word& w) { return w.centreY() < contentTop; });
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // The second column's text starts 4 mm right of the middle; on A4 that is 297.6 + 11.3
            // = 309 points.
            double left = c == 0 ? leftMargin : page.width / 2 + 4 * 72 / 25.4;
            // Reset for each column, so lines before a column's first badge join no entry.
            Entry* entry = nullptr;
            for (const auto& line : intoLines(columns[c])) {
                std::string text = line.text();
                if (!entries && std::regex_match(text, m, keyHeading)) {  // a sheet's part of a separate key
                    key = &doc.keys[std::stoi(m[1])];
                    key->seed = std::stoull(m[2]);
                    continue;
                }
                std::vector<Entry>* into = entries ? entries : key ? &key->answers : nullptr;
                if (!into) continue;
                Line rest = line;
                if (isBadge(line.words.front(), left)) {
                    into->push_back({std::stoi(line.words.front().text), {}});
                    // Taken again after every push_back, since growing the vector may move its
                    // entries.
                    entry = &into->back();
                    rest.words.erase(rest.words.begin());
                }
                // A badge alone on its line adds no empty line; the text then begins with the next
                // one.
                if (entry && !rest.words.empty()) entry->lines.push_back(rest);
            }
        }
    }
    return doc;
}

}  // namespace papertest
