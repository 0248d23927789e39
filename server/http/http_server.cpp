#include "server/http/http_server.h"

#include <microhttpd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/http/request_head.h"

namespace server {

namespace {

using namespace std::chrono_literals;

/// Where an answer meets its request. Shared with the handler's Respond, so
/// that it outlives the request when the client has gone by the time the
/// answer comes.
struct Meeting {
    enum class Stage {
        Reading,    ///< the body is arriving
        Handling,   ///< the handler is running on this connection's thread
        Suspended,  ///< the handler returned without an answer; the connection waits
        Answered,   ///< a response is queued
    };

    std::mutex mutex;
    Stage stage = Stage::Reading;
    std::optional<HttpResponse> response;
};

/// What is known of one request while its body arrives and while the
/// handler answers it.
struct Exchange {
    std::string body;
    bool tooLarge = false;
    std::size_t discarded = 0;
    /// Handed to the handler and counted among the server's pending ones.
    bool pending = false;
    std::shared_ptr<Meeting> meeting = std::make_shared<Meeting>();
};

using Stage = Meeting::Stage;

/// A body that goes on after the limit is read and dropped up to this many
/// bytes (so that the client gets its 413); beyond it the connection closes.
constexpr std::size_t discardFactor = 4;

/// How often overdue connections are looked for.
constexpr auto sweepInterval = 250ms;

MHD_Result queue(MHD_Connection* connection, const HttpResponse& reply) {
    MHD_Response* response = MHD_create_response_from_buffer(
        reply.body.size(), const_cast<char*>(reply.body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, reply.contentType.c_str());
    MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
    MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
    for (const auto& [name, value] : reply.headers) {
        MHD_add_response_header(response, name.c_str(), value.c_str());
    }
    MHD_Result result = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
    MHD_destroy_response(response);
    return result;
}

/// Keeps one argument of the query string (the first of a repeated name).
MHD_Result keepArgument(void* arguments, MHD_ValueKind, const char* key, const char* value) {
    if (key) static_cast<std::map<std::string, std::string>*>(arguments)->emplace(key, value ? value : "");
    return MHD_YES;
}

HttpResponse plain(int status, std::string text) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(text);
    return response;
}

HttpResponse tooLarge() { return plain(413, "the request body is too large\n"); }

/// A response after which the connection closes: what the client sent
/// after the head was not read, and must not be taken for a next request.
HttpResponse closing(HttpResponse response) {
    response.headers.emplace_back("Connection", "close");
    return response;
}

MHD_Result keepField(void* fields, MHD_ValueKind, const char* key, const char* value) {
    static_cast<std::vector<HeadField>*>(fields)->push_back({key ? key : "", value ? value : ""});
    return MHD_YES;
}

/// The head's refusal (see request_head.h), from every header field as the
/// library read it, repeated ones and their spelling included.
std::optional<HeadRefusal> refusalOf(MHD_Connection* connection, const char* version) {
    std::vector<HeadField> fields;
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &keepField, &fields);
    return headRefusal(version ? version : "", fields);
}

std::optional<std::string> header(MHD_Connection* connection, const char* name) {
    const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
    if (!value) return std::nullopt;
    return std::string(value);
}

std::string peerAddress(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    return info ? addressText(info->client_addr) : "";
}

}  // namespace

