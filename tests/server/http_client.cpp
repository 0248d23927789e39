#include "http_client.h"

#include <curl/curl.h>

#include <cctype>
#include <mutex>

#include "wire/form_codec.h"

namespace server::testing {

namespace {

// curl may deliver a body in several pieces, hence the append; returning any other count than it
// passed would abort the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

/// Keeps each header of the reply by its name in lower case.
std::size_t collectHeader(char* data, std::size_t size, std::size_t count, void* user) {
    std::string line(data, size * count);
    auto colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string value = line.substr(colon + 1);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        auto* reply = static_cast<Reply*>(user);
        if (name == "set-cookie") reply->cookies.push_back(value);
        reply->headers[name] = value;
    }
    return size * count;
}

}  // namespace

std::string Reply::operator[](const std::string& name) const {
    // A body that was not decoded and a name that is absent look the same to the caller, but a
    // variable that is present and empty gives "".
    if (!variables) return "<missing>";
    auto found = variables->find(name);
    return found == variables->end() ? "<missing>" : found->second;
}

HttpClient::HttpClient(long timeoutSeconds) : timeoutSeconds_(timeoutSeconds) {
    static std::once_flag once;
    // The global set-up must happen once per process, even when clients are created on several
    // threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    easy_ = curl_easy_init();
}

HttpClient::~HttpClient() { curl_easy_cleanup(static_cast<CURL*>(easy_)); }

Reply HttpClient::post(const std::string& url, const wire::FormFields& fields) {
    return send("POST", url, wire::encodeForm(fields),
                {"Content-Type: application/x-www-form-urlencoded; charset=UTF-8"});
}

Reply HttpClient::send(const std::string& method, const std::string& url, const std::string& body,
                       const std::vector<std::string>& headers) {
    CURL* easy = static_cast<CURL*>(easy_);
    // Clears the method, body and headers of the last request but keeps the live connections, so
    // keep-alive still works.
    curl_easy_reset(easy);
    Reply reply;
    curl_slist* list = nullptr;
    for (const std::string& header : headers) list = curl_slist_append(list, header.c_str());
    // A name with no value removes the header: curl would otherwise announce larger bodies with
    // Expect and wait for a go-ahead.
    list = curl_slist_append(list, "Expect:");
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, timeoutSeconds_);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    // The "host!" prefix makes curl read the text as an address and never as the name of a network
    // interface.
    if (!source_.empty()) curl_easy_setopt(easy, CURLOPT_INTERFACE, ("host!" + source_).c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &collectHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &reply);
    if (method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        // curl does not copy this buffer, so `body` must live until the transfer ends. The option
        // also makes the request a POST, which is why other methods override the name afterwards.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
        if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    CURLcode code = curl_easy_perform(easy);
    // The handle refers to the list during the transfer, so it can be freed only now.
    curl_slist_free_all(list);
    if (code != CURLE_OK) return Reply{};
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply.status);
    char* type = nullptr;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type);
    if (type) reply.contentType = type;
    if (auto allow = reply.headers.find("allow"); allow != reply.headers.end()) reply.allow = allow->second;
    // A prefix test, so that "text/plain; charset=utf-8" counts as well.
    if (reply.contentType.rfind("text/plain", 0) == 0) reply.variables = wire::decodeForm(reply.body);
    return reply;
}

}  // namespace server::testing
