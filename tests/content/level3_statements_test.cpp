// Each level-3 statement, solved from its own numbers (its lists, ranges,
// divisors, multiples, m.d.c. and m.m.c.) without looking at the key, leads
// to exactly what the key accepts: for a typed answer the set of texts a
// pupil who follows the statement can write, for options and boxes the
// labels that are right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <numeric>
#include <regex>
#include <set>
#include <sstream>

#include "level3/answer_key.h"
#include "pupil_texts.h"
#include "stated_numbers.h"

namespace {

using Numbers = std::vector<long long>;
using Texts = std::set<std::string>;

std::string file(int question, const char* ending) {
    std::ifstream in(std::string(LAYOUT_DIR) + "/texts/level3/q" + (question < 10 ? "0" : "") +
                     std::to_string(question) + ending + ".txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string statement(int question) { return content::plain({"", file(question, ""), true}); }

std::vector<std::string> labels(int question) {
    std::istringstream in(file(question, "-opcoes"));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

/// The whole numbers of a text, in order; those inside words ("D12") and the
/// exponents are not read as numbers of their own.
Numbers numbersOf(const std::string& text) {
    Numbers out;
    static const std::regex number(R"((^|[^\w])(\d+)(?![\w]))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        out.push_back(std::stoll((*it)[2]));
    return out;
}

bool divides(long long d, long long n) { return d != 0 && n % d == 0; }
Numbers divisors(long long n) {
    Numbers d;
    for (long long k = 1; k <= n; ++k)
        if (divides(k, n)) d.push_back(k);
    return d;
}
bool prime(long long n) { return divisors(n).size() == 2; }

std::string joined(const Numbers& list) {
    std::string s;
    for (long long n : list) s += (s.empty() ? "" : ";") + std::to_string(n);
    return s;
}

/// The numbers from `from` to `to` that `keep` lets through, read with both
/// ends or without them ("entre 70 e 80"): the two readings must agree.
Numbers within(long long from, long long to, const std::function<bool(long long)>& keep) {
    Numbers with, without;
    for (long long n = from; n <= to; ++n) {
        if (!keep(n)) continue;
        with.push_back(n);
        if (n != from && n != to) without.push_back(n);
    }
    EXPECT_EQ(with, without) << "the answer depends on whether " << from << " and " << to << " count";
    return without;
}

std::string withoutExponents(std::string s) {
    for (const char* raised : {"²", "³", "⁴"})
        for (std::size_t at; (at = s.find(raised)) != std::string::npos;) s.erase(at, std::strlen(raised));
    return s;
}

Texts one(long long n) { return {std::to_string(n)}; }

/// The 1-based places of the labels that make `right` true.
std::set<int> rightLabels(const std::vector<std::string>& labels, const std::function<bool(const std::string&)>& right) {
    std::set<int> out;
    for (std::size_t k = 0; k < labels.size(); ++k)
        if (right(labels[k])) out.insert(int(k) + 1);
    return out;
}

long long value(const std::string& label) {
    auto v = content::valueOf(label);
    EXPECT_TRUE(v) << label;
    return v.value_or(-1);
}

/// A typed question's solver: the texts it reaches from the statement's
/// numbers (and, where it says something in words, from its text).
using Typed = std::function<Texts(const Numbers&, const std::string&)>;
/// An option or box question's solver: the right places among its labels.
using Chosen = std::function<std::set<int>(const Numbers&, const std::vector<std::string>&)>;

const std::map<int, Typed>& typedSolvers() {
    static const std::map<int, Typed> solvers = {
        {1, [](const Numbers& n, const std::string&) {  // 70, 71, ..., 76: the multiples of 3
             Numbers list(n.begin(), n.end() - 1), found;
             std::copy_if(list.begin(), list.end(), std::back_inserter(found), [&](long long x) { return divides(n.back(), x); });
             return Texts{joined(found)};
         }},
        {3, [](const Numbers& n, const std::string&) { return one((long long)divisors(n[0]).size()); }},
        {4, [](const Numbers& n, const std::string&) { return one(std::lcm(n[0], n[2])); }},  // de 12 em 12 e de 14 em 14
        {6, [](const Numbers& n, const std::string&) {  // the least number above 8000 divisible by 9 and 10
             long long x = n[0] + 1;
             while (!(divides(n[1], x) && divides(n[2], x))) ++x;
             return one(x);
         }},
        {7, [](const Numbers& n, const std::string&) {
             Numbers common;
             for (long long d : divisors(n[0]))
                 if (divides(d, n[1])) common.push_back(d);
             return Texts{joined(common)};
         }},
        {8, [](const Numbers& n, const std::string&) {  // the digits 1, 4, 5 and 7 once each, the greatest divisible by 5
             Numbers digits(n.begin(), n.begin() + 4);
             std::sort(digits.begin(), digits.end());
             long long best = -1;
             do {
                 long long x = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
                 if (divides(n[4], x)) best = std::max(best, x);
             } while (std::next_permutation(digits.begin(), digits.end()));
             return one(best);
         }},
        {9, [](const Numbers&, const std::string& s) {  // the greatest prime "de dois algarismos"
             long long best = 0;
             for (long long x = 10; x <= 99 && s.find("de dois algarismos") != std::string::npos; ++x)
                 if (prime(x)) best = x;
             return one(best);
         }},
        {10, [](const Numbers& n, const std::string&) { return one(std::lcm(n[0], n[1])); }},
        {13, [](const Numbers& n, const std::string&) { return one(std::gcd(n[0], n[1])); }},
        {14, [](const Numbers& n, const std::string&) {  // 4 ? 6 divisible by 9: every digit that fits
             Texts digits;
             for (long long d = 0; d <= 9; ++d)
                 if (divides(n[2], n[0] * 100 + d * 10 + n[1])) digits.insert(std::to_string(d));
             return digits;
         }},
        {15, [](const Numbers& n, const std::string&) {  // fewer than 100, counted by 3, 4 or 5 with none left
             Texts found;
             for (long long x = 1; x < n[0]; ++x)
                 if (divides(n[1], x) && divides(n[3], x) && divides(n[5], x)) found.insert(std::to_string(x));
             return found;
         }},
        {16, [](const Numbers& n, const std::string&) {  // the least odd multiple of 3 and of 5
             long long x = 1;
             while (!(x % 2 == 1 && divides(n[0], x) && divides(n[1], x))) ++x;
             return one(x);
         }},
        {20, [](const Numbers&, const std::string& s) {  // "... de um número é 2³ × 3²."
             auto from = s.find(" é ") + 4, to = s.find('.', from);
             return one(value(s.substr(from, to - from)));
         }},
        {21, [](const Numbers& n, const std::string&) {  // each pair in either order, kept when divisible
             std::vector<Numbers> choices;
             for (std::size_t p = 0; p < 3; ++p) {
                 long long a = n[3 * p], b = n[3 * p + 1], by = n[3 * p + 2];
                 Numbers ok;
                 for (long long x : {a * 10 + b, b * 10 + a})
                     if (divides(by, x) && std::find(ok.begin(), ok.end(), x) == ok.end()) ok.push_back(x);
                 choices.push_back(ok);
             }
             Texts texts;
             for (long long x : choices[0])
                 for (long long y : choices[1])
                     for (long long z : choices[2]) texts.insert(joined({x, y, z}));
             return texts;
         }},
        {25, [](const Numbers& n, const std::string&) {  // the multiples of 5 among the divisors of 20, and one even divisor that is not
             Numbers fives, evens;
             for (long long d : divisors(n[0])) {
                 if (divides(n[1], d)) fives.push_back(d);
                 else if (d % 2 == 0) evens.push_back(d);
             }
             Texts texts;
             for (long long e : evens) {
                 Numbers chosen = fives;
                 chosen.push_back(e);
                 std::sort(chosen.begin(), chosen.end());
                 texts.insert(joined(chosen));
             }
             return texts;
         }},
        {26, [](const Numbers& n, const std::string&) {
             Texts t;
             for (long long x : within(n[0], n[1], [&](long long x) { return divides(n[2], x) && !divides(n[3], x); }))
                 t.insert(std::to_string(x));
             return t;
         }},
        {27, [](const Numbers& n, const std::string&) {  // more than 50 and fewer than 70, in rows of 6 or of 9
             Texts t;
             for (long long x = n[0] + 1; x < n[1]; ++x)
                 if (divides(n[2], x) && divides(n[3], x)) t.insert(std::to_string(x));
             return t;
         }},
        {30, [](const Numbers& n, const std::string&) {
             Texts t;
             for (long long x : within(n[0], n[1], [&](long long x) { return divides(n[2], x) && x % 10 == n[3]; }))
                 t.insert(std::to_string(x));
             return t;
         }},
    };
    return solvers;
}

const std::map<int, Chosen>& choiceSolvers() {
    auto byNumber = [](std::function<bool(long long, const Numbers&)> right) {
        return [right](const Numbers& n, const std::vector<std::string>& labels) {
            return rightLabels(labels, [&](const std::string& l) { return right(value(l), n); });
        };
    };
    static const std::map<int, Chosen> solvers = {
        {2, [](const Numbers& n, const std::vector<std::string>& labels) {
             return rightLabels(labels, [&](const std::string& l) { return (l == "Sim") == divides(n[1], n[0]); });
         }},
        {5, byNumber([](long long x, const Numbers&) { return prime(x); })},
        {11, byNumber([](long long x, const Numbers& n) { return divides(n[0], x); })},
        {12, [](const Numbers& n, const std::vector<std::string>& labels) {  // equal to 72, with prime factors only
             return rightLabels(labels, [&](const std::string& l) {
                 bool primesOnly = true;
                 for (long long base : numbersOf(withoutExponents(l)))
                     primesOnly = primesOnly && prime(base);
                 return value(l) == n[0] && primesOnly;
             });
         }},
        {17, byNumber([](long long x, const Numbers& n) { return divides(n[0], x); })},
        {18, byNumber([](long long x, const Numbers& n) { return divides(n[0], x) && divides(n[1], x) && divides(n[2], x); })},
        {19, byNumber([](long long x, const Numbers& n) { return divides(x, n[0]); })},
        {22, byNumber([](long long x, const Numbers& n) { return x == std::lcm(n[0], n[1]); })},
        {24, byNumber([](long long x, const Numbers& n) { return divides(n[0], x); })},
        {28, byNumber([](long long x, const Numbers& n) { return x == std::gcd(n[0], n[1]); })},
        {29, byNumber([](long long x, const Numbers& n) { return !divides(x, n[0]); })},
    };
    return solvers;
}

}  // namespace

TEST(Level3Statements, EachTypedStatementLeadsToExactlyTheAcceptedTexts) {
    for (const auto& [n, solve] : typedSolvers()) {
        const auto& q = level3::question(n);
        ASSERT_EQ(q.kind, level3::Kind::Typed) << "question " << n;
        std::string s = statement(n);
        EXPECT_EQ(solve(numbersOf(s), s), Texts(q.accepted.begin(), q.accepted.end())) << "question " << n << ":\n" << s;
    }
}

TEST(Level3Statements, EachOptionOrBoxStatementMakesExactlyTheKeysChoiceRight) {
    for (const auto& [n, solve] : choiceSolvers()) {
        const auto& q = level3::question(n);
        std::set<int> right = q.kind == level3::Kind::Tick ? std::set<int>{q.rightOption}
                                                           : std::set<int>(q.rightBoxes.begin(), q.rightBoxes.end());
        std::string s = statement(n);
        EXPECT_EQ(solve(numbersOf(s), labels(n)), right) << "question " << n << ":\n" << s;
    }
}

TEST(Level3Statements, EveryQuestionWithNumbersIsSolvedAndEveryListSaysHowToWriteIt) {
    for (int n = 1; n <= level3::questionCount; ++n) {
        bool solved = typedSolvers().count(n) || choiceSolvers().count(n);
        // Question 23 asks for a name ("número primo") and has no number to read.
        EXPECT_EQ(solved, n != 23) << "question " << n;
        const auto& q = level3::question(n);
        bool list = q.kind == level3::Kind::Typed && q.accepted.front().find(';') != std::string::npos;
        if (list) {
            EXPECT_NE(statement(n).find("separados por ponto e vírgula (;), sem espaços"), std::string::npos)
                << "question " << n;
        }
    }
}
