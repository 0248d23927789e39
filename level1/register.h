// Attaches the level-1 sheet's behaviour to its class.
#pragma once

#include <memory>

#include "common/activity_slot.h"
#include "common/services.h"
#include "common/shell_api.h"
#include "level1/sheet.h"
#include "stage/library.h"

namespace level1 {

/// The sheet's behaviour; returns the slot that stands for the sheet in the
/// shell's hand-overs, kept for the run.
std::shared_ptr<common::ActivitySlot<Sheet>> registerLevel1(stage::Library& library, common::Services& services,
                                                            common::ShellApi& shell);

}  // namespace level1
