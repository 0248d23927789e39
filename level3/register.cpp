#include "level3/register.h"

namespace level3 {

void registerLevel3(stage::Library& library, common::Services&, common::ShellApi&) {
    // Going to the first frame starts the set afresh, on question 1 (frame 3).
    library.setBehaviour("nivel3MC", [](stage::Clip& clip) {
        clip.setFrameScript(1, [&clip] { clip.gotoAndStop(3); });
        clip.setFrameScript(3, [&clip] { clip.stop(); });
    });
}

}  // namespace level3
