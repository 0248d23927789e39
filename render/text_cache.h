// Laid-out text, made once per text and style and reused while it does not
// change, with a raster of it per pixel scale: a screen of text then costs
// a blit per field instead of a layout and a glyph run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "render/cairo_handles.h"
#include "render/picture_budget.h"
#include "render/problems.h"
#include "stage/definitions.h"
#include "stage/geometry.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace render {

/// The font used when a style names none: legible for young readers, with
/// every Portuguese letter (Debian package fonts-sil-andika). DejaVu Sans
/// stands in when it is not installed.
inline constexpr const char* appFont = "Andika";
inline constexpr const char* fallbackFont = "DejaVu Sans";

/// What a piece of laid-out text depends on.
struct TextKey {
    std::string_view text;
    const stage::TextStyle* style = nullptr;
    double wrapWidth = -1;  ///< wraps at this width; negative: one line per paragraph
    bool markup = false;
};

class TextBlock;

class TextCache : private PictureBudget::Holder {
public:
    /// The text rasters count against `budget`, shared with the other
    /// caches; without one the cache keeps a budget of its own (and its frames).
    explicit TextCache(Problems& problems, std::shared_ptr<PictureBudget> budget = nullptr);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The layout of the text, made on first use.
    const TextBlock& get(const TextKey& key);
    /// Paints the text with its layout origin at `origin` in user space.
    void paint(cairo_t* cr, const TextBlock& block, stage::Point origin);
    /// Draws the glyphs themselves there, with no raster: for a transformed
    /// target, and for vector targets such as PDF pages.
    void show(cairo_t* cr, const TextBlock& block, stage::Point origin);

    /// Sets up the fonts, so the first real text does not pay for it.
    void warmUp();
    /// Drops texts not used during the last `keepFrames` frames, except
    /// those laid out ahead and not drawn since. The budget may drop the
    /// raster of a text not used in this frame (its layout stays).
    void endFrame();
    /// While on, the texts used are kept until they are next used with it off.
    void keepUntilDrawn(bool on) { ahead_ = on; }
    void clear();
    std::size_t size() const { return blocks_.size(); }
    /// The bytes of the text rasters.
    std::size_t bytes() const { return bytes_; }
    /// Layouts and rasters made so far (a measure of progress).
    std::uint64_t made() const { return made_; }

    static constexpr std::uint64_t keepFrames = 120;

private:
    struct StoredKey {
        std::string text;
        stage::TextStyle style;
        double wrapWidth;
        bool markup;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const TextKey& k) const;
        std::size_t operator()(const StoredKey& k) const;
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(const TextKey& a, const StoredKey& b) const;
        bool operator()(const StoredKey& a, const TextKey& b) const { return (*this)(b, a); }
        bool operator()(const StoredKey& a, const StoredKey& b) const;
    };
    static TextKey view(const StoredKey& k) { return {k.text, &k.style, k.wrapWidth, k.markup}; }

    std::unique_ptr<TextBlock> layOut(const TextKey& key);
    void rasterise(const TextBlock& block, double scaleX, double scaleY);
    void dropRaster(const TextBlock& block);
    const TextBlock* oldestRaster(std::uint64_t now) const;
    bool oldest(std::uint64_t now, std::uint64_t& lastUsed) const override;
    void dropOldest(std::uint64_t now) override;

    Problems& problems_;
    PangoContext* context_ = nullptr;
    std::unordered_map<StoredKey, std::unique_ptr<TextBlock>, KeyHash, KeyEqual> blocks_;
    std::shared_ptr<PictureBudget> budget_;
    bool ownBudget_ = false;
    bool ahead_ = false;
    std::uint64_t made_ = 0;
    std::size_t bytes_ = 0;
};

/// One laid-out text.
class TextBlock {
public:
    ~TextBlock();
    PangoLayout* layout() const { return layout_; }
    /// The text's box and inked area from the layout origin, in pixels of
    /// user space.
    const stage::Rect& logical() const { return logical_; }
    const stage::Rect& ink() const { return ink_; }
    /// The caret's place after the last character.
    stage::Rect endCaret() const;

private:
    friend class TextCache;
    PangoLayout* layout_ = nullptr;
    stage::Rect logical_, ink_;
    std::uint32_t color_ = 0;
    // Raster at one pixel scale; the layout origin sits at pixel (-originX, -originY).
    mutable SurfacePtr raster_;
    mutable double rasterScaleX_ = 0, rasterScaleY_ = 0;
    mutable int originX_ = 0, originY_ = 0;
    mutable std::uint64_t lastUsed_ = 0;
    bool ahead_ = false;  // laid out ahead, not drawn since
};

}  // namespace render
