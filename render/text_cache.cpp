/*
 * Turns text and a style into a laid-out block held in a map, then into one raster per block that
 * later paints copy to the target. A caller passes a key to get, which lays the text out on a
 * miss, and hands the block to paint, which makes or replaces the raster when the pixel scale
 * differs. The byte count here and the shared budget move together as rasters come and go. Calling
 * endFrame once per frame ages out blocks, so a reference from get must not be held across it or
 * clear.
 */
#include "render/text_cache.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "render/cairo_util.h"
#include "utf8/utf8.h"

namespace render {

namespace {

// Both key forms hash through here, because a lookup with a borrowed key must land in the bucket
// of the stored one. A style field that changes the layout has to be added here, in sameStyle and
// in layOut.
std::size_t hashKey(std::string_view text, const stage::TextStyle& s, double wrapWidth,
                    bool markup) {
    std::size_t h = std::hash<std::string_view>{}(text);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<std::string_view>{}(s.font));
    mix(std::hash<double>{}(s.size));
    mix(std::hash<double>{}(wrapWidth));
    mix(s.color);
    // Bold, italic and markup take bits 0 to 2 and the alignment starts at bit 3, so they cannot
    // overlap: bold markup with alignment value 1 gives 1 + 4 + 8 = 13.
    mix((s.bold ? 1u : 0u) | (s.italic ? 2u : 0u) | (markup ? 4u : 0u) | (unsigned(s.align) << 3));
    mix(std::hash<double>{}(s.lineSpacing));
    return h;
}

bool sameStyle(const stage::TextStyle& a, const stage::TextStyle& b) {
    return a.font == b.font && a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
           a.color == b.color && a.align == b.align && a.lineSpacing == b.lineSpacing;
}

PangoAlignment pangoAlignment(stage::Align align) {
    switch (align) {
        case stage::Align::Center: return PANGO_ALIGN_CENTER;
        case stage::Align::Right: return PANGO_ALIGN_RIGHT;
        case stage::Align::Left: break;
    }
    return PANGO_ALIGN_LEFT;
}

// Pango tries the families in order, so a letter absent from the first can come from a later one.
// "Serif" gives "Serif,Andika,DejaVu Sans"; an empty name starts at the app font.
std::string familyList(const std::string& font) {
    std::string families = font.empty() ? std::string(appFont) : font + "," + appFont;
    return families + "," + fallbackFont;
}

stage::Rect toRect(const PangoRectangle& r) {
    return {double(r.x) / PANGO_SCALE, double(r.y) / PANGO_SCALE, double(r.width) / PANGO_SCALE,
            double(r.height) / PANGO_SCALE};
}

/// A word joiner after each hyphen that stands between two letters: a
/// hyphenated word ("palavra-chave") wraps whole, never as "palavra-" and
/// "chave" on two lines.
std::string keepHyphenatedWordsWhole(std::string_view text) {
    // Needs valid UTF-8, since it steps by character; layOut repairs the text first. A hyphen at
    // the start or end, beside a digit or doubled gets no joiner.
    std::string out;
    const char* joiner = "\u2060";
    const gchar* end = text.data() + text.size();
    gunichar before = 0;
    for (const gchar* p = text.data(); p < end; p = g_utf8_next_char(p)) {
        gunichar c = g_utf8_get_char(p);
        out.append(p, std::size_t(g_utf8_next_char(p) - p));
        const gchar* next = g_utf8_next_char(p);
        if (c == '-' && g_unichar_isalpha(before) && next < end && g_unichar_isalpha(g_utf8_get_char(next)))
            out += joiner;
        before = c;
    }
    return out;
}

std::string excerpt(std::string_view text) {
    if (text.size() <= 40) return std::string(text);
    // Cuts at a character start near byte 40, so that a multibyte letter is not split in the
    // report.
    return std::string(text.substr(0, utf8::characterStart(text, 40))) + "...";
}

}  // namespace

std::size_t TextCache::KeyHash::operator()(const TextKey& k) const {
    return hashKey(k.text, *k.style, k.wrapWidth, k.markup);
}
std::size_t TextCache::KeyHash::operator()(const StoredKey& k) const {
    return hashKey(k.text, k.style, k.wrapWidth, k.markup);
}
bool TextCache::KeyEqual::operator()(const TextKey& a, const StoredKey& b) const {
    return a.text == b.text && a.wrapWidth == b.wrapWidth && a.markup == b.markup &&
           sameStyle(*a.style, b.style);
}
bool TextCache::KeyEqual::operator()(const StoredKey& a, const StoredKey& b) const {
    // The view borrows the stored text and style only for this comparison.
    return (*this)(view(a), b);
}

TextBlock::~TextBlock() {
    if (layout_) g_object_unref(layout_);
}

stage::Rect TextBlock::endCaret() const {
    PangoRectangle strong;
    // The index is a byte offset into the layout's own text, which can differ from the key's:
    // markup tags are gone and joiners may have been added.
    pango_layout_get_cursor_pos(layout_, int(std::strlen(pango_layout_get_text(layout_))), &strong,
                                nullptr);
    return toRect(strong);
}

