/*
 * Turns a piece of art into a raster of its size on screen and paints that. draw() finds the box,
 * place() turns it into a pixel size, raster() looks that size up or renders it, and the result is
 * blitted. keep() takes the same path without painting, to refresh the age that endFrame() and the
 * budget go by. bytes_ and the budget's total must change together whenever a raster comes or
 * goes.
 */
#include "render/art_cache.h"

#include <cairo.h>

#include <cmath>

#include "render/cairo_util.h"

namespace render {

ArtCache::ArtCache(std::shared_ptr<SvgDocuments> documents, std::shared_ptr<PictureBudget> budget)
    : documents_(std::move(documents)), budget_(std::move(budget)) {
    if (!budget_) {
        budget_ = std::make_shared<PictureBudget>();
        // Nobody else advances a private budget's frames, so endFrame() has to.
        ownBudget_ = true;
    }
    budget_->add(*this);
}

// A shared budget can outlive the cache, so it gets the bytes back and forgets this holder.
ArtCache::~ArtCache() {
    clear();
    budget_->remove(*this);
}

std::string ArtCache::keyOf(const std::string& file, int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height) + ":" + file;
}

void ArtCache::clear() {
    budget_->release(bytes_);
    rasters_.clear();
    bytes_ = 0;
}

void ArtCache::drop(std::unordered_map<std::string, Raster>::iterator it) {
    std::size_t bytes = surfaceBytes(it->second.surface.get());
    bytes_ -= bytes;
    budget_->release(bytes);
    rasters_.erase(it);
}

void ArtCache::endFrame() {
    const std::uint64_t now = budget_->now();
    for (auto it = rasters_.begin(); it != rasters_.end();) {
        auto next = std::next(it);
        // With keepFrames at 120, a raster last used in frame 100 stays through frame 220 and goes
        // in 221. Null entries age too, so a failed picture can be tried again later.
        if (!it->second.ahead && now - it->second.lastUsed > keepFrames) drop(it);
        it = next;
    }
    if (ownBudget_) budget_->endFrame();
}

std::unordered_map<std::string, ArtCache::Raster>::const_iterator ArtCache::oldestRaster(std::uint64_t now) const {
    auto oldest = rasters_.end();
    // Null entries are passed over because dropping them frees no bytes; rasters used in this
    // frame are still needed.
    for (auto it = rasters_.begin(); it != rasters_.end(); ++it)
        if (it->second.surface && it->second.lastUsed < now &&
            (oldest == rasters_.end() || it->second.lastUsed < oldest->second.lastUsed))
            oldest = it;
    return oldest;
}

bool ArtCache::oldest(std::uint64_t now, std::uint64_t& lastUsed) const {
    auto it = oldestRaster(now);
    if (it == rasters_.end()) return false;
    lastUsed = it->second.lastUsed;
    return true;
}

void ArtCache::dropOldest(std::uint64_t now) {
    auto it = oldestRaster(now);
    if (it != rasters_.end()) drop(rasters_.find(it->first));
}

cairo_surface_t* ArtCache::raster(const std::string& file, int width, int height) {
    std::string key = keyOf(file, width, height);
    auto it = rasters_.find(key);
    if (it != rasters_.end()) {
        it->second.lastUsed = budget_->now();
        // The first use with keepUntilDrawn() off ends the protection; from then on the raster
        // ages like the others.
        it->second.ahead = it->second.ahead && ahead_;
        return it->second.surface.get();
    }
    ++made_;
    // The entry is stored even when its surface stays null, so a bad picture is not rendered or
    // reported again in each frame.
    Raster raster{nullptr, budget_->now(), ahead_};
    if (long(width) * height > maxPixels) {
        documents_->problems().report("the picture " + file + " is too large to draw at " +
                                      std::to_string(width) + "x" + std::to_string(height));
    } else if (documents_->find(file)) {
        SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        // The context is finished at the end of the statement, before the flush.
        bool drawn = documents_->render(file, contextOn(surface.get()).get(), 0, 0, width, height);
        if (drawn && cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(surface.get());
            raster.surface = std::move(surface);
        }
    }
    // Borrowed: the map entry owns the surface, and the pointer is good until that entry is
    // dropped.
    cairo_surface_t* drawn = raster.surface.get();
    bytes_ += surfaceBytes(drawn);
    budget_->charge(surfaceBytes(drawn));
    rasters_.emplace(std::move(key), std::move(raster));
    return drawn;
}

bool ArtCache::boxOf(const stage::ArtRef& art, stage::Rect& box) {
    box = art.box();
    if (box.width > 0 && box.height > 0) return true;
    // No size given: the picture's own.
    double w = 0, h = 0;
    if (!documents_->intrinsicSize(art.file, w, h)) return false;
    box.width = w;
    box.height = h;
    return true;
}

namespace {

/// Where a picture lands in pixels, and the size of its raster.
struct Placement {
    bool wholePixels = false;  ///< axis-aligned: painted at (left, top) unscaled
    int left = 0, top = 0, width = 0, height = 0;
};

/// False when the picture covers no pixel.
bool place(const stage::Matrix& m, const stage::Rect& box, Placement& p) {
    if (axisAligned(m)) {
        // Whole pixels: neighbouring pictures meet without seams and stay sharp.
        stage::Rect d = m.apply(box);
        p.wholePixels = true;
        p.left = int(std::lround(d.x));
        p.top = int(std::lround(d.y));
        // Edges are rounded, not sizes: boxes from 10.4 to 20.4 and from 20.4 to 30.6 become 10 to
        // 20 and 20 to 31, still sharing an edge.
        p.width = int(std::lround(d.right())) - p.left;
        p.height = int(std::lround(d.bottom())) - p.top;
    } else {
        // Rotated or mirrored: a raster at the drawn size, resampled into place.
        p.width = int(std::ceil(std::hypot(m.a, m.b) * box.width));
        // The length of (c, d) is the vertical scale: c = -4 and d = 3 stretch by 5, so a box 10
        // high takes 50 rows.
        p.height = int(std::ceil(std::hypot(m.c, m.d) * box.height));
    }
    // draw() divides by these sizes, so a zero must stop here.
    return p.width > 0 && p.height > 0;
}

}  // namespace

void ArtCache::keep(const stage::ArtRef& art, const stage::Matrix& pixels) {
    stage::Rect box;
    Placement p;
    if (!art.present() || !boxOf(art, box) || !place(pixels, box, p)) return;
    // This is the key draw() builds for the same placement; a raster that is not there is not
    // made.
    auto it = rasters_.find(keyOf(art.file, p.width, p.height));
    if (it != rasters_.end()) it->second.lastUsed = budget_->now();
}

void ArtCache::draw(cairo_t* cr, const stage::ArtRef& art) {
    stage::Rect box;
    Placement p;
    if (!art.present() || !boxOf(art, box) || !place(pixelMatrix(cr), box, p)) return;
    cairo_surface_t* surface = raster(art.file, p.width, p.height);
    if (!surface) return;
    cairo_save(cr);
    if (p.wholePixels) {
        enterPixelSpace(cr);
        cairo_set_source_surface(cr, surface, p.left, p.top);
        cairo_rectangle(cr, p.left, p.top, p.width, p.height);
    } else {
        cairo_translate(cr, box.x, box.y);
        // One raster pixel becomes its share of the box: 100 columns for a box 50 wide scale by
        // 0.5, and the context's matrix enlarges them again.
        cairo_scale(cr, box.width / p.width, box.height / p.height);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_rectangle(cr, 0, 0, p.width, p.height);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace render
