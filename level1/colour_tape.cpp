/*
 * Draws a striped tape and a question about a square beyond its visible end, and judges the
 * pupil's pick among three colour names. A tape is three numbers, and the functions on it work out
 * the squares, the right option, the question and the explanation from those alone. generate draws
 * the tape, paints it and fills the explanation panel while it is hidden; pick then compares the
 * chosen name with the stored solution and opens the panel when they match. The colour table ties
 * these together, since squares are looked up by colour value and options by name.
 */
#include "level1/colour_tape.h"

#include "common/look.h"
#include "stage/text_field.h"

namespace level1 {

using stage::EventType;

namespace {

std::string indexed(const char* prefix, int i) { return prefix + std::to_string(i); }
std::string ordinal(int n) { return std::to_string(n) + ".\u00BA"; }   // 31.º
// The feminine ordinal goes with "posição", the masculine one above with "quadrado".
std::string position(int n) { return std::to_string(n) + ".\u00AA"; }  // 4.ª
const char* const ellipsis = "\u2026";

const TapeColour& mainOf(const Tape& t) { return tapeColours()[std::size_t(t.main)]; }
// The second colour is the one just before the main colour in the table, so main must be at least
// 1; drawTape draws it from 1 to 4.
const TapeColour& secondOf(const Tape& t) { return tapeColours()[std::size_t(t.main - 1)]; }

}  // namespace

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
// White stands apart from the table, so it cannot be drawn as a main or second colour. Its cue is
// empty text, which clears the cue field of a white square or option.
const TapeColour white{tapeWhite, "Branco", "brancos", "branco", "", 0x1F2A44};
constexpr std::uint32_t optionInk = 0x1F2A44;
}

const TapeColour& tapeColourOf(std::uint32_t rgb) {
    for (const auto& c : tapeColours())
        if (c.rgb == rgb) return c;
    // Any colour value outside the table also ends up here as white.
    return white;
}

const TapeColour& tapeColourNamed(const std::string& option) {
    for (const auto& c : tapeColours())
        if (option == c.option) return c;
    return white;
}

namespace {

/// A square shows its colour's cue in the ink that stands out on the
/// colour; an option, on its light face, in the ink of its name.
void showCue(stage::TextField& cue, const TapeColour& colour, bool onTheColour) {
    cue.setText(colour.cue);
    cue.setTextColor(onTheColour ? colour.cueInk : optionInk);
}

}  // namespace

// With k = 5, squares 5 and 10 have the main colour, 4 and 9 the second, and 1 to 3 and 6 to 8 are
// white. As k is drawn from 3 up, each full pattern has at least one white square.
std::uint32_t squareColour(const Tape& t, int n) {
    if (n % t.k == 0) return mainOf(t).rgb;
    if (n % t.k == t.k - 1) return secondOf(t).rgb;
    return tapeWhite;
}

// Applies the rule of squareColour to the position asked, and the two must stay in step. With k =
// 4 and p = 31 the remainder is 3, one less than k, so the answer is the second colour.
std::string tapeSolution(const Tape& t) {
    if (t.p % t.k == 0) return mainOf(t).option;
    if (t.p % t.k == t.k - 1) return secondOf(t).option;
    return "Branco";
}

// The six cases are the six orders of the three names; the default serves 6, the last value drawn.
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
    draw.tape.k = random.number(3, 7);
    // The lowest position asked, 30, lies past the 23 squares shown, so the pupil has to reason
    // from the pattern instead of counting.
    draw.tape.p = random.number(30, 150);
    draw.options = tapeOptions(draw.tape, random.number(1, 6));
    return draw;
}

std::string tapeQuestion(const Tape& t) { return "De que cor será o " + ordinal(t.p) + " quadrado da fita?"; }

