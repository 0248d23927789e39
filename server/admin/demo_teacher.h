// The demo teacher's password, so that a newcomer can log in to the
// teachers' pages as the teacher of the demo classes. Drawn at random when
// the demo is seeded and the teacher has none, and kept in a file of the
// data folder that only the user can read, as the demo pupil's is.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "server/rules/passwords.h"
#include "server/storage/storage.h"

namespace server {

struct DemoTeacher {
    /// The file in the data folder: the teacher code on its first line, the
    /// password on its second.
    static constexpr const char* fileName = "demo-teacher.txt";
};

/// Gives the teacher `code` a password unless they have one, after writing
/// it into `dataFolder` (mode 0600). Returns the password when given now.
std::optional<std::string> seedDemoTeacherPassword(Storage& storage, const std::string& code,
                                                   const PasswordHasher& hasher, const std::filesystem::path& dataFolder);

}  // namespace server
