#include "level1/colour_tape.h"

#include "common/look.h"
#include "stage/text_field.h"

namespace level1 {

using stage::EventType;

namespace {

std::string indexed(const char* prefix, int i) { return prefix + std::to_string(i); }
constexpr std::uint32_t optionInk = 0x1F2A44;

/// A square shows its colour's cue in the ink that stands out on the
/// colour; an option, on its light face, in the ink of its name.
void showCue(stage::TextField& cue, const TapeColour& colour, bool onTheColour) {
    cue.setText(colour.cue);
    cue.setTextColor(onTheColour ? colour.cueInk : optionInk);
}

}  // namespace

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
