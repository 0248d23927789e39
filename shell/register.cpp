/*
 * Registers the root and spinner behaviours under their layout classes. Both handlers share
 * ownership of the shell, but services is held by reference and must outlive the spinner's
 * handler.
 */
#include "shell/register.h"

#include "shell/spinner.h"

namespace shell {

std::shared_ptr<Shell> registerShell(stage::Library& library, common::Services& services) {
    auto shell = std::make_shared<Shell>(services);
    library.setBehaviour("multiplos", [shell](stage::Clip& root) { shell->attach(root); });
    library.setBehaviour("circlepreload", [shell, &services](stage::Clip& clip) {
        clip.setBehaviour(std::make_shared<Spinner>(clip, services.random, [shell] { shell->FX(); }));
    });
    return shell;
}

}  // namespace shell
