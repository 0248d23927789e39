// Draws a stage: the clip tree with its art, text and vector drawing, then
// the open popup above everything.
//
// Each frame is first recorded as a display list. The renderer keeps the
// last frame's pixels and list, so a frame that changes little (a pen
// segment, a caret, a hovered row) redraws only the pixels that changed;
// the art, text and drawing caches make a full redraw cheap too. Keep one
// Renderer for the life of a window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render/art_cache.h"
#include "render/cairo_handles.h"
#include "render/display_list.h"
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

    /// Sets the fonts up; the first text of a process otherwise pays for it.
    void warmUp();
    /// Rasterises the art and lays out the text of `node` and what it holds
    /// at `scale`, as they will look once the node is shown (visible and
    /// opaque where it stands), and keeps that art until it is drawn.
    /// Nothing is drawn.
    void warm(const stage::Node& node, double scale);

    /// Where problems go (a missing picture, broken markup), each once.
    void setProblemReporter(Problems::Reporter reporter);
    const std::vector<std::string>& problems() const;
    std::shared_ptr<SvgDocuments> documents() const { return documents_; }

    /// Frees every raster and layout (they are made again when needed).
    void clearCaches();
    const VectorCache& vectors() const { return vectors_; }
    const ArtCache& art() const { return art_; }
    const TextCache& texts() const { return texts_; }
    /// Pixels the last draw() painted afresh (the rest came from the frame before).
    long lastRedrawnPixels() const { return redrawnPixels_; }

private:
    /// Adds what is missing of the scale; returns the list's frame.
    DisplayList begin(cairo_t* cr, double scale);
    void endFrame();
    /// Plays the list; `onlyWhere`, when given, limits it to those pixels.
    void play(cairo_t* cr, const DisplayList& list, const std::vector<PixelRect>* onlyWhere);
    cairo_surface_t* frameFor(const PixelRect& output);

    std::shared_ptr<SvgDocuments> documents_;
    ArtCache art_;
    TextCache texts_;
    VectorCache vectors_;
    // The last frame: its list and its pixels (the stage's area of the target).
    std::unique_ptr<DisplayList> last_;
    SurfacePtr frame_;
    long redrawnPixels_ = 0;
};

}  // namespace render
