#include "lessons/register.h"

namespace lessons {

void registerLessons(stage::Library& library, common::Services&, common::ShellApi& shell) {
    // The lessons' own return button leads back to the main menu.
    library.setBehaviour("recorda", [&shell](stage::Clip& clip) {
        clip.setFrameScript(1, [&clip, &shell] {
            clip.stop();
            clip.get<stage::Node>("retmenu").on(stage::EventType::Click, [&shell](stage::Event&) { shell.retmenu_F(); },
                                                "retmenu_F");
        });
    });
}

}  // namespace lessons
