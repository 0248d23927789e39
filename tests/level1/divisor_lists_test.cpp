/*
 * Tests the list comparison, the number draws and the two exercises in which divisors are typed as
 * comma-separated lists. Expected lists come from divisorPairs and listOf, which find divisors
 * without calling the code under test. The exercise tests read the drawn numbers from the sheet,
 * type answers built from them and compare marks, sounds and buttons after a check. Exercise 4 has
 * one box; exercise 5 has four, for the divisors of a, those of b, the common ones and the
 * greatest of these.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <regex>
#include <set>

#include "level1/divisor_lists.h"
#include "level1_support.h"

using level1::verificaStringsDiv;

namespace {

// Divisors by pairs (d, n / d) up to the square root: a second way of
// finding them, to check the generators against.
std::set<int> divisorPairs(int n) {
    std::set<int> out;
    for (int d = 1; d * d <= n; ++d)
        if (n % d == 0) out.insert({d, n / d});
    return out;
}
// A prime has exactly two divisors, 1 and itself; 9 gives 1, 3 and 9 and so is not one.
bool isPrime(int n) { return n > 1 && divisorPairs(n).size() == 2; }
// Joins in ascending order, or descending on request, without spaces or a trailing comma; the
// ascending form is the one the corrections write.
std::string listOf(const std::set<int>& numbers, bool descending = false) {
    std::vector<int> v(numbers.begin(), numbers.end());
    if (descending) std::reverse(v.begin(), v.end());
    std::string out;
    for (int n : v) out += (out.empty() ? "" : ",") + std::to_string(n);
    return out;
}

}  // namespace

TEST(ListTest, AcceptsExactlyTheKeysEntriesInAnyOrder) {
    const char* key = "1,2,3,4,6,12";
    // The comparison works on the texts between commas. "1,1,3,4,6,12" has six entries like the
    // key but lacks 2; with semicolons the whole answer is a single entry.
    struct Case {
        const char* answer;
        int accepted;
    } cases[] = {
        {"1,2,3,4,6,12", 1},   {"12,6,4,3,2,1", 1},    {"4,1,12,3,6,2", 1},
        {"1,2,3,4,6", 0},      {"1,2,3,4,5,6,12", 0},  {"1,2,3,4,6,12,", 0},  // a seventh, empty entry
        {"", 0},               {",1,2,3,4,6,12", 0},   {"01,2,3,4,6,12", 0},  // texts, not numbers
        {"1,2,3,4,6, 12", 0},  {"1,1,3,4,6,12", 0},    {"1,2,3,4,6,6", 0},    // a repeat cannot stand for a missing one
        {"1;2;3;4;6;12", 0},   {"1,2,3,4,6,12,12", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(verificaStringsDiv(c.answer, key), c.accepted) << '"' << c.answer << '"';
    EXPECT_EQ(verificaStringsDiv("1,2,5,10", "1,2,5,10"), 1);
}

TEST(DivisorListDraw, NeverAPrimeAndAlwaysInRange) {
    common::Random random(41);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int v = level1::drawDivisorListNumber(random);
        ASSERT_GE(v, 12);
        ASSERT_LE(v, 400);
        ASSERT_FALSE(isPrime(v)) << v;
        seen.insert(v);
    }
    EXPECT_TRUE(seen.count(12));
    EXPECT_FALSE(seen.count(13));
    // There are 316 numbers from 12 to 400 that are not prime, so more than 250 different ones
    // shows that the draws spread over the range.
    EXPECT_GT(seen.size(), 250u);
}

TEST(WalkPairDraw, TheGreatestCommonDivisorIsNeitherOneNorAPrime) {
    common::Random random(43);
    bool sawSixteenThirtyTwo = false;
    for (int i = 0; i < 20000; ++i) {
        auto [a, b] = level1::drawWalkPair(random);
        ASSERT_GE(a, 16);
        ASSERT_LE(a, 60);
        ASSERT_GE(b, a + 10);
        ASSERT_LE(b, 140);
        int g = std::gcd(a, b);
        ASSERT_TRUE(g > 1 && !isPrime(g)) << a << " " << b;
        sawSixteenThirtyTwo = sawSixteenThirtyTwo || (a == 16 && b == 32);
        // 17 and 34 keep within the ranges but have 17, a prime, as greatest common divisor; 16
        // and 32 have 16 and are allowed.
        ASSERT_FALSE(a == 17 && b == 34);
    }
    EXPECT_TRUE(sawSixteenThirtyTwo);
}

namespace {

struct ListExercise : level1test::SheetOn {
    // Returns the run of digits at position which, counted from 0; the text must hold that many.
    // The iterator refers to both the regex and the text, so both need names that outlive it.
    int numberIn(const std::string& name, int which = 0) {
        static const std::regex number(R"(\d+)");
        const std::string& s = text(name);
        auto it = std::sregex_iterator(s.begin(), s.end(), number);
        std::advance(it, which);
        return std::stoi(it->str());
    }
};

}  // namespace

TEST_F(ListExercise, ExerciseFourAcceptsTheListInAnyOrder) {
    open(4, 5);
    int v = numberIn("enunciadoTXT");
    EXPECT_EQ(text("enunciadoTXT"),
              "Escreve todos os divisores de " + std::to_string(v) + ".\nSepara os divisores utilizando a ','");
    EXPECT_EQ(node("bola1Dificuldade2").alpha(), v > 100 ? 1 : 0.3);
    std::set<int> all = divisorPairs(v);
    std::set<int> missing = all;
    // Drops the largest divisor, which is v itself: for 12 the first answer is 1,2,3,4,6 and the
    // second the full list in descending order.
    missing.erase(std::prev(missing.end()));
    type("txt04", listOf(missing));
    click("btver4");
    EXPECT_TRUE(shown("errado041"));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"wrong"}));
    field("txt04").setText("");
    type("txt04", listOf(all, true));
    click("btver4");
    EXPECT_TRUE(shown("certo041"));
    EXPECT_FALSE(shown("errado041"));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"certo"}));
    EXPECT_FALSE(on("btver4"));
}

TEST_F(ListExercise, ExerciseFourCorrectionWritesTheAscendingList) {
    open(4, 6);
    int v = numberIn("enunciadoTXT");
    for (int check = 0; check < 3; ++check) click("btver4");
    // Counted after the three checks on an empty box, so their reports do not enter the
    // comparison.
    int before = reports();
    click("btcor4");
    EXPECT_EQ(text("txt04"), listOf(divisorPairs(v)));
    EXPECT_FALSE(field("txt04").mouseEnabled());
    EXPECT_TRUE(shown("errado041"));
    EXPECT_EQ(reports(), before);
}

TEST_F(ListExercise, ExerciseFiveJudgesEachBoxOnItsOwn) {
    open(5, 7);
    int a = numberIn("proRtxt", 0), b = numberIn("proRtxt", 1);
    EXPECT_EQ(text("proRtxt1"), std::to_string(a));
    EXPECT_EQ(text("proRtxt2"), std::to_string(b));
    EXPECT_EQ(text("proRtxt3"), "Divisores comuns de " + std::to_string(a) + " e de " + std::to_string(b) + " =");
    EXPECT_NE(text("enunciadoTXT").find(std::to_string(a) + " alunos da escola do Pipo"), std::string::npos);
    EXPECT_EQ(std::count(text("enunciadoTXT").begin(), text("enunciadoTXT").end(), '\n'), 1) << "two paragraphs";
    std::set<int> common;
    // Keeps the divisors of a that also divide b; the last of them is the greatest common divisor.
    for (int d : divisorPairs(a))
        if (b % d == 0) common.insert(d);
    type("txt051", listOf(divisorPairs(a), true));
    type("txt052", listOf(divisorPairs(b)) + ",");  // a trailing comma: wrong
    type("txt053", listOf(common));
    type("txt054", "0" + std::to_string(*common.rbegin()));  // leading zeros are allowed here
    click("btver5");
    // The mark for box txt051 is certo041, for txt052 certo042 or errado042, and so on.
    EXPECT_TRUE(shown("certo041"));
    EXPECT_TRUE(shown("errado042"));
    EXPECT_FALSE(shown("certo042"));
    EXPECT_TRUE(shown("certo043"));
    EXPECT_TRUE(shown("certo044"));
    // One sound answers the whole check: three right boxes and a wrong one give a single "wrong".
    EXPECT_EQ(sounds(), (std::vector<std::string>{"wrong"}));
    for (const char* m : {"marcador51", "marcador52", "marcador53", "marcador54"}) EXPECT_TRUE(shown(m)) << m;
    // Clicking the box makes it the one that the on-screen keyboard's back key acts on.
    click("txt052");
    app.press("tecladoVirtual.btback");  // the trailing comma goes
    click("btver5");
    EXPECT_TRUE(shown("certo042"));
    EXPECT_FALSE(shown("errado042"));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"certo"}));
    EXPECT_FALSE(on("btver5"));
}

TEST_F(ListExercise, ExerciseFiveCorrectionFillsTheFourBoxesAndReportsNothing) {
    open(5, 8);
    int a = numberIn("proRtxt", 0), b = numberIn("proRtxt", 1);
    for (int check = 0; check < 3; ++check) click("btver5");
    int before = reports();
    sounds();
    click("btcor5");
    std::set<int> common;
    for (int d : divisorPairs(a))
        if (b % d == 0) common.insert(d);
    EXPECT_EQ(text("txt051"), listOf(divisorPairs(a)));
    EXPECT_EQ(text("txt052"), listOf(divisorPairs(b)));
    EXPECT_EQ(text("txt053"), listOf(common));
    // std::gcd confirms the last box by a route that does not use the divisor lists.
    EXPECT_EQ(text("txt054"), std::to_string(std::gcd(a, b)));
    for (const char* box : {"txt051", "txt052", "txt053", "txt054"}) EXPECT_FALSE(field(box).mouseEnabled());
    EXPECT_EQ(reports(), before);
    EXPECT_TRUE(sounds().empty());
}
