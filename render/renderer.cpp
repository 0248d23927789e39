/*
 * Draws a stage in two steps: begin() and a Recorder build a DisplayList, then play() runs its
 * operations through a Player on a cairo context. draw() compares the new list with the last one
 * and repaints only the changed pixels, either on the target itself or on a kept copy that is then
 * copied over. drawNode() and warm() take the same two steps without the comparison. The art, text
 * and vector caches share one PictureBudget, which endFrame() trims and moves on to the next
 * frame.
 */
#include "render/renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "render/palette.h"
#include "render/recorder.h"

namespace render {

namespace {

/// Changes covering more than this share of the frame are drawn as a whole frame.
constexpr double partialRedrawLimit = 0.5;

// Plays one operation per call; std::visit picks the overload by the operation's type. The begin
// and end overloads rely on cairo's save stack, so a list has to hold them in matching pairs.
struct Player {
    ArtCache& art;
    TextCache& texts;
    VectorCache& vectors;
    cairo_t* cr;
    stage::Matrix toContext;  // pixels to the context's user space
    PixelRect output;

    // Sets the matrix outright, so no operation depends on where the one before it was placed.
    // toContext undoes the device scale that cairo applies again: at device scale 2, pixel 20
    // becomes user coordinate 10 and lands on pixel 20.
    void place(const stage::Matrix& pixels) {
        cairo_matrix_t m = toCairo(toContext * pixels);
        cairo_set_matrix(cr, &m);
    }

