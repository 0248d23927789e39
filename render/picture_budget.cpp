#include "render/picture_budget.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace render {

namespace {

/// Pictures are blocks of tens of KiB to megabytes, made and dropped all
/// through a lesson. The C library's allocator would raise its threshold
/// for a mapping of their own each time one is freed, and then carve the
/// next ones from its heap, where the holes they leave are never given back
/// to the system. A fixed threshold keeps every large block in a mapping of
/// its own, returned whole when freed.
void keepLargeBlocksApart() {
#ifdef __GLIBC__
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, 64 * 1024); });
#endif
}

}  // namespace

PictureBudget::PictureBudget() { keepLargeBlocksApart(); }

void PictureBudget::add(Holder& holder) {
    if (std::find(holders_.begin(), holders_.end(), &holder) == holders_.end()) holders_.push_back(&holder);
}

void PictureBudget::remove(Holder& holder) { std::erase(holders_, &holder); }

std::size_t PictureBudget::forScale(double scale) {
    if (!(scale > 1) || !std::isfinite(scale)) return budgetAtScale1;
    return std::size_t(double(budgetAtScale1) * std::min(scale * scale, 64.0));
}

void PictureBudget::trim() {
    while (bytes_ > budget_) {
        Holder* pick = nullptr;
        std::uint64_t pickUsed = 0;
        for (Holder* holder : holders_) {
            std::uint64_t used = 0;
            if (holder->oldest(frame_, used) && (!pick || used < pickUsed)) {
                pick = holder;
                pickUsed = used;
            }
        }
        if (!pick) break;  // all of it is on screen
        pick->dropOldest(frame_);
    }
}

void PictureBudget::endFrame() {
    trim();
    ++frame_;
}

std::size_t surfaceBytes(cairo_surface_t* surface) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return 0;
    return std::size_t(cairo_image_surface_get_stride(surface)) * std::size_t(cairo_image_surface_get_height(surface));
}

}  // namespace render
