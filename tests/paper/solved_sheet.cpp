/*
 * Reads the numbers out of a parsed exercise by its number and wording, then computes the answer
 * text that a printed key is compared with. numbersOf is the base: solve and solveRegions call it
 * first, and both index its values by position, so the order it stores them in is a contract
 * between the three. A failed read travels as -1 from captured, becomes an error in numbersOf, and
 * makes solve return before it touches a value. Exercises 3 and 10 need more than numbers, so
 * solve hands the entry itself to riddleYear and tapeAnswer. regionsInKey stands apart: it takes a
 * key entry and recovers regions from where words stand on the page. No state is kept between
 * calls.
 */
#include "solved_sheet.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <map>
#include <regex>

namespace papertest {

namespace {

bool isNumber(const std::string& s) { return !s.empty() && std::all_of(s.begin(), s.end(), ::isdigit); }

/// The lines that hold numbers alone, as numbers.
std::vector<std::vector<int>> numberLines(const Entry& e) {
    // One word that is not digits drops the whole line, so a statement that mentions a number in a
    // sentence adds nothing here. Lines without words are dropped too, which lets callers take
    // front() of a kept line.
    std::vector<std::vector<int>> out;
    for (const auto& line : e.lines) {
        std::vector<int> numbers;
        bool all = true;
        for (const auto& w : line.words) {
            if (!isNumber(w.text)) all = false;
            else numbers.push_back(std::stoi(w.text));
        }
        if (all && !numbers.empty()) out.push_back(numbers);
    }
    return out;
}

// Gives the pattern's first group as a number. The pattern needs a group of digits, since
// std::stoi throws on other text. No match gives -1, which numbersOf looks for at its end and
// turns into an error.
int captured(const std::string& text, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(pattern))) return -1;
    return std::stoi(m[1]);
}

// Trial division from 1 upwards, so the list comes out ascending, the order in which solve joins
// it. For 12 it gives 1, 2, 3, 4, 6, 12; for zero or less it is empty.
std::vector<int> divisors(int n) {
    std::vector<int> out;
    for (int d = 1; d <= n; ++d)
        if (n % d == 0) out.push_back(d);
    return out;
}

std::string joined(const std::vector<int>& numbers, const std::string& separator) {
    std::string out;
    for (int n : numbers) out += (out.empty() ? "" : separator) + std::to_string(n);
    return out;
}

/// The year that the riddle's facts allow in its years, by trying each.
int riddleYear(const std::string& text) {
    // Both printed years are tried. A year such as 1962 fits "o triplo", even and divisible by 3:
    // its tens digit 6 is 3 × 2, it ends in an even digit, and 1962 = 654 × 3.
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(R"(entre (\d{4}) e (\d{4}))"))) return -1;
    int from = std::stoi(m[1]), to = std::stoi(m[2]);
    bool triple = text.find("o triplo do algarismo das unidades") != std::string::npos;
    bool third = text.find("a terça parte do algarismo das unidades") != std::string::npos;
    bool plusTwo = text.find("algarismo das unidades mais 2") != std::string::npos;
    bool odd = text.find("ímpar") != std::string::npos;
    // The word boundaries matter: a plain search for "par" would also find it inside "ímpar" and
    // demand an even year from an odd riddle.
    bool even = std::regex_search(text, std::regex(R"(\bpar\b)"));
    int divisor = text.find("divisível por 3") != std::string::npos ? 3 : 5;
    std::vector<int> found;
    for (int y = from; y <= to; ++y) {
        int tens = y / 10 % 10, units = y % 10;
        // If none of the three digit phrases was found, this is false for each year, so the result
        // is -1 and not a year chosen on parity and divisor alone.
        bool digits = (triple && tens == 3 * units) || (third && 3 * tens == units) || (plusTwo && tens == units + 2);
        bool parity = (!odd || y % 2 == 1) && (!even || y % 2 == 0);
        if (digits && parity && y % divisor == 0) found.push_back(y);
    }
    // A riddle must settle on exactly one year; no year and several years both give -1.
    return found.size() == 1 ? found.front() : -1;
}

