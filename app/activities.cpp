/*
 * Builds the long-lived activity objects, the shell first because most of the others take it as an
 * argument, and connects the shell back to them once they exist. The fields it gathers combine the
 * shell's own with the box text of the current level1 sheet.
 */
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
    hooks.shell = shell::registerShell(library, services);
    hooks.level1 = level1::registerLevel1(library, services, *hooks.shell);
    hooks.level3 = level3::registerLevel3(library, services, *hooks.shell);
    hooks.lessons = lessons::registerLessons(library, *hooks.shell);
    hooks.penToggle = pen::registerPen(library);
    hooks.account = account::registerAccount(library, services, *hooks.shell);
    // These are plain pointers into objects that `hooks` owns, so the hooks must outlive the
    // shell's use of them.
    shell::Peers peers;
    peers.account = hooks.account.get();
    peers.session = &hooks.account->session();
    peers.pen = hooks.penToggle.get();
    peers.lessons = hooks.lessons.get();
    peers.level1 = hooks.level1.get();
    peers.level3 = hooks.level3.get();
    hooks.shell->connect(peers);
    return hooks;
}

std::optional<common::ShellFields> ActivityHooks::shellFields() const {
    if (!shell || !shell->attached()) return std::nullopt;
    common::ShellFields fields = shell->fields();
    // With no current sheet, globalBoxText stays as the shell gave it.
    if (level1)
        if (auto sheet = level1->current()) fields.globalBoxText = sheet->globalBoxText();
    return fields;
}

}  // namespace app
