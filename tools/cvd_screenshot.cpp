// cvd_screenshot IN.png OUT-PREFIX: writes OUT-PREFIX-protanopia.png,
// -deuteranopia.png and -tritanopia.png, the screenshot as a person with
// each of the three common colour-vision deficiencies sees it, to look at.
#include <cairo.h>

#include <cstdio>
#include <string>

#include "tools/colour_vision.h"

// Makes one output surface per deficiency from the same input, which is only read, so no
// simulation builds on another.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: cvd_screenshot IN.png OUT-PREFIX\n");
        return 64;
    }
    cairo_surface_t* in = cairo_image_surface_create_from_png(argv[1]);
    // Cairo reports a failed load through the surface's status, not through a null pointer.
    if (cairo_surface_status(in) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cvd_screenshot: cannot read %s\n", argv[1]);
        return 1;
    }
    const int w = cairo_image_surface_get_width(in), h = cairo_image_surface_get_height(in);
    int code = 0;
    for (tools::Deficiency d : tools::deficiencies) {
        cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        // Cairo wants a flush before its pixels are read directly, and the matching mark_dirty
        // below once they have been written behind its back.
        cairo_surface_flush(in);
        const unsigned char* src = cairo_image_surface_get_data(in);
        unsigned char* dst = cairo_image_surface_get_data(out);
        const int srcStride = cairo_image_surface_get_stride(in), dstStride = cairo_image_surface_get_stride(out);
        for (int y = 0; y < h; ++y) {
            // Rows are found by stride, in bytes, because cairo may pad them beyond w pixels.
            auto* from = reinterpret_cast<const std::uint32_t*>(src + y * srcStride);
            auto* to = reinterpret_cast<std::uint32_t*>(dst + y * dstStride);
            // The mask drops the top byte, leaving the 0xRRGGBB that simulate takes.
            for (int x = 0; x < w; ++x) to[x] = tools::simulate(from[x] & 0xFFFFFF, d);
        }
        cairo_surface_mark_dirty(out);
        std::string path = std::string(argv[2]) + "-" + tools::nameOf(d) + ".png";
        if (cairo_surface_write_to_png(out, path.c_str()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "cvd_screenshot: cannot write %s\n", path.c_str());
            // A failed write only sets the exit code, so the remaining deficiencies still get
            // their pictures.
            code = 1;
        }
        cairo_surface_destroy(out);
    }
    cairo_surface_destroy(in);
    return code;
}
