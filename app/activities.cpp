#include "app/activities.h"

namespace app {

ActivityHooks registerActivities(stage::Library& library, common::Services& services) {
    // The activities register here as they arrive; until the shell exists
    // the layout's root is the demo screen, which has no behaviour.
    (void)library;
    (void)services;
    return {};
}

}  // namespace app
