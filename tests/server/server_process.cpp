#include "server_process.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace server::testing {

ServerProcess::ServerProcess(const std::filesystem::path& data, const std::vector<std::string>& arguments)
    : ServerProcess(std::vector<std::string>{"--data", data.string()}, arguments) {}

ServerProcess::ServerProcess(const std::vector<std::string>& database, const std::vector<std::string>& arguments,
                             std::optional<unsigned> openFiles) {
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> words = {VELKARIA_SERVER, "--listen", "127.0.0.1:0", "--threads", "4"};
    words.insert(words.end(), database.begin(), database.end());
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        close(err[0]);
        close(err[1]);
        close_range(3, ~0U, 0);
        if (openFiles) {
            rlimit limit{*openFiles, *openFiles};
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(126);
        }
        execv(VELKARIA_SERVER, argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    errorReader_ = std::thread([this, fd = err[0]] { collectErrors(fd); });
    out_ = fdopen(out[0], "r");
    char line[512];
    while (std::fgets(line, sizeof line, out_)) {
        std::string text = line;
        auto at = text.find("http://");
        if (at != std::string::npos) {
            url_ = text.substr(at, text.find(' ', at) - at);
            break;
        }
    }
    // Later lines are not read; the pipe stays open so that the child
    // never gets SIGPIPE for writing to it.
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) kill(SIGKILL);
    if (out_) std::fclose(out_);
}

void ServerProcess::kill(int signal) {
    if (pid_ > 0) {
        ::kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid_ = -1;
    }
    // The process has ended, so its standard error is at its end.
    if (errorReader_.joinable()) errorReader_.join();
}

std::string ServerProcess::stopAndReadErrors() {
    kill(SIGTERM);
    std::lock_guard lock(errorsMutex_);
    return errors_;
}

std::uint16_t ServerProcess::port() const {
    if (url_.empty()) return 0;
    return static_cast<std::uint16_t>(std::stoi(url_.substr(url_.rfind(':') + 1)));
}

std::string ServerProcess::errorsSoFar() {
    std::lock_guard lock(errorsMutex_);
    return errors_;
}

void ServerProcess::collectErrors(int fd) {
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        std::lock_guard lock(errorsMutex_);
        errors_.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
}

}  // namespace server::testing
