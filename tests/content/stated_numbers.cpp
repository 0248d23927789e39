/*
 * Finds the arithmetic statements in a text and works each one out again. Chains of equalities are
 * split into tokens and parsed into exact fractions, sets such as D<sub>12</sub> are matched in
 * the written text, and lists in words are matched by patterns in the plain text. The three
 * readers record into one Checked, from which numberFaults returns the false statements and
 * statementsRead the number found. A text without statements therefore has no faults, and only the
 * count tells it from a correct one. valueOf uses the tokens and the parser alone, for a single
 * expression.
 */
#include "stated_numbers.h"

#include <cctype>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <regex>

namespace content {

namespace {

using Int = long long;

// ---- Exact values ----------------------------------------------------------

struct Fraction {
    // Values from normal keep den positive and the fraction in lowest terms, which the comparison
    // below relies on.
    Int num = 0, den = 1;
};

// Moves the sign to the numerator and divides by the common divisor: 6 over -4 becomes -6 over 4,
// then -3/2. A zero numerator gives 0/1. The denominator must not be zero; combine refuses that
// case beforehand.
Fraction normal(Int num, Int den) {
    if (den < 0) num = -num, den = -den;
    Int g = std::gcd(num < 0 ? -num : num, den);
    return g > 1 ? Fraction{num / g, den / g} : Fraction{num, den};
}
// Comparing the parts is enough because equal values share one normal form: 2/4 and 1/2 are both
// held as 1/2.
bool operator==(const Fraction& a, const Fraction& b) { return a.num == b.num && a.den == b.den; }
std::string show(const Fraction& f) { return f.den == 1 ? std::to_string(f.num) : std::to_string(f.num) + "/" + std::to_string(f.den); }

// Trying k upwards gives the divisors in ascending order, and the checks compare lists in that
// order. Zero gives an empty list.
std::vector<Int> divisorsOf(Int n) {
    std::vector<Int> d;
    for (Int k = 1; k <= n; ++k)
        if (n % k == 0) d.push_back(k);
    return d;
}
bool isPrime(Int n) { return n > 1 && divisorsOf(n).size() == 2; }

// ---- Reading UTF-8 ---------------------------------------------------------

/// The code point at `at` and the number of bytes it takes.
std::pair<char32_t, std::size_t> codePoint(const std::string& s, std::size_t at) {
    // char may be signed, so the byte is made unsigned before the shifts and comparisons.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b = byte(at);
    // The leading bits give the length: 110 starts two bytes, 1110 three, and other bytes from
    // 0x80 up are taken as four.
    std::size_t n = b < 0x80 ? 1 : b >> 5 == 6 ? 2 : b >> 4 == 14 ? 3 : 4;
    // A sequence cut off by the end of the text counts as one byte, which keeps the reading inside
    // the string and still moves it on.
    if (at + n > s.size()) return {b, 1};
    // The mask leaves the payload of the first byte, and each following byte adds six bits. For ×,
    // bytes C3 97, 3 shifted by six is 192, and 0x17 makes it 215, U+00D7.
    char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (std::size_t i = 1; i < n; ++i) c = (c << 6) | (byte(at + i) & 0x3F);
    return {c, n};
}

/// The code point that ends just before `end`, or a space at the start.
char32_t codePointBefore(const std::string& s, std::size_t end) {
    // The start of the text counts as a space, so a number or an m.d.c. there is read like one
    // after a space.
    if (end == 0) return ' ';
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    return codePoint(s, start).first;
}

// º and ª lie outside the accented range and are added so that "3.º" is seen as an ordinal. ¹, ²
// and ³ lie below 0xC0 and are not letters, so "2³" remains a number.
bool isLetter(char32_t c) { return (c < 0x80 && std::isalpha(int(c))) || (c >= 0xC0 && c <= 0x24F) || c == U'º' || c == U'ª'; }
bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

/// The value of a superscript digit (², ³, ...), or -1.
int superscript(char32_t c) {
    switch (c) {
        case U'⁰': return 0;
        case U'¹': return 1;
        case U'²': return 2;
        case U'³': return 3;
        // Only ⁴ to ⁹ follow one another in Unicode, so the first four digits need cases of their
        // own.
        default: return c >= U'⁴' && c <= U'⁹' ? int(c - U'⁴') + 4 : -1;
    }
}

// ---- Tokens ----------------------------------------------------------------

enum class Tok { Number, Op, Open, Close, Equals, Other };

struct Token {
    Tok kind = Tok::Other;
    Fraction value;  ///< numbers, and m.d.c.(…) or m.m.c.(…) with their arguments
    char op = 0;     ///< '+', '-', '*', '/'
    // Byte offsets into the text, from which equalities cuts the statement it reports.
    std::size_t from = 0, to = 0;
};

/// Reads "m.d.c.(12, 18)" or "m.m.c.(3, 4, 5)" at `at`; its value, and
/// where it ends.
std::optional<std::pair<Int, std::size_t>> function(const std::string& s, std::size_t at) {
    // The anchor holds the match to the given position. Arguments must be separated by a comma and
    // one plain space, and no word joiner may stand before the bracket, so the text has to be the
    // plain one.
    static const std::regex call(R"(^m\.(d|m)\.c\.\((\d+(?:, \d+)*)\))");
    std::smatch m;
    if (!std::regex_search(s.begin() + std::ptrdiff_t(at), s.end(), m, call)) return std::nullopt;
    bool gcd = m[1] == "d";
    // 0 and 1 leave the first argument unchanged: gcd(0, a) is a, and lcm(1, a) is a. For
    // m.m.c.(3, 4, 5) the value goes 1, 3, 12, 60.
    Int value = gcd ? 0 : 1;
    std::string args = m[2];
    for (std::size_t i = 0; i < args.size();) {
        std::size_t end = args.find(", ", i);
        Int a = std::stoll(args.substr(i, end - i));
        value = gcd ? std::gcd(value, a) : std::lcm(value, a);
        i = end == std::string::npos ? args.size() : end + 2;
    }
    return std::pair{value, at + std::size_t(m.length(0))};
}

// White space is skipped, but other unrecognised characters become Other tokens instead of
// disappearing, so a word between two numbers breaks an expression.
std::vector<Token> tokens(const std::string& s) {
    std::vector<Token> out;
    for (std::size_t at = 0; at < s.size();) {
        auto [c, n] = codePoint(s, at);
        char32_t before = codePointBefore(s, at);
        Token t;
        t.from = at;
        std::size_t next = at + n;
        if (c == ' ' || c == '\n' || c == '\t') {
            at = next;
            continue;
        }
        // In "D12" the 1 follows a letter and the 2 follows a digit, so neither starts a number.
        if (isDigit(c) && !isLetter(before) && !isDigit(before)) {
            std::size_t end = at;
            while (end < s.size() && isDigit(char32_t(s[end]))) ++end;
            Int value = std::stoll(s.substr(at, end - at));
            auto [after, m] = end < s.size() ? codePoint(s, end) : std::pair<char32_t, std::size_t>{' ', 1};
            // A comma directly before a digit marks a typed list, and "2,5" falls out the same
            // way. In "4, 5" the space keeps both as numbers.
            bool typedList = after == ',' && end + 1 < s.size() && isDigit(char32_t(s[end + 1]));
            bool ordinal = after == '.' && end + 1 < s.size() && isLetter(codePoint(s, end + 1).first);
            if (isLetter(after) || typedList || ordinal) {
                // "8h15", "1,2,3,6" as typed, "3.º": not a number of a statement.
                while (end < s.size() && (isDigit(char32_t(s[end])) || s[end] == ',' || isLetter(codePoint(s, end).first)))
                    end += codePoint(s, end).second;
                t.kind = Tok::Other;
                next = end;
            } else {
                Int exponent = 0;
                // Tells an exponent of 0, which makes the value 1, from having no exponent at all.
                bool raised = false;
                // Superscript digits build up a decimal exponent: ¹² is read as 1, then 12.
                for (int d; end < s.size() && (d = superscript(codePoint(s, end).first)) >= 0; end += codePoint(s, end).second)
                    exponent = exponent * 10 + d, raised = true;
                if (raised) {
                    Int base = value;
                    value = 1;
                    for (Int k = 0; k < exponent; ++k) value *= base;
                }
                t.kind = Tok::Number;
                t.value = {value, 1};
                next = end;
            }
        } else if (c == 'm' && !isLetter(before)) {
            // Without arguments in brackets the m stays an Other token and reading goes on at the
            // next character.
            if (auto f = function(s, at)) {
                t.kind = Tok::Number;
                t.value = {f->first, 1};
                next = f->second;
            }
        } else if (c == U'×' || c == '+' || c == U'−') {
            // These three signs are operators whatever surrounds them as tokens, unlike the colon
            // and the hyphen below.
            t.kind = Tok::Op;
            t.op = c == U'×' ? '*' : c == '+' ? '+' : '-';
        } else if ((c == ':' || c == '-') && before == ' ' && next < s.size() && s[next] == ' ') {
            // A colon or a hyphen between spaces divides or subtracts; against
            // a word it is punctuation.
            t.kind = Tok::Op;
            t.op = c == ':' ? '/' : '-';
        } else if (c == '=') {
            t.kind = Tok::Equals;
        } else if (c == '(') {
            t.kind = Tok::Open;
        } else if (c == ')') {
            t.kind = Tok::Close;
        }
        t.to = next;
        out.push_back(t);
        at = next;
    }
    return out;
}

// ---- Expressions -----------------------------------------------------------

struct Parser {
    // Held by reference, so the token vector must outlive the parser.
    const std::vector<Token>& t;
    // The next token to read. A failed parse leaves it where it stopped, so each new attempt is
    // given a fresh Parser.
    std::size_t i = 0;

