// Art (SVG pictures) rasterised once per picture and pixel size, then
// painted from the cache: a screen of art costs a few blits a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "render/cairo_handles.h"
#include "render/picture_budget.h"
#include "render/svg_documents.h"
#include "stage/definitions.h"

namespace render {

class ArtCache : private PictureBudget::Holder {
public:
    /// The rasters count against `budget`, shared with the other caches;
    /// without one the cache keeps a budget of its own (and its frames).
    explicit ArtCache(std::shared_ptr<SvgDocuments> documents, std::shared_ptr<PictureBudget> budget = nullptr);
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    /// Paints the art in the context's user space (the node's coordinates).
    /// Missing or broken pictures draw nothing.
    void draw(cairo_t* cr, const stage::ArtRef& art);
    /// Counts the raster of the art, placed so (user space to pixels), as
    /// used in this frame: it is on screen, though not painted again.
    void keep(const stage::ArtRef& art, const stage::Matrix& pixels);
    /// The box the art is drawn in: its own, or the picture's size when it gives none.
    bool boxOf(const stage::ArtRef& art, stage::Rect& box);

    /// Drops rasters not painted during the last `keepFrames` frames, except
    /// those made ahead that have not been drawn yet. The budget drops the
    /// longest unused of those not painted in this frame when all the
    /// pictures together take more than it allows.
    void endFrame();
    /// The bytes of this cache's rasters.
    std::size_t bytes() const { return bytes_; }
    /// While on, the rasters made are kept until they are first drawn.
    void keepUntilDrawn(bool on) { ahead_ = on; }
    void clear();
    std::size_t rasterCount() const { return rasters_.size(); }
    /// Rasters made so far (a measure of progress).
    std::uint64_t made() const { return made_; }

    /// Frames a raster survives unused (it may come back when a clip shows again).
    static constexpr std::uint64_t keepFrames = 120;
    /// Larger rasters are refused (a layout mistake, not a picture to keep).
    static constexpr long maxPixels = 8192L * 8192L;

private:
    struct Raster {
        SurfacePtr surface;  ///< null: the picture could not be drawn
        std::uint64_t lastUsed = 0;
        bool ahead = false;  ///< made ahead, not drawn since
    };
    /// The picture at width × height pixels, or null.
    cairo_surface_t* raster(const std::string& file, int width, int height);
    static std::string keyOf(const std::string& file, int width, int height);
    void drop(std::unordered_map<std::string, Raster>::iterator it);
    bool oldest(std::uint64_t now, std::uint64_t& lastUsed) const override;
    void dropOldest(std::uint64_t now) override;
    std::unordered_map<std::string, Raster>::const_iterator oldestRaster(std::uint64_t now) const;

    std::shared_ptr<SvgDocuments> documents_;
    std::unordered_map<std::string, Raster> rasters_;  // key: "<width>x<height>:<file>"
    std::shared_ptr<PictureBudget> budget_;
    bool ownBudget_ = false;
    bool ahead_ = false;
    std::size_t bytes_ = 0;
    std::uint64_t made_ = 0;
};

}  // namespace render
