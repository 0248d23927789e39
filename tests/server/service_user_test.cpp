/*
 * Tests identityToTake() over a table of runners and folder owners, and the text switchRefused()
 * builds, with the uid, the owner and the error passed in as plain values.
 */
#include <gtest/gtest.h>

#include "server/admin/service_user.h"

namespace server::admin {
namespace {

TEST(AdminUser, RootBecomesTheOwnerOfAnotherUsersDataFolderAndNobodyElseChanges) {
    const Identity service{105, 110}, root{0, 0}, teacher{1000, 1000};
    // An empty owner stands for a folder that does not exist yet; an empty taken means the runner
    // stays who they are.
    struct Case {
        const char* what;
        uid_t runner;
        std::optional<Identity> owner;
        std::optional<Identity> taken;
    };
    // The uid alone marks a folder as root's: {0, 110} gives nothing although its group differs,
    // while {105, 110} is taken whole, group included.
    for (const Case& c : std::vector<Case>{
             {"root on the service's folder", 0, service, service},
             {"root on a folder of a person", 0, teacher, teacher},
             {"root on its own folder", 0, root, std::nullopt},
             {"root on a folder root owns with another group", 0, Identity{0, 110}, std::nullopt},
             {"root where there is no folder yet", 0, std::nullopt, std::nullopt},
             {"a user on the service's folder", 1000, service, std::nullopt},
             {"a user on their own folder", 1000, teacher, std::nullopt},
         }) {
        EXPECT_EQ(identityToTake(c.runner, c.owner), c.taken) << c.what;
    }
}

TEST(AdminUser, ARefusedSwitchNamesTheFolderTheOwnerAndTheCommandToUse) {
    std::string said = switchRefused("/var/lib/velkaria-server", "velkaria", "Operation not permitted");
    for (const char* part : {"/var/lib/velkaria-server belongs to velkaria", "(Operation not permitted)",
                             "runuser -u velkaria -- velkaria-server admin"})
        EXPECT_NE(said.find(part), std::string::npos) << said;
    // The message must stay on one line.
    EXPECT_EQ(said.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace server::admin
