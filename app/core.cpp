#include "app/core.h"

#include "app/activities.h"
#include "loader/layout_loader.h"
#include "render/art_hit_test.h"

namespace app {

bool Core::start(const std::string& layoutDir) {
    auto loaded = loader::loadLibrary(layoutDir + "/library.xml", stage_.library());
    errors_ = loaded.errors;
    if (!loaded.ok() || loaded.rootClass.empty()) {
        if (errors_.empty()) errors_.push_back(layoutDir + "/library.xml: no root class");
        return false;
    }
    stage_.setArtHitTest(render::ArtHitTest::forStage(std::make_shared<render::ArtHitTest>(renderer_.documents())));
    renderer_.warmUp();
    hooks_ = registerActivities(stage_.library(), services_);
    stage_.setRoot(loaded.rootClass);
    return true;
}

}  // namespace app
