#include "server/admin/service_user.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace server::admin {

namespace {

/// The user's name, or their number when the user database has none.
std::string nameOf(uid_t user) {
    std::string buffer(16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->pw_name;
    return std::to_string(user);
}

std::string lastError() { return std::strerror(errno); }

}  // namespace

std::optional<Identity> identityToTake(uid_t runner, std::optional<Identity> folderOwner) {
    if (runner != 0 || !folderOwner || folderOwner->user == 0) return std::nullopt;
    return folderOwner;
}

std::string switchRefused(const std::filesystem::path& folder, const std::string& ownerName,
                          const std::string& reason) {
    return folder.string() + " belongs to " + ownerName + ", and this command could not become " + ownerName +
           " (" + reason + "); run it as that user: runuser -u " + ownerName + " -- velkaria-server admin ...";
}

std::string becomeOwnerOf(const std::filesystem::path& folder) {
    std::optional<Identity> owner;
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) owner = Identity{info.st_uid, info.st_gid};
    std::optional<Identity> take = identityToTake(::geteuid(), owner);
    if (!take) return "";
    std::string name = nameOf(take->user);
    // The groups first: once the user is changed nothing else can be.
    bool named = name != std::to_string(take->user);
    if ((named ? ::initgroups(name.c_str(), take->group) : ::setgroups(0, nullptr)) != 0)
        return switchRefused(folder, name, lastError());
    if (::setgid(take->group) != 0) return switchRefused(folder, name, lastError());
    if (::setuid(take->user) != 0) return switchRefused(folder, name, lastError());
    // setuid from root changes every user id at once; make sure of it.
    if (::geteuid() != take->user || ::getuid() != take->user || ::setuid(0) == 0)
        return switchRefused(folder, name, "its user ids did not all change");
    return "";
}

}  // namespace server::admin
