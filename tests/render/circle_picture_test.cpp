// Pictures of circles drawn without librsvg: only the subset they are made
// of is taken, and it looks as librsvg draws it.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "render/cairo_handles.h"
#include "render/circle_picture.h"
#include "render/rsvg_library.h"

namespace render {
namespace {

// A stroke without fill, half transparent. The stroke reaches 26 + 2.5 = 28.5 from the centre, so
// it stays inside the 64×64 picture.
const std::string ring =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <!-- a comment is fine -->
  <circle cx="32" cy="32" r="26" fill="none" stroke="#7A8AA0" stroke-opacity="0.45" stroke-width="5"/>
</svg>)";
// Fills without stroke, one translucent and one opaque, with hex digits in both cases. The second
// dot touches the picture's edges, from x = 14 to 28.
const std::string dots =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="28" height="14" viewBox="0 0 28 14">
  <circle cx="7" cy="7" r="5.5" fill="#7A8AA0" fill-opacity="0.35"/>
  <circle cx="21" cy="7" r="7" fill="#2f6fde"/>
</svg>)";

TEST(CirclePicture, TakesOnlyCirclesWithTheirPlainAttributes) {
    struct Case {
        const char* what;
        std::string svg;
        bool taken;
    };
    // A valid opening tag. A case that starts with it is refused for what follows, not for its
    // head.
    const std::string head = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)";
    // A picture without circles is valid and draws nothing. The transform case needs the longer
    // raw string delimiter, because its text contains a bracket followed by a quote, which would
    // end a plain one.
    const Case cases[] = {
        {"the spinner's ring", ring, true},
        {"two dots", dots, true},
        {"no circle at all", head + "</svg>", true},
        {"a path", head + R"(<path d="M0 0L10 10"/></svg>)", false},
        {"a transform", head + R"svg(<circle cx="5" cy="5" r="2" transform="scale(2)"/></svg>)svg", false},
        {"a named colour", head + R"(<circle cx="5" cy="5" r="2" fill="red"/></svg>)", false},
        {"a short colour", head + R"(<circle cx="5" cy="5" r="2" fill="#f00"/></svg>)", false},
        {"a length with a unit", head + R"(<circle cx="5px" cy="5" r="2"/></svg>)", false},
        {"a negative radius", head + R"(<circle cx="5" cy="5" r="-2"/></svg>)", false},
        {"a group", head + R"(<g><circle cx="5" cy="5" r="2"/></g></svg>)", false},
        {"no view box", R"(<svg width="10" height="10"><circle cx="5" cy="5" r="2"/></svg>)", false},
        {"a size in percent", R"(<svg width="100%" height="10" viewBox="0 0 10 10"></svg>)", false},
        {"broken XML", head + "<circle", false},
        {"not SVG", "<html/>", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CirclePicture::parse(c.svg).has_value(), c.taken) << c.what;
    }
    auto picture = CirclePicture::parse(dots);
    // An ASSERT, since picture is dereferenced next.
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 28);
    EXPECT_EQ(picture->height(), 14);
}

/// The largest difference of one channel between the two ways of drawing.
int largestDifference(const std::string& svg, int width, int height) {
    // Returns -1 when librsvg or its handle cannot be had. That is below any real difference, so
    // the caller can tell it from a perfect match of 0.
    const RsvgLibrary* rsvg = rsvgLibrary();
    if (!rsvg) return -1;
    SurfacePtr ours(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    SurfacePtr theirs(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Dereferences the parsed picture without a check, so svg must be one that parse accepts.
    CirclePicture::parse(svg)->render(contextOn(ours.get()).get(), 0, 0, width, height);
    // librsvg is given a file here, so the text is written out for it and removed as soon as the
    // handle is loaded.
    std::string file = ::testing::TempDir() + "circles.svg";
    std::ofstream(file) << svg;
    RsvgHandle* handle = rsvg->newFromFile(file.c_str(), nullptr);
    std::remove(file.c_str());
    if (!handle) return -1;
    // The same area as our own drawing gets, so both have to scale and centre the picture alike.
    RsvgRectangle viewport{0, 0, double(width), double(height)};
    rsvg->renderDocument(handle, contextOn(theirs.get()).get(), &viewport, nullptr);
    g_object_unref(handle);
    cairo_surface_flush(ours.get());
    cairo_surface_flush(theirs.get());
    const unsigned char* a = cairo_image_surface_get_data(ours.get());
    const unsigned char* b = cairo_image_surface_get_data(theirs.get());
    // Both surfaces have the same format and width, so one stride serves for both.
    int stride = cairo_image_surface_get_stride(ours.get());
    int worst = 0;
    // Compares the stored bytes, four for each pixel and still premultiplied; padding at the end
    // of a row is left out.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 4; ++x) worst = std::max(worst, std::abs(a[y * stride + x] - b[y * stride + x]));
    return worst;
}

TEST(CirclePicture, LooksAsLibrsvgDrawsIt) {
    struct Case {
        const char* what;
        const std::string& svg;
        int width, height;
    };
    // At 90×40 the ring is scaled by the smaller ratio, 40 / 64 = 0.625, to 40×40 and leaves 25
    // pixels on either side. The dots fit exactly: 42 / 28 and 21 / 14 are both 1.5.
    const Case cases[] = {
        {"ring at its size", ring, 64, 64},
        {"ring at scale 2", ring, 128, 128},
        {"ring squeezed: centred, aspect kept", ring, 90, 40},
        {"dots at scale 1.5", dots, 42, 21},
    };
    for (const Case& c : cases) {
        int difference = largestDifference(c.svg, c.width, c.height);
        // Stops at -1, which would otherwise pass the upper limit below.
        ASSERT_GE(difference, 0) << "librsvg is needed for the comparison";
        // Anti-aliasing of the edges may differ by a step or two.
        EXPECT_LE(difference, 24) << c.what;
    }
}

}  // namespace
}  // namespace render
