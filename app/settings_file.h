// The app's settings files: where the learning platform is, for one user
// ($XDG_CONFIG_HOME/multiplos/settings.json) or for every user of the
// computer (/etc/multiplos/settings.json, which the package ships pointing
// at the service on the same computer and school IT points at the school's).
//
//   { "platformUrl": "https://velkaria.escola.pt/" }
//
// The address is taken from the first of: --platform-url, the user's file,
// the computer's file, the build's default. A file that is missing, or that
// does not name the platform, is passed over in silence; one that cannot be
// read, is not JSON or holds a wrong value gets one line on standard error
// naming it, and the next place is asked. Keys the app does not know are
// left alone, so that a newer app's file still works here.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace app {

/// The computer's settings file, for every user.
inline constexpr const char* systemSettingsFile = "/etc/multiplos/settings.json";

/// `text` as a platform's base address: http:// or https://, a host, no
/// space or control character; with a "/" added at the end when it lacks
/// one. Nothing when it is not such an address.
std::optional<std::string> platformAddress(const std::string& text);

/// What one settings file says about the platform: its address, or
/// `problem` (what is wrong with the file, for a message), or neither.
struct SettingsRead {
    std::optional<std::string> platformUrl;
    std::string problem;
};

/// Reads a settings file's text.
SettingsRead readSettingsText(const std::string& text);

/// Reads the file at `path`; a missing one says nothing.
SettingsRead readSettingsFile(const std::string& path);

/// The user's settings file in the configuration folder `folder`
/// (app::configFolder), and the computer's; empty entries are skipped.
std::vector<std::string> settingsFiles(const std::string& folder, const std::string& systemFile);

/// The platform's address from the first file in `files` that names one,
/// with a line on `err` for each file passed over because of a problem.
/// Nothing when none names it.
std::optional<std::string> platformUrlFromFiles(const std::vector<std::string>& files, std::ostream& err);

}  // namespace app
