// Sends the app's requests to the learning platform's web scripts (named in
// wire/protocol.h): one form-encoded POST each, its reply or transport error
// handled later on the app's thread.
#pragma once

#include <functional>
#include <string>

#include "common/services.h"
#include "platform/services.h"
#include "wire/protocol.h"

namespace account {

/// The group and app numbers that name this app to the service.
inline constexpr const char* appNumber = wire::progress::thisApp;

class PlatformClient {
public:
    using Fields = platform::FormFields;
    using ReplyHandler = platform::Http::ReplyHandler;
    using ErrorHandler = platform::Http::ErrorHandler;

    /// Whether a reply that arrives tells the onAnswered() listener that the
    /// platform is within reach. A report's reply says so itself, through its
    /// verdict: one that does not acknowledge must not wake its own queue.
    enum class Reach { Announce, Silent };

    explicit PlatformClient(common::Services& services) : services_(services) {}

    /// Posts to `script` with a fresh `noCache` value in the query string,
    /// so that no cache answers in the service's place. A missing error
    /// handler means that a transport error changes nothing; `onUnreadable`
    /// runs for a reply that does not decode (which is otherwise ignored).
    void post(const std::string& script, const Fields& fields, ReplyHandler onReply, ErrorHandler onError = {},
              ErrorHandler onUnreadable = {}, Reach reach = Reach::Announce);
    /// Posts to `script` without a query string (the registration's requests).
    void postPlain(const std::string& script, const Fields& fields, ReplyHandler onReply);

    /// Runs after the handler of every reply that arrives (but those posted
    /// with Reach::Silent): the platform is within reach.
    void onAnswered(std::function<void()> listener) { answered_ = std::move(listener); }

    /// A multiple of 900 from 900 to 9999 × 900, drawn afresh each time.
    static int noCache(common::Random& random) { return random.number(1, 9999) * 900; }

private:
    void send(const std::string& url, const Fields& fields, ReplyHandler onReply, ErrorHandler onError,
              ErrorHandler onUnreadable, Reach reach);

    common::Services& services_;
    std::function<void()> answered_;
};

}  // namespace account