    bool at(Tok kind) const { return i < t.size() && t[i].kind == kind; }
    // The kind is tested first because other tokens have op 0, and strchr would find that at the
    // end of any string.
    bool atOp(const char* ops) const { return at(Tok::Op) && std::strchr(ops, t[i].op); }

    // Results are normalised at once: 1/2 + 1/3 is (3 + 2)/6, or 5/6. Dividing by zero gives
    // nothing, which makes the whole expression unreadable.
    static std::optional<Fraction> combine(const Fraction& a, char op, const Fraction& b) {
        switch (op) {
            case '+': return normal(a.num * b.den + b.num * a.den, a.den * b.den);
            case '-': return normal(a.num * b.den - b.num * a.den, a.den * b.den);
            case '*': return normal(a.num * b.num, a.den * b.den);
            default: return b.num == 0 ? std::nullopt : std::optional(normal(a.num * b.den, a.den * b.num));
        }
    }

    // Reads a number or a bracketed expression. A call such as m.d.c.(4, 6) arrives as a Number
    // token and needs no case here; a leading sign is not accepted.
    std::optional<Fraction> factor() {
        if (at(Tok::Number)) return t[i++].value;
        if (!at(Tok::Open)) return std::nullopt;
        ++i;
        auto inner = expression();
        if (!inner || !at(Tok::Close)) return std::nullopt;
        ++i;
        return inner;
    }
    /// Sums of products: level 0 adds and subtracts terms, level 1
    /// multiplies and divides factors.
    std::optional<Fraction> operands(int level) {
        // Products are read as the operands of sums, which gives them precedence: in 2 + 3 × 4 the
        // right operand is already 12.
        auto next = [this, level] { return level == 0 ? operands(1) : factor(); };
        auto value = next();
        // Folding from the left makes 84 : 2 : 3 go 42, then 14.
        while (value && atOp(level == 0 ? "+-" : "*/")) {
            char op = t[i++].op;
            auto right = next();
            // An operator with nothing readable after it fails the whole expression, and the empty
            // value ends the loop.
            value = right ? combine(*value, op, *right) : std::nullopt;
        }
        return value;
    }
    std::optional<Fraction> expression() { return operands(0); }
};

/// Every chain "a = b = c" whose sides are all expressions: calls `found`
/// with its text and whether every side has the same value.
template <class Found>
void equalities(const std::string& s, Found found) {
    auto t = tokens(s);
    for (std::size_t start = 0; start < t.size();) {
        // A start just after an operator is refused: in "x × 3 = 12" reading from the 3 would
        // report 3 = 12 as false.
        bool canStart = (t[start].kind == Tok::Number || t[start].kind == Tok::Open) &&
                        (start == 0 || t[start - 1].kind != Tok::Op);
        Parser p{t, start};
        auto first = canStart ? p.expression() : std::nullopt;
        // On failure the search moves on by one token. In "(2 + 7 = 9)" the bracket fails because
        // no closing one follows the 7, and the next start, at 2, finds the statement.
        if (!first || !p.at(Tok::Equals)) {
            ++start;
            continue;
        }
        std::vector<Fraction> sides{*first};
        std::size_t end = p.i;
        while (p.at(Tok::Equals)) {
            Parser side{t, p.i + 1};
            auto value = side.expression();
            // A side that is no expression ends the chain, and the sides read before it are still
            // compared.
            if (!value) break;
            sides.push_back(*value);
            // p has to stand on the token after this side for the loop to see a further equals
            // sign.
            p.i = end = side.i;
        }
        if (sides.size() < 2) {
            ++start;
            continue;
        }
        std::string text = s.substr(t[start].from, t[end - 1].to - t[start].from);
        std::string values;
        bool holds = true;
        for (const auto& side : sides) {
            // Each side is compared with the first: 6 × 36 = 216 = 12 × 19 gives 216, 216 and 228,
            // so it does not hold.
            holds = holds && side == sides.front();
            values += (values.empty() ? "" : ", ") + show(side);
        }
        found(text + "  (" + values + ")", holds);
        // Resuming after the chain keeps its later sides from being counted again as a shorter
        // one.
        start = end;
    }
}

// ---- Sets and lists --------------------------------------------------------

/// The text with subscript digits written as markup, no-break spaces as
/// spaces, word joiners dropped and every tag but <sub> left out.
std::string setsReadable(const std::string& written) {
    std::string s = std::regex_replace(written, std::regex("\u00A0"), " ");
    s = std::regex_replace(s, std::regex("\u2060"), "");
    // The lookahead spares <sub> and </sub>; other tags go, so bold or italics inside a set do not
    // hide it.
    s = std::regex_replace(s, std::regex("<(?!/?sub>)[^>]*>"), "");
    static const char* const subs[] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
    std::string out;
    bool inSub = false;
    for (std::size_t at = 0; at < s.size();) {
        int digit = -1;
        for (int d = 0; d < 10; ++d)
            if (s.compare(at, std::strlen(subs[d]), subs[d]) == 0) digit = d;
        // A run of subscript digits shares one pair of tags: D₂₀ becomes D<sub>20</sub>, not two
        // indices. The pair closes at the first other character, or at the end of the text.
        if (digit >= 0 && !inSub) out += "<sub>", inSub = true;
        if (digit < 0 && inSub) out += "</sub>", inSub = false;
        if (digit >= 0) {
            out += char('0' + digit);
            at += std::strlen(subs[digit]);
        } else {
            out += s[at++];
        }
    }
    return inSub ? out + "</sub>" : out;
}

// Whatever separates the digits is ignored, so the commas, the final "e" and the ellipsis need no
// handling.
std::vector<Int> numbersIn(const std::string& list) {
    std::vector<Int> out;
    static const std::regex number(R"(\d+)");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), number); it != std::sregex_iterator(); ++it)
        out.push_back(std::stoll(it->str()));
    return out;
}