/// The greatest or the smallest ordering of the digits divisible by d,
/// written as the correction writes it (the smallest with its zeros).
std::string wormAnswer(std::vector<int> digits, int divisor, bool greatest) {
    // next_permutation goes on from the current order to the last one, so starting sorted is what
    // makes it visit all the orderings. Repeated digits are met once per distinct number.
    std::sort(digits.begin(), digits.end());
    // Both starting values lie outside 0 to 9999, the range of four digits, so the first ordering
    // that divides replaces them.
    int best = greatest ? -1 : 100000;
    do {
        int v = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
        if (v % divisor == 0) best = greatest ? std::max(best, v) : std::min(best, v);
    } while (std::next_permutation(digits.begin(), digits.end()));
    std::string s = std::to_string(best);
    // Digits 5, 0, 2, 1 with divisor 5 give 125 as the smallest; it has three characters, so one
    // zero is put in front and the result is "0125".
    return greatest ? s : std::string(4 - s.size(), '0') + s;
}

/// Exercise 10 from the tape itself: each square's colour named by the
/// option whose shape it carries (none: "Branco"), the tape's period, and
/// so the colour at the position asked. The tape is the line of shapes over
/// the line of positions 1 to 23; the options are the line under them, each
/// name after its shape.
std::string tapeAnswer(const Entry& e, int p) {
    // The line of positions is the anchor: the shapes are taken from the line before it and the
    // options from the line after, so both neighbours must exist. Failing that, or with other than
    // 23 positions, the empty result becomes "not solved" in solve.
    auto positions = std::find_if(e.lines.begin(), e.lines.end(), [](const Line& l) { return l.text().rfind("1 2 3 4 5 ", 0) == 0; });
    if (positions == e.lines.begin() || positions == e.lines.end() || positions + 1 == e.lines.end() ||
        positions->words.size() != 23)
        return "";
    const Line& shapes = *(positions - 1);
    std::map<std::string, std::string> nameOfShape;
    const auto& options = (positions + 1)->words;
    // A word whose first byte is not a letter counts as a shape and the next word as its name. The
    // loop stops one short of the end because it reads that next word.
    for (std::size_t i = 0; i + 1 < options.size(); ++i)
        if (!std::isalpha(static_cast<unsigned char>(options[i].text[0]))) nameOfShape[options[i].text] = options[i + 1].text;
    // There are 24 places so that positions 1 to 23 index directly; place 0 is not used.
    std::vector<std::string> colours(24, "Branco");
    for (const auto& w : shapes.words) {
        // Squares without a shape leave no word in the line above, so counting words would shift
        // the colours. The horizontal centres tie each shape to its own position instead.
        auto nearest = std::min_element(positions->words.begin(), positions->words.end(), [&](const Word& a, const Word& b) {
            return std::abs(a.centreX() - w.centreX()) < std::abs(b.centreX() - w.centreX());
        });
        colours[std::size_t(std::stoi(nearest->text))] = nameOfShape.count(w.text) ? nameOfShape[w.text] : "?";
    }
    // Periods are tried from the shortest, and k is accepted when each square equals the one k
    // places on. The limit of 11 keeps two full periods within the 23 squares (2 × 11 = 22), so a
    // repeat is really seen.
    for (int k = 1; k <= 11; ++k) {
        bool repeats = true;
        for (int n = 1; n + k <= 23; ++n) repeats = repeats && colours[std::size_t(n)] == colours[std::size_t(n + k)];
        // Positions count from 1, hence the step down and up again around the remainder. With
        // period 4 and position 50, 49 % 4 = 1, so the answer is the colour of square 2.
        if (repeats) return colours[std::size_t((p - 1) % k + 1)];
    }
    return "";
}

}  // namespace

