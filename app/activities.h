// Where the activities attach their behaviours to the clip classes of the layout.
#pragma once

#include <functional>
#include <memory>
#include <vector>
#include <optional>

#include "common/services.h"
#include "common/shell_fields.h"
#include "stage/library.h"

namespace app {

/// What the activities hand back to the app once they are registered.
struct ActivityHooks {
    /// The shell's shared fields, once the shell exists.
    std::function<std::optional<common::ShellFields>()> shellFields;
    /// The activities' long-lived parts, kept for the run.
    std::vector<std::shared_ptr<void>> owned;
};

/// Registers the behaviour of every activity class with the library.
ActivityHooks registerActivities(stage::Library& library, common::Services& services);

}  // namespace app
