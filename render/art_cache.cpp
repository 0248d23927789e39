#include "render/art_cache.h"

#include <cairo.h>

#include <cmath>

#include "render/cairo_util.h"

namespace render {

ArtCache::ArtCache(std::shared_ptr<SvgDocuments> documents) : documents_(std::move(documents)) {}

ArtCache::~ArtCache() = default;

void ArtCache::clear() { rasters_.clear(); }

void ArtCache::endFrame() {
    for (auto it = rasters_.begin(); it != rasters_.end();) {
        if (!it->second.ahead && frame_ - it->second.lastUsed > keepFrames) {
            it = rasters_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

cairo_surface_t* ArtCache::raster(const std::string& file, int width, int height) {
    std::string key = std::to_string(width) + "x" + std::to_string(height) + ":" + file;
    auto it = rasters_.find(key);
    if (it != rasters_.end()) {
        it->second.lastUsed = frame_;
        it->second.ahead = it->second.ahead && ahead_;
        return it->second.surface.get();
    }
    Raster raster{nullptr, frame_, ahead_};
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
    cairo_surface_t* drawn = raster.surface.get();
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

void ArtCache::draw(cairo_t* cr, const stage::ArtRef& art) {
    stage::Rect box;
    if (!art.present() || !boxOf(art, box)) return;
    stage::Matrix m = pixelMatrix(cr);
    if (axisAligned(m)) {
        // Whole pixels: neighbouring pictures meet without seams and stay sharp.
        stage::Rect d = m.apply(box);
        int left = int(std::lround(d.x)), top = int(std::lround(d.y));
        int width = int(std::lround(d.right())) - left, height = int(std::lround(d.bottom())) - top;
        if (width <= 0 || height <= 0) return;
        cairo_surface_t* surface = raster(art.file, width, height);
        if (!surface) return;
        cairo_save(cr);
        enterPixelSpace(cr);
        cairo_set_source_surface(cr, surface, left, top);
        cairo_rectangle(cr, left, top, width, height);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    // Rotated or mirrored: a raster at the drawn size, resampled into place.
    int width = int(std::ceil(std::hypot(m.a, m.b) * box.width));
    int height = int(std::ceil(std::hypot(m.c, m.d) * box.height));
    if (width <= 0 || height <= 0) return;
    cairo_surface_t* surface = raster(art.file, width, height);
    if (!surface) return;
    cairo_save(cr);
    cairo_translate(cr, box.x, box.y);
    cairo_scale(cr, box.width / width, box.height / height);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace render
