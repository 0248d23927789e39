/*
 * Gives an existing teacher a first password, kept as plain text in the data folder and as a hash
 * in the storage. The teacher must have been added before, since a missing code throws.
 */
#include "server/admin/demo_teacher.h"

#include <stdexcept>

#include "server/admin/private_file.h"
#include "server/rules/readable_password.h"

namespace server {

std::optional<std::string> seedDemoTeacherPassword(Storage& storage, const std::string& code,
                                                   const PasswordHasher& hasher, const std::filesystem::path& dataFolder) {
    auto teacher = storage.findTeacherAccount(code);
    if (!teacher) throw std::runtime_error("no demo teacher " + code);
    // An empty hash marks a teacher without a password; one already set is neither changed nor
    // written out again.
    if (!teacher->passwordHash.empty()) return std::nullopt;
    std::string password = readablePassword();
    // The file first: a password that was never kept could not be used.
    writePrivateFile(dataFolder / DemoTeacher::fileName, code + "\n" + password + "\n");
    storage.setTeacherPassword(code, hasher.hash(password));
    return password;
}

}  // namespace server