TextCache::TextCache(Problems& problems, std::shared_ptr<PictureBudget> budget)
    : problems_(problems), budget_(std::move(budget)) {
    if (!budget_) {
        budget_ = std::make_shared<PictureBudget>();
        ownBudget_ = true;
    }
    budget_->add(*this);
    context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
    // Unhinted metrics keep a layout the same at every scale, so one layout
    // serves every pixel density and the glyphs stay sharp in the rasters.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
}

TextCache::~TextCache() {
    // Returns this cache's bytes while it is still registered; a shared budget may live on after
    // it.
    clear();
    budget_->remove(*this);
    g_object_unref(context_);
}

void TextCache::clear() {
    // Destroying a block does not tell the budget, so the whole sum is given back before the
    // blocks go.
    budget_->release(bytes_);
    bytes_ = 0;
    blocks_.clear();
}

void TextCache::dropRaster(const TextBlock& block) {
    // Measured before the reset, and released in the same amount that rasterise charged.
    std::size_t bytes = surfaceBytes(block.raster_.get());
    bytes_ -= bytes;
    budget_->release(bytes);
    block.raster_.reset();
    block.rasterScaleX_ = block.rasterScaleY_ = 0;  // made again when next painted
}

void TextCache::endFrame() {
    const std::uint64_t now = budget_->now();
    std::erase_if(blocks_, [this, now](const auto& entry) {
        // A block last used in frame 100 stays through frame 220 and goes at 221. The raster is
        // dropped first so that its bytes leave the budget before the entry is erased.
        bool old = !entry.second->ahead_ && now - entry.second->lastUsed_ > keepFrames;
        if (old) dropRaster(*entry.second);
        return old;
    });
    // A shared budget is left alone, as its frame belongs to all its holders.
    if (ownBudget_) budget_->endFrame();
}

// Blocks used in the current frame are passed over, so what is being drawn keeps its raster. Null
// when no older block has one.
const TextBlock* TextCache::oldestRaster(std::uint64_t now) const {
    const TextBlock* oldest = nullptr;
    for (const auto& [key, block] : blocks_)
        if (block->raster_ && block->lastUsed_ < now && (!oldest || block->lastUsed_ < oldest->lastUsed_))
            oldest = block.get();
    return oldest;
}

bool TextCache::oldest(std::uint64_t now, std::uint64_t& lastUsed) const {
    const TextBlock* block = oldestRaster(now);
    if (!block) return false;
    lastUsed = block->lastUsed_;
    return true;
}

void TextCache::dropOldest(std::uint64_t now) {
    if (const TextBlock* block = oldestRaster(now)) dropRaster(*block);
}

const TextBlock& TextCache::get(const TextKey& key) {
    auto it = blocks_.find(key);
    if (it == blocks_.end()) {
        // The caller's key only borrows its text and style, so the map stores copies. Blocks sit
        // behind pointers and keep their address when the map grows.
        StoredKey stored{std::string(key.text), *key.style, key.wrapWidth, key.markup};
        it = blocks_.emplace(std::move(stored), layOut(key)).first;
    }
    it->second->lastUsed_ = budget_->now();
    // A use with the flag off clears the mark, and from then on the block ages like the others.
    it->second->ahead_ = ahead_;
    return *it->second;
}

