// The whole app on the real layout, headless, for the benchmarks that
// measure what a pupil's screen costs: the shared core with recording
// services, a drawing surface at a chosen scale, and the moves a pupil makes.
#pragma once

#include <cairo.h>

#include <cstdio>
#include <cstdlib>

#include "app/core.h"
#include "platform/recording.h"
#include "render/cairo_handles.h"
#include "render/renderer.h"

namespace bench {

struct AppFixture : platform::RecordingServices {
    common::Random random{3};
    common::Settings settings{"https://velkaria.invalid/", "https://www.example.org/", "https://social.example.org/",
                              "https://apps.example.org/", ""};
    common::Services services{sound, http, store, browser, exit, calendar, random, settings, documents};
    app::Core core{services};
    double scale;
    render::SurfacePtr surface;
    render::ContextPtr cr;

    /// The app started and past its spinner, with the menu shown.
    explicit AppFixture(double scale = 1)
        : scale(scale),
          surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(stage::Stage::width * scale),
                                             int(stage::Stage::height * scale))),
          cr(render::contextOn(surface.get())) {
        if (!core.start(LAYOUT_DIR)) {
            std::fprintf(stderr, "the layout does not load\n");
            std::abort();
        }
        core.stage().advance(10);
    }
    stage::Stage& stage() { return core.stage(); }
    /// A press and release at the centre of a node, as a pupil's tap.
    void tap(const std::string& path) {
        stage::Point p = stage().find(path)->stageBounds().centre();
        stage().pointerMove(p.x, p.y);
        stage().pointerDown(p.x, p.y);
        stage().pointerUp(p.x, p.y);
    }
    /// What the window does when the stage has changed.
    void draw() {
        core.renderer().draw(cr.get(), stage(), scale);
        cairo_surface_flush(surface.get());
    }
};

}  // namespace bench