PrintedNumbers numbersOf(const Entry& e) {
    PrintedNumbers out;
    std::string text = e.text();
    auto lines = numberLines(e);
    auto add = [&](int v) { out.values.push_back(v); };
    switch (e.number) {
        case 1:
            // Starts at the second line and looks at the outer words alone, so whatever is printed
            // between the two numbers of a row does not matter. A line that does not both begin
            // and end with a number is passed over.
            for (std::size_t i = 1; i < e.lines.size(); ++i) {
                const auto& w = e.lines[i].words;
                if (w.size() >= 2 && isNumber(w.front().text) && isNumber(w.back().text)) {
                    add(std::stoi(w.front().text));
                    add(std::stoi(w.back().text));
                }
            }
            break;
        case 2:
            // Takes the first line of bare numbers as the four digits. The divisor and the MAIOR
            // flag must follow in this order, because solve reads them as v[4] and v[5].
            if (!lines.empty()) out.values = lines.front();
            add(text.find("múltiplo de 10") != std::string::npos || text.find("múltiplo de 2 e de 5") != std::string::npos ? 10
                : text.find("divisível por 5") != std::string::npos ? 5 : 2);
            add(text.find("MAIOR") != std::string::npos ? 1 : 0);
            break;
        case 3: break;
        case 4: add(captured(text, R"(divisores de (\d+),)")); break;
        case 5:
            add(captured(text, R"((\d+) alunos da escola do Pipo)"));
            add(captured(text, R"(e (\d+) alunos de outra escola)"));
            break;
        case 6:
        case 7:
            add(captured(text, e.number == 6 ? R"(múltiplo de (\d+)\.)" : R"(divisor de (\d+)\.)"));
            for (const auto& l : lines) out.values.insert(out.values.end(), l.begin(), l.end());
            break;
        case 8:
        case 9: {
            std::smatch m;
            // The two captions must follow one another in the text. When they do not match,
            // nothing is added, and the count check below reports the shortfall.
            if (std::regex_search(text, m, std::regex(R"([dM][a-zú]+ de (\d+) [dM][a-zú]+ de (\d+))"))) {
                add(std::stoi(m[1]));
                add(std::stoi(m[2]));
            }
            for (const auto& l : lines) out.values.insert(out.values.end(), l.begin(), l.end());
            break;
        }
        case 10: add(captured(text, R"(o (\d+)\.º quadrado)")); break;
        case 11: add(captured(text, R"(menor ou igual a (\d+)\.)")); break;
        default: out.error = "no exercise " + std::to_string(e.number);
    }
    // How many values each exercise must give, indexed by its number: 12 is six rows of two, 6 for
    // exercise 2 is four digits, divisor and flag, 9 for exercise 7 is the number and eight
    // labels. solve relies on this check when it indexes without testing sizes.
    static const std::size_t counts[] = {0, 12, 6, 0, 1, 2, 5, 9, 6, 6, 1, 1};
    if (out.error.empty() && e.number >= 1 && e.number <= 11 && out.values.size() != counts[e.number])
        out.error = "exercise " + std::to_string(e.number) + ": read " + std::to_string(out.values.size()) + " numbers";
    // Comes after the count check because a failed capture still adds its -1 and so can leave the
    // count right. Its message replaces an earlier one.
    if (std::find(out.values.begin(), out.values.end(), -1) != out.values.end()) out.error = "a number is missing";
    return out;
}

// Exercises 8 and 9 have no case here and end with the "not solved" error; their answers come from
// solveRegions. Exercise 1 sets no first line, which is why the last check leaves it out.
ExpectedKey solve(const Entry& e) {
    ExpectedKey key;
    auto read = numbersOf(e);
    key.error = read.error;
    const auto& v = read.values;
    if (!key.error.empty()) return key;
    auto s = [](int n) { return std::to_string(n); };
    switch (e.number) {
        case 1:
            for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
                int l = v[i], r = v[i + 1];
                // The row's direction decides the sentences: 24 and 6 give "24 = 4 × 6", while 6
                // and 24 give "6 é divisor de 24" and "24 : 6 = 4". Equal numbers take the first
                // branch.
                if (l % r == 0) {
                    key.holds.push_back(s(l) + " é múltiplo de " + s(r));
                    key.holds.push_back(s(l) + " é divisível por " + s(r));
                    key.holds.push_back(s(l) + " = " + s(l / r) + " × " + s(r));
                } else {
                    key.holds.push_back(s(l) + " é divisor de " + s(r));
                    key.holds.push_back(s(r) + " : " + s(l) + " = " + s(r / l));
                }
            }
            break;
        case 2: {
            key.firstLine = wormAnswer({v[0], v[1], v[2], v[3]}, v[4], v[5] == 1);
            if (key.firstLine[0] == '0') key.holds.push_back(key.firstLine + " é o número " + s(std::stoi(key.firstLine)) + ".");
            break;
        }
        case 3: key.firstLine = s(riddleYear(e.text())); break;
        case 4: key.firstLine = joined(divisors(v[0]), ", "); break;
        case 5: {
            // The common divisors of two numbers are the divisors of their greatest common
            // divisor, so the third list needs no comparison of the first two: 24 and 36 give 12,
            // and so 1, 2, 3, 4, 6, 12.
            int g = std::gcd(v[0], v[1]);
            key.firstLine = "Resposta: " + s(g);
            key.holds = {"Divisores de " + s(v[0]) + ": " + joined(divisors(v[0]), ", "),
                         "Divisores de " + s(v[1]) + ": " + joined(divisors(v[1]), ", "),
                         "Divisores comuns de " + s(v[0]) + " e de " + s(v[1]) + ": " + joined(divisors(g), ", ")};
            break;
        }
        case 6:
            // v[0] is the number and the options start at 1. Were two options multiples, the later
            // would stand.
            for (std::size_t i = 1; i < v.size(); ++i)
                if (v[i] % v[0] == 0) key.firstLine = s(v[i]) + " = " + s(v[i] / v[0]) + " × " + s(v[0]);
            break;
        case 7: {
            std::vector<int> found;
            for (std::size_t i = 1; i < v.size(); ++i)
                if (v[0] % v[i] == 0) found.push_back(v[i]);
            key.firstLine = joined(found, ", ");
            break;
        }
        case 10: key.firstLine = tapeAnswer(e, v[0]); break;
        case 11: {
            // Steps down to the largest odd multiple of 15 not above N: from 100 it passes 90,
            // which is even, and stops at 75. The test for r > 0 ends the search at 0 when N is
            // below 15.
            int r = v[0];
            while (r > 0 && !(r % 15 == 0 && r % 2 == 1)) --r;
            key.firstLine = s(r);
            key.holds.push_back(s(r) + " é múltiplo de 3");
            break;
        }
        default: break;
    }
    if (e.number != 1 && key.firstLine.empty()) key.error = "exercise " + std::to_string(e.number) + " not solved";
    return key;
}

