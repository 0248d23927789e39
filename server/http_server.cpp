/*
 * Runs a libmicrohttpd daemon and hands each request that keeps within the body limit to the
 * handler. The library calls Callbacks::request several times per request: first with the headers,
 * then with the pieces of the body, and at last with no data, which is when the handler runs and
 * its response is queued. An Exchange, held in the library's per-request pointer, carries the body
 * and the outcome between these calls until completed deletes it. The handler runs on the daemon's
 * threads, so with more than one it must stand concurrent calls.
 */
#include "server/http_server.h"

#include <microhttpd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>

namespace server {

namespace {

/// What is known of one request while its body arrives.
struct Exchange {
    std::string body;
    bool tooLarge = false;
    bool answered = false;
    std::size_t discarded = 0;
};

/// A body that goes on after the limit is read and dropped up to this many
/// bytes (so that the client gets its 413); beyond it the connection closes.
constexpr std::size_t discardFactor = 4;

MHD_Result queue(MHD_Connection* connection, const HttpResponse& reply) {
    // The library must copy the body, since the reply may be gone before its bytes are sent.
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
    // An argument without "=" comes with a null value and is kept as an empty string. emplace
    // leaves an existing key alone, which is how the first of a repeated name wins.
    if (key) static_cast<std::map<std::string, std::string>*>(arguments)->emplace(key, value ? value : "");
    return MHD_YES;
}

HttpResponse tooLarge() {
    HttpResponse response;
    response.status = 413;
    response.body = "the request body is too large\n";
    return response;
}

}  // namespace

struct HttpServer::Callbacks {
    static MHD_Result request(void* self, MHD_Connection* connection, const char* url, const char* method,
                              const char* /*version*/, const char* uploadData, std::size_t* uploadSize,
                              void** state) {
        auto& server = *static_cast<HttpServer*>(self);
        auto* exchange = static_cast<Exchange*>(*state);
        if (!exchange) {
            exchange = new Exchange;
            *state = exchange;
            // A declared length over the limit is refused before the body is
            // read at all.
            const char* length =
                MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
            // A number too large for the type is returned as the largest one, so it is refused
            // too. Without the header, the limit is enforced on the pieces as they arrive.
            if (length && std::strtoull(length, nullptr, 10) > server.options_.maxBodyBytes) {
                exchange->answered = true;
                return queue(connection, tooLarge());
            }
            return MHD_YES;
        }

        if (*uploadSize != 0) {
            // Setting the size to zero tells the library that the whole piece was taken; otherwise
            // it would offer the same bytes again.
            std::size_t size = *uploadSize;
            *uploadSize = 0;
            if (exchange->answered) return MHD_YES;
            if (!exchange->tooLarge && exchange->body.size() + size <= server.options_.maxBodyBytes) {
                exchange->body.append(uploadData, size);
                return MHD_YES;
            }
            exchange->tooLarge = true;
            // On first passing the limit, the bytes kept so far count along with the new piece;
            // after that the body is empty and only the piece adds. With a limit of 65536 the
            // connection is closed once more than 262144 bytes are dropped.
            exchange->discarded += exchange->body.size() + size;
            exchange->body.clear();
            exchange->body.shrink_to_fit();
            return exchange->discarded > discardFactor * server.options_.maxBodyBytes ? MHD_NO : MHD_YES;
        }

        if (exchange->answered) return MHD_YES;
        exchange->answered = true;
        // The 413 waits until here because libmicrohttpd does not take a response in the middle of
        // an upload.
        if (exchange->tooLarge) return queue(connection, tooLarge());

        HttpRequest request;
        request.method = method;
        request.path = url;
        const char* contentType =
            MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_TYPE);
        if (contentType) request.contentType = contentType;
        const char* cookie = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_COOKIE);
        if (cookie) request.cookie = cookie;
        MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &keepArgument, &request.query);
        request.body = std::move(exchange->body);

        HttpResponse response;
        // An exception must not unwind into the library's C code. The error's text goes to the
        // log, while the client gets only a general message.
        try {
            response = server.handler_(request);
        } catch (const std::exception& error) {
            if (server.log_) server.log_(std::string("http: ") + error.what());
            response.status = 500;
            response.body = "internal error\n";
        }
        return queue(connection, response);
    }

    static void completed(void* /*self*/, MHD_Connection* /*connection*/, void** state,
                          MHD_RequestTerminationCode /*reason*/) {
        delete static_cast<Exchange*>(*state);
        *state = nullptr;
    }

    static void log(void* self, const char* format, va_list arguments) {
        auto& server = *static_cast<HttpServer*>(self);
        if (!server.log_) return;
        char line[512];
        std::vsnprintf(line, sizeof line, format, arguments);
        std::string text = line;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        server.log_("http: " + text);
    }
};

// The members are set before the daemon starts, since its threads may call back before this
// constructor ends.
HttpServer::HttpServer(HttpServerOptions options, Handler handler, Log log)
    : options_(std::move(options)), handler_(std::move(handler)), log_(std::move(log)) {
    unsigned flags = MHD_USE_AUTO_INTERNAL_THREAD | MHD_USE_ERROR_LOG;
    if (options_.address.ipv6) flags |= MHD_USE_IPv6;
    unsigned threads = options_.threads < 1 ? 1 : options_.threads;

    MHD_OptionItem settings[] = {
        {MHD_OPTION_SOCK_ADDR, 0, &options_.address.socket},
        {MHD_OPTION_CONNECTION_LIMIT, static_cast<intptr_t>(options_.connectionLimit), nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, static_cast<intptr_t>(options_.idleTimeoutSeconds), nullptr},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<intptr_t>(options_.connectionMemoryBytes), nullptr},
        {MHD_OPTION_THREAD_POOL_SIZE, static_cast<intptr_t>(threads), nullptr},
        {MHD_OPTION_END, 0, nullptr},
    };
    // The logger comes first so that it also gets the messages about the
    // options that follow it.
    daemon_ = MHD_start_daemon(flags, 0, nullptr, nullptr, &Callbacks::request, this,
                               MHD_OPTION_EXTERNAL_LOGGER, &Callbacks::log, this,
                               MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::completed, this,
                               MHD_OPTION_ARRAY, settings, MHD_OPTION_END);
    if (!daemon_) {
        throw std::runtime_error("cannot listen on " + options_.address.url(options_.address.port) +
                                 " (address in use, or not an address of this machine)");
    }
    // With port 0 the system picks the port, so the daemon is asked for the one it really bound.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    port_ = info ? info->port : options_.address.port;
}

HttpServer::~HttpServer() {
    // Stopping joins the threads before the members are destroyed; the callbacks use the handler,
    // the log and the options until then.
    if (daemon_) MHD_stop_daemon(daemon_);
}

}  // namespace server
