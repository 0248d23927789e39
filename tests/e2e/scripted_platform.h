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

/// A reply as the stand-in sends it: by default a 200 with a plain-text body.
struct ScriptedReply {
    ScriptedReply(std::string body) : body(std::move(body)) {}
    ScriptedReply(const char* body) : body(body) {}
    std::string body;
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    /// Only the first half of the body is sent before the connection
    /// closes, though the head announces all of it.
    bool cutInHalf = false;
};

class ScriptedPlatform {
public:
    /// The reply for a request to `path` with the raw form body `form`
    /// ("a=b&c=d"), or nullopt to leave it without an answer.
    using Script = std::function<std::optional<ScriptedReply>(const std::string& path, const std::string& form)>;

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
