#include "level3/register.h"

#include "level3/question_set.h"

namespace level3 {

void registerLevel3(stage::Library& library, common::Services& services, common::ShellApi& shell) {
    library.setBehaviour("nivel3MC", [&services, &shell](stage::Clip& clip) {
        clip.setBehaviour(std::make_shared<QuestionSet>(clip, services, shell));
    });
}

}  // namespace level3
