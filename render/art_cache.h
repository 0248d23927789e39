// Art (SVG pictures) rasterised once per picture and pixel size, then
// painted from the cache: a screen of art costs a few blits a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "render/cairo_handles.h"
#include "render/svg_documents.h"
#include "stage/definitions.h"

namespace render {

class ArtCache {
public:
    explicit ArtCache(std::shared_ptr<SvgDocuments> documents);
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    /// Paints the art in the context's user space (the node's coordinates).
    /// Missing or broken pictures draw nothing.
    void draw(cairo_t* cr, const stage::ArtRef& art);
    /// The box the art is drawn in: its own, or the picture's size when it gives none.
    bool boxOf(const stage::ArtRef& art, stage::Rect& box);

    /// Drops rasters not painted during the last `keepFrames` frames, except
    /// those made ahead that have not been drawn yet.
    void endFrame();
    /// While on, the rasters made are kept until they are first drawn.
    void keepUntilDrawn(bool on) { ahead_ = on; }
    void clear();
    std::size_t rasterCount() const { return rasters_.size(); }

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

    std::shared_ptr<SvgDocuments> documents_;
    std::unordered_map<std::string, Raster> rasters_;  // key: "<width>x<height>:<file>"
    std::uint64_t frame_ = 1;
    bool ahead_ = false;
};

}  // namespace render
