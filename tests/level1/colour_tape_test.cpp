/*
 * Checks the colour tape of exercise 10 twice over: first the functions that give a square's
 * colour, the solution, the options and the explanation for a Tape, then the exercise on its
 * sheet. The sheet tests work out the solution from the drawn squares and the question's text, so
 * a tape that disagrees with its options shows up. A Tape's braces hold the colour pair, the
 * length of the repeated pattern and the position asked about.
 */
#include <gtest/gtest.h>

#include <regex>

#include "common/look.h"
#include "level1/colour_tape.h"
#include "level1_support.h"

using level1::Tape;

// Covers five whole repeats and three squares of the sixth, ending on 23, which is blue because 23
// % 4 = 3.
TEST(ColourTape, PatternOfLengthFour) {
    Tape tape{1, 4, 30};  // red on the multiples of 4, blue one before them
    for (int n = 1; n <= 23; ++n) {
        std::uint32_t expected = n % 4 == 0 ? 0xFF0000 : n % 4 == 3 ? 0x0033CC : 0xFFFFFF;
        EXPECT_EQ(level1::squareColour(tape, n), expected) << n;
    }
}

// Remainder 0 gives the main colour, the length minus 1 the second colour, and the others white:
// with length 7, 140 leaves 0, 34 leaves 6 and 31 leaves 3. With length 3 only remainder 1 is
// white, as for 31.
TEST(ColourTape, TheRightNameForEachRemainder) {
    struct Case {
        Tape tape;
        const char* solution;
    } cases[] = {
        {{1, 7, 140}, "Vermelho"}, {{1, 7, 34}, "Azul"}, {{1, 7, 31}, "Branco"},
        {{4, 3, 30}, "Roxo"},      {{4, 3, 32}, "Amarelo"}, {{4, 3, 31}, "Branco"},
        {{2, 5, 149}, "Vermelho"}, {{3, 6, 150}, "Amarelo"},
    };
    for (const auto& c : cases) EXPECT_EQ(level1::tapeSolution(c.tape), c.solution) << c.tape.k << " " << c.tape.p;
}

// The layouts are the six possible orders of main colour, second colour and white, each used once.
TEST(ColourTape, TheOptionsInEachLayout) {
    Tape tape{2, 5, 40};  // green, second colour red
    struct Case {
        int a;
        std::array<std::string, 3> names;
    } cases[] = {{1, {"Verde", "Vermelho", "Branco"}}, {2, {"Verde", "Branco", "Vermelho"}},
                 {3, {"Branco", "Verde", "Vermelho"}}, {4, {"Vermelho", "Verde", "Branco"}},
                 {5, {"Branco", "Vermelho", "Verde"}}, {6, {"Vermelho", "Branco", "Verde"}}};
    for (const auto& c : cases) EXPECT_EQ(level1::tapeOptions(tape, c.a), c.names) << c.a;
}

// The cases are a white square further back, a multiple, the second colour, and the white square
// just before the second colour. Unless the position is a multiple, the last line counts down from
// the next one: 35, 34, 33, 32, 31 for position 31, but just 35, 34, 33 for position 33.
TEST(ColourTape, TheExplanationForEachKindOfAnswer) {
    struct Case {
        Tape tape;
        std::array<std::string, 4> lines;
    } cases[] = {
        {{1, 7, 31},
         {"A fita é formada pela repetição do padrão dos primeiros 7 quadrados.",
          "Assim, os quadrados vermelhos ocupam a 7.ª posição, a 14.ª posição, … (múltiplos de 7).",
          "Como 31 não é múltiplo de 7, o 31.º quadrado não é vermelho.",
          "No entanto, 35 é o menor múltiplo de 7 maior do que 31 e, por isso, o 35.º quadrado é vermelho, "
          "o 34.º quadrado é azul, o 33.º quadrado é branco, o 32.º quadrado é branco e, portanto, o 31.º "
          "quadrado é branco."}},
        {{1, 7, 140},
         {"A fita é formada pela repetição do padrão dos primeiros 7 quadrados.",
          "Assim, os quadrados vermelhos ocupam a 7.ª posição, a 14.ª posição, …",
          "Ou seja, as posições que correspondem aos múltiplos de 7, a começar pelo 7.",
          "Como 140 é múltiplo de 7, o 140.º quadrado é vermelho."}},
        {{4, 5, 34},
         {"A fita é formada pela repetição do padrão dos primeiros 5 quadrados.",
          "Assim, os quadrados roxos ocupam a 5.ª posição, a 10.ª posição, … (múltiplos de 5).",
          "Como 34 não é múltiplo de 5, o 34.º quadrado não é roxo.",
          "No entanto, 35 é o menor múltiplo de 5 maior do que 34 e, como o 35.º quadrado é roxo, o 34.º "
          "quadrado é amarelo."}},
        {{3, 7, 33},  // remainder k − 2: no white square between
         {"A fita é formada pela repetição do padrão dos primeiros 7 quadrados.",
          "Assim, os quadrados amarelos ocupam a 7.ª posição, a 14.ª posição, … (múltiplos de 7).",
          "Como 33 não é múltiplo de 7, o 33.º quadrado não é amarelo.",
          "No entanto, 35 é o menor múltiplo de 7 maior do que 33 e, por isso, o 35.º quadrado é amarelo, "
          "o 34.º quadrado é verde e, portanto, o 33.º quadrado é branco."}},
    };
    for (const auto& c : cases) {
        auto lines = level1::tapeExplanation(c.tape);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(lines[i], c.lines[i]) << "k " << c.tape.k << " p " << c.tape.p;
    }
}