/// True when the list runs through the multiples of n in order, from 0
/// when `fromZero`, else from n.
bool consecutiveMultiples(const std::vector<Int>& list, Int n, bool fromZero) {
    // For n = 4 the expected values are 0, 4, 8 from zero and 4, 8, 12 otherwise. An empty list
    // does not pass.
    for (std::size_t k = 0; k < list.size(); ++k)
        if (list[k] != n * Int(fromZero ? k : k + 1)) return false;
    return !list.empty();
}

struct Checked {
    std::vector<std::string> faults;
    int read = 0;
    void note(const std::string& what, bool holds) {
        // Counted whether it holds or not, so the count measures what was recognised.
        ++read;
        if (!holds) faults.push_back(what);
    }
};

void checkSets(const std::string& written, Checked& c) {
    std::string s = setsReadable(written);
    static const std::regex set(R"(([DM])<sub>(\d+)</sub> ?= ?\{([^}]*)\})");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), set); it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        Int n = std::stoll(m[2]);
        std::string elements = m[3];
        // Divisors are finite and must be listed without an ellipsis, while a set of multiples
        // needs one.
        bool open = elements.find("…") != std::string::npos || elements.find("...") != std::string::npos;
        auto listed = numbersIn(elements);
        if (m[1] == "D")
            c.note(m.str() + "  (the divisors of " + std::to_string(n) + ")", !open && listed == divisorsOf(n));
        else
            c.note(m.str() + "  (the multiples of " + std::to_string(n) + " from 0, then …)",
                   open && consecutiveMultiples(listed, n, true));
    }
}

