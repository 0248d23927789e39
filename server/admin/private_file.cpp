/*
 * Replaces a file with a new one readable by its owner, and returns once the text is synced.
 */
#include "server/admin/private_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace server {

void writePrivateFile(const std::filesystem::path& path, const std::string& text) {
    // The mode given to open applies just to a file it creates, so an old one with wider
    // permissions must go first.
    std::filesystem::remove(path);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write " + path.string());
    const char* data = text.data();
    std::size_t left = text.size();
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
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

}  // namespace server
