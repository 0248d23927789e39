// An admin command run by root works as the user who owns the data folder.
//
// The package makes the folder /var/lib/velkaria-server for the service's
// own user, and the service runs as that user. An admin command that root
// runs there (before the service's first start, say) would otherwise make
// platform.sqlite3 and its journal root's, and the service could then
// open none of them ("Permission denied", again at every restart). So root
// becomes the folder's owner first, and every file the command makes has
// the one owner the service needs. Where root owns the folder (a
// developer's own data, run as root) nothing changes, and neither does it
// for any other user, who can only be themselves.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace server::admin {

struct Identity {
    uid_t user = 0;
    gid_t group = 0;
    bool operator==(const Identity&) const = default;
};

/// Whom the command should become: the folder's owner when `runner` is
/// root and the folder exists and is another user's; nothing otherwise.
std::optional<Identity> identityToTake(uid_t runner, std::optional<Identity> folderOwner);

/// The refusal when that switch failed: the folder, its owner, why, and the
/// command to run instead.
std::string switchRefused(const std::filesystem::path& folder, const std::string& ownerName,
                          const std::string& reason);

/// Becomes the owner of `folder` (its user, its group, and that user's
/// other groups) when identityToTake says so. Empty when done or nothing
/// was needed; else the refusal, after which the command must stop.
std::string becomeOwnerOf(const std::filesystem::path& folder);

}  // namespace server::admin
