// A stand-in for the platform that the test scripts: on loopback, it
// answers each request with the body the test chooses for its script and
// action, or holds it unanswered (to see the app's time-out).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/loopback_http.h"

namespace e2e {

class ScriptedPlatform {
public:
    /// The reply body for a request to `path` with the decoded body `form`
    /// (raw "a=b&c=d"), or nullopt to leave it without an answer.
    using Script = std::function<std::optional<std::string>(const std::string& path, const std::string& form)>;

    explicit ScriptedPlatform(Script script);
    ~ScriptedPlatform();
    ScriptedPlatform(const ScriptedPlatform&) = delete;
    ScriptedPlatform& operator=(const ScriptedPlatform&) = delete;

    /// "http://127.0.0.1:PORT/", or "" when it could not listen.
    const std::string& url() const { return acceptor_->url(); }

private:
    void answer(int connection);

    Script script_;
    std::vector<int> held_;
    std::unique_ptr<Acceptor> acceptor_;
};

}  // namespace e2e