    void operator()(const BackgroundOp&, const Op&) {
        cairo_rectangle(cr, 0, 0, stage::Stage::width, stage::Stage::height);
        setSourceColor(cr, palette::light);
        cairo_fill(cr);
    }
    void operator()(const BeginMaskOp& mask, const Op&) {
        cairo_save(cr);
        // cairo transforms points as they are added to the path, so the matrix may change between
        // the rectangles of one clip.
        cairo_new_path(cr);
        for (const auto& area : mask.areas) {
            place(area.pixels);
            const stage::Rect& r = area.rect;
            // Every rectangle wound the same way on the target, so that they add up.
            if (area.pixels.a * area.pixels.d - area.pixels.b * area.pixels.c < 0)
                cairo_rectangle(cr, r.right(), r.y, -r.width, r.height);
            else
                cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        }
        cairo_clip(cr);  // an empty area hides the node
    }
    void operator()(const EndMaskOp&, const Op&) { cairo_restore(cr); }
    void operator()(const BeginLayerOp& layer, const Op&) {
        cairo_save(cr);
        if (!layer.clip.empty()) {
            // The clip is in pixels, while play() has just set the node's matrix. It has to be in
            // place before the group is pushed, so that the group need be no larger than the clip.
            place({});
            cairo_rectangle(cr, layer.clip.x, layer.clip.y, layer.clip.width, layer.clip.height);
            cairo_clip(cr);
        }
        cairo_push_group(cr);
    }
    void operator()(const EndLayerOp& layer, const Op&) {
        if (layer.tintAmount > 0) {
            // Mixes the colour into what was drawn, keeping its alpha.
            cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
            // Done inside the group, so that only the node's own pixels are tinted and not what
            // lies beneath. An amount of 0.25 on an opaque pixel leaves 75% of its colour and adds
            // 25% of the tint.
            setSourceColor(cr, layer.tintColor, layer.tintAmount);
            cairo_paint(cr);
        }
        cairo_pop_group_to_source(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_paint_with_alpha(cr, layer.alpha);
        cairo_restore(cr);
    }
    void operator()(const ArtOp& op, const Op&) { art.draw(cr, op.art); }
    void operator()(const VectorOp& op, const Op&) { vectors.draw(cr, *op.node, *op.graphics, output); }
    void operator()(const TextLook& look, const Op&) { drawText(cr, look, texts); }
    void operator()(const ComboLook& look, const Op&) { drawCombo(cr, look, texts); }
    void operator()(const ComboListLook& look, const Op&) { drawComboList(cr, look, texts); }
    void operator()(const PickerLook& look, const Op&) { drawPicker(cr, look); }
    void operator()(const PaletteLook& look, const Op&) { drawPalette(cr, look); }
    void operator()(const FocusRingLook& look, const Op&) { drawFocusRing(cr, look); }
};

// An empty rectangle intersects nothing, so play() checks for empty bounds before asking.
bool touchesAny(const PixelRect& r, const std::vector<PixelRect>& areas) {
    for (const PixelRect& a : areas)
        if (r.intersects(a)) return true;
    return false;
}

}  // namespace

// The document store must not be null, as its problem list is used here. documents_ and pictures_
// have to be declared before the caches, since members are initialised in the order of
// declaration.
Renderer::Renderer(std::shared_ptr<SvgDocuments> documents)
    : documents_(std::move(documents)),
      pictures_(std::make_shared<PictureBudget>()),
      art_(documents_, pictures_),
      texts_(documents_->problems(), pictures_),
      vectors_(pictures_) {}

Renderer::~Renderer() = default;

void Renderer::setProblemReporter(Problems::Reporter reporter) {
    documents_->problems().setReporter(std::move(reporter));
}

const std::vector<std::string>& Renderer::problems() const {
    return documents_->problems().all();
}

void Renderer::warmUp() { texts_.warmUp(); }

bool Renderer::warm(const stage::Node& node, double scale, std::optional<Deadline> deadline) {
    // Played onto one pixel: the caches fill, the pixel is thrown away.
    SurfacePtr scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    ContextPtr cr = contextOn(scratch.get());
    DisplayList list = begin(cr.get(), scale);
    // Set before recording, not just before playing, because texts are already laid out while the
    // list is recorded.
    art_.keepUntilDrawn(true);
    texts_.keepUntilDrawn(true);
    Recorder recorder(art_, texts_, list);
    if (deadline) recorder.stopAt(*deadline);
    // The parent's transform is enough: tree() multiplies in the node's own.
    stage::Matrix parent = node.parent() ? node.parent()->globalTransform() : stage::Matrix{};
    recorder.tree(node, list.stagePixels * parent, true);
    bool done = !recorder.stopped() && play(cr.get(), list, nullptr, deadline);
    art_.keepUntilDrawn(false);
    texts_.keepUntilDrawn(false);
    return done;
}

void Renderer::clearCaches() {
    // The last list points into the caches.
    invalidate();
    art_.clear();
    texts_.clear();
    vectors_.clear();
}

DisplayList Renderer::begin(cairo_t* cr, double scale) {
    // Zero, negative, NaN and infinite scales all fall back to 1.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    pictures_->setBudget(PictureBudget::forScale(scale));
    DisplayList list;
    stage::Matrix pixels = pixelMatrix(cr);
    // The length of the x axis in pixels is the scale the context already has. If it is 1 and 1.5
    // is wanted, the matrix is enlarged by 1.5; the tolerance keeps rounding noise from altering a
    // matrix that already fits.
    double have = std::hypot(pixels.a, pixels.b);
    if (have > 0 && std::abs(have / scale - 1) > 1e-9)
        pixels = pixels * stage::Matrix{scale / have, 0, 0, scale / have, 0, 0};
    list.stagePixels = pixels;

    // The pixels of the stage, as far as the target shows them.
    stage::Rect onTarget = pixels.apply(stage::Rect{0, 0, stage::Stage::width, stage::Stage::height});
    double x1, y1, x2, y2;
    cairo_save(cr);
    enterPixelSpace(cr);
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_restore(cr);
    x1 = std::max(x1, onTarget.x);
    y1 = std::max(y1, onTarget.y);
    x2 = std::min(x2, onTarget.right());
    y2 = std::min(y2, onTarget.bottom());
    // When the clip and the stage do not meet, the width or height turns negative and the
    // rectangle counts as empty: from x1 = 80 to x2 = 50 the width is -30.
    list.output = coveringPixels({x1, y1, x2 - x1, y2 - y1});
    if (last_) list.ops.reserve(last_->ops.size());
    return list;
}

void Renderer::endFrame() {
    art_.endFrame();
    texts_.endFrame();
    vectors_.endFrame();
    // Comes last because it advances the frame number that marks pictures as in use.
    pictures_->endFrame();
}

cairo_surface_t* Renderer::frameFor(const PixelRect& output) {
    if (!frame_ || cairo_image_surface_get_width(frame_.get()) != output.width ||
        cairo_image_surface_get_height(frame_.get()) != output.height) {
        // A new surface is blank, so the last list no longer describes it; without the reset only
        // the changes would be painted on it.
        last_.reset();
        frame_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, output.width, output.height));
    }
    // Lets the copy be addressed in the target's pixel coordinates: with the output at (100, 50),
    // that pixel is the first one of the surface.
    cairo_surface_set_device_offset(frame_.get(), -output.x, -output.y);
    return frame_.get();
}

