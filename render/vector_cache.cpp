/*
 * Draws each node's vector graphics either by playing its commands straight onto the target or by
 * copying from a kept raster. `draw` finds the node's entry, picks one of the two ways and, for a
 * raster, plays just the commands it lacks before painting it. Raster bytes are counted both here
 * and in the budget, so surfaces must change through `setSurface` or `clear`. The budget can in
 * turn ask for the least recently used raster to be dropped, and `endFrame` must run once a frame
 * for stale entries to go.
 */
#include "render/vector_cache.h"

#include <cairo.h>

#include <cstring>

namespace render {

namespace {
bool sameMatrix(const stage::Matrix& p, const stage::Matrix& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}
bool sameArea(const PixelRect& p, const PixelRect& q) {
    return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
}
}  // namespace

VectorCache::VectorCache(std::shared_ptr<PictureBudget> budget) : budget_(std::move(budget)) {
    if (!budget_) {
        budget_ = std::make_shared<PictureBudget>();
        ownBudget_ = true;
    }
    budget_->add(*this);
}

VectorCache::~VectorCache() {
    clear();
    budget_->remove(*this);
}

// `bytes_` already includes the old surface, so subtracting first cannot wrap below zero. The
// budget gets the old bytes back before the new ones are charged and so does not count both at
// once.
void VectorCache::setSurface(Entry& entry, SurfacePtr surface) {
    std::size_t old = surfaceBytes(entry.surface.get()), now = surfaceBytes(surface.get());
    bytes_ = bytes_ - old + now;
    budget_->release(old);
    budget_->charge(now);
    entry.surface = std::move(surface);
}

void VectorCache::release(Entry& entry) { setSurface(entry, nullptr); }

void VectorCache::clear() {
    budget_->release(bytes_);
    bytes_ = 0;
    entries_.clear();
}

// An entry drawn in the current frame has `lastUsed` equal to `now` and is passed over, so a
// raster in use this frame is not chosen.
const VectorCache::Entry* VectorCache::oldestRaster(std::uint64_t now) const {
    const Entry* oldest = nullptr;
    for (const auto& [node, entry] : entries_)
        if (entry.surface && entry.lastUsed < now && (!oldest || entry.lastUsed < oldest->lastUsed))
            oldest = &entry;
    return oldest;
}

bool VectorCache::oldest(std::uint64_t now, std::uint64_t& lastUsed) const {
    const Entry* entry = oldestRaster(now);
    if (!entry) return false;
    lastUsed = entry->lastUsed;
    return true;
}

void VectorCache::dropOldest(std::uint64_t now) {
    // The drawing is played afresh from its first command when next drawn.
    if (const Entry* entry = oldestRaster(now)) release(const_cast<Entry&>(*entry));
}

std::size_t VectorCache::rasterCount() const {
    std::size_t n = 0;
    for (const auto& [node, entry] : entries_) n += entry.surface != nullptr;
    return n;
}

// Fails when the raster is already past `count`, as the pen cannot be taken back. With 12 commands
// drawn and a count of 15, it starts from the stored pen and follows commands 12, 13 and 14.
bool VectorCache::penAfter(const stage::Node& node, std::size_t count, PenState& pen) const {
    auto it = entries_.find(&node);
    if (it == entries_.end() || !it->second.surface || it->second.drawn > count) return false;
    const stage::Graphics* graphics = node.graphicsIfAny();
    if (!graphics || count > graphics->commands().size()) return false;
    pen = it->second.state;
    // Commands the cache has not drawn yet painted nothing (a frame that
    // painted would have drawn them): they only moved the pen or set styles.
    const auto& commands = graphics->commands();
    for (std::size_t i = it->second.drawn; i < count; ++i) follow(pen, commands[i]);
    return true;
}

void VectorCache::endFrame() {
    const std::uint64_t now = budget_->now();
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A node last drawn in frame 100 is still kept at 124 and forgotten at 125. Its surface is
        // released before the erase so that its bytes are given back.
        if (now - it->second.lastUsed > keepFrames) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    // A shared budget is not advanced here, since other caches count their frames by it too.
    if (ownBudget_) budget_->endFrame();
}

VectorCache::Entry& VectorCache::entryFor(const stage::Node& node) {
    auto [it, added] = entries_.try_emplace(&node);
    Entry& entry = it->second;
    // A node at the address of one that died is a different drawing.
    if (!added && entry.owned && entry.owner.lock().get() != &node) {
        release(entry);
        entry = Entry{};
        added = true;
    }
    if (added) {
        entry.owner = node.weak_from_this();
        entry.owned = !entry.owner.expired();
        // The largest value stands for "nothing seen yet", so the first draw does not take the
        // commands for a continuation.
        entry.generation = ~std::uint64_t(0);
    }
    entry.lastUsed = budget_->now();
    return entry;
}

void VectorCache::restart(Entry& entry, const stage::Graphics& graphics,
                          const stage::Matrix& matrix, const PixelRect& output) {
    if (entry.surface && sameArea(entry.area, output)) {
        // Same size: wipe and reuse rather than reallocate.
        cairo_surface_t* surface = entry.surface.get();
        // Cairo needs the flush before its pixels are written directly, and the dirty mark
        // afterwards to notice the change. Zero bytes are transparent in ARGB32.
        cairo_surface_flush(surface);
        std::memset(cairo_image_surface_get_data(surface), 0,
                    std::size_t(cairo_image_surface_get_stride(surface)) * output.height);
        cairo_surface_mark_dirty(surface);
    } else {
        setSurface(entry, SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, output.width, output.height)));
    }
    entry.area = output;
    entry.matrix = matrix;
    entry.generation = graphics.generation();
    entry.drawn = 0;
    entry.state = PenState{};
}

