// The rules the lessons teach, kept by the texts that apply them: a named
// set of texts each, read as the pupil reads them.
//  - Is it prime? Divide by the primes 2, 3, 5, 7, ... and stop when the
//    next prime times itself passes the number (page 33).
//  - The m.m.c. by the multiples of the greater number leaves out the 0,
//    which the lessons count among the multiples (pages 3 and 62).
//  - A criterion of divisibility works both ways: the examples use it to
//    say that a number is not divisible, too.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "pupil_texts.h"

namespace {

/// A text of layout/texts as the pupil reads it (markup dropped, no-break
/// spaces as spaces, word joiners dropped).
std::string read(const std::string& name) {
    std::ifstream in(std::string(LAYOUT_DIR) + "/texts/" + name);
    EXPECT_TRUE(in) << name;
    std::stringstream s;
    s << in.rdbuf();
    return content::plain({name, s.str(), true});
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<long long> listOf(const std::string& numbers) {
    std::vector<long long> out;
    static const std::regex number(R"(\d+)");
    for (auto it = std::sregex_iterator(numbers.begin(), numbers.end(), number); it != std::sregex_iterator(); ++it)
        out.push_back(std::stoll(it->str()));
    return out;
}

bool isPrime(long long n) {
    if (n < 2) return false;
    for (long long d = 2; d * d <= n; ++d)
        if (n % d == 0) return false;
    return true;
}

std::vector<long long> primesBelow(long long limit) {
    std::vector<long long> out;
    for (long long p = 2; p < limit; ++p)
        if (isPrime(p)) out.push_back(p);
    return out;
}

}  // namespace

TEST(TaughtRules, TheTestsForAPrimeStopWhereTheNextPrimeTimesItselfPassesTheNumber) {
    // "53 não é divisível por 2, 3, 5 nem 7." and then "O primo seguinte é
    // o 11, e 11 × 11 = 121 já passa de 53".
    static const std::regex tried(R"((\d+) não é divisível por ((?:\d+, )*\d+) nem (\d+)\.)");
    static const std::regex stop(R"(O primo seguinte é o (\d+), e (\d+) × (\d+) = (\d+) já passa de (\d+))");
    for (const char* name : {"level3/q05-solucao.txt", "level3/q09-solucao.txt", "lessons/p33.txt"}) {
        SCOPED_TRACE(name);
        std::string text = read(name);
        std::smatch t, s;
        ASSERT_TRUE(std::regex_search(text, t, tried)) << "the primes tried are not named:\n" << text;
        ASSERT_TRUE(std::regex_search(text, s, stop)) << "the place to stop is not said as page 33 says it:\n" << text;

        long long n = std::stoll(t[1]);
        auto primes = listOf(t[2].str() + " " + t[3].str());
        long long next = std::stoll(s[1]);
        EXPECT_EQ(std::stoll(s[5]), n) << "the stop is about another number";
        EXPECT_TRUE(s[1] == s[2] && s[2] == s[3]) << "the next prime times itself: " << s[0];
        EXPECT_TRUE(isPrime(next)) << next;
        EXPECT_GT(next * next, n) << s[0];
        // The primes tried are all the primes before the next one, and the
        // last of them times itself does not pass the number: the pupil
        // could not have stopped sooner.
        EXPECT_EQ(primes, primesBelow(next));
        ASSERT_FALSE(primes.empty());
        EXPECT_LE(primes.back() * primes.back(), n) << "a prime was tried past the place to stop";
        for (long long p : primes) EXPECT_NE(n % p, 0) << n << " is divisible by " << p;
    }
}

TEST(TaughtRules, EveryRuleOfTheMmcByTheMultiplesLeavesOutTheZeroInWords) {
    // The lines that find or define the m.m.c. among the multiples: "percorre
    // os múltiplos do maior", "pelos múltiplos do maior", "com os múltiplos",
    // "o menor dos múltiplos comuns".
    static const std::regex rule(R"((percorre os|pelos|com os|menor dos) múltiplos)", std::regex::icase);
    for (const char* name : {"lessons/p63.txt", "lessons/p66.txt", "lessons/resumo-mmc.txt"}) {
        SCOPED_TRACE(name);
        int rules = 0;
        for (const auto& line : linesOf(read(name))) {
            if (!std::regex_search(line, rule)) continue;
            ++rules;
            EXPECT_NE(line.find("sem contar o 0"), std::string::npos)
                << "read as written, this rule gives 0, a multiple of every number:\n" << line;
        }
        EXPECT_GT(rules, 0) << "no rule of the m.m.c. by the multiples was found";
    }
}

TEST(TaughtRules, TheCriteriaOfDivisibilityAreStatedBothWays) {
    // "Se a soma for múltiplo de 3, o número é divisível por 3" says one way
    // only, while the examples also read it the other way (541 is not
    // divisible by 3 because 10 is not a multiple of 3).
    static const std::regex oneWay(R"(\bSe [^.]*, o número é divisível)", std::regex::icase);
    for (const char* name : {"lessons/p23.txt", "lessons/p24.txt", "lessons/p25.txt"}) {
        SCOPED_TRACE(name);
        std::string text = read(name);
        EXPECT_NE(text.find("quando, e só quando,"), std::string::npos) << text;
        EXPECT_FALSE(std::regex_search(text, oneWay)) << text;
    }
}

TEST(TaughtRules, WhyTheCriterionOf3WorksStartsFromTheHundredsTensAndUnits) {
    // Page 23 writes the number by its digits first, then with 99 and 9:
    // "432 = 4 × 100 + 3 × 10 + 2" and "432 = 4 × 99 + 3 × 9 + (4 + 3 + 2)".
    std::string text = read("lessons/p23.txt");
    static const std::regex places(R"((\d)(\d)(\d) = (\d) × 100 \+ (\d) × 10 \+ (\d)\b)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, places)) << text;
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(m[k], m[k + 3]) << m[0];
    std::string digits = m[1].str() + m[2].str() + m[3].str();
    std::string nines = " = " + m[1].str() + " × 99 + " + m[2].str() + " × 9 + (" + m[1].str() + " + " + m[2].str() +
                        " + " + m[3].str() + ")";
    EXPECT_NE(text.find(nines), std::string::npos) << "the same " << digits << " with 99 and 9:\n" << text;
}
