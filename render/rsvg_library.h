// librsvg, opened the first time a picture needs it rather than when the
// app starts: it and its own libraries weigh more in memory than the rest
// of the start, and the start screen's pictures need none of it
// (render/circle_picture.h).
#pragma once

#include <librsvg/rsvg.h>

namespace render {

/// The functions of librsvg the renderer calls, typed as its header declares them.
struct RsvgLibrary {
    decltype(&::rsvg_handle_new_from_file) newFromFile = nullptr;
    decltype(&::rsvg_handle_render_document) renderDocument = nullptr;
    decltype(&::rsvg_handle_get_intrinsic_size_in_pixels) intrinsicSizeInPixels = nullptr;
};

/// librsvg, loaded on the first call; null (reported once on stderr) when
/// it cannot be, and then the pictures that need it are not drawn.
const RsvgLibrary* rsvgLibrary();

}  // namespace render
