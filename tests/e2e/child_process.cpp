/*
 * Starts a program with a pipe on its standard input and one on its standard output, then talks to
 * it in lines. What the child prints gathers in buffered_, and readLine() hands it out a line at a
 * time, so half a line read before a time limit is still there for the next call. A pid_ or
 * descriptor of -1 means that part is gone, which lets finish(), stop(), kill() and the destructor
 * follow one another. run() is the whole cycle in one call.
 */
#include "e2e/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Stops at 0 because poll() takes a negative timeout as "wait for ever".
int remainingMillis(Clock::time_point until) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
    int in[2], out[2];
    // O_CLOEXEC closes the child's spare pipe ends at exec. Otherwise it would hold the writing
    // end of its own input and not see that input end. The copies dup2() makes do not carry the
    // flag.
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    // The pointers borrow from `program` and `arguments`; execv() needs the null at the end.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // A failed exec shows only as exit code 127, so started() is true even for a program that does
    // not exist.
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = out[0];
    if (pid_ < 0) {
        ::close(input_);
        ::close(output_);
        input_ = output_ = -1;
    }
}

ChildProcess::~ChildProcess() {
    kill();
    if (input_ >= 0) ::close(input_);
    if (output_ >= 0) ::close(output_);
}

bool ChildProcess::writeLine(const std::string& line) {
    if (input_ < 0) return false;
    std::string data = line + "\n";
    std::size_t done = 0;
    // A pipe may take only part of the data, so the loop goes on from `done`.
    while (done < data.size()) {
        ssize_t n = ::write(input_, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

std::optional<std::string> ChildProcess::readLine(double seconds) {
    // One deadline for the whole call: output arriving in pieces does not extend it.
    auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (true) {
        if (auto newline = buffered_.find('\n'); newline != std::string::npos) {
            std::string line = buffered_.substr(0, newline);
            buffered_.erase(0, newline + 1);
            return line;
        }
        if (output_ < 0) return std::nullopt;
        pollfd p{output_, POLLIN, 0};
        int ready = ::poll(&p, 1, remainingMillis(until));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char chunk[4096];
        ssize_t n = ::read(output_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        buffered_.append(chunk, std::size_t(n));
    }
}

int ChildProcess::finish(double seconds) {
    // End of input is the child's cue to finish, so it comes before the wait.
    if (input_ >= 0) {
        ::close(input_);
        input_ = -1;
    }
    if (pid_ <= 0) return -1;
    auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < until) {
        int status = 0;
        pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // Once reaped, the number may go to another process, so a later kill() must not use
            // it.
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill();
    return -1;
}

int ChildProcess::stop(double seconds) {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
    return finish(seconds);
}

void ChildProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

// `seconds` limits each line and then the exit, not the run as a whole.
Ran run(const std::string& program, const std::vector<std::string>& arguments, double seconds) {
    ChildProcess child(program, arguments);
    Ran ran;
    if (!child.started()) return ran;
    while (auto line = child.readLine(seconds)) ran.output += *line + "\n";
    ran.code = child.finish(seconds);
    return ran;
}

}  // namespace e2e
