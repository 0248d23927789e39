#include "server/serve_command.h"

#include <csignal>
#include <ctime>
#include <iostream>
#include <mutex>
#include <pthread.h>

#include "server/data_folder.h"
#include "server/request_id_purge.h"
#include "server/service.h"
#include "server/sqlite_storage.h"

namespace server {

namespace {

constexpr const char* usage =
    "usage: velkaria-server [--listen ADDR:PORT] [--data DIR] [--threads N] [--max-connections N]\n"
    "                       [--timeout SECONDS] [--max-hashes N] [--request-id-days N] [--public-url URL]\n"
    "                       [--log-requests]\n"
    "       velkaria-server admin --help\n"
    "Serves the local stand-in of the Velkaria learning platform.\n"
    "  --listen ADDR:PORT    where to listen (default 127.0.0.1:8765; port 0 picks a free one)\n"
    "  --data DIR            the folder of its database (default $XDG_DATA_HOME/multiplos/platform)\n"
    "  --threads N           threads answering requests (default 4)\n"
    "  --max-connections N   connections open at once (default 128)\n"
    "  --timeout SECONDS     idle time before a connection is closed (default 15)\n"
    "  --max-hashes N        password hashes computed at once (default 2)\n"
    "  --request-id-days N   days the request ids of reports are kept (default 400)\n"
    "  --public-url URL      how people reach the service (https://... behind a TLS proxy: Secure cookies)\n"
    "  --log-requests        one line per request on standard error (never a field's value)\n";

std::optional<unsigned> positive(const std::string& text, unsigned max) {
    if (text.empty() || text.size() > 6) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value < 1 || value > max) return std::nullopt;
    return value;
}

std::mutex logMutex;

void logLine(std::string_view line) {
    std::lock_guard lock(logMutex);
    std::cerr << "velkaria-server: " << line << std::endl;
}

}  // namespace

std::optional<ServeOptions> parseServeOptions(const std::vector<std::string>& args, std::ostream& out,
                                              std::ostream& err, bool& helpShown) {
    helpShown = false;
    ServeOptions options;
    options.dataFolder = defaultDataFolder();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            out << usage;
            helpShown = true;
            return std::nullopt;
        }
        if (name == "--log-requests") {
            options.logRequests = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            err << "velkaria-server: " << name << " needs a value\n" << usage;
            return std::nullopt;
        }
        const std::string& value = args[++i];
        std::optional<unsigned> number;
        if (name == "--listen") {
            auto address = ListenAddress::parse(value);
            if (!address) {
                err << "velkaria-server: not an ADDR:PORT: " << value << "\n";
                return std::nullopt;
            }
            options.http.address = *address;
        } else if (name == "--public-url") {
            options.publicUrl = PublicUrl::parse(value);
            if (!options.publicUrl) {
                err << "velkaria-server: not an http:// or https:// address of a host: " << value << "\n";
                return std::nullopt;
            }
        } else if (name == "--data") {
            options.dataFolder = value;
        } else if (name == "--threads" && (number = positive(value, 256))) {
            options.http.threads = *number;
        } else if (name == "--max-connections" && (number = positive(value, 65536))) {
            options.http.connectionLimit = *number;
        } else if (name == "--timeout" && (number = positive(value, 3600))) {
            options.http.idleTimeoutSeconds = *number;
        } else if (name == "--max-hashes" && (number = positive(value, 64))) {
            options.maxHashesAtOnce = static_cast<int>(*number);
        } else if (name == "--request-id-days" && (number = positive(value, 36500))) {
            options.requestIdDays = static_cast<int>(*number);
        } else {
            err << "velkaria-server: wrong option or value: " << name << " " << value << "\n" << usage;
            return std::nullopt;
        }
    }
    return options;
}

int serve(const ServeOptions& options, std::ostream& out, std::ostream& err) {
    // The signals are taken by sigwait below; blocked before any thread
    // starts, so that every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        SqliteStorage storage(options.dataFolder, static_cast<int>(options.http.threads));
        PasswordHasher passwords(HashLimits::interactive(), options.maxHashesAtOnce);
        auto now = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
        bool secure = options.publicUrl && options.publicUrl->secure;
        TeacherPages pages({storage, passwords, now, secure});
        Service service({storage, passwords, now}, &logLine, &pages);
        RequestIdPurge purge(storage, now, std::int64_t{options.requestIdDays} * 24 * 3600, std::chrono::hours(1),
                             &logLine);
        HttpServer::Handler handler = [&](const HttpRequest& request) { return service.handle(request); };
        if (options.logRequests) {
            handler = [&](const HttpRequest& request) {
                HttpResponse response = service.handle(request);
                logLine(request.method + " " + request.path + " " + std::to_string(response.status));
                return response;
            };
        }
        HttpServer http(options.http, handler, &logLine);
        if (!options.http.address.isLoopback()) {
            err << "velkaria-server: warning: listening beyond this machine, without TLS\n";
        }
        std::string base = options.publicUrl ? options.publicUrl->base + "/" : http.url();
        out << "velkaria-server: listening on " << http.url() << " (data in " << options.dataFolder.string()
            << ")" << std::endl;
        out << "velkaria-server: teachers' pages at " << base << "professor" << std::endl;

        int signal = 0;
        sigwait(&stopSignals, &signal);
        out << "velkaria-server: stopping" << std::endl;
        return 0;
    } catch (const std::exception& error) {
        err << "velkaria-server: " << error.what() << std::endl;
        return 1;
    }
}

}  // namespace server