std::array<std::string, 3> solveRegions(const Entry& e) {
    auto v = numbersOf(e).values;
    std::array<std::vector<int>, 3> regions;
    // Three empty strings mean the exercise could not be read; a region without numbers is "—"
    // instead, so the two can be told apart.
    if (v.size() != 6) return {};
    bool divisorsKind = e.number == 8;
    int small = v[0], large = v[1];
    for (std::size_t i = 2; i < v.size(); ++i) {
        int n = v[i];
        // Exercise 8 asks which pieces divide the numbers, exercise 9 which are multiples of them.
        // In exercise 8 with 12 and 18, piece 4 goes left, 9 right and 6 to the middle; 5 fits
        // neither and is put nowhere.
        bool inSmall = divisorsKind ? small % n == 0 : n % small == 0;
        bool inLarge = divisorsKind ? large % n == 0 : n % large == 0;
        if (inSmall && inLarge) regions[1].push_back(n);
        else if (inSmall) regions[0].push_back(n);
        else if (inLarge) regions[2].push_back(n);
    }
    std::array<std::string, 3> out;
    for (std::size_t i = 0; i < 3; ++i) out[i] = regions[i].empty() ? "—" : joined(regions[i], ", ");
    return out;
}

std::array<std::string, 3> regionsInKey(const Entry& key) {
    std::array<std::string, 3> out;
    // Too few lines or caption words give three empty strings, before front() and back() are used.
    if (key.lines.size() < 2 || key.lines[0].words.size() < 6) return out;
    // The diagram runs from 2 mm before the left caption to 2 mm after the
    // right one; its regions' middles stand at about 1/6, 1/2 and 5/6 of it.
    const auto& captions = key.lines[0].words;
    // 72 / 25.4 turns millimetres into points, so 2 mm is about 5.67 on the page's scale.
    double left = captions.front().x0 - 2 * 72 / 25.4, right = captions.back().x1 + 2 * 72 / 25.4;
    const double middles[] = {0.173, 0.5, 0.827};
    std::array<std::vector<std::string>, 3> found;
    for (std::size_t i = 1; i < key.lines.size(); ++i)
        for (const auto& w : key.lines[i].words) {
            // The word's place as a fraction of the diagram's width. With edges at 100 and 400, a
            // word centred on 340 stands at 0.8 and goes to the right region, 0.027 from its
            // middle.
            double at = (w.centreX() - left) / (right - left);
            std::size_t r = 0;
            for (std::size_t k = 1; k < 3; ++k)
                if (std::abs(middles[k] - at) < std::abs(middles[r] - at)) r = k;
            std::string t = w.text;
            // The comma is printed as part of the word; it is taken off here and put back between
            // numbers below, so the result has the same form as that of solveRegions.
            if (!t.empty() && t.back() == ',') t.pop_back();
            found[r].push_back(t);
        }
    for (std::size_t i = 0; i < 3; ++i) {
        for (const auto& t : found[i]) out[i] += (out[i].empty() ? "" : ", ") + t;
    }
    return out;
}

}  // namespace papertest
