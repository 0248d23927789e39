/*
 * Has a Sheet built for a questaoN1 clip; the factory keeps references to services and shell, so
 * both must outlive its use.
 */
#include "level1/register.h"

namespace level1 {

std::shared_ptr<common::ActivitySlot<Sheet>> registerLevel1(stage::Library& library, common::Services& services,
                                                            common::ShellApi& shell) {
    return common::attachActivity<Sheet>(library, "questaoN1", [&services, &shell](stage::Clip& clip) {
        return std::make_shared<Sheet>(clip, services, shell);
    });
}

}  // namespace level1
