/*
 * Binds the question set's factory to the class nivel3MC. The factory holds services and shell by
 * reference, so both must still exist whenever it runs.
 */
#include "level3/register.h"

namespace level3 {

std::shared_ptr<common::ActivitySlot<QuestionSet>> registerLevel3(stage::Library& library,
                                                                  common::Services& services,
                                                                  common::ShellApi& shell) {
    return common::attachActivity<QuestionSet>(library, "nivel3MC", [&services, &shell](stage::Clip& clip) {
        return std::make_shared<QuestionSet>(clip, services, shell);
    });
}

}  // namespace level3