struct HttpServer::Callbacks {
    static MHD_Result request(void* self, MHD_Connection* connection, const char* url, const char* method,
                              const char* version, const char* uploadData, std::size_t* uploadSize,
                              void** state) {
        auto& server = *static_cast<HttpServer*>(self);
        auto* exchange = static_cast<Exchange*>(*state);
        if (!exchange) {
            exchange = new Exchange;
            *state = exchange;
            // Called once the head is read, before any of the body.
            if (auto refusal = refusalOf(connection, version)) {
                exchange->meeting->stage = Stage::Answered;
                return queue(connection, closing(plain(refusal->status, std::string(refusal->reason) + "\n")));
            }
            // A declared length over the limit is refused before the body is
            // read at all.
            const char* length =
                MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
            if (length && std::strtoull(length, nullptr, 10) > server.options_.maxBodyBytes) {
                exchange->meeting->stage = Stage::Answered;
                return queue(connection, tooLarge());
            }
            return MHD_YES;
        }

        if (*uploadSize != 0) {
            std::size_t size = *uploadSize;
            *uploadSize = 0;
            if (exchange->meeting->stage != Stage::Reading) return MHD_YES;
            if (!exchange->tooLarge && exchange->body.size() + size <= server.options_.maxBodyBytes) {
                exchange->body.append(uploadData, size);
                return MHD_YES;
            }
            exchange->tooLarge = true;
            exchange->discarded += exchange->body.size() + size;
            exchange->body.clear();
            exchange->body.shrink_to_fit();
            return exchange->discarded > discardFactor * server.options_.maxBodyBytes ? MHD_NO : MHD_YES;
        }

        Meeting& meeting = *exchange->meeting;
        switch (meeting.stage) {
        case Stage::Reading:
            server.watch_.requestArrived(connection);
            if (exchange->tooLarge) {
                meeting.stage = Stage::Answered;
                return queue(connection, tooLarge());
            }
            return handle(server, connection, url, method, *exchange);
        case Stage::Suspended: {
            // Called again after the resume: the answer has come.
            std::lock_guard lock(meeting.mutex);
            if (!meeting.response) return MHD_YES;
            return queueAnswer(server, connection, *exchange);
        }
        case Stage::Handling:
        case Stage::Answered:
            break;
        }
        return MHD_YES;
    }

    /// Hands the request to the handler. An answer given before the handler
    /// returns is queued at once; otherwise the connection is suspended
    /// until the answer comes.
    static MHD_Result handle(HttpServer& server, MHD_Connection* connection, const char* url, const char* method,
                             Exchange& exchange) {
        Meeting& meeting = *exchange.meeting;
        {
            std::lock_guard lock(server.pendingMutex_);
            if (server.stopping_) {
                meeting.stage = Stage::Answered;
                return queue(connection, plain(503, "the service is stopping\n"));
            }
            ++server.pending_;
            exchange.pending = true;
        }
        HttpRequest request;
        request.method = method;
        request.path = url;
        request.contentType = header(connection, MHD_HTTP_HEADER_CONTENT_TYPE).value_or("");
        request.host = header(connection, MHD_HTTP_HEADER_HOST);
        request.origin = header(connection, "Origin");
        request.clientAddress = peerAddress(connection);
        request.cookie = header(connection, MHD_HTTP_HEADER_COOKIE).value_or("");
        MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &keepArgument, &request.query);
        request.body = std::move(exchange.body);

        meeting.stage = Stage::Handling;
        // A suspended connection stays until it is resumed, so `connection`
        // is still valid when the answer comes; after the resume it is
        // touched no more.
        Respond respond([connection, shared = exchange.meeting](HttpResponse response) {
            std::lock_guard lock(shared->mutex);
            shared->response = std::move(response);
            if (shared->stage == Stage::Suspended) MHD_resume_connection(connection);
        });
        try {
            server.handler_(request, respond);
        } catch (const std::exception& error) {
            if (server.log_) server.log_(std::string("http: ") + error.what());
            respond(plain(500, "internal error\n"));
        }

        std::lock_guard lock(meeting.mutex);
        if (meeting.response) return queueAnswer(server, connection, exchange);
        meeting.stage = Stage::Suspended;
        MHD_suspend_connection(connection);
        return MHD_YES;
    }

    /// The request no longer waits for its answer.
    static void finishPending(HttpServer& server, Exchange& exchange) {
        if (!exchange.pending) return;
        exchange.pending = false;
        {
            std::lock_guard lock(server.pendingMutex_);
            --server.pending_;
        }
        server.pendingDone_.notify_all();
    }

    /// Queues the exchange's response; the caller holds its meeting's mutex.
    static MHD_Result queueAnswer(HttpServer& server, MHD_Connection* connection, Exchange& exchange) {
        exchange.meeting->stage = Stage::Answered;
        MHD_Result result = queue(connection, *exchange.meeting->response);
        finishPending(server, exchange);
        return result;
    }

    static void completed(void* self, MHD_Connection* connection, void** state,
                          MHD_RequestTerminationCode /*reason*/) {
        auto& server = *static_cast<HttpServer*>(self);
        // A client that gave up while its request waited for an answer
        // ends the request without the answer being queued.
        auto* exchange = static_cast<Exchange*>(*state);
        if (exchange) finishPending(server, *exchange);
        delete exchange;
        *state = nullptr;
        server.watch_.replied(connection, ConnectionWatch::Clock::now());
    }

    static MHD_Result admit(void* self, const sockaddr* address, socklen_t /*length*/) {
        auto& server = *static_cast<HttpServer*>(self);
        return server.watch_.admits(addressText(address)) ? MHD_YES : MHD_NO;
    }

    static void connectionChanged(void* self, MHD_Connection* connection, void** /*socketContext*/,
                                  MHD_ConnectionNotificationCode code) {
        auto& server = *static_cast<HttpServer*>(self);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            const MHD_ConnectionInfo* fd = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            server.watch_.opened(connection, fd ? fd->connect_fd : -1, peerAddress(connection),
                                 ConnectionWatch::Clock::now());
        } else {
            server.watch_.closed(connection);
        }
    }

    static void log(void* self, const char* format, va_list arguments) {
        auto& server = *static_cast<HttpServer*>(self);
        char line[512];
        std::vsnprintf(line, sizeof line, format, arguments);
        std::string text = line;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        server.libraryLog_("http: " + text);
    }
};

