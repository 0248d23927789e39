// Collects the loader's error messages, each as "file:line: what is wrong".
#pragma once

#include <string>
#include <vector>

namespace loader {

class Diagnostics {
public:
    void error(const std::string& file, int line, const std::string& what) {
        messages_.push_back(file + ":" + std::to_string(line) + ": " + what);
    }
    const std::vector<std::string>& messages() const { return messages_; }
    std::vector<std::string> take() { return std::move(messages_); }

private:
    std::vector<std::string> messages_;
};

}  // namespace loader
