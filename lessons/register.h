// Attaches the lessons' behaviour to their class.
#pragma once

#include <memory>

#include "common/activity_slot.h"
#include "common/shell_api.h"
#include "lessons/navigator.h"
#include "stage/library.h"

namespace lessons {

/// The lessons' behaviours; returns the slot that stands for the lessons in
/// the shell's hand-overs, kept for the run.
std::shared_ptr<common::ActivitySlot<Navigator>> registerLessons(stage::Library& library, common::ShellApi& shell);

}  // namespace lessons
