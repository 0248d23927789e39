// A list or palette that opens above everything else (combo boxes, colour
// pickers). The stage holds at most one open popup; it gets the pointer
// before the tree does and closes on a press outside it.
#pragma once

#include <cstddef>
#include <string>

#include "stage/geometry.h"

namespace stage {

class AppearanceSink;
class Node;

class Popup {
public:
    virtual ~Popup() = default;
    /// The popup's area on the stage while open.
    virtual Rect popupBounds() const = 0;
    virtual void popupPress(Point stagePoint) = 0;
    virtual void popupMove(Point stagePoint) = 0;
    virtual void popupRelease(Point stagePoint) = 0;
    virtual void popupWheel(double rows) = 0;
    /// Closed by the stage (a press outside, the tree changing).
    virtual void popupClosed() = 0;
    /// A key while open: true when the popup used it (it moved its
    /// highlight, picked, or closed on Escape).
    virtual bool popupKey(const struct Event&) { return false; }

    // What it draws and what a pupil picks from it; a popup that answers
    // nothing is open while the stage holds it, draws nothing and offers
    // nothing to pick.

    virtual bool isOpen() const { return true; }
    /// The node it opens from, in whose coordinates it is drawn.
    virtual const Node* popupNode() const { return nullptr; }
    /// What the open popup draws (stage/appearance.h).
    virtual void popupAppearance(AppearanceSink&) const {}

    /// Its choices, by index, for the automation protocol.
    enum class Offers {
        Nothing,
        Items,    ///< a list's items
        Colours,  ///< a palette's colours
    };
    virtual Offers offers() const { return Offers::Nothing; }
    virtual std::size_t choiceCount() const { return 0; }
    /// What a choice stands for: an item's data, a colour as "ff0000".
    virtual std::string choiceValue(std::size_t) const { return {}; }
    /// Opens and scrolls so that the choice shows; its area on the stage.
    virtual Rect revealChoice(std::size_t) { return {}; }
};

}  // namespace stage
