// Attaches the level-3 set's behaviour to its class.
#pragma once

#include <memory>

#include "common/activity_slot.h"
#include "common/services.h"
#include "common/shell_api.h"
#include "level3/question_set.h"
#include "stage/library.h"

namespace level3 {

/// The set's behaviour; returns the slot that stands for the set in the
/// shell's hand-overs, kept for the run.
std::shared_ptr<common::ActivitySlot<QuestionSet>> registerLevel3(stage::Library& library,
                                                                  common::Services& services,
                                                                  common::ShellApi& shell);

}  // namespace level3
