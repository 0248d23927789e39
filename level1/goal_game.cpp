/*
 * Plays a penalty shot as chains of timed tweens. A pick goes either to foiGolo() or to
 * atiraBola(); both report the result at once, send the ball off through flyBall() and leave the
 * rest to its completion step. Those steps capture shared pointers to nodes and a reference to the
 * stage, not the exercise, so they can finish after the sheet has moved on. wire() must run before
 * generate(), since it sets the origin that at() adds to scene points.
 */
#include "level1/goal_game.h"

#include <algorithm>

#include "common/text.h"
#include "stage/text_field.h"

namespace level1 {

using stage::Ease;
using stage::EventType;

namespace {

std::string indexed(const char* prefix, int i) { return prefix + std::to_string(i); }
std::string optionText(int i) { return indexed("txt60", i); }

// Fade and delay of each piece of the celebration, in seconds.
struct Fade {
    double seconds, delay;
};
// Entry i belongs to goloanim(i + 1). The last piece must also be the last to finish, because its
// completion hides them all: it ends at 1.5 + 1 = 2.5 s, the others by 1.25 + 0.25 = 1.5 s.
constexpr std::array<Fade, Exercise06::celebrationPieces> celebration{{
    {0.25, 0}, {0.25, 0.75}, {0.25, 1}, {0.25, 1.2}, {0.25, 1}, {0.25, 1}, {0.25, 1.25},
    {0.25, 1}, {0.25, 0.75}, {0.25, 0.75}, {0.25, 1}, {0.25, 1}, {1, 1.5},
}};

constexpr double flightSeconds = 1.5;
constexpr double flightScale = 0.8;

}  // namespace

// The timings interlock: 0.1 s of delay and six plays of 0.1 s end at 0.7 s, when the second tween
// starts and brings the node home by 0.8 s. Changing the number of plays means changing that delay
// as well. The tint's completion holds a shared pointer, so the node still exists when the tint is
// removed.
void shakeTween(stage::Stage& stage, stage::Node& node, stage::Point home, double dx, double dy) {
    stage.tween(node, 0.1).x(home.x + dx).y(home.y + dy).delay(0.1).plays(6);
    stage.tween(node, 0.1).x(home.x).y(home.y).delay(0.7);
    stage.tween(node, 0.25).tint(0xFFFFFF).ease(Ease::ElasticInOut).onComplete([&stage, n = node.shared_from_this()] {
        stage.tween(*n, 0.2).removeTint().ease(Ease::ElasticInOut);
    });
}

void Exercise06::wire() {
    origin_ = sheet_.clip().anchor("campo");
    for (int i = 1; i <= 4; ++i)
        sheet_.get(indexed("bt", i)).on(EventType::Click, [this, i](stage::Event&) { pick(i); },
                                        indexed("bt", i) + "_6_F");
    // Resting places are recorded here, before a shake can move the clips; one read in mid-shake
    // would become a wrong home. The target's place is recorded in generate() instead, since it
    // changes with each draw.
    for (const char* name : {"baliza", "goloposte1"}) {
        auto& n = sheet_.get(name);
        homes_[name] = {n.x(), n.y()};
    }
}

void Exercise06::generate() {
    sheet_.difficulty(false);
    for (int i = 1; i <= celebrationPieces; ++i) sheet_.show(indexed("goloanim", i), false);
    sheet_.show("goloposte1", false);

    GoalDraw draw = drawGoal(sheet_.services().random);
    auto& target = sheet_.get("golo");
    auto spot = at(draw.target.x, draw.target.y);
    target.setPosition(spot.x, spot.y);
    target.show();
    homes_["golo"] = {target.x(), target.y()};

    auto& ball = sheet_.get("bolaC");
    // A flight still under way would carry the ball off the spot and hide the new target.
    sheet_.stage().cancelTweensOf(ball);
    auto rest = at(penaltySpot.x, penaltySpot.y);
    ball.setPosition(rest.x, rest.y);
    // Undoes the shrinking to flightScale left by the last flight.
    ball.setScale(1);

    // Brings back the options that a miss or a goal switched off, and the text a miss dimmed.
    for (int i = 1; i <= 4; ++i) {
        sheet_.switchOn(indexed("bt", i), true);
        sheet_.get(optionText(i)).setAlpha(1);
    }
    varDV6_ = draw.n;
    opTions_ = draw.options;
    for (int i = 1; i <= 4; ++i) sheet_.setText(optionText(i), std::to_string(opTions_[std::size_t(i - 1)]));
    sheet_.setText("enunciadoTXT", goalStatement(varDV6_));
}

// Judges the number shown in the option's field. A miss switches off just the picked option, so
// the others stay open for another try.
void Exercise06::pick(int option) {
    int value = common::readInt(sheet_.get<stage::TextField>(optionText(option)));
    if (scores(value, varDV6_)) {
        foiGolo();
        return;
    }
    atiraBola();
    sheet_.switchOn(indexed("bt", option), false);
    sheet_.get(optionText(option)).setAlpha(0.3);
}

void Exercise06::flyBall(const NodePtr& ball, double x, double y, std::function<void()> arrived) {
    // A new flight takes the ball over from wherever it is.
    sheet_.stage().tween(*ball, flightSeconds).x(x).y(y).scale(flightScale).onComplete(std::move(arrived));
}

std::function<void()> Exercise06::shaker(const std::string& name) {
    auto n = node(name);
    // The home is looked up when the shaker is made, not when it runs. A name without a recorded
    // place uses the node's position at that moment.
    auto found = homes_.find(name);
    stage::Point home = found != homes_.end() ? found->second : stage::Point{n->x(), n->y()};
    // Runs as a flight's completion, which goes on after the sheet leaves
    // the tree: it keeps to the stage and the random source, not this exercise.
    return [&stage = sheet_.stage(), &random = sheet_.services().random, n, home] {
        // Drawn anew for each shake: a fraction of 0.5 gives an offset of 3 pixels.
        double dx = 1 + 4 * random.fraction();
        double dy = 1 + 4 * random.fraction();
        shakeTween(stage, *n, home, dx, dy);
    };
}

void Exercise06::foiGolo() {
    sheet_.report(true);
    auto ball = node("bolaC"), target = node("golo");
    std::vector<NodePtr> pieces;
    for (int i = 1; i <= celebrationPieces; ++i) pieces.push_back(node(indexed("goloanim", i)));
    auto& stage = sheet_.stage();
    // Worked out now because at() needs this exercise, which the completion step must not touch.
    double floor = at(0, 201).y;
    flyBall(ball, target->x(), target->y(), [&stage, ball, target, pieces, floor, shakeTarget = shaker("golo")] {
        shakeTarget();
        stage.tween(*ball, 2).x(target->x()).y(floor).ease(Ease::BounceOut).onComplete([target] { target->hide(); });
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            auto& piece = *pieces[i];
            piece.show();
            piece.setAlpha(0);
            auto fade = stage.tween(piece, celebration[i].seconds).alpha(1).delay(celebration[i].delay);
            if (i + 1 == pieces.size())
                fade.onComplete([pieces] {
                    for (auto& p : pieces) p->hide();
                });
        }
    });
    // Runs as the flight starts rather than on its completion, so the options go off before the
    // ball arrives.
    for (int i = 1; i <= 4; ++i) sheet_.switchOn(indexed("bt", i), false);
}

