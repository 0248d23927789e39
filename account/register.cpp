#include "account/register.h"

#include "account/login.h"

namespace account {

std::shared_ptr<shell::AccountPart> registerAccount(stage::Library& library, common::Services& services,
                                                    shell::Shell& shell) {
    auto login = std::make_shared<Login>(services, shell);
    shell.setAccount(login.get());
    // The second prompt shows its Portuguese text only.
    library.setBehaviour("quadro2Login", [](stage::Clip& prompt) {
        prompt.setFrameScript(1, [&prompt] {
            for (const char* other : {"ing", "es", "fr"}) prompt.get<stage::Node>(other).hide();
        });
    });
    return login;
}

}  // namespace account
