/*
 * Runs the worm exercise from draw to verdict. generate puts the worms on their places and works
 * out the extremes, and pointer and keyboard moves then share pickUp and dropIt. Checking reads
 * the row from the worms' positions and the digits they display, while the correction matches
 * those digits to the target and glides the worms there. stored_ holds the position a rejected
 * drop goes back to, so each step that places a worm updates it.
 */
#include "level1/worm_number.h"

#include "common/text.h"
#include "stage/text_field.h"

namespace level1 {

using stage::EventType;

namespace {

constexpr int worms = 4;
const char* const rightMessage = "Muito bem.... conseguiste!!!";
const char* const wrongMessage = "Tenta outra vez... concentra-te!!!";

std::string indexed(const char* prefix, int i) { return prefix + std::to_string(i); }

}  // namespace

stage::Clip& Exercise02::worm(int i) { return sheet_.get<stage::Clip>(indexed("tart", i)); }
stage::Node& Exercise02::place(int i) { return sheet_.get(indexed("containerMinhoca", i)); }
int Exercise02::digitOn(int i) { return common::readInt(worm(i).get<stage::TextField>("t")); }

void Exercise02::wire() {
    for (int i = 1; i <= worms; ++i) {
        worm(i).on(EventType::Press, [this, i](stage::Event&) { pickUp(i); }, "pickUp");
        worm(i).on(EventType::Release, [this, i](stage::Event&) { dropIt(i); }, "dropIt");
        // The keyboard takes the same two steps but without a pointer drag. The places are read
        // from the clip each time the list is asked for.
        keys_.wire(worm(i), {[this, i] { pickUp(i, false); }, [this, i] { dropIt(i); }, [this] {
                                 std::vector<stage::Point> places;
                                 for (int p = 1; p <= worms; ++p) places.push_back({place(p).x(), place(p).y()});
                                 return places;
                             }});
    }
    sheet_.get("btver2").on(EventType::Click, [this](stage::Event&) { btver2_F(); }, "btver2_F");
    sheet_.get("btcor2").on(EventType::Click, [this](stage::Event&) { btcor2_F(); }, "btcor2_F");
}

void Exercise02::generate() {
    sheet_.difficulty(false);
    cycle_.reset();
    keys_.reset();
    WormDraw draw = drawWorms(sheet_.services().random);
    variant_ = draw.variant;
    task_ = wormTask(variant_);

    for (int i = 1; i <= worms; ++i) {
        auto& w = worm(i);
        // A correction still gliding would carry the new worms off their places.
        sheet_.stage().cancelTweensOf(w);
        w.setPosition(place(i).x(), place(i).y());
        w.setMouseEnabled(true);
        stored_[std::size_t(i - 1)] = {w.x(), w.y()};
    }
    auto& message = sheet_.get<stage::TextField>("msgtart");
    message.setText("");
    message.setMouseEnabled(false);

    number_ = draw.number;
    // The number drawn is itself divisible by the divisor, so at least one ordering qualifies and
    // both extremes have a real value.
    extremes_ = extremesOf(number_, task_.divisor);
    sheet_.setText("enunciadoTXT", wormStatement(variant_, number_));
    sheet_.setText("txtNotaCorrecao", "");

    for (int i = 1; i <= worms; ++i)
        worm(i).get<stage::TextField>("t").setText(std::to_string(draw.shown[std::size_t(i - 1)]));
}

void Exercise02::pickUp(int i, bool dragging) {
    sheet_.setText("msgtart", "");
    auto& w = worm(i);
    // Saved at every pick-up, so a drop outside the container returns the worm to where this move
    // began, not to its first place.
    stored_[std::size_t(i - 1)] = {w.x(), w.y()};
    if (dragging) sheet_.stage().startDrag(w);
}

// The drag is stopped only if it carries this worm, as a keyboard move has none.
void Exercise02::dropIt(int i) {
    auto& stage = sheet_.stage();
    if (stage.dragging() == &worm(i)) stage.stopDrag();
    auto& w = worm(i);
    auto& stored = stored_[std::size_t(i - 1)];
    if (!w.hitTestObject(sheet_.get("container"))) {
        w.setPosition(stored.x, stored.y);
        return;
    }
    // The loop does not stop at a hit, and each test uses the position left by the one before, so
    // the last place still touched wins. Places are not checked for another worm; readRow deals
    // with two at the same x.
    for (int p = 1; p <= worms; ++p)
        if (w.hitTestObject(place(p))) w.setPosition(place(p).x(), place(p).y());
    stored = {w.x(), w.y()};
}

void Exercise02::btver2_F() {
    std::array<double, 4> xs{};
    Digits digits{};
    for (int i = 1; i <= worms; ++i) {
        xs[std::size_t(i - 1)] = worm(i).x();
        digits[std::size_t(i - 1)] = digitOn(i);
    }
    int value = readRow(xs, digits);
    // Counted before the verdict, so the third wrong press already offers the correction, while a
    // right answer switches it off again through end().
    cycle_.countCheck();
    bool right = rightRow(task_, extremes_, value);
    sheet_.setText("msgtart", right ? rightMessage : wrongMessage);
    sheet_.report(right);
    if (!right) return;
    cycle_.end();
    for (int i = 1; i <= worms; ++i) worm(i).setMouseEnabled(false);
}

// Worms showing 5, 1, 0, 2 with the target 0125 get places 3, 1, 0, 2. The delay grows with the
// place, so they leave in reading order: 0 at once, then 1 after 0.25, 2 after 0.5 and 5 after
// 0.75 seconds.
void Exercise02::btcor2_F() {
    cycle_.end();
    sheet_.setText("txtNotaCorrecao", correctionNote(task_, extremes_));
    Digits digits{};
    for (int i = 1; i <= worms; ++i) digits[std::size_t(i - 1)] = digitOn(i);
    auto places = correctionPlaces(digits, correctionTarget(task_, extremes_));
    for (int i = 1; i <= worms; ++i) {
        auto& w = worm(i);
        w.setMouseEnabled(false);
        int p = places[std::size_t(i - 1)];
        // A worm without a place stays where it is, but can no longer be picked up with the
        // pointer.
        if (p < 0) continue;
        auto& target = place(p + 1);
        sheet_.stage().tween(w, 1).x(target.x()).y(target.y()).delay(0.25 * p);
        // Stores the end of the glide, since the worm's own position is still changing.
        stored_[std::size_t(i - 1)] = {target.x(), target.y()};
    }
}

}  // namespace level1
