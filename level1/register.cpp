#include "level1/register.h"

#include "level1/sheet.h"

namespace level1 {

void registerLevel1(stage::Library& library, common::Services& services, common::ShellApi& shell) {
    library.setBehaviour("questaoN1", [&services, &shell](stage::Clip& clip) {
        clip.setBehaviour(std::make_shared<Sheet>(clip, services, shell));
    });
}

}  // namespace level1
