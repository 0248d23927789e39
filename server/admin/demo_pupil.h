// The demo pupil of a local platform, so that a newcomer has someone to log
// in with. Its password is drawn at random when the pupil is first added and
// kept in a file of the data folder that only the user can read; nothing of
// it is written in the code.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "server/rules/passwords.h"
#include "server/storage/storage.h"

namespace server {

struct DemoPupil {
    static constexpr const char* userName = "aluno.demo";
    static constexpr const char* fullName = "Aluno de Demonstração";
    /// The file in the data folder: the user name on its first line, the
    /// password on its second.
    static constexpr const char* fileName = "demo-pupil.txt";
};

/// Adds the demo pupil to `classLabel` of `schoolCode` unless it exists,
/// and then writes its password file into `dataFolder` (mode 0600).
/// Returns the password when the pupil was added now.
std::optional<std::string> seedDemoPupil(Storage& storage, const std::string& schoolCode,
                                         const std::string& classLabel, const PasswordHasher& hasher,
                                         const std::filesystem::path& dataFolder);

}  // namespace server
