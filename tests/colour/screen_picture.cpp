/*
 * Draws a stage once into a cairo image in memory, one pixel per stage unit; later reads use that
 * image, so stage changes made afterwards do not show.
 */
#include "screen_picture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace colourtest {

struct ScreenPicture::Surface {
    cairo_surface_t* image = nullptr;
    ~Surface() { cairo_surface_destroy(image); }
};

ScreenPicture::ScreenPicture(render::Renderer& renderer, const stage::Stage& stage) : surface_(new Surface) {
    surface_->image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(stage::Stage::width), int(stage::Stage::height));
    cairo_t* cr = cairo_create(surface_->image);
    renderer.draw(cr, stage, 1);
    cairo_destroy(cr);
    cairo_surface_flush(surface_->image);
}

// Defined here because unique_ptr needs the complete Surface to delete it.
ScreenPicture::~ScreenPicture() = default;

std::uint32_t ScreenPicture::at(double x, double y) const {
    // Floor, not truncation: -0.5 becomes -1 and counts as off the picture, not as pixel 0.
    int px = int(std::floor(x)), py = int(std::floor(y));
    if (px < 0 || py < 0 || px >= cairo_image_surface_get_width(surface_->image) ||
        py >= cairo_image_surface_get_height(surface_->image))
        return 0;
    const unsigned char* row = cairo_image_surface_get_data(surface_->image) + py * cairo_image_surface_get_stride(surface_->image);
    // RGB24 leaves the top byte undefined, so it is masked off.
    return reinterpret_cast<const std::uint32_t*>(row)[px] & 0xFFFFFF;
}

std::uint32_t ScreenPicture::commonest(const stage::Rect& area) const {
    std::unordered_map<std::uint32_t, int> counts;
    int left = std::max(0, int(area.x)), top = std::max(0, int(area.y));
    // Partly covered pixels count: x from 10.4 to 12.2 reads columns 10, 11 and 12.
    int right = std::min(int(stage::Stage::width), int(std::ceil(area.right())));
    int bottom = std::min(int(stage::Stage::height), int(std::ceil(area.bottom())));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) ++counts[at(x, y)];
    std::uint32_t best = 0;
    int most = -1;
    // Ties go to the smaller value, whatever the map's order; an empty area gives 0.
    for (auto [colour, n] : counts)
        if (n > most || (n == most && colour < best)) {
            best = colour;
            most = n;
        }
    return best;
}

}  // namespace colourtest
