/*
 * Colours a tape by remainders and builds the question, options and explanation from the same
 * rule. With period k, multiples of k take the main colour, the square before each multiple takes
 * the second colour, and the rest are white. squareColour(), tapeSolution() and tapeExplanation()
 * each apply this rule themselves, so a change to one must be made in all three.
 */
#include "level1/rules/colour_tape.h"

namespace level1 {

namespace {

std::string ordinal(int n) { return std::to_string(n) + ".\u00BA"; }   // 31.º
std::string position(int n) { return std::to_string(n) + ".\u00AA"; }  // 4.ª
const char* const ellipsis = "\u2026";

const TapeColour& mainOf(const Tape& t) { return tapeColours()[std::size_t(t.main)]; }
// The second colour is the table entry before the main one, so main must be at least 1: main 3
// pairs Amarelo with Verde.
const TapeColour& secondOf(const Tape& t) { return tapeColours()[std::size_t(t.main - 1)]; }

}  // namespace

// The order of the entries decides which colours appear together, so moving one changes the tapes.
const std::array<TapeColour, 5>& tapeColours() {
    static const std::array<TapeColour, 5> colours{{
        {0x0033CC, "Azul", "azuis", "azul", "\u25CF", 0xFFFFFF},          // ●
        {0xFF0000, "Vermelho", "vermelhos", "vermelho", "\u25B2", 0xFFFFFF},  // ▲
        {0x00FF00, "Verde", "verdes", "verde", "\u25A0", 0x1F2A44},        // ■
        {0xFFFF00, "Amarelo", "amarelos", "amarelo", "\u25C6", 0x1F2A44},  // ◆
        {0x9933CC, "Roxo", "roxos", "roxo", "\u2605", 0xFFFFFF},           // ★
    }};
    return colours;
}

namespace {
// Kept out of the table so that it cannot be drawn as a main or second colour; both lookups below
// fall back to it when nothing matches.
const TapeColour white{tapeWhite, "Branco", "brancos", "branco", "", 0x1F2A44};
}

const TapeColour& tapeColourOf(std::uint32_t rgb) {
    for (const auto& c : tapeColours())
        if (c.rgb == rgb) return c;
    return white;
}

// Matches the capitalised option text exactly: "Azul" is found, while "azul" gives white.
const TapeColour& tapeColourNamed(const std::string& option) {
    for (const auto& c : tapeColours())
        if (option == c.option) return c;
    return white;
}

// Squares count from 1. With k = 5, squares 5 and 10 are main, 4 and 9 second, and 1 to 3 white.
std::uint32_t squareColour(const Tape& t, int n) {
    if (n % t.k == 0) return mainOf(t).rgb;
    if (n % t.k == t.k - 1) return secondOf(t).rgb;
    return tapeWhite;
}

std::string tapeSolution(const Tape& t) {
    if (t.p % t.k == 0) return mainOf(t).option;
    if (t.p % t.k == t.k - 1) return secondOf(t).option;
    return "Branco";
}

// The values 1 to 6 give the six orders of the three options; any value outside 1 to 5 gets the
// last one.
std::array<std::string, 3> tapeOptions(const Tape& t, int a) {
    std::string c = mainOf(t).option, p = secondOf(t).option, w = "Branco";
    switch (a) {
        case 1: return {c, p, w};
        case 2: return {c, w, p};
        case 3: return {w, c, p};
        case 4: return {p, c, w};
        case 5: return {w, p, c};
        default: return {p, w, c};
    }
}

TapeDraw drawTape(common::Random& random) {
    TapeDraw draw;
    draw.tape.main = random.number(1, 4);
    // A period of at least 3 leaves room for a white square in each repeat.
    draw.tape.k = random.number(3, 7);
    draw.tape.p = random.number(30, 150);
    draw.options = tapeOptions(draw.tape, random.number(1, 6));
    return draw;
}

std::string tapeQuestion(const Tape& t) { return "De que cor será o " + ordinal(t.p) + " quadrado da fita?"; }

std::array<std::string, 4> tapeExplanation(const Tape& t) {
    const TapeColour& c = mainOf(t);
    const TapeColour& p = secondOf(t);
    std::string k = std::to_string(t.k), pos = std::to_string(t.p);
    // Integer division drops the remainder: p = 34 and k = 5 give (6 + 1) × 5 = 35. For p = 35 it
    // gives 40, but that case returns without using it.
    int m = (t.p / t.k + 1) * t.k;  // the smallest multiple of k greater than p
    std::string ms = std::to_string(m);

    std::array<std::string, 4> lines;
    lines[0] = "A fita é formada pela repetição do padrão dos primeiros " + k + " quadrados.";
    lines[1] = std::string("Assim, os quadrados ") + c.plural + " ocupam a " + position(t.k) + " posição, a " +
               position(2 * t.k) + " posição, " + ellipsis;
    if (t.p % t.k == 0) {
        lines[2] = "Ou seja, as posições que correspondem aos múltiplos de " + k + ", a começar pelo " + k + ".";
        lines[3] = "Como " + pos + " é múltiplo de " + k + ", o " + ordinal(t.p) + " quadrado é " + c.singular + ".";
        return lines;
    }
    // Added after the multiple case has returned, because there the third line already names the
    // multiples.
    lines[1] += " (múltiplos de " + k + ").";
    lines[2] = "Como " + pos + " não é múltiplo de " + k + ", o " + ordinal(t.p) + " quadrado não é " + c.singular + ".";
    // Here m - 1 is p itself, so the sentence ends on the square asked about.
    if (t.p % t.k == t.k - 1) {
        lines[3] = "No entanto, " + ms + " é o menor múltiplo de " + k + " maior do que " + pos + " e, como o " +
                   ordinal(m) + " quadrado é " + c.singular + ", o " + ordinal(m - 1) + " quadrado é " + p.singular + ".";
        return lines;
    }
    lines[3] = "No entanto, " + ms + " é o menor múltiplo de " + k + " maior do que " + pos + " e, por isso, o " +
               ordinal(m) + " quadrado é " + c.singular + ", o " + ordinal(m - 1) + " quadrado é " + p.singular;
    // Steps down from the known multiple to the square after p. With p = 31 and k = 5, the line
    // above covers 35 and 34, the loop adds 33 and 32, and the closing words give 31. For p = 33
    // the loop adds nothing.
    for (int n = m - 2; n > t.p; --n) lines[3] += ", o " + ordinal(n) + " quadrado é branco";
    lines[3] += " e, portanto, o " + ordinal(t.p) + " quadrado é branco.";
    return lines;
}

}  // namespace level1
