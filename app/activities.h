// Where the activities attach their behaviours to the clip classes of the
// layout, and where the shell meets its peers.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "account/login.h"
#include "common/activity_slot.h"
#include "common/services.h"
#include "common/shell_fields.h"
#include "lessons/navigator.h"
#include "level1/sheet.h"
#include "level3/question_set.h"
#include "pen/pen_toggle.h"
#include "shell/shell.h"
#include "stage/library.h"

namespace app {

/// The long-lived parts of the activities, kept for the run.
struct ActivityHooks {
    std::shared_ptr<shell::Shell> shell;
    std::shared_ptr<account::Login> account;
    std::shared_ptr<pen::PenToggle> penToggle;
    std::shared_ptr<common::ActivitySlot<lessons::Navigator>> lessons;
    std::shared_ptr<common::ActivitySlot<level1::Sheet>> level1;
    std::shared_ptr<common::ActivitySlot<level3::QuestionSet>> level3;

    /// The shared fields of the run, once the shell exists.
    std::optional<common::ShellFields> shellFields() const;
};

/// Registers the behaviour of every activity class with the library and
/// connects the shell to its peers.
ActivityHooks registerActivities(stage::Library& library, common::Services& services);

}  // namespace app