void Exercise06::atiraBola() {
    sheet_.report(false);
    double x = 0, y = 0;
    // A draw of 1 to 5 aims at the left or right post at a random height; a higher one aims along
    // the crossbar at a fixed height.
    if (sheet_.randomNumber(1, 10) <= 5) {  // a post
        x = sheet_.randomNumber(1, 2) == 1 ? 59 : 359;
        y = sheet_.randomNumber(58, 222);
    } else {  // the crossbar
        x = sheet_.randomNumber(99, 359);
        y = 71;
    }
    auto& stage = sheet_.stage();
    auto ball = node("bolaC");
    auto aim = at(x, y), rest = at(penaltySpot.x, penaltySpot.y);
    flyBall(ball, aim.x, aim.y, [&stage, ball, rest, shakeGoal = shaker("baliza")] {
        shakeGoal();
        stage.tween(*ball, 2).x(rest.x).y(rest.y).ease(Ease::BounceOut);
    });

    auto sign = node("goloposte1");
    sign->show();
    sign->setAlpha(0);
    shaker("goloposte1")();
    // The sign starts with the flight, not after it: it begins to fade in at 1.25 s, shortly
    // before the ball lands at 1.5 s, is full at 2.5 s, waits a second and is hidden at 4.5 s.
    stage.tween(*sign, 1.25).alpha(1).delay(1.25).onComplete([&stage, sign] {
        stage.tween(*sign, 1).alpha(0).delay(1).onComplete([sign] { sign->hide(); });
    });
}

}  // namespace level1
