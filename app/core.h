// The part of the app that the window and the automation mode share: the
// stage built from the layout, with the activities' behaviours attached.
#pragma once

#include <string>
#include <vector>

#include "app/activities.h"
#include "app/layout_load.h"
#include "common/services.h"
#include "render/renderer.h"
#include "stage/stage.h"

namespace app {

class Core {
public:
    explicit Core(common::Services& services) : services_(services) {}

    /// Loads `layoutDir`/library.xml, attaches the behaviours and starts the
    /// root clip. False with the errors in errors() when the layout is broken.
    bool start(const std::string& layoutDir);
    /// The same with a layout loaded already (on the window's loader thread).
    bool start(LoadedLayout loaded);
    const std::vector<std::string>& errors() const { return errors_; }

    stage::Stage& stage() { return stage_; }
    render::Renderer& renderer() { return renderer_; }
    common::Services& services() { return services_; }
    const ActivityHooks& hooks() const { return hooks_; }

private:
    common::Services& services_;
    stage::Stage stage_;
    render::Renderer renderer_;
    std::vector<std::string> errors_;
    ActivityHooks hooks_;
};

/// Prints the layout's errors, one `file:line: what is wrong` a line.
void printLayoutErrors(const std::vector<std::string>& errors);

}  // namespace app