// A null `onlyWhere` plays the whole list unclipped. Returns false if the deadline cut it short.
bool Renderer::play(cairo_t* cr, const DisplayList& list, const std::vector<PixelRect>* onlyWhere,
                    std::optional<Deadline> deadline) {
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(cairo_get_target(cr), &sx, &sy);
    Player player{art_, texts_, vectors_, cr, {1 / sx, 0, 0, 1 / sy, 0, 0}, list.output};
    // With a deadline it stops once past it, when it has made something.
    const std::uint64_t madeAtStart = art_.made() + texts_.made();
    cairo_save(cr);
    if (onlyWhere) {
        player.place({});
        for (const PixelRect& r : *onlyWhere) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_clip(cr);
    }
    // Mask and layer operations have empty bounds and are therefore always played, which keeps
    // saves and restores paired.
    for (const Op& op : list.ops) {
        // Nothing to paint outside the changed pixels; drawings still catch
        // up with their new commands.
        if (onlyWhere && !op.bounds.empty() && !std::holds_alternative<VectorOp>(op.data) &&
            !touchesAny(op.bounds, *onlyWhere))
            continue;
        player.place(op.pixels);
        std::visit([&](const auto& data) { player(data, op); }, op.data);
        if (deadline && art_.made() + texts_.made() > madeAtStart && Deadline::clock::now() > *deadline) {
            cairo_restore(cr);
            return false;
        }
    }
    cairo_restore(cr);
    return true;
}

// Drops the copy and the last list, so the next frame is drawn whole in the new mode.
void Renderer::setTarget(Target target) {
    if (target == target_) return;
    target_ = target;
    frame_.reset();
    invalidate();
}

void Renderer::draw(cairo_t* cr, const stage::Stage& stage, double scale) {
    auto list = std::make_unique<DisplayList>(begin(cr, scale));
    Recorder recorder(art_, texts_, *list);
    recorder.background();
    if (const stage::Clip* root = stage.root()) recorder.tree(*root, list->stagePixels);
    if (const stage::Node* focused = stage.input().focusShown()) recorder.focusRing(*focused);
    if (const stage::Popup* popup = stage.popup()) recorder.popup(*popup);

    const PixelRect output = list->output;
    painted_.clear();
    if (output.empty()) {
        // Forgetting the list makes the next frame that shows anything a whole one.
        last_.reset();
        endFrame();
        return;
    }
    const bool onTarget = target_ == Target::KeepsFrame;
    // The frame the changes are painted on: the target itself, or the copy.
    cairo_surface_t* frame = onTarget ? nullptr : frameFor(output);
    std::optional<std::vector<PixelRect>> changed;
    if (last_) changed = changedPixels(*last_, *list, vectors_);
    if (changed) {
        // Only what lies on the frame, and all of it once it is most of it.
        long area = 0;
        // Crops each rectangle to the output and adds up the areas; pixels in two rectangles count
        // twice. With an output of 1000 by 600, a sum above 300000 pixels leads to a whole redraw.
        std::erase_if(*changed, [&](PixelRect& r) {
            int left = std::max(r.x, output.x), top = std::max(r.y, output.y);
            int right = std::min(r.x + r.width, output.x + output.width);
            int bottom = std::min(r.y + r.height, output.y + output.height);
            r = {left, top, right - left, bottom - top};
            area += r.area();
            return r.empty();
        });
        if (area > partialRedrawLimit * double(output.area())) changed.reset();
        else redrawnPixels_ = area;
    }
    if (!changed) {
        redrawnPixels_ = output.area();
        changed.emplace(1, output);  // all of it, and nothing off the target
    }
    if (onTarget) {
        if (!changed->empty()) play(cr, *list, &*changed);
        painted_ = std::move(*changed);
    } else {
        {
            // The inner block ends the context before the surface is flushed and used as a source.
            ContextPtr onFrame = contextOn(frame);
            if (!changed->empty()) play(onFrame.get(), *list, &*changed);
        }
        cairo_surface_flush(frame);
        cairo_save(cr);
        enterPixelSpace(cr);
        cairo_set_source_surface(cr, frame, 0, 0);
        // Replaces the target's pixels, alpha included, instead of blending over them. The whole
        // output is copied even when nothing changed, so painted_ reports all of it.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(cr, output.x, output.y, output.width, output.height);
        cairo_fill(cr);
        cairo_restore(cr);
        painted_.assign(1, output);
    }

    // The pictures shown but not painted again are still in use.
    for (const Op& op : list->ops)
        if (const auto* art = std::get_if<ArtOp>(&op.data); art && op.bounds.intersects(output))
            art_.keep(art->art, op.pixels);
    // Kept as the basis of the next comparison, so it must match what is now on the frame.
    last_ = std::move(list);
    endFrame();
}

// Leaves last_ and the copy alone. Of the ancestors only the transform counts, not their masks or
// fading, and a hidden node draws nothing.
void Renderer::drawNode(cairo_t* cr, const stage::Node& node, double scale) {
    DisplayList list = begin(cr, scale);
    Recorder recorder(art_, texts_, list);
    stage::Matrix parent = node.parent() ? node.parent()->globalTransform() : stage::Matrix{};
    recorder.tree(node, list.stagePixels * parent);
    play(cr, list, nullptr);
    endFrame();
}

}  // namespace render
