/*
 * Runs a script through bash to start and stop a database server kept in a new folder. The
 * constructor needs the folder first, then the start, and last reads the connection string from
 * the record file the script is given. The destructor stops the server before it removes the
 * folder.
 */
#include "support/throwaway_postgres.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace bench {

ThrowawayPostgres::ThrowawayPostgres(const std::filesystem::path& parent, bool durable)
    : parent_(parent), durable_(durable) {
    std::string pattern = (parent / "velkaria-bench-pg-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in `pattern`.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder in " + parent.string());
    folder_ = pattern;
    if (!run("start")) throw std::runtime_error("the PostgreSQL server did not start");
    std::ifstream record(folder_ / "record");
    std::string line;
    std::getline(record, line);
    std::getline(record, conninfo_);
}

ThrowawayPostgres::~ThrowawayPostgres() {
    run("stop");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

bool ThrowawayPostgres::run(const char* command) {
    pid_t child = fork();
    if (child == 0) {
        setenv("TMPDIR", parent_.c_str(), 1);
        if (durable_) setenv("THROWAWAY_POSTGRES_DURABLE", "1", 1);
        std::string record = (folder_ / "record").string();
        execl("/bin/bash", "bash", VELKARIA_THROWAWAY_POSTGRES, command, record.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails; 127 makes the parent's run() return false.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bench
