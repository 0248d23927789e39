// A program run by a test in a child process, with its standard input and
// output on pipes, read line by line with a time limit. The child is killed
// when the object goes, so a failing test leaves nothing running.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

class ChildProcess {
public:
    /// Starts `program` with `arguments`; standard error goes to the test's.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    /// Writes one line (a newline is added).
    bool writeLine(const std::string& line);
    /// The next line of its output without the newline, or nullopt when the
    /// output ends or nothing comes within `seconds`.
    std::optional<std::string> readLine(double seconds);
    /// Closes its standard input and waits for it to end; its exit code,
    /// or -1 when it had to be killed after `seconds`.
    int finish(double seconds);
    /// Asks it to stop (SIGTERM) and waits as finish() does.
    int stop(double seconds);
    /// Kills it at once (SIGKILL) and waits for it to end.
    void kill();

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string buffered_;
};

/// Runs a program to its end and returns its exit code and its output.
struct Ran {
    int code = -1;
    std::string output;
};
Ran run(const std::string& program, const std::vector<std::string>& arguments, double seconds = 30);

}  // namespace e2e
