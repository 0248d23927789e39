// A printed PDF read back as a reader sees it: pdftotext (poppler-utils)
// gives every word with its box, and the words are put back into lines and
// into the document's parts, by where they stand on the page: the sheets,
// each exercise from its numbered badge in the left margin, and the key.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace papertest {

struct Word {
    std::string text;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double centreX() const { return (x0 + x1) / 2; }
    double centreY() const { return (y0 + y1) / 2; }
};

/// Words side by side, left to right.
struct Line {
    std::vector<Word> words;
    std::string text() const;  ///< the words joined by single spaces
};

/// One exercise's lines on a sheet or in the key, its badge left out.
struct Entry {
    int number = 0;
    std::vector<Line> lines;
    std::string text() const;  ///< every line, joined by single spaces
};

struct PrintedSheet {
    int sheet = 0, sheets = 0;
    std::uint64_t seed = 0;
    std::vector<Entry> exercises;  ///< in the order printed
    int pages = 0;
};

struct PrintedKey {
    std::uint64_t seed = 0;        ///< the sheet's seed, as the key names it
    std::vector<Entry> answers;
};

struct PrintedDocument {
    std::vector<PrintedSheet> sheets;
    std::map<int, PrintedKey> keys;  ///< by sheet number
    std::vector<std::string> pageFooters;
    std::string allText;             ///< every line of every page, one a line
};

/// Reads the PDF with `pdftotext -bbox`; throws when it cannot.
PrintedDocument readPrinted(const std::string& pdf);

/// Each page's text as `pdftotext -raw` reads it, in page order.
std::vector<std::string> pageTexts(const std::string& pdf);

/// The words of `pdftotext -raw`: what a reader extracts, in drawing order.
std::string rawText(const std::string& pdf);

}  // namespace papertest