std::array<std::string, 4> tapeExplanation(const Tape& t) {
    const TapeColour& c = mainOf(t);
    const TapeColour& p = secondOf(t);
    std::string k = std::to_string(t.k), pos = std::to_string(t.p);
    // With k = 4 and p = 31, 31 / 4 is 7 in whole numbers, and 8 times 4 gives 32. When p is
    // itself a multiple this would be the one after it, but that case returns before m is used in
    // a line.
    int m = (t.p / t.k + 1) * t.k;  // the smallest multiple of k greater than p
    std::string ms = std::to_string(m);

    std::array<std::string, 4> lines;
    lines[0] = "A fita é formada pela repetição do padrão dos primeiros " + k + " quadrados.";
    lines[1] = std::string("Assim, os quadrados ") + c.plural + " ocupam a " + position(t.k) + " posição, a " +
               position(2 * t.k) + " posição, " + ellipsis;
    // The answer is the main colour: here the remark about multiples goes in the third line, while
    // the other cases add it to the second.
    if (t.p % t.k == 0) {
        lines[2] = "Ou seja, as posições que correspondem aos múltiplos de " + k + ", a começar pelo " + k + ".";
        lines[3] = "Como " + pos + " é múltiplo de " + k + ", o " + ordinal(t.p) + " quadrado é " + c.singular + ".";
        return lines;
    }
    lines[1] += " (múltiplos de " + k + ").";
    lines[2] = "Como " + pos + " não é múltiplo de " + k + ", o " + ordinal(t.p) + " quadrado não é " + c.singular + ".";
    if (t.p % t.k == t.k - 1) {
        lines[3] = "No entanto, " + ms + " é o menor múltiplo de " + k + " maior do que " + pos + " e, como o " +
                   ordinal(m) + " quadrado é " + c.singular + ", o " + ordinal(m - 1) + " quadrado é " + p.singular + ".";
        return lines;
    }
    lines[3] = "No entanto, " + ms + " é o menor múltiplo de " + k + " maior do que " + pos + " e, por isso, o " +
               ordinal(m) + " quadrado é " + c.singular + ", o " + ordinal(m - 1) + " quadrado é " + p.singular;
    // Walks back over the white squares between the second colour and the square asked. With k = 7
    // and p = 30, m is 35 and 34 has the second colour, so the loop names 33, 32 and 31, and the
    // closing words name 30. With p = 33 it adds nothing.
    for (int n = m - 2; n > t.p; --n) lines[3] += ", o " + ordinal(n) + " quadrado é branco";
    lines[3] += " e, portanto, o " + ordinal(t.p) + " quadrado é branco.";
    return lines;
}

void Exercise10::wire() {
    for (int i = 1; i <= 3; ++i)
        sheet_.get(indexed("bt", i)).on(EventType::Click, [this, i](stage::Event&) { pick(i); },
                                        indexed("bt", i) + "_10_F");
}

// Undoes what the picks of the last round left behind, such as faded names and result marks,
// before the new tape is drawn and painted.
void Exercise10::generate() {
    for (int i = 1; i <= 3; ++i) {
        sheet_.switchOn(indexed("bt", i), true);
        sheet_.get(indexed("txt10", i)).setAlpha(1);
        sheet_.get(indexed("pista10op", i)).setAlpha(1);
        sheet_.show(indexed("certo10", i), false);
        sheet_.show(indexed("errado10", i), false);
    }
    sheet_.difficulty(false);
    // This exercise judges each pick at once: its check and correct buttons do nothing.
    sheet_.switchOn("btver10", false);
    sheet_.switchOn("btcor10", false);

    TapeDraw draw = drawTape(sheet_.services().random);
    tape_ = draw.tape;
    const auto& names = draw.options;
    for (int i = 1; i <= 3; ++i) {
        sheet_.setText(indexed("txt10", i), names[std::size_t(i - 1)]);
        // The cue is found through the option's name, so it follows the name to whichever place
        // the draw gave it.
        showCue(sheet_.get<stage::TextField>(indexed("pista10op", i)), tapeColourNamed(names[std::size_t(i - 1)]), false);
    }
    // Each square is tinted whole, so its cue is a node of its own on top of it.
    for (int n = 1; n <= squares; ++n) {
        // The tint and the cue come from the same colour value, so they cannot disagree.
        std::uint32_t rgb = squareColour(tape_, n);
        common::colorClip(sheet_.get(indexed("backSquare10", n)), rgb);
        showCue(sheet_.get<stage::TextField>(indexed("pista10", n)), tapeColourOf(rgb), true);
    }

    sheet_.show("PR", false);
    sheet_.setText("txt10e", tapeQuestion(tape_));
    solucao10_ = tapeSolution(tape_);
    auto lines = tapeExplanation(tape_);
    auto& panel = sheet_.get<stage::Clip>("PR");
    // The lines are filled in now, so a right pick has just to show the panel.
    for (int i = 1; i <= 4; ++i) panel.get<stage::TextField>(indexed("PR_linha_", i)).setText(lines[std::size_t(i - 1)]);
}

// A wrong pick takes out that option alone and reports it, leaving the others open, so one
// question can report several wrong picks before the right one.
void Exercise10::pick(int option) {
    if (sheet_.textOf(indexed("txt10", option)) != solucao10_) {
        sheet_.switchOn(indexed("bt", option), false);
        sheet_.get(indexed("txt10", option)).setAlpha(0.3);
        sheet_.get(indexed("pista10op", option)).setAlpha(0.3);
        sheet_.show(indexed("errado10", option), true);
        sheet_.report(false);
        return;
    }
    sheet_.show(indexed("certo10", option), true);
    // Once the right option is found, the two others are switched off and faded, so no further
    // pick is judged for this tape.
    for (int i = 1; i <= 3; ++i) {
        if (i == option) continue;
        sheet_.switchOn(indexed("bt", i), false);
        sheet_.get(indexed("txt10", i)).setAlpha(0.3);
        sheet_.get(indexed("pista10op", i)).setAlpha(0.3);
    }
    sheet_.get(indexed("bt", option)).setMouseEnabled(false);  // keeps its look
    sheet_.report(true);
    sheet_.show("PR", true);
}

}  // namespace level1