void VectorCache::draw(cairo_t* cr, const stage::Node& node, const stage::Graphics& graphics,
                       const PixelRect& output) {
    Entry& entry = entryFor(node);
    const auto& commands = graphics.commands();
    bool sameDrawing = entry.generation == graphics.generation() && commands.size() >= entry.drawn;
    // A drawing first seen with 10 commands is played directly. At 12 it has grown, so a raster is
    // started and plays all 12; at 15 it plays only the last 3.
    bool grew = sameDrawing && commands.size() > entry.drawn;

    if (commands.empty() || output.empty()) {
        release(entry);
        entry.generation = graphics.generation();
        entry.drawn = 0;
        return;
    }
    if (!entry.surface && !grew && commands.size() < largeDrawing) {
        PenState state;
        replay(cr, commands, 0, commands.size(), state);
        entry.generation = graphics.generation();
        entry.drawn = commands.size();
        return;
    }

    stage::Matrix matrix = pixelMatrix(cr);
    // Pixels already drawn are valid only for the same drawing, matrix and area; a change in one
    // of them means starting again from the first command.
    if (!entry.surface || !sameDrawing || !sameMatrix(matrix, entry.matrix) ||
        !sameArea(output, entry.area))
        restart(entry, graphics, matrix, output);
    if (cairo_surface_status(entry.surface.get()) != CAIRO_STATUS_SUCCESS) {
        release(entry);
        return;
    }
    if (entry.drawn < commands.size()) {
        {
            ContextPtr raster = contextOn(entry.surface.get());
            // The matrix takes a point to target pixels, then the translation moves it to the
            // raster's corner: pixel (105, 40) with output at (100, 30) lands at (5, 10).
            cairo_translate(raster.get(), -output.x, -output.y);
            cairo_matrix_t m = toCairo(matrix);
            cairo_transform(raster.get(), &m);
            replay(raster.get(), commands, entry.drawn, commands.size(), entry.state);
        }
        cairo_surface_flush(entry.surface.get());
        entry.drawn = commands.size();
    }
    cairo_save(cr);
    enterPixelSpace(cr);
    cairo_set_source_surface(cr, entry.surface.get(), output.x, output.y);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace render
