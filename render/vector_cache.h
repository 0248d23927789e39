// Vector drawing of nodes. Small, settled drawings are played each frame;
// a drawing that grows between frames (the pen) or a large one is kept
// rasterised in pixel space, and each frame adds only the commands
// appended since, so a new segment costs the same on a full board as on
// an empty one.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "render/cairo_handles.h"
#include "render/cairo_util.h"
#include "render/picture_budget.h"
#include "render/vector_replay.h"
#include "stage/node.h"

namespace render {

class VectorCache : private PictureBudget::Holder {
public:
    /// The kept rasters count against `budget`, shared with the other
    /// caches; without one the cache keeps a budget of its own (and its frames).
    explicit VectorCache(std::shared_ptr<PictureBudget> budget = nullptr);
    ~VectorCache();
    VectorCache(const VectorCache&) = delete;
    VectorCache& operator=(const VectorCache&) = delete;

    /// Draws the node's graphics in the context's user space. `output` is
    /// the part of the target, in pixels, that a kept raster must cover.
    void draw(cairo_t* cr, const stage::Node& node, const stage::Graphics& graphics,
              const PixelRect& output);

    /// The pen after the first `count` commands, when the node's kept raster
    /// holds exactly those.
    bool penAfter(const stage::Node& node, std::size_t count, PenState& pen) const;

    /// Forgets nodes not drawn during the last `keepFrames` frames. The
    /// budget may drop the raster of a drawing not drawn in this frame: it
    /// is played afresh when next drawn.
    void endFrame();
    void clear();
    /// How many drawings are kept rasterised, and their bytes.
    std::size_t rasterCount() const;
    std::size_t bytes() const { return bytes_; }

    /// From this many commands a drawing is kept rasterised even when it does not grow.
    static constexpr std::size_t largeDrawing = 256;
    static constexpr std::uint64_t keepFrames = 24;

private:
    struct Entry {
        std::weak_ptr<const stage::Node> owner;
        bool owned = false;  // the node was held by a shared_ptr when first seen
        std::uint64_t generation = 0;
        std::size_t drawn = 0;  // commands played (onto the raster, or seen when played directly)
        stage::Matrix matrix;   // user space to pixels when the raster was started
        PixelRect area;         // what the raster covers, in pixels
        SurfacePtr surface;
        PenState state;
        std::uint64_t lastUsed = 0;
    };
    Entry& entryFor(const stage::Node& node);
    void release(Entry& entry);
    void setSurface(Entry& entry, SurfacePtr surface);
    const Entry* oldestRaster(std::uint64_t now) const;
    bool oldest(std::uint64_t now, std::uint64_t& lastUsed) const override;
    void dropOldest(std::uint64_t now) override;
    void restart(Entry& entry, const stage::Graphics& graphics, const stage::Matrix& matrix,
                 const PixelRect& output);

    std::unordered_map<const stage::Node*, Entry> entries_;
    std::shared_ptr<PictureBudget> budget_;
    bool ownBudget_ = false;
    std::size_t bytes_ = 0;
};

}  // namespace render
