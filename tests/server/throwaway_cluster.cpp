/*
 * Runs a shell script through bash to start, steer and stop a throwaway database cluster, one
 * child process per command. The constructor starts it and loads the key=value record the script
 * leaves in a fresh temporary folder. Every later query looks up addresses in that record, and the
 * destructor stops the cluster before deleting the folder.
 */
#include "throwaway_cluster.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "http_client.h"

namespace server::testing {

ThrowawayCluster::ThrowawayCluster(bool durable) {
    std::string pattern = (std::filesystem::temp_directory_path() / "velkaria-cluster-record-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    recordFile_ = folder_ / "record";
    if (durable) setenv("THROWAWAY_CLUSTER_DURABLE", "1", 1);
    run({"start"});
    std::ifstream in(recordFile_);
    for (std::string line; std::getline(in, line);) {
        // Only the first "=" splits the line, so a value may hold more: "direct=host=h port=1"
        // gives the key "direct" and the value "host=h port=1".
        auto equals = line.find('=');
        if (equals != std::string::npos) record_[line.substr(0, equals)] = line.substr(equals + 1);
    }
    for (const char* key : {"pooler", "direct", "pgpassfile"}) {
        if (!record_.count(key)) throw std::runtime_error(std::string("the cluster's record lacks ") + key);
    }
}

ThrowawayCluster::~ThrowawayCluster() {
    try {
        run({"stop"});
    } catch (const std::exception&) {
        // Left for the system's temporary folder to clear.
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void ThrowawayCluster::run(const std::vector<std::string>& arguments) const {
    std::vector<std::string> words = {"bash", VELKARIA_THROWAWAY_CLUSTER, "--record", recordFile_.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers reach into words, which must not change until execv has used them.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        execv("/bin/bash", argv.data());
        // Reached only when execv fails; the parent sees status 127 and throws.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(std::string(VELKARIA_THROWAWAY_CLUSTER) + " " + arguments.front() + " failed");
    }
}

std::vector<std::string> ThrowawayCluster::answering(const std::string& check) const {
    HttpClient client(2);
    std::vector<std::string> found;
    for (const char* node : nodes) {
        auto rest = record_.find(std::string(node) + "_rest");
        // A node without a "_rest" address in the record is passed over, not reported.
        if (rest == record_.end()) continue;
        if (client.send("GET", rest->second + "/" + check, "", {}).status == 200) found.push_back(node);
    }
    return found;
}

std::string ThrowawayCluster::primary() const {
    std::vector<std::string> primaries = answering("primary");
    return primaries.size() == 1 ? primaries.front() : "";
}

void ThrowawayCluster::kill(const std::string& node) { run({"kill", node}); }

void ThrowawayCluster::revive(const std::string& node) { run({"revive", node}); }

void ThrowawayCluster::switchover() { run({"switchover"}); }

}  // namespace server::testing
