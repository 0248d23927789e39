/*
 * Starts the stage from a loaded layout: clip library, hit test on the art, activity behaviours
 * and last the root clip, which thus starts with its behaviours registered.
 */
#include "app/core.h"

#include <cstdio>

#include "app/activities.h"
#include "render/art_hit_test.h"

namespace app {

bool Core::start(const std::string& layoutDir) { return start(loadLayout(layoutDir)); }

bool Core::start(LoadedLayout loaded) {
    // Kept before the test, so that errors() can tell why start gave false.
    errors_ = loaded.result.errors;
    if (!loaded.result.ok()) return false;
    stage_.library() = std::move(loaded.library);
    stage_.setArtHitTest(render::ArtHitTest::forStage(std::make_shared<render::ArtHitTest>(renderer_.documents(), renderer_.pictures())));
    hooks_ = registerActivities(stage_.library(), services_);
    stage_.setRoot(loaded.result.rootClass);
    return true;
}

void printLayoutErrors(const std::vector<std::string>& errors) {
    std::fprintf(stderr, "multiplos: the layout has errors:\n");
    for (const auto& e : errors) std::fprintf(stderr, "  %s\n", e.c_str());
}

}  // namespace app
