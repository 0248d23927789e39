// What one frame draws, as a list of operations in pixel space, recorded
// from the tree before anything is drawn. Comparing a frame's list with
// the last one's tells which pixels changed, so a frame that changes
// little (a pen segment, a caret, a hovered row) redraws only those.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "render/cairo_util.h"
#include "render/focus_ring.h"
#include "render/text_field_painter.h"
#include "render/widgets.h"
#include "stage/node.h"

namespace render {

class VectorCache;

struct BackgroundOp {
    bool operator==(const BackgroundOp&) const = default;
};

/// Clips what follows, up to the matching EndMaskOp, to a mask's rectangles.
struct BeginMaskOp {
    struct Area {
        stage::Matrix pixels;  ///< the rectangle's space to pixels
        stage::Rect rect;
        bool operator==(const Area& o) const;
    };
    std::vector<Area> areas;
    bool operator==(const BeginMaskOp&) const = default;
};
struct EndMaskOp {
    bool operator==(const EndMaskOp&) const = default;
};

/// What follows, up to the matching EndLayerOp, is drawn as one layer and
/// then faded and tinted as a whole.
struct BeginLayerOp {
    PixelRect clip;  ///< the layer's extent; empty: unbounded
    bool operator==(const BeginLayerOp&) const = default;
};
struct EndLayerOp {
    double alpha = 1;
    std::uint32_t tintColor = 0;
    double tintAmount = 0;
    bool operator==(const EndLayerOp&) const = default;
};

struct ArtOp {
    stage::ArtRef art;
    bool operator==(const ArtOp& o) const;
};

struct VectorOp {
    const stage::Node* node = nullptr;
    std::weak_ptr<const stage::Node> owner;  ///< to tell a dead node from a new one at its address
    const stage::Graphics* graphics = nullptr;
    std::uint64_t generation = 0;
    std::size_t count = 0;
    bool operator==(const VectorOp& o) const {
        return node == o.node && graphics == o.graphics && generation == o.generation &&
               count == o.count;
    }
};

struct Op {
    std::variant<BackgroundOp, BeginMaskOp, EndMaskOp, BeginLayerOp, EndLayerOp, ArtOp, VectorOp,
                 TextLook, ComboLook, ComboListLook, PickerLook, PaletteLook, FocusRingLook>
        data;
    stage::Matrix pixels;  ///< the operation's space (its node's) to pixels
    PixelRect bounds;      ///< the pixels it may paint; empty for masks and layers
};

struct DisplayList {
    std::vector<Op> ops;
    stage::Matrix stagePixels;  ///< stage space to pixels
    PixelRect output;           ///< the pixels of the stage the target shows
};

/// The pixels that differ between a frame showing `before` and one showing
/// `after`, or nothing when the whole frame must be drawn again (a change
/// of layers or masks, or of the list's shape).
std::optional<std::vector<PixelRect>> changedPixels(const DisplayList& before,
                                                    const DisplayList& after,
                                                    const VectorCache& vectors);

}  // namespace render
