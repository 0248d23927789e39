// Every number a text states holds: the products and sums, the m.d.c. and
// m.m.c., the sets of divisors and multiples and the lists in words of the
// lessons, the level-3 statements and solutions, the pictures and the
// level-1 explanations.
#include <gtest/gtest.h>

#include "pupil_texts.h"
#include "stated_numbers.h"

namespace {

// The place stays empty because only the faults matter here. With markup true, tags are stripped
// and entities decoded before the numbers are read.
std::vector<std::string> faultsOf(const std::string& text, bool markup = true) {
    content::PupilText t{"", text, markup};
    // Both forms are passed on: the sets are looked for in the written text, where <sub> still
    // marks the index, and the equalities and worded lists in the plain one.
    return content::numberFaults(text, content::plain(t));
}

}  // namespace

// Each text must give the expected verdict and also be recognised as a statement.
TEST(StatedNumbers, TheReaderTellsTrueStatementsFromFalseOnes) {
    struct Case {
        const char* text;
        bool holds;
    } cases[] = {
        {"12 × 18 = 216", true},
        {"12 × 18 = 206", false},
        {"60 = 2 × 2 × 3 × 5 = 2² × 3 × 5", true},
        {"72 = 2³ × 3² = 2 × 36", true},
        {"2³ × 3² = 36", false},
        {"432 = 4 × 99 + 3 × 9 + (4 + 3 + 2)", true},
        {"27 e 72 são divisíveis por 9 (2 + 7 = 9).", true},
        {"84 : 2 = 42, 42 : 2 = 21 e 21 : 3 = 7", true},
        {"42 : 2 = 20", false},
        {"m.d.c.\u2060(12, 18) = 6 e m.m.c.\u2060(12, 18) = 36", true},
        {"m.m.c.(3, 4, 5) = 60", true},
        {"m.d.c.(24, 36) = 6", false},
        {"m.d.c.(4, 6) × m.m.c.(4, 6) = 2 × 12 = 24, e 4 × 6 = 24.", true},
        {"6 × 36 = 216 = 12 × 19", false},
        {"D<sub>12</sub> = {1, 2, 3, 4, 6, 12}", true},
        {"D<sub>12</sub> = {1, 2, 3, 6, 12}", false},
        {"D₂₀ = {1, 2, 4, 5, 10, 20}", true},
        {"M<sub>4</sub> = {0, 4, 8, 12, …}", true},
        {"M<sub>4</sub> = {4, 8, 12, …}", false},
        {"M<sub>4</sub> = {0, 4, 8, 14, …}", false},
        {"Os divisores comuns de 12 e 18 são 1, 2, 3 e 6.", true},
        {"Os divisores comuns de 12 e 18 são 1, 2 e 6.", false},
        {"Os divisores de 24 são 1, 2, 3, 4, 6, 8, 12 e 24.", true},
        {"Os múltiplos comuns de 4 e 6 são 0, 12, 24, 36, …", true},
        {"Os múltiplos de 6 são 0, 6, 12, 16, …", false},
        {"Há 10 números primos até 30: 2, 3, 5, 7, 11, 13, 17, 19, 23 e 29.", true},
        {"Há 10 números primos até 30: 2, 3, 5, 7, 11, 13, 17, 19, 21 e 29.", false},
        {"2 é o m.d.c.(6, 10).", true},
        {"3 é o m.d.c.(6, 10).", false},
    };
    for (const auto& c : cases) {
        auto faults = faultsOf(c.text);
        EXPECT_EQ(faults.empty(), c.holds) << c.text;
        // A text that no reader recognises has no faults either, so without this count a true case
        // could pass unread.
        EXPECT_GT(content::statementsRead(c.text, content::plain({"", c.text, true})), 0) << c.text;
    }
}

// These texts hold digits, signs or words close to those of a statement, but lack a complete one.
// In "O 4 × m.m.c. = 96" the abbreviation has no arguments, so the product has no right operand
// and nothing is compared.
TEST(StatedNumbers, WordsNumbersAndPunctuationAreNotTakenForStatements) {
    for (const char* text : {"Divide 35 por 5: o quociente é 7 e o resto é 0.", "O 4 × m.m.c. = 96, então",
                             "Procura os pares de números cujo produto é 12:\n1 × 12, 2 × 6 e 3 × 4.",
                             "Escreve 1,2,3,6 = os divisores de 6", "às 8h00 = partida", "o 3.º quadrado = azul",
                             "D<sub>12</sub> tem 6 elementos", "Guiné-Bissau"}) {
        EXPECT_EQ(faultsOf(text), std::vector<std::string>{}) << text;
        // The count must be zero too, since a misread text that happened to be true would leave no
        // fault.
        EXPECT_EQ(content::statementsRead(text, content::plain({"", text, true})), 0) << text;
    }
}

// Faults are collected with their places into one report, so that a single run shows them all.
TEST(StatedNumbers, EveryNumberTheTextsStateHolds) {
    std::string report;
    int read = 0;
    for (const auto& t : content::allPupilTexts()) {
        std::string plainText = content::plain(t);
        read += content::statementsRead(t.text, plainText);
        for (const auto& fault : content::numberFaults(t.text, plainText)) report += "  " + t.place + ": " + fault + "\n";
    }
    EXPECT_EQ(report, "");
    // An empty gathering would leave the report empty as well; the floor on the count keeps that
    // from passing.
    EXPECT_GT(read, 300) << "the statements of the lessons and solutions were not found";
}
