#include "platform/curl_http.h"

#include "platform/curl_library.h"


#include <algorithm>
#include <cctype>
#include <csignal>
#include <string>
#include <utility>

#include "wire/form_codec.h"

namespace platform {

struct CurlHttp::Request {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string reply;
    std::size_t maxReplyBytes = 0;
    ReplyHandler onReply;
    ErrorHandler onError;
    ErrorHandler onUnreadable;

    ~Request() {
        if (easy) curlLibrary()->easyCleanup(easy);
        if (headers) curlLibrary()->slistFreeAll(headers);
    }

    // Returning fewer bytes than offered makes curl end the transfer with a
    // write error, which is how an oversized reply becomes a transport error.
    static std::size_t write(char* data, std::size_t size, std::size_t count, void* user) {
        auto* request = static_cast<Request*>(user);
        std::size_t bytes = size * count;
        if (request->reply.size() + bytes > request->maxReplyBytes) return 0;
        request->reply.append(data, bytes);
        return bytes;
    }
};

struct CurlHttp::Finished {
    ReplyHandler onReply;
    ErrorHandler onError;
    ErrorHandler onUnreadable;
    bool transportError = true;
    std::string body;
    bool page = false;  ///< declared as HTML
};

namespace {

CURLM* asMulti(void* multi) { return static_cast<CURLM*>(multi); }

/// True for a reply declared as an HTML page: a captive portal's or a
/// proxy's, never the platform's form, whatever the page holds.
bool declaredAsPage(const char* contentType) {
    if (!contentType) return false;
    std::string type(contentType);
    type = type.substr(0, type.find(';'));
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    type.erase(std::remove(type.begin(), type.end(), ' '), type.end());
    return type == "text/html" || type == "application/xhtml+xml";
}

}  // namespace

CurlHttp::CurlHttp(int timeoutSeconds, std::size_t maxReplyBytes)
    : timeoutMillis_(std::max(1, timeoutSeconds) * 1000L),
      connectTimeoutMillis_(std::min(10L * 1000L, timeoutMillis_)),
      maxReplyBytes_(maxReplyBytes) {
    // A peer that closes its end must not kill the app with SIGPIPE while
    // curl writes to the socket; NOSIGNAL below covers curl's own signals.
    std::signal(SIGPIPE, SIG_IGN);
}

CurlHttp::~CurlHttp() {
    if (!multi_) return;
    const CurlLibrary& curl = *curlLibrary();
    for (auto& [id, request] : requests_) curl.multiRemoveHandle(asMulti(multi_), request->easy);
    requests_.clear();
    curl.multiCleanup(asMulti(multi_));
}

bool CurlHttp::start() {
    if (multi_) return true;
    if (const CurlLibrary* curl = curlLibrary()) multi_ = curl->multiInit();
    return multi_ != nullptr;
}

std::uint64_t CurlHttp::post(const std::string& url, const FormFields& fields, ReplyHandler onReply,
                             ErrorHandler onError, ErrorHandler onUnreadable) {
    auto request = std::make_unique<Request>();
    request->id = nextId_++;
    request->maxReplyBytes = maxReplyBytes_;
    request->onReply = std::move(onReply);
    request->onError = std::move(onError);
    request->onUnreadable = std::move(onUnreadable);
    bool ready = start();
    const CurlLibrary* curl = ready ? curlLibrary() : nullptr;
    if (ready) {
        request->easy = curl->easyInit();
        request->headers =
            curl->slistAppend(nullptr, "Content-Type: application/x-www-form-urlencoded; charset=UTF-8");
        ready = request->easy && request->headers;
    }
    if (ready) {
        CURL* easy = request->easy;
        std::string body = wire::encodeForm(fields);
        bool ok = true;
        auto set = [&](CURLcode code) { ok = ok && code == CURLE_OK; };
        set(curl->easySetopt(easy, CURLOPT_URL, url.c_str()));
        set(curl->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
        set(curl->easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(body.size())));
        set(curl->easySetopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str()));
        set(curl->easySetopt(easy, CURLOPT_HTTPHEADER, request->headers));
        set(curl->easySetopt(easy, CURLOPT_USERAGENT, "multiplos/1"));
        set(curl->easySetopt(easy, CURLOPT_NOSIGNAL, 1L));
        set(curl->easySetopt(easy, CURLOPT_TIMEOUT_MS, timeoutMillis_));
        set(curl->easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMillis_));
        // Replies must come from the platform's own address: a redirect could
        // hand the pupil's answers (or the password) to another host, so none
        // is followed and a 3xx counts as a transport error.
        set(curl->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L));
        // Certificates are checked against curl's default CA bundle, which is
        // the system's.
        set(curl->easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
        set(curl->easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
        set(curl->easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                             static_cast<curl_off_t>(maxReplyBytes_)));
        set(curl->easySetopt(easy, CURLOPT_WRITEFUNCTION, &Request::write));
        set(curl->easySetopt(easy, CURLOPT_WRITEDATA, request.get()));
        set(curl->easySetopt(easy, CURLOPT_PRIVATE, request.get()));
        ready = ok && curl->multiAddHandle(asMulti(multi_), easy) == CURLM_OK;
    }

    std::uint64_t id = request->id;
    // A request that cannot start still fails from poll(), never from here,
    // so that callers see the same order of events in every case.
    if (!ready) failedToStart_.push_back(id);
    requests_.emplace(id, std::move(request));
    return id;
}

std::vector<CurlHttp::Finished> CurlHttp::collectFinished() {
    std::vector<Finished> finished;
    auto take = [&](std::uint64_t id, bool transportError, bool page) {
        auto found = requests_.find(id);
        if (found == requests_.end()) return;
        Request& request = *found->second;
        finished.push_back({std::move(request.onReply), std::move(request.onError), std::move(request.onUnreadable),
                            transportError, std::move(request.reply), page});
        if (multi_ && request.easy) curlLibrary()->multiRemoveHandle(asMulti(multi_), request.easy);
        requests_.erase(found);
    };

    for (std::uint64_t id : std::exchange(failedToStart_, {})) take(id, true, false);

    if (!multi_) return finished;
    const CurlLibrary& curl = *curlLibrary();
    int running = 0;
    curl.multiPerform(asMulti(multi_), &running);
    int queued = 0;
    while (CURLMsg* message = curl.multiInfoRead(asMulti(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Request* request = nullptr;
        curl.easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        if (!request) continue;
        long status = 0;
        curl.easyGetinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
        bool delivered = message->data.result == CURLE_OK && status >= 200 && status < 300;
        char* contentType = nullptr;
        curl.easyGetinfo(message->easy_handle, CURLINFO_CONTENT_TYPE, &contentType);
        take(request->id, !delivered, declaredAsPage(contentType));
    }
    return finished;
}

void CurlHttp::poll() {
    // The finished requests are out of requests_ before any handler runs, so
    // a handler may post (or poll) again without disturbing this delivery.
    for (Finished& done : collectFinished()) {
        if (done.transportError) {
            if (done.onError) done.onError();
        } else if (auto variables = done.page ? std::nullopt : wire::decodeForm(done.body)) {
            if (done.onReply) done.onReply(*variables);
        } else if (done.onUnreadable) {
            done.onUnreadable();
        }
    }
}

bool CurlHttp::inFlight() const { return !requests_.empty(); }

void CurlHttp::waitForActivity(int maxMillis) {
    if (requests_.empty() || !failedToStart_.empty() || !multi_) return;
    curlLibrary()->multiPoll(asMulti(multi_), nullptr, 0, std::max(0, maxMillis), nullptr);
}

}  // namespace platform
