/*
 * Checks a set of birth-year riddles by brute force, then the exercise that shows one of them. The
 * first test restates the facts of each riddle as a predicate, reads the range of years from the
 * statement itself and demands that a single year fits. The fixture tests open the exercise with a
 * seed, find the expected year by matching the statement on the sheet, and follow wrong answers,
 * the right one and the correction.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "level1/birth_year.h"
#include "level1_support.h"

using level1::birthYearRiddles;

TEST(BirthYear, EachAnswerIsTheOnlyYearOfTheStatedYearsThatMeetsItsFacts) {
    auto tens = [](int y) { return y / 10 % 10; };
    auto units = [](int y) { return y % 10; };
    // A century runs from its year ending in 01 to the one ending in 00; the
    // statement says so in numbers, which must be the century's own.
    struct Facts {
        const char* century;
        int firstYear, lastYear;
        const char* relationWords;
        std::function<bool(int)> meets;
    } facts[] = {
        {"século dezanove", 1801, 1900, "o triplo", [&](int y) { return tens(y) == 3 * units(y) && y % 3 == 0; }},
        {"século vinte", 1901, 2000, "o triplo", [&](int y) { return tens(y) == 3 * units(y) && y % 2 == 0 && y % 3 == 0; }},
        {"século dezanove", 1801, 1900, "a terça parte", [&](int y) { return 3 * tens(y) == units(y) && y % 2 == 1 && y % 3 == 0; }},
        {"século dezanove", 1801, 1900, "mais 2", [&](int y) { return tens(y) == units(y) + 2 && y % 2 == 1 && y % 5 == 0; }},
        {"século dezanove", 1801, 1900, "mais 2", [&](int y) { return tens(y) == units(y) + 2 && y % 2 == 0 && y % 5 == 0; }},
    };
    // For 1893 the tens digit 9 is three times 3 and the digits add up to 21, a multiple of 3;
    // 1831 and 1862 share the digit relation but are not divisible by 3.
    const int answers[] = {1893, 1962, 1839, 1875, 1820};
    const std::regex stated(R"(entre (\d{4}) e (\d{4}))");
    for (std::size_t i = 0; i < 5; ++i) {
        // The match results point into this string, so it has to be a named copy that outlives
        // them.
        std::string s = birthYearRiddles()[i].statement;
        std::smatch years;
        ASSERT_TRUE(std::regex_search(s, years, stated)) << s;
        int from = std::stoi(years[1]), to = std::stoi(years[2]);
        EXPECT_EQ(from, facts[i].firstYear) << s;
        EXPECT_EQ(to, facts[i].lastYear) << s;
        // "entre" read with both ends or without them: one answer either way.
        for (int ends : {0, 1}) {
            std::vector<int> found;
            // For the first riddle the scan runs from 1802 to 1899 with ends 0, and from 1801 to
            // 1900 with ends 1.
            for (int y = from + 1 - ends; y <= to - 1 + ends; ++y)
                if (facts[i].meets(y)) found.push_back(y);
            EXPECT_EQ(found, std::vector<int>{answers[i]}) << "riddle " << i;
        }
        EXPECT_EQ(birthYearRiddles()[i].answer, answers[i]);
        EXPECT_NE(s.find(std::string(facts[i].century) + ", entre"), std::string::npos) << s;
        EXPECT_NE(s.find(facts[i].relationWords), std::string::npos) << s;
        EXPECT_NE(s.find("trisavó do Pipo"), std::string::npos) << s;
    }
}

namespace {

struct RiddleExercise : level1test::SheetOn {
    // Looks the riddle up by its full statement. With no match it records a failure and returns an
    // empty string instead of stopping the test.
    std::string answer() {
        for (const auto& r : birthYearRiddles())
            if (text("enunciadoTXT") == r.statement) return std::to_string(r.answer);
        ADD_FAILURE() << "no riddle shown";
        return "";
    }
};

}  // namespace

TEST_F(RiddleExercise, GeneratedWithAnEmptyBoxAndBothBallsLit) {
    open(3, 2);
    EXPECT_FALSE(answer().empty());
    EXPECT_EQ(text("txt03"), "");
    EXPECT_FALSE(shown("marcador"));
    EXPECT_FALSE(shown("certo031"));
    EXPECT_FALSE(shown("errado031"));
    EXPECT_FALSE(app.at("tecladoVirtual").visible());
    EXPECT_EQ(node("bola1Dificuldade1").alpha(), 1);
    EXPECT_EQ(node("bola1Dificuldade2").alpha(), 1);
}

TEST_F(RiddleExercise, OnlyTheYearItselfIsRight) {
    open(3, 3);
    std::string year = answer();
    // For 1893 these are "1893,", ",1893", "189" and an empty box: a stray comma counts as wrong
    // even beside the right digits.
    for (const std::string& typed : {year + ",", "," + year, year.substr(0, 3), std::string()}) {
        field("txt03").setText("");
        if (!typed.empty()) type("txt03", typed);
        click("btver3");
        EXPECT_TRUE(shown("errado031")) << typed;
        EXPECT_FALSE(shown("certo031")) << typed;
        // Reading the sounds also clears them, so each round sees the one sound of its own check.
        EXPECT_EQ(sounds(), (std::vector<std::string>{"wrong"})) << typed;
    }
    field("txt03").setText("");
    type("txt03", year);
    click("btver3");
    EXPECT_TRUE(shown("certo031"));
    EXPECT_FALSE(shown("errado031"));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"certo"}));
    EXPECT_FALSE(on("btver3"));
    EXPECT_FALSE(on("btcor3")) << "never available once right, even after four checks";
}

TEST_F(RiddleExercise, TheCorrectionWritesTheYearAndReportsNothing) {
    open(3, 4);
    type("txt03", "1");
    for (int check = 0; check < 3; ++check) click("btver3");
    // Taken after the three wrong checks, so that a difference could come just from the
    // correction; the discarded sounds() call clears their sounds for the same reason.
    int before = reports();
    sounds();
    click("btcor3");
    EXPECT_EQ(text("txt03"), answer());
    EXPECT_FALSE(field("txt03").mouseEnabled());
    EXPECT_FALSE(app.at("tecladoVirtual").visible());
    EXPECT_TRUE(shown("errado031")) << "the marks stay as they were";
    EXPECT_EQ(reports(), before);
    EXPECT_TRUE(sounds().empty());
    EXPECT_FALSE(on("btver3"));
}