std::unique_ptr<TextBlock> TextCache::layOut(const TextKey& key) {
    ++made_;
    const stage::TextStyle& style = *key.style;
    auto block = std::make_unique<TextBlock>();
    block->color_ = style.color;
    PangoLayout* layout = pango_layout_new(context_);
    block->layout_ = layout;

    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, familyList(style.font).c_str());
    // A zero, negative, infinite or NaN size falls back to 18.
    double size = std::isfinite(style.size) && style.size > 0 ? style.size : 18;
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);

    if (key.wrapWidth > 0) {
        // Zero or negative leaves the width unset, so lines break only at paragraph ends. With a
        // width, a word is split only when it does not fit on a line by itself.
        pango_layout_set_width(layout, int(key.wrapWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(layout, pangoAlignment(style.align));
    if (style.lineSpacing > 0) pango_layout_set_spacing(layout, int(style.lineSpacing * PANGO_SCALE));

    // Text from files and pupils may hold broken UTF-8; pango wants it valid.
    std::string_view text = key.text;
    // Declared outside the branch because the view points into it until the text is set.
    std::string repaired;
    if (!g_utf8_validate(text.data(), gssize(text.size()), nullptr)) {
        char* valid = g_utf8_make_valid(text.data(), gssize(text.size()));
        repaired = valid;
        g_free(valid);
        text = repaired;
    }

    bool marked = false;
    if (key.markup) {
        PangoAttrList* attributes = nullptr;
        char* plain = nullptr;
        GError* error = nullptr;
        // The length is passed because the view need not end in a zero byte. Tags are stripped
        // into plain text, and the attributes hold byte ranges in it, which inserted joiners would
        // shift.
        if (pango_parse_markup(text.data(), int(text.size()), 0, &attributes, &plain,
                               nullptr, &error)) {
            pango_layout_set_text(layout, plain, -1);
            pango_layout_set_attributes(layout, attributes);
            pango_attr_list_unref(attributes);
            g_free(plain);
            marked = true;
        } else {
            // Leaves marked false, so the text is shown below with its tags as written.
            problems_.report("text shown without its formatting (\"" + excerpt(key.text) +
                             "\"): " + (error ? error->message : "invalid markup"));
            if (error) g_error_free(error);
        }
    }
    if (!marked) {
        std::string shown = key.wrapWidth > 0 ? keepHyphenatedWordsWhole(text) : std::string(text);
        pango_layout_set_text(layout, shown.data(), int(shown.size()));
    }

    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    block->ink_ = toRect(ink);
    block->logical_ = toRect(logical);
    return block;
}

void TextCache::rasterise(const TextBlock& block, double scaleX, double scaleY) {
    ++made_;
    dropRaster(block);
    // Set after dropRaster, which zeroes them, and before the early returns, so a block that
    // yields no raster is not tried again at every paint of this scale.
    block.rasterScaleX_ = scaleX;
    block.rasterScaleY_ = scaleY;
    stage::Rect area = block.ink_.united(block.logical_);
    // Rounds outwards and adds a pixel on each side for antialiased edges. An area from x -0.5 to
    // 10.2 at scale 2 gives left -2 and right 22, a raster 24 wide.
    int left = int(std::floor(area.x * scaleX)) - 1, top = int(std::floor(area.y * scaleY)) - 1;
    int right = int(std::ceil(area.right() * scaleX)) + 1;
    int bottom = int(std::ceil(area.bottom() * scaleY)) + 1;
    // An empty area at the origin leaves just the two margin pixels. The product is computed as
    // long so that large sizes are compared without int overflow.
    if (right - left <= 2 || bottom - top <= 2 || long(right - left) * (bottom - top) > 8192L * 8192L)
        return;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, right - left, bottom - top));
    {
        ContextPtr cr = contextOn(surface.get());
        // Translated before scaling, so the shift counts in raster pixels.
        cairo_translate(cr.get(), -left, -top);
        cairo_scale(cr.get(), scaleX, scaleY);
        setSourceColor(cr.get(), block.color_);
        pango_cairo_show_layout(cr.get(), block.layout_);
    }
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return;
    cairo_surface_flush(surface.get());
    // Charged only once the surface is known to be good; dropRaster takes off the same amount.
    bytes_ += surfaceBytes(surface.get());
    budget_->charge(surfaceBytes(surface.get()));
    block.raster_ = std::move(surface);
    // With left -4 the layout origin lies 4 pixels into the raster, and paint subtracts that to
    // place its corner.
    block.originX_ = -left;
    block.originY_ = -top;
}

void TextCache::show(cairo_t* cr, const TextBlock& block, stage::Point origin) {
    cairo_save(cr);
    setSourceColor(cr, block.color_);
    cairo_move_to(cr, origin.x, origin.y);
    pango_cairo_show_layout(cr, block.layout_);
    cairo_new_path(cr);  // the path is no part of the saved state: leave no current point behind
    cairo_restore(cr);
}

void TextCache::paint(cairo_t* cr, const TextBlock& block, stage::Point origin) {
    if (block.logical_.empty() && block.ink_.empty()) return;
    stage::Matrix m = pixelMatrix(cr);
    // A rotated or skewed target cannot take an upright raster, so the glyphs are drawn directly.
    if (!axisAligned(m)) {
        show(cr, block, origin);
        return;
    }
    // A block holds one raster, so painting it at two scales in turn remakes it each time.
    if (block.rasterScaleX_ != m.a || block.rasterScaleY_ != m.d) rasterise(block, m.a, m.d);
    if (!block.raster_) return;
    stage::Point at = m.apply(origin);
    // Rounded to whole pixels so that the copy is not resampled and blurred.
    int x = int(std::lround(at.x)) - block.originX_, y = int(std::lround(at.y)) - block.originY_;
    cairo_save(cr);
    // x and y are already target pixels; the user transform would scale them twice.
    enterPixelSpace(cr);
    cairo_set_source_surface(cr, block.raster_.get(), x, y);
    cairo_rectangle(cr, x, y, cairo_image_surface_get_width(block.raster_.get()),
                    cairo_image_surface_get_height(block.raster_.get()));
    cairo_fill(cr);
    cairo_restore(cr);
}

void TextCache::warmUp() {
    // Loads the font files, the fontconfig set and the glyphs of the usual
    // letters, in the two styles the screens use most (italic is rare).
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64));
    ContextPtr cr = contextOn(surface.get());
    const char* sample = "Múltiplos e Divisores: ÁÀÂÃÉÊÍÓÔÕÚÇ áàâãéêíóôõúç 0123456789 ×÷=?!";
    for (bool bold : {false, true}) {
        stage::TextStyle style;
        style.bold = bold;
        // Calls layOut directly, so the sample never enters the map and is freed after each pass.
        auto block = layOut({sample, &style, 200, false});
        pango_cairo_show_layout(cr.get(), block->layout());
    }
}

}  // namespace render