HttpServer::HttpServer(HttpServerOptions options, Handler handler, Log log)
    : options_(std::move(options)),
      handler_(std::move(handler)),
      log_(std::move(log)),
      libraryLog_(log_, 20, "the HTTP library"),
      watch_({options_.connectionLimit, options_.connectionsPerAddress,
              std::chrono::seconds(options_.requestDeadlineSeconds)}) {
    unsigned flags = MHD_USE_AUTO_INTERNAL_THREAD | MHD_USE_ERROR_LOG | MHD_ALLOW_SUSPEND_RESUME;
    if (options_.address.ipv6) flags |= MHD_USE_IPv6;
    unsigned threads = options_.threads < 1 ? 1 : options_.threads;
    // The watch refuses connections past the limits as they are accepted.
    // libmicrohttpd's own limit, which it enforces by no longer accepting
    // (the connections then wait in the kernel's queue), stays well above,
    // since it is divided between the threads.
    auto libraryLimit = static_cast<intptr_t>(2 * options_.connectionLimit + threads);

    MHD_OptionItem settings[] = {
        {MHD_OPTION_SOCK_ADDR, 0, &options_.address.socket},
        {MHD_OPTION_CONNECTION_LIMIT, libraryLimit, nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, static_cast<intptr_t>(options_.idleTimeoutSeconds), nullptr},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<intptr_t>(options_.connectionMemoryBytes), nullptr},
        {MHD_OPTION_THREAD_POOL_SIZE, static_cast<intptr_t>(threads), nullptr},
        {MHD_OPTION_END, 0, nullptr},
    };
    // The logger comes first so that it also gets the messages about the
    // options that follow it.
    daemon_ = MHD_start_daemon(flags, 0, &Callbacks::admit, this, &Callbacks::request, this,
                               MHD_OPTION_EXTERNAL_LOGGER, &Callbacks::log, this,
                               MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::completed, this,
                               MHD_OPTION_NOTIFY_CONNECTION, &Callbacks::connectionChanged, this,
                               MHD_OPTION_ARRAY, settings, MHD_OPTION_END);
    if (!daemon_) {
        throw std::runtime_error("cannot listen on " + options_.address.url(options_.address.port) +
                                 " (address in use, or not an address of this machine)");
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    port_ = info ? info->port : options_.address.port;
    sweeper_ = std::jthread([this](std::stop_token stop) { sweep(stop); });
}

HttpServer::~HttpServer() {
    sweeper_.request_stop();
    if (sweeper_.joinable()) sweeper_.join();
    {
        // A suspended connection must be resumed before the daemon stops:
        // wait for the answers still to come (the handler's own queues
        // bound how long), and refuse new requests meanwhile.
        std::unique_lock lock(pendingMutex_);
        stopping_ = true;
        pendingDone_.wait(lock, [&] { return pending_ == 0; });
    }
    if (daemon_) MHD_stop_daemon(daemon_);
}

void HttpServer::sweep(std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    while (!stop.stop_requested()) {
        wake.wait_for(lock, stop, sweepInterval, [] { return false; });
        watch_.shutDownOverdue(ConnectionWatch::Clock::now());
    }
}

}  // namespace server
