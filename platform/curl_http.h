// The real Http: libcurl's multi interface, driven from the main loop.
// libcurl is loaded with the first request (platform/curl_library.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/services.h"

namespace platform {

class CurlHttp : public Http {
public:
    /// `timeoutSeconds` bounds a whole request in wall time (connecting
    /// takes at most min(10, timeoutSeconds) of it); a reply body longer
    /// than `maxReplyBytes` is a transport error.
    explicit CurlHttp(int timeoutSeconds = 30, std::size_t maxReplyBytes = 1 << 20);
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    std::uint64_t post(const std::string& url, const FormFields& fields, ReplyHandler onReply,
                       ErrorHandler onError, ErrorHandler onUnreadable = {}) override;
    /// Runs the transfers as far as they go without blocking, then delivers
    /// the finished ones. Handlers may post again.
    void poll() override;
    bool inFlight() const override;

    /// Sleeps until a transfer has something to do or `maxMillis` passed;
    /// returns at once when nothing is in flight. Call poll() afterwards.
    void waitForActivity(int maxMillis);

private:
    struct Request;
    struct Finished;

    std::vector<Finished> collectFinished();
    /// Loads libcurl and makes the multi handle, once; false when it cannot.
    bool start();

    void* multi_ = nullptr;  // CURLM*, kept opaque so that users need no curl headers
    long timeoutMillis_;
    long connectTimeoutMillis_;
    std::size_t maxReplyBytes_;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, std::unique_ptr<Request>> requests_;
    std::vector<std::uint64_t> failedToStart_;
};

}  // namespace platform
