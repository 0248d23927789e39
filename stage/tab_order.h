// Where Tab and the arrow keys go: the controls a pupil could click now,
// in the order a reader meets them.
#pragma once

#include <optional>
#include <vector>

#include "stage/node.h"

namespace stage {

class Clip;
class InputRouter;

/// Shown, switched on, not faded out and not covered at its centre by
/// something that is not its own: a control a pupil could click now.
bool isReachable(Node& node, const InputRouter& router);

/// The topmost panel that keeps the keyboard (the last shown focus scope
/// in drawing order), or null.
Clip* topmostScope(Clip& root);

/// The controls the keyboard reaches: within the topmost focus scope when
/// one is shown, else in the whole tree; each shown, switched on, not
/// faded out and not covered by something else at its centre. Those with
/// a tab index come first by it; the rest follow in reading order (rows
/// from top to bottom, left to right within a row).
/// With `arrows`, the controls only the arrows reach (a keypad's keys)
/// are among them too.
std::vector<Node*> tabStops(Clip& root, const InputRouter& router, bool arrows = false);

/// The way an arrow key points on the screen.
enum class Direction { Left, Right, Up, Down };

/// Of the rectangles `to`, the index of the nearest one that lies the way
/// `direction` points from `from` (its centre past `from`'s centre that
/// way), nearest by the distance that way plus twice the distance across;
/// none when nothing lies that way.
std::optional<std::size_t> nearestToward(const Rect& from, Direction direction, const std::vector<Rect>& to);

/// What a node covers on the stage: its drawn bounds, or its hit box when
/// it draws nothing (an invisible area that takes the pointer).
Rect stageArea(const Node& node);

/// The reading order of stage rectangles: a rectangle whose vertical centre
/// lies within the height of the first rectangle of a row joins that row.
/// Returns the indexes of `boxes` in that order.
std::vector<std::size_t> readingOrder(const std::vector<Rect>& boxes);

}  // namespace stage