namespace {

struct TapeExercise : level1test::SheetOn {
    // The expression matches the whole sentence and keeps only its number: "De que cor será o 34.º
    // quadrado da fita?" becomes "34".
    int p() { return std::stoi(std::regex_replace(text("txt10e"), std::regex(R"(\D*(\d+)\.º.*)"), "$1")); }
    std::string colourOf(int n) { return common::getColor(node("backSquare10" + std::to_string(n))); }
    /// The colour names, worked out from the tape as a pupil would.
    std::string solution() {
        int k = 0;
        // A pattern ends with its two coloured squares, so the first coloured square right after
        // another coloured one gives the length. With length 4, squares 1 and 2 are white and n =
        // 4 is the first match. This relies on a length from 3 to 7.
        for (int n = 3; n <= 7 && k == 0; ++n)
            if (colourOf(n) != "ffffff" && colourOf(n - 1) != "ffffff") k = n;
        // The keys are hexadecimal without leading zeros: blue, 0x0033CC, is "33cc". A colour
        // outside the list makes at() throw, which fails the test.
        static const std::map<std::string, std::string> names{
            {"33cc", "Azul"}, {"ff0000", "Vermelho"}, {"ff00", "Verde"}, {"ffff00", "Amarelo"}, {"9933cc", "Roxo"}};
        if (p() % k == 0) return names.at(colourOf(k));
        if (p() % k == k - 1) return names.at(colourOf(k - 1));
        return "Branco";
    }
    // Gives the first option, 1 to 3, that bears the name, or with equal false the first that
    // bears another one; 0 when there is none.
    int optionNamed(const std::string& name, bool equal) {
        for (int i = 1; i <= 3; ++i)
            if ((text("txt10" + std::to_string(i)) == name) == equal) return i;
        return 0;
    }
};

}  // namespace

TEST_F(TapeExercise, TheTapeRepeatsItsPatternAndTheOptionsNameItsColours) {
    for (std::uint64_t seed : {1, 2, 3, 4, 5, 6}) {
        open(10, seed);
        EXPECT_GE(p(), 30);
        EXPECT_LE(p(), 150);
        EXPECT_EQ(text("txt10e"), "De que cor será o " + std::to_string(p()) + ".º quadrado da fita?");
        std::string s = solution();
        EXPECT_NE(optionNamed(s, true), 0) << seed;
        EXPECT_NE(optionNamed("Branco", true), 0);
        EXPECT_FALSE(shown("PR"));
        EXPECT_FALSE(on("btver10"));
        EXPECT_FALSE(on("btcor10"));
        for (int i = 1; i <= 3; ++i) EXPECT_TRUE(on("bt" + std::to_string(i)));
    }
}

TEST_F(TapeExercise, AWrongPickCostsItsOptionAndTheRightOneOpensTheExplanation) {
    open(10, 7);
    std::string s = solution();
    int wrong = optionNamed(s, false), right = optionNamed(s, true);
    click("bt" + std::to_string(wrong));
    EXPECT_TRUE(shown("errado10" + std::to_string(wrong)));
    EXPECT_FALSE(on("bt" + std::to_string(wrong)));
    EXPECT_EQ(node("txt10" + std::to_string(wrong)).alpha(), 0.3);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"wrong"}));
    EXPECT_FALSE(shown("PR"));
    click("bt" + std::to_string(right));
    EXPECT_TRUE(shown("certo10" + std::to_string(right)));
    // Only the second click's sound is in the list: the "wrong" checked above is no longer there.
    EXPECT_EQ(sounds(), (std::vector<std::string>{"certo"}));
    EXPECT_TRUE(shown("PR"));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(node("bt" + std::to_string(i)).mouseEnabled());
        EXPECT_EQ(node("bt" + std::to_string(i)).alpha(), i == right ? 1 : 0.3) << "the pick keeps its look";
    }
    // Each kind of explanation names the asked square's colour in its last line, so this holds
    // whichever tape the seed draws.
    EXPECT_NE(text("PR.PR_linha_4").find("o " + std::to_string(p()) + ".º quadrado é"), std::string::npos);
}

TEST_F(TapeExercise, TheKeypadLeftOpenOnAnotherExerciseDoesNotCoverTheExplanation) {
    for (int from : {3, 4, 5, 11}) {
        SCOPED_TRACE(from);
        open(from, 2);
        click(level1::answerBoxesOf(from).front().box);
        // Without this, a keypad that never opened would pass the check after the move to exercise
        // 10.
        ASSERT_TRUE(app.at("tecladoVirtual").visible()) << "the box opened the keypad";
        sheet().gotoAndStop(10);
        EXPECT_FALSE(app.at("tecladoVirtual").visible()) << "exercise 10 has no box: no keypad over «Porquê?»";
    }
}

TEST_F(TapeExercise, EachMarkStandsClearOfTheNextOption) {
    open(10, 1);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const stage::Rect option = node("bt" + std::to_string(i)).stageBounds();
        for (const char* mark : {"errado10", "certo10"}) {
            auto& markNode = node(mark + std::to_string(i));
            markNode.show();
            const stage::Rect m = markNode.stageBounds();
            EXPECT_GE(m.x, option.right()) << mark << ": beside its own option";
            // A mark that ends at x = 200 needs the next button to start at 216 or beyond; the
            // third option has no next one to measure against.
            if (i < 3) EXPECT_GE(node("bt" + std::to_string(i + 1)).stageBounds().x - m.right(), 16.0)
                << mark << ": a clear gap before the next option";
        }
    }
}
