/*
 * Builds the address of a script and hands the form to the HTTP service; both public ways of
 * posting meet in send(), which decides whether a reply is announced to the listener.
 */
#include "account/platform_client.h"

#include "wire/protocol.h"

namespace account {

namespace {

/// The scripts sit at the root of the host, whether or not the setting ends in "/".
std::string root(const std::string& base) { return base.empty() || base.back() == '/' ? base : base + "/"; }

}  // namespace

void PlatformClient::post(const std::string& script, const Fields& fields, ReplyHandler onReply,
                          ErrorHandler onError, ErrorHandler onUnreadable, Reach reach) {
    // A draw of 7, for example, puts 7 × 900 = 6300 after the `=`.
    std::string url = root(services_.settings.platformUrl) + script + "?" + wire::noCache + "=" +
                      std::to_string(noCache(services_.random));
    send(url, fields, std::move(onReply), std::move(onError), std::move(onUnreadable), reach);
}

void PlatformClient::postPlain(const std::string& script, const Fields& fields, ReplyHandler onReply) {
    send(root(services_.settings.platformUrl) + script, fields, std::move(onReply), {}, {}, Reach::Announce);
}

void PlatformClient::send(const std::string& url, const Fields& fields, ReplyHandler onReply, ErrorHandler onError,
                          ErrorHandler onUnreadable, Reach reach) {
    if (!onError) onError = [] {};
    auto delivered = [this, reach, onReply = std::move(onReply)](const Fields& reply) {
        if (onReply) onReply(reply);
        // The handler has run by now, so the listener finds what the reply changed already in
        // place. Errors and unreadable replies take other callbacks and announce nothing.
        if (reach == Reach::Announce && answered_) answered_();
    };
    services_.http.post(url, fields, std::move(delivered), std::move(onError), std::move(onUnreadable));
}

}  // namespace account