// Matches the fixed wordings of the lessons and compares each list in full and in order. A text
// worded otherwise is not read at all.
void checkLists(const std::string& s, Checked& c) {
    // One or more numbers parted by commas, with an optional last one after "e", as in "1, 2, 3 e
    // 6".
    const std::string list = R"((\d+(?:, \d+)*(?: e \d+)?))";
    const std::string more = R"(, (?:…|\.\.\.))";
    struct Pattern {
        std::regex re;
        std::function<bool(const std::smatch&, const std::vector<Int>&)> holds;
        int listGroup;
    };
    // Built once, on the first call, since compiling the expressions is costly. The builder runs
    // at once, so its references to the local strings do not outlive them.
    static const std::vector<Pattern> patterns = [&] {
        std::vector<Pattern> p;
        p.push_back({std::regex("divisores de (\\d+) são " + list),
                     [](const std::smatch& m, const std::vector<Int>& l) { return l == divisorsOf(std::stoll(m[1])); }, 2});
        p.push_back({std::regex("divisores comuns de (\\d+) e (?:de )?(\\d+) são " + list),
                     [](const std::smatch& m, const std::vector<Int>& l) {
                         // The common divisors of two numbers are the divisors of their m.d.c.:
                         // for 12 and 18 that is 6, giving 1, 2, 3, 6.
                         return l == divisorsOf(std::gcd(std::stoll(m[1]), std::stoll(m[2])));
                     },
                     3});
        p.push_back({std::regex("múltiplos comuns de (\\d+) e (?:de )?(\\d+) são " + list + more),
                     [](const std::smatch& m, const std::vector<Int>& l) {
                         Int lcm = std::lcm(std::stoll(m[1]), std::stoll(m[2]));
                         // The list may start at 0 or at the m.m.c. itself. The pattern requires
                         // at least one number, so front() has an element to return.
                         return consecutiveMultiples(l, lcm, l.front() == 0);
                     },
                     3});
        p.push_back({std::regex("múltiplos de (\\d+) são " + list + more),
                     [](const std::smatch& m, const std::vector<Int>& l) {
                         return consecutiveMultiples(l, std::stoll(m[1]), l.front() == 0);
                     },
                     2});
        // Other words may stand between the limit and the colon, but not a line break.
        p.push_back({std::regex("primos até (\\d+)[^:\\n]*: " + list),
                     [](const std::smatch& m, const std::vector<Int>& l) {
                         std::vector<Int> primes;
                         for (Int k = 2; k <= std::stoll(m[1]); ++k)
                             if (isPrime(k)) primes.push_back(k);
                         return l == primes;
                     },
                     2});
        p.push_back({std::regex(R"((\d+) é o (m\.(?:d|m)\.c\.\(\d+(?:, \d+)*\)))"),
                     [](const std::smatch& m, const std::vector<Int>&) {
                         // The pattern accepts only the form that function reads, so a result is
                         // there to dereference. Group 0 merely fills the list, which this check
                         // ignores.
                         return function(m[2].str(), 0)->first == std::stoll(m[1]);
                     },
                     0});
        return p;
    }();
    for (const auto& pattern : patterns)
        for (auto it = std::sregex_iterator(s.begin(), s.end(), pattern.re); it != std::sregex_iterator(); ++it) {
            std::smatch m = *it;
            c.note(m.str(), pattern.holds(m, numbersIn(m[std::size_t(pattern.listGroup)].str())));
        }
}

// The sets need the written text, whose <sub> tags the plain one has lost. The other two readers
// need the plain text, without tags or word joiners.
Checked checkAll(const std::string& written, const std::string& plainText) {
    Checked c;
    equalities(plainText, [&c](const std::string& what, bool holds) { c.note(what, holds); });
    checkSets(written, c);
    checkLists(plainText, c);
    return c;
}

}  // namespace

std::vector<std::string> numberFaults(const std::string& written, const std::string& plainText) {
    return checkAll(written, plainText).faults;
}

std::optional<long long> valueOf(const std::string& expression) {
    auto t = tokens(expression);
    Parser p{t, 0};
    auto value = p.expression();
    // The expression must use up every token and come to a whole number: "84 : 2" gives 42, while
    // "7 : 2" and "84 : 2 =" give nothing.
    if (!value || p.i != t.size() || value->den != 1) return std::nullopt;
    return value->num;
}

int statementsRead(const std::string& written, const std::string& plainText) {
    return checkAll(written, plainText).read;
}

}  // namespace content
