// Exercise 6: a penalty shot. The pupil picks which of four numbers is a
// multiple of n: the multiple scores a goal with a celebration, any other
// number hits a post or the crossbar and its option goes out.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "level1/rules/goal_game.h"
#include "level1/sheet.h"
#include "stage/geometry.h"

namespace level1 {

/// Shakes a node about its resting place for 0.8 s and flashes it white;
/// dx and dy are the offsets of the shake (1 to 5 pixels).
void shakeTween(stage::Stage& stage, stage::Node& node, stage::Point home, double dx, double dy);

class Exercise06 : public Exercise {
public:
    /// The ball's resting place, relative to the scene's anchor.
    static constexpr stage::Point penaltySpot{230.45, 315.45};
    static constexpr int celebrationPieces = 13;

    explicit Exercise06(Sheet& sheet) : sheet_(sheet) {}

    void wire() override;
    void generate() override;  // a new target, number and options; the ball on its spot
    void pick(int option);     // option 1 … 4 picked: a goal for the multiple, else a miss

    int number() const { return varDV6_; }
    const std::array<int, 4>& options() const { return opTions_; }

private:
    using NodePtr = std::shared_ptr<stage::Node>;

    void foiGolo();
    void atiraBola();
    /// The completion steps hold the nodes themselves: they may run after
    /// the sheet has moved to another frame.
    NodePtr node(const std::string& name) { return sheet_.get(name).shared_from_this(); }
    std::function<void()> shaker(const std::string& name);
    /// A point of the scene in the sheet's coordinates.
    stage::Point at(double x, double y) const { return {origin_.x + x, origin_.y + y}; }
    void flyBall(const NodePtr& ball, double x, double y, std::function<void()> arrived);

    Sheet& sheet_;
    int varDV6_ = 6;
    std::array<int, 4> opTions_{};
    std::map<std::string, stage::Point> homes_;  // where the shaken clips rest
    stage::Point origin_{};
};

}  // namespace level1
