#include "account/register.h"

namespace account {

std::shared_ptr<Login> registerAccount(stage::Library& library, common::Services& services, common::ShellApi& shell) {
    // The second prompt shows its Portuguese text only.
    library.setBehaviour("quadro2Login", [](stage::Clip& prompt) {
        prompt.setFrameScript(1, [&prompt] {
            for (const char* other : {"ing", "es", "fr"}) prompt.get<stage::Node>(other).hide();
        });
    });
    return std::make_shared<Login>(services, shell);
}

}  // namespace account
