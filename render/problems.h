// Problems found while drawing (a missing picture, say): each is reported
// once, so the app can show them at start instead of on every frame.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace render {

class Problems {
public:
    using Reporter = std::function<void(const std::string& message)>;

    /// Without a reporter, problems go to standard error.
    void setReporter(Reporter reporter) { reporter_ = std::move(reporter); }
    /// Reports a problem unless the same message was reported already.
    void report(const std::string& message);
    /// Everything reported so far, in order.
    const std::vector<std::string>& all() const { return messages_; }

private:
    Reporter reporter_;
    std::set<std::string> seen_;
    std::vector<std::string> messages_;
};

}  // namespace render
