/*
 * Seeds the demo pupil with a random password, with its own file writer and password generator.
 * The plain password is written to the data folder before the pupil is registered with its hash,
 * and is returned only when this call added the pupil.
 */
#include "server/demo_pupil.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <ctime>
#include <stdexcept>

namespace server {

namespace {

void writePrivateFile(const std::filesystem::path& path, const std::string& text) {
    // Made anew with the owner's read and write bits only, whatever the umask.
    std::filesystem::remove(path);
    // O_EXCL makes open fail if the path exists again after the removal, so the text never lands
    // in a file that someone else made.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write " + path.string());
    const char* data = text.data();
    std::size_t left = text.size();
    // Each pass moves past the bytes written, as a single write may be partial.
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            ::close(fd);
            throw std::runtime_error("cannot write " + path.string());
        }
        data += n;
        left -= std::size_t(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// The alphabet leaves out l, I, O, 0 and 1, which are easily misread when copied by hand.
std::string randomDemoPassword() {
    static constexpr char alphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    std::string password;
    // sizeof counts the closing null, so 58 - 1 gives indexes 0 to 56 over 57 characters.
    // randombytes_uniform avoids the bias of a plain modulo, and twelve draws give about 70 bits.
    for (int i = 0; i < 12; ++i) password += alphabet[randombytes_uniform(sizeof alphabet - 1)];
    return password;
}

std::optional<std::string> seedDemoPupil(Storage& storage, const std::string& schoolCode,
                                         const std::string& classLabel, const PasswordHasher& hasher,
                                         const std::filesystem::path& dataFolder) {
    // Without this check a second run would overwrite the file with a password that the stored
    // hash does not match.
    if (storage.findPupil(DemoPupil::userName)) return std::nullopt;
    std::string password = randomDemoPassword();
    NewPupil pupil;
    pupil.userName = DemoPupil::userName;
    pupil.fullName = DemoPupil::fullName;
    pupil.passwordHash = hasher.hash(password);
    pupil.schoolCode = schoolCode;
    pupil.classLabel = classLabel;
    pupil.createdAt = static_cast<std::int64_t>(std::time(nullptr));
    // The file first: a pupil whose password was never kept could not be used.
    writePrivateFile(dataFolder / DemoPupil::fileName, std::string(DemoPupil::userName) + "\n" + password + "\n");
    if (storage.addPupil(pupil) != RegisterResult::Registered)
        throw std::runtime_error(std::string("cannot add the demo pupil ") + DemoPupil::userName);
    return password;
}

}  // namespace server
