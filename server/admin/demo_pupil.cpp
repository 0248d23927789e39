/*
 * Seeds the demo pupil at most once: it looks the user name up, draws and hashes a password,
 * writes the plain text to the data folder and then registers the pupil. The storage receives the
 * hash, while the plain password goes to the file and the caller.
 */
#include "server/admin/demo_pupil.h"

#include <ctime>
#include <stdexcept>

#include "server/admin/private_file.h"
#include "server/rules/readable_password.h"

namespace server {

std::optional<std::string> seedDemoPupil(Storage& storage, const std::string& schoolCode,
                                         const std::string& classLabel, const PasswordHasher& hasher,
                                         const std::filesystem::path& dataFolder) {
    // Leaving before a password is drawn keeps the existing pupil's file as it is.
    if (storage.findPupil(DemoPupil::userName)) return std::nullopt;
    std::string password = readablePassword();
    NewPupil pupil;
    pupil.userName = DemoPupil::userName;
    pupil.fullName = DemoPupil::fullName;
    pupil.passwordHash = hasher.hash(password);
    pupil.schoolCode = schoolCode;
    pupil.classLabel = classLabel;
    pupil.createdAt = static_cast<std::int64_t>(std::time(nullptr));
    // The file first: a pupil whose password was never kept could not be used.
    writePrivateFile(dataFolder / DemoPupil::fileName, std::string(DemoPupil::userName) + "\n" + password + "\n");
    // Any result but Registered throws with the file already written; a later call that still
    // finds no pupil replaces it.
    if (storage.addPupil(pupil) != RegisterResult::Registered)
        throw std::runtime_error(std::string("cannot add the demo pupil ") + DemoPupil::userName);
    return password;
}

}  // namespace server
