// Walks the tree and records what a frame draws, in drawing order: the
// bottom child first, masks and layers as brackets, the open popup last.
#pragma once

#include <chrono>
#include <optional>

#include "render/art_cache.h"
#include "render/display_list.h"
#include "render/text_cache.h"
#include "stage/stage.h"

namespace render {

class Recorder {
public:
    Recorder(ArtCache& art, TextCache& texts, DisplayList& list)
        : art_(art), texts_(texts), list_(list) {}

    void background();
    /// A node and what it holds; `parentPixels` maps its parent's space to
    /// pixels. `asShown` records the node itself as if it were visible and
    /// opaque (what it holds as it is): the look it will have once shown.
    void tree(const stage::Node& node, const stage::Matrix& parentPixels, bool asShown = false);
    void popup(const stage::Popup& popup);
    /// Records no further node once the clock is past `deadline` and some
    /// text was laid out afresh (the list is then cut short, fit for
    /// warming only).
    void stopAt(std::chrono::steady_clock::time_point deadline) {
        deadline_ = deadline;
        madeAtStart_ = texts_.made();
    }
    bool stopped() const { return stopped_; }
    /// The keyboard's focus ring around a node, above the tree.
    void focusRing(const stage::Node& focused);

private:
    class Parts;
    void content(const stage::Node& node, const stage::Matrix& pixels);
    void maskAreas(const stage::Node& node, const stage::Matrix& pixels, BeginMaskOp& mask);
    template <class T>
    void add(T data, const stage::Matrix& pixels, const stage::Rect& extent) {
        list_.ops.push_back({std::move(data), pixels, coveringPixels(pixels.apply(extent), 2)});
    }

    ArtCache& art_;
    TextCache& texts_;
    DisplayList& list_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    bool stopped_ = false;
    std::uint64_t madeAtStart_ = 0;
};

/// False for a transform that squashes everything to nothing (or is not a number).
bool hasArea(const stage::Matrix& m);

}  // namespace render
