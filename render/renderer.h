// Draws a stage: the clip tree with its art, text and vector drawing, then
// the open popup above everything.
//
// Each frame is first recorded as a display list. The renderer keeps the
// last frame's list, and its pixels unless the target keeps them itself (a
// window's surface), so a frame that changes little (a pen segment, a
// caret, a hovered row) redraws only the pixels that changed; the art,
// text and drawing caches make a full redraw cheap too. What lies outside
// the target is never drawn. Keep one Renderer for the life of a window.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/art_cache.h"
#include "render/cairo_handles.h"
#include "render/display_list.h"
#include "render/picture_budget.h"
#include "render/problems.h"
#include "render/svg_documents.h"
#include "render/text_cache.h"
#include "render/vector_cache.h"
#include "stage/stage.h"

namespace render {

class Renderer {
public:
    /// Pictures are read through `documents`; share them with the art hit
    /// test so each file is read once.
    explicit Renderer(std::shared_ptr<SvgDocuments> documents = std::make_shared<SvgDocuments>());
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws the whole stage so that one stage pixel covers `scale` pixels of
    /// the target. Whatever of that scale the context already has (a
    /// scaled transform, a surface device scale) is kept, and the rest is
    /// added: a caller that letterboxes only translates. The stage's area of
    /// the target is always painted in full, whatever the target held.
    void draw(cairo_t* cr, const stage::Stage& stage, double scale);
    /// Draws one node and what it holds, placed as on the stage, on nothing.
    void drawNode(cairo_t* cr, const stage::Node& node, double scale);

    /// The next draw() redraws every pixel instead of the changed ones.
    void invalidate() { last_.reset(); }

    /// What draw() may assume of its target.
    enum class Target {
        /// Anything: the stage's area is painted in full every time, from a
        /// copy of the last frame that the renderer keeps.
        Any,
        /// It still holds what the last draw() painted on it (a window's
        /// surface): only the changed pixels are painted, and no copy is
        /// kept. invalidate() when it does not (a new surface).
        KeepsFrame,
    };
    void setTarget(Target target);

    /// Sets the fonts up; the first text of a process otherwise pays for it.
    void warmUp();
    using Deadline = std::chrono::steady_clock::time_point;
    /// Rasterises the art and lays out the text of `node` and what it holds
    /// at `scale`, as they will look once the node is shown (visible and
    /// opaque where it stands), and keeps them until they are drawn.
    /// Nothing is drawn. With a deadline it stops once past it, after the
    /// picture or text at hand: true when all of it is ready (call again to
    /// go on; what is ready already costs little).
    bool warm(const stage::Node& node, double scale, std::optional<Deadline> deadline = std::nullopt);

    /// Where problems go (a missing picture, broken markup), each once.
    void setProblemReporter(Problems::Reporter reporter);
    const std::vector<std::string>& problems() const;
    std::shared_ptr<SvgDocuments> documents() const { return documents_; }
    /// The one budget of every picture kept (art, text, drawings, and the
    /// art hit test's masks when it is given it), scaled with the last
    /// draw's scale.
    std::shared_ptr<PictureBudget> pictures() const { return pictures_; }

    /// Frees every raster and layout (they are made again when needed).
    void clearCaches();
    const VectorCache& vectors() const { return vectors_; }
    const ArtCache& art() const { return art_; }
    const TextCache& texts() const { return texts_; }
    /// Pixels the last draw() painted afresh (the rest came from the frame before).
    long lastRedrawnPixels() const { return redrawnPixels_; }
    /// Where the last draw() painted the target, in its pixels: the
    /// changed pixels, or the stage's whole area (a copy, a full redraw).
    const std::vector<PixelRect>& lastPainted() const { return painted_; }

private:
    /// Adds what is missing of the scale; returns the list's frame.
    DisplayList begin(cairo_t* cr, double scale);
    void endFrame();
    /// Plays the list; `onlyWhere`, when given, limits it to those pixels.
    /// False when it stopped at the deadline.
    bool play(cairo_t* cr, const DisplayList& list, const std::vector<PixelRect>* onlyWhere,
              std::optional<Deadline> deadline = std::nullopt);
    cairo_surface_t* frameFor(const PixelRect& output);

    std::shared_ptr<SvgDocuments> documents_;
    std::shared_ptr<PictureBudget> pictures_;
    ArtCache art_;
    TextCache texts_;
    VectorCache vectors_;
    // The last frame: its list and its pixels (the stage's area of the target).
    std::unique_ptr<DisplayList> last_;
    SurfacePtr frame_;  // null while the target keeps the frame
    Target target_ = Target::Any;
    long redrawnPixels_ = 0;
    std::vector<PixelRect> painted_;
};

}  // namespace render
