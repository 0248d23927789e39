#include "paper/output_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/atomic_file.h"

namespace paper {

namespace {

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string refusal(const std::string& path, const std::string& why) { return "cannot write " + path + ": " + why; }

/// The signals whose usual course ends the program and that a handler
/// can catch (SIGKILL and SIGSTOP cannot be).
constexpr std::array caught = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE,
                               SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,   SIGXCPU, SIGXFSZ,
                               SIGVTALRM, SIGPROF, SIGSYS};

// What the handler removes: a fixed buffer, since a handler may not allocate.
char guarded[PATH_MAX + 1];
struct sigaction before[caught.size()];

// 0 while the temporary is being made, 1 once it is guarded, minus the
// signal's number when one came before that.
std::atomic<int> state{1};
static_assert(std::atomic<int>::is_always_lock_free);

void endWith(int signal) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

bool isFault(int signal) {
    return signal == SIGILL || signal == SIGTRAP || signal == SIGBUS || signal == SIGFPE || signal == SIGSEGV ||
           signal == SIGSYS;
}

void removeAndGoOn(int signal) {
    // A fault cannot wait: the instruction would fault again.
    if (isFault(signal)) {
        if (state.load() == 1 && guarded[0]) ::unlink(guarded);
        endWith(signal);
        return;
    }
    int expected = 0;
    if (state.compare_exchange_strong(expected, -signal)) return;  // watch() ends the program
    if (expected != 1) return;  // one came already and watch() sees to it
    if (guarded[0]) ::unlink(guarded);
    guarded[0] = 0;
    endWith(signal);  // the signal now does what it would have done
}

}  // namespace

OutputTarget resolveOutput(const std::string& path) {
    OutputTarget out{path, std::nullopt, ""};
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) out.error = refusal(path, std::strerror(errno));
        return out;  // a new file: whether its folder takes it shows when it is opened
    }
    if (S_ISLNK(info.st_mode)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real) {
            out.error = refusal(path, errno == ENOENT ? "it is a link to nothing" : std::strerror(errno));
            return out;
        }
        out.path = real;
        std::free(real);
        if (::stat(out.path.c_str(), &info) != 0) {
            out.error = refusal(path, std::strerror(errno));
            return out;
        }
    }
    if (S_ISDIR(info.st_mode)) out.error = refusal(path, "it is a folder");
    else if (!S_ISREG(info.st_mode)) out.error = refusal(path, "it is not a regular file (a device or a FIFO)");
    else if (::access(out.path.c_str(), W_OK) != 0) out.error = refusal(path, std::strerror(errno));
    else out.mode = unsigned(info.st_mode & 07777);
    return out;
}

void removeStaleTemporaries(const std::string& target) {
    std::string dir = folderOf(target);
    platform::files::removeLeftoverTemporaries(dir, dir + "/" + printTemporaryName, staleTemporarySeconds);
}

TemporaryGuard::TemporaryGuard() {
    guarded[0] = 0;
    state = 0;
    struct sigaction action {};
    action.sa_handler = removeAndGoOn;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < caught.size(); ++i) ::sigaction(caught[i], &action, &before[i]);
}

void TemporaryGuard::watch(const std::string& temporary) {
    if (temporary.size() <= PATH_MAX) std::memcpy(guarded, temporary.c_str(), temporary.size() + 1);
    int expected = 0;
    if (state.compare_exchange_strong(expected, 1)) return;
    ::unlink(temporary.c_str());  // a signal came while it was made
    endWith(-expected);
}

TemporaryGuard::~TemporaryGuard() {
    for (std::size_t i = 0; i < caught.size(); ++i) ::sigaction(caught[i], &before[i], nullptr);
    guarded[0] = 0;
    int came = state.exchange(1);
    if (came < 0) ::raise(-came);  // held while no temporary was made: its course now
}

}  // namespace paper
