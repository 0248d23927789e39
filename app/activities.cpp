#include "app/activities.h"

#include "account/register.h"
#include "lessons/register.h"
#include "level1/register.h"
#include "level3/register.h"
#include "pen/register.h"
#include "shell/register.h"

namespace app {

ActivityHooks registerActivities(stage::Library& library, common::Services& services) {
    ActivityHooks hooks;
    auto shell = shell::registerShell(library, services);
    level1::registerLevel1(library, services, *shell);
    level3::registerLevel3(library, services, *shell);
    lessons::registerLessons(library, services, *shell);
    pen::registerPen(library, services, *shell);
    auto account = account::registerAccount(library, services, *shell);
    hooks.owned.push_back(shell);
    hooks.owned.push_back(account);
    std::weak_ptr<shell::Shell> weak = shell;
    hooks.shellFields = [weak]() -> std::optional<common::ShellFields> {
        auto s = weak.lock();
        if (!s || !s->attached()) return std::nullopt;
        return s->fields();
    };
    return hooks;
}

}  // namespace app
