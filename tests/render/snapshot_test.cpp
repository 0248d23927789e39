// PNG snapshots of the stage and of one node.
#include <gtest/gtest.h>

#include "canvas.h"
#include "render/snapshot.h"

namespace render::testing {
namespace {

// Writes stage and node snapshots into a temporary folder with writePng, reads them back through
// cairo and checks size and single pixels, so the file on disk is what gets tested. readPng gives
// a surface even when loading failed, as cairo keeps the failure in the surface's status; the
// status is therefore asserted before any size or pixel is read.
SurfacePtr readPng(const std::string& path) { return SurfacePtr(cairo_image_surface_create_from_png(path.c_str())); }

Rgba pixelOf(cairo_surface_t* s, int x, int y) {
    // The stride counts bytes, so the row is found before the cast to 32-bit words; 0xFFFF0000
    // comes out as {255, 0, 0, 255}.
    const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF), int(v >> 24)};
}

TEST(Snapshot, StageIsWrittenAsAPngOfItsSizeTimesTheScale) {
    TempDir dir;
    TinyStage t;
    t.add(filledRect({10, 10, 20, 20}, 0xFF0000));
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        // Both scales use one name, so the 2048 wide picture must replace the 1024 wide one.
        std::string path = dir.path("stage.png");
        ASSERT_TRUE(writePng(t.stage, path, scale));
        SurfacePtr png = readPng(path);
        ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_width(png.get()), int(1024 * scale));
        EXPECT_EQ(cairo_image_surface_get_height(png.get()), int(600 * scale));
        EXPECT_EQ(pixelOf(png.get(), int(20 * scale), int(20 * scale)), opaque(0xFF0000));
        EXPECT_EQ(pixelOf(png.get(), int(40 * scale), int(20 * scale)), opaque(palette::light));
    }
}

TEST(Snapshot, NodeIsWrittenCutToItsStageBounds) {
    TempDir dir;
    TinyStage t;
    auto holder = t.add(std::make_shared<stage::Clip>());
    holder->setPosition(300, 200);
    t.add(filledRect({0, 0, 40, 30}, 0xFF0000), holder.get());
    t.add(filledRect({40, 0, 20, 30}, 0x0000FF), holder.get());
    std::string path = dir.path("node.png");
    ASSERT_TRUE(writePng(*holder, path));
    SurfacePtr png = readPng(path);
    ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png.get()), 60);
    EXPECT_EQ(cairo_image_surface_get_height(png.get()), 30);
    // Image pixel 0,0 is stage 300,200, the holder's corner, not the stage's.
    EXPECT_EQ(pixelOf(png.get(), 0, 0), opaque(0xFF0000));
    EXPECT_EQ(pixelOf(png.get(), 59, 29), opaque(0x0000FF));
}

TEST(Snapshot, FailuresAreReportedNotThrown) {
    TempDir dir;
    TinyStage t;
    EXPECT_FALSE(writePng(t.stage, dir.path("no/such/folder/stage.png")));
    // A scale of 0 leaves no pixels to write.
    EXPECT_FALSE(writePng(t.stage, dir.path("stage.png"), 0));
    auto empty = t.add(std::make_shared<stage::Clip>());
    EXPECT_FALSE(writePng(*empty, dir.path("empty.png")));  // nothing drawn, no area
}

}  // namespace
}  // namespace render::testing
