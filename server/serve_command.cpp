/*
 * Turns the command line into ServeOptions and runs the server from them until a stop signal
 * comes. parseServeOptions walks the words once, left to right, and takes the whole-number options
 * from a table and the others by name. serve then works in a fixed order: signal mask, connection
 * limit, service parts, purge, HTTP server, and last the wait in sigwait. Its locals are destroyed
 * in the reverse order, so the HTTP server goes before the parts its handler refers to. The parts,
 * the purge, the server and the request log all write through logLine, where one mutex keeps their
 * lines apart.
 */
#include "server/serve_command.h"

#include <algorithm>
#include <csignal>
#include <ctime>
#include <iostream>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <thread>

#include "server/http/log_text.h"
#include "server/http/log_throttle.h"
#include "server/http/open_files.h"
#include "server/service_parts.h"
#include "server/storage/request_id_purge.h"

namespace server {

namespace {

// Printed on `out` for --help and on `err` after a wrong option. The defaults are plain text here,
// so a changed default, such as the 400 days or the 3 seconds set in ServeOptions, has to be
// changed in this text too.
constexpr const char* usage =
    "usage: velkaria-server [--listen ADDR:PORT] [--data DIR | --database CONNINFO [--database-pooler CONNINFO]]\n"
    "                       [--allowed-hosts NAMES]\n"
    "                       [--threads N] [--database-connections N]\n"
    "                       [--max-connections N] [--max-connections-per-address N] [--request-deadline SECONDS]\n"
    "                       [--timeout SECONDS] [--max-hashes N] [--max-hash-wait SECONDS]\n"
    "                       [--hash-memory MIB] [--hash-passes N]\n"
    "                       [--login-failures-per-name N] [--login-failures-per-address N]\n"
    "                       [--login-window SECONDS] [--login-delay SECONDS] [--login-max-delay SECONDS]\n"
    "                       [--login-address-wait SECONDS]\n"
    "                       [--request-id-days N] [--public-url URL] [--log-requests]\n"
    "       velkaria-server admin --help\n"
    "Serves the local stand-in of the Velkaria learning platform.\n"
    "  --listen ADDR:PORT      where to listen (default 127.0.0.1:8765; port 0 picks a free one)\n"
    "  --data DIR              the folder of its SQLite database (default $XDG_DATA_HOME/multiplos/platform)\n"
    "  --database CONNINFO     a PostgreSQL database instead, shared with other instances: a libpq connection\n"
    "                          string or postgresql:// URI without a password (that goes in ~/.pgpass,\n"
    "                          the file PGPASSFILE names, or PGPASSWORD)\n"
    "  --database-pooler CONNINFO  a pooler in transaction mode (PgBouncer) in front of that database: the\n"
    "                          service's connections go through it, the schema steps straight to --database\n"
    "  --allowed-hosts NAMES   host names it answers to beyond loopback, joined by \",\"\n"
    "  --threads N             threads answering requests (default 4)\n"
    "  --database-connections N  connections to the database (default: one per thread, two for the hash workers)\n"
    "  --max-connections N     connections open at once (default: what the open-file limit allows, at most 16384)\n"
    "  --max-connections-per-address N   connections open at once from one address (default 256)\n"
    "  --request-deadline SECONDS   time a connection has to deliver a whole request (default 10)\n"
    "  --timeout SECONDS       idle time before a connection is closed (default 15)\n"
    "  --max-hashes N          password hashes computed at once (default: one per core)\n"
    "  --max-hash-wait SECONDS longest wait for a hash before a login is refused for now (default 3)\n"
    "  --hash-memory MIB       memory of each new argon2id password hash (default 19)\n"
    "  --hash-passes N         passes of each new argon2id password hash (default 2)\n"
    "  --login-failures-per-name N      failed logins of one name before its delays start (default 5)\n"
    "  --login-failures-per-address N   failed logins from one address before it is slowed (default 100)\n"
    "  --login-window SECONDS  time in which those failures count (default 900)\n"
    "  --login-delay SECONDS   first delay, doubled with each further failure (default 60)\n"
    "  --login-max-delay SECONDS   longest delay (default 900)\n"
    "  --login-address-wait SECONDS   wait of each login from a slowed address (default 2)\n"
    "  --request-id-days N     days the request ids of reports are kept (default 400)\n"
    "  --public-url URL        how people reach it: https://... behind a TLS proxy, whose cookies are Secure\n"
    "  --log-requests          one line per request on standard error (never a field's value)\n";

/// The names of --allowed-hosts and the host of --public-url: a proxy in
/// front passes the public name on as the Host, and browsers send its
/// origin with the teachers' forms.
std::vector<std::string> hostsServed(const ServeOptions& options) {
    // Works on a copy, as the options are const. The result is empty only with neither an allowed
    // name nor a public URL, which is what serve tests before its warning about host names.
    std::vector<std::string> names = options.allowedHosts;
    if (options.publicUrl) names.push_back(options.publicUrl->name);
    return names;
}

// Reads a decimal number from 1 to `max`, and gives nullopt for anything else: an empty text, a
// sign, a space or a unit. Leading zeros are accepted, so "007" is 7.
std::optional<unsigned> positive(const std::string& text, unsigned max) {
    // Six digits keep the value at 999999 or less, so the sum below cannot overflow an unsigned.
    if (text.empty() || text.size() > 6) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // For "42" the value goes from 0 to 4, then to 4 * 10 + 2 = 42.
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value < 1 || value > max) return std::nullopt;
    return value;
}

/// The options that take a whole number from 1 to `max`.
struct NumberOption {
    // Compared with the whole word, dashes included.
    const char* name;
    // The largest value accepted, itself included.
    unsigned max;
    // A plain function pointer, so the lambdas in the table cannot capture anything. It is called
    // only with a number that `positive` has accepted.
    void (*set)(ServeOptions&, unsigned);
};

// A new row is parsed without further code, but its usage text is written by hand. The limits are
// small enough for the casts to int to keep the value. --hash-memory widens to size_t before it
// multiplies: 4096 MiB is 4294967296 bytes, which would wrap to 0 in a 32-bit unsigned.
constexpr NumberOption numberOptions[] = {
    {"--threads", 256, [](ServeOptions& o, unsigned n) { o.http.threads = n; }},
    {"--database-connections", 1024, [](ServeOptions& o, unsigned n) { o.databaseConnections = n; }},
    {"--max-connections", 1000000, [](ServeOptions& o, unsigned n) { o.maxConnections = n; }},
    {"--max-connections-per-address", 1000000, [](ServeOptions& o, unsigned n) { o.http.connectionsPerAddress = n; }},
    {"--request-deadline", 3600, [](ServeOptions& o, unsigned n) { o.http.requestDeadlineSeconds = n; }},
    {"--timeout", 3600, [](ServeOptions& o, unsigned n) { o.http.idleTimeoutSeconds = n; }},
    {"--max-hashes", 64, [](ServeOptions& o, unsigned n) { o.hashWorkers = n; }},
    {"--max-hash-wait", 600, [](ServeOptions& o, unsigned n) { o.maxHashWaitSeconds = n; }},
    {"--hash-memory", 4096, [](ServeOptions& o, unsigned n) { o.hashing.memLimit = std::size_t{n} * 1024 * 1024; }},
    {"--hash-passes", 100, [](ServeOptions& o, unsigned n) { o.hashing.opsLimit = n; }},
    {"--login-failures-per-name", 100000, [](ServeOptions& o, unsigned n) { o.login.failuresPerName = static_cast<int>(n); }},
    {"--login-failures-per-address", 100000,
     [](ServeOptions& o, unsigned n) { o.login.failuresPerAddress = static_cast<int>(n); }},
    {"--login-window", 604800, [](ServeOptions& o, unsigned n) { o.login.windowSeconds = n; }},
    {"--login-delay", 604800, [](ServeOptions& o, unsigned n) { o.login.firstDelaySeconds = n; }},
    {"--login-max-delay", 604800, [](ServeOptions& o, unsigned n) { o.login.maxDelaySeconds = n; }},
    {"--login-address-wait", 10, [](ServeOptions& o, unsigned n) { o.login.addressWait = std::chrono::seconds(n); }},
    {"--request-id-days", 36500, [](ServeOptions& o, unsigned n) { o.requestIdDays = static_cast<int>(n); }},
};

// Held while a whole line is written, since logLine is called from several threads.
std::mutex logMutex;

/// Every line is escaped once more as it is written, so that nothing in it
/// can start a line of its own or reach the terminal as an escape.
void logLine(std::string_view line) {
    std::lock_guard lock(logMutex);
    std::cerr << "velkaria-server: " << escapedForLog(line) << std::endl;
}

/// Lines of the request log in a minute: plenty to watch a school's
/// pupils by, and at most a few megabytes a minute whatever a client sends.
constexpr std::size_t requestLinesPerMinute = 1200;

/// `handler` with a line per request on the log: method, path and status,
/// each value escaped, the method and path cut at 2 KiB; at most so many a
/// minute, and then how many were left out.
HttpServer::Handler loggingRequests(HttpServer::Handler handler) {
    // Shared, because the handler and each pending response hold copies of it: all requests count
    // against one limit, and the throttle lives until the last response is done.
    auto throttle = std::make_shared<LogThrottle>(&logLine, requestLinesPerMinute, "the request log");
    return [handler = std::move(handler), throttle](const HttpRequest& request, Respond respond) {
        // The method and path are copied into the closure, because the answer may come from the
        // hash pool after this call has returned, when `request` may no longer exist.
        handler(request, Respond([respond, throttle, method = request.method, path = request.path](HttpResponse response) {
                    // Read first, as the response is moved away on the next line.
                    int status = response.status;
                    // The client is answered before the line is logged, so the log adds no wait to
                    // the reply.
                    respond(std::move(response));
                    (*throttle)(requestLineForLog(method, path, std::to_string(status)));
                }));
    };
}

constexpr const char* howToRaise = "raise it (ulimit -n, or LimitNOFILE= in the service's unit)";

/// False, with a message, when too few connections fit beside what the
/// service keeps open; a warning when fewer fit than it should have, or
/// than --max-connections asks for.
bool connectionsFit(const ConnectionRoom& room, std::optional<unsigned> asked, std::ostream& err) {
    // The only case that stops the start: serve returns 1 on it, before the database is opened.
    if (room.connections < fewestConnections) {
        err << "velkaria-server: the open-file limit of " << room.openFiles << " leaves room for " << room.connections
            << " connections beside the " << room.reserved << " files the service keeps open, and it needs at least "
            << fewestConnections << ": " << howToRaise << ", or give fewer --threads or --database-connections"
            << std::endl;
        return false;
    }
    // A given --max-connections is compared with the room alone: 5000 asked with room for 1000
    // gives the warning, 100 asked with room for 1000 does not. The comfortable number counts only
    // when nothing was asked.
    if (asked ? *asked > room.connections : room.connections < comfortableConnections) {
        err << "velkaria-server: warning: the open-file limit of " << room.openFiles << " leaves room for only "
            << room.connections << " connections; " << howToRaise << std::endl;
    }
    // Also after the warning; serve then lowers the limit to the room there is.
    return true;
}

}  // namespace

// hardware_concurrency may return 0 when the number of cores is unknown; the clamp makes that one
// worker. The upper bound is the one --max-hashes has in the table.
unsigned defaultHashWorkers() { return std::clamp(std::thread::hardware_concurrency(), 1u, 64u); }

// With 4 threads and 8 hash workers this gives 4 + 2 = 6, and with a single worker 4 + 1 = 5.
unsigned defaultDatabaseConnections(unsigned threads, unsigned hashWorkers) {
    return threads + std::min(hashWorkers, 2u);
}

// Stops at the first word that is wrong, so a --help after it is not reached. When a number option
// is repeated, the last value stays.
std::optional<ServeOptions> parseServeOptions(const std::vector<std::string>& args, std::ostream& out,
                                              std::ostream& err, bool& helpShown) {
    // Cleared first, so that after a nullopt the caller can tell help from an error.
    helpShown = false;
    ServeOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            out << usage;
            helpShown = true;
            return std::nullopt;
        }
        // Takes no value, so it has to be tested before the check that another word follows.
        if (name == "--log-requests") {
            options.logRequests = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            err << "velkaria-server: " << name << " needs a value\n" << usage;
            return std::nullopt;
        }
        // Moves `i` onto the value, so the loop goes on with the word after it. The value is taken
        // whatever it looks like: in "--timeout --threads", "--threads" is the value, and it is
        // refused as not a number.
        const std::string& value = args[++i];
        // Stays null for names outside the table, which sends them past the number branch below.
        const NumberOption* numeric = nullptr;
        for (const NumberOption& option : numberOptions) {
            if (name == option.name) numeric = &option;
        }
        // Declared here so that the condition of the number branch can fill it and its body can
        // use it.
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
        } else if (DatabaseChoice::isOption(name)) {
            // `take` returns the message of what is wrong; an empty one means the option was
            // accepted.
            if (std::string wrong = options.database.take(name, value); !wrong.empty()) {
                err << "velkaria-server: " << wrong << "\n";
                return std::nullopt;
            }
        } else if (name == "--allowed-hosts" && parseAllowedHosts(value)) {
            // The condition has already parsed this value, so there is a result to dereference. A
            // list that does not parse misses this branch and ends in the last one.
            options.allowedHosts = *parseAllowedHosts(value);
        } else if (numeric && (number = positive(value, numeric->max))) {
            // Reached only with a number in range: "--threads 256" is set here, while "--threads
            // 0" and "--threads 257" go to the message below.
            numeric->set(options, *number);
        } else {
            // Unknown options, numbers out of range and host lists that do not parse all end here.
            err << "velkaria-server: wrong option or value: " << name << " " << value << "\n" << usage;
            return std::nullopt;
        }
    }
    return options;
}

// Returns 0 only after a stop signal, and 1 when too few connections fit or an exception ends the
// start.
int serve(const ServeOptions& options, std::ostream& out, std::ostream& err) {
    // The signals are taken by sigwait below; blocked before any thread
    // starts, so that every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A signal that comes during the start stays pending until sigwait takes it, so the start is
    // completed first and the service then stops in the usual way.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Without this, a write to a connection the client has closed could end the whole process;
    // ignored, it is an error of that write alone.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        auto now = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
        // Request threads and hash workers each hold a database connection.
        unsigned databaseConnections = options.databaseConnections.value_or(
            defaultDatabaseConnections(options.http.threads, options.hashWorkers));
        // A copy, since the connection limit is worked out here and `options` is const.
        HttpServerOptions http = options.http;
        // The request threads and the database's descriptors are taken into account first;
        // connections get what the open-file limit leaves.
        ConnectionRoom room = roomForConnections(
            options.http.threads, descriptorsKept(options.database, static_cast<int>(databaseConnections)));
        if (!connectionsFit(room, options.maxConnections, err)) return 1;
        http.connectionLimit =
            options.maxConnections ? std::min(*options.maxConnections, room.connections) : room.connections;

        // The designated names must keep the order of ServiceSettings' fields. `grouping` is left
        // out and keeps its default. The constructor also times one password hash, so it takes at
        // least that long.
        ServiceParts parts({.database = options.database,
                            .databaseConnections = static_cast<int>(databaseConnections),
                            .hashing = options.hashing,
                            .hashWorkers = options.hashWorkers,
                            .maxHashWait = std::chrono::seconds(options.maxHashWaitSeconds),
                            .login = options.login,
                            .hosts = HostRule::forListening(http.address, hostsServed(options)),
                            .secureCookies = options.publicUrl && options.publicUrl->secure,
                            .now = now,
                            .log = &logLine});
        Service& service = parts.service;
        // Made after the parts, so it is destroyed before the storage it uses. The days are
        // widened before they are multiplied: 400 days are 34560000 seconds, but the 36500 allowed
        // are 3153600000, too many for a 32-bit int.
        RequestIdPurge purge(parts.storage, now, std::int64_t{options.requestIdDays} * 24 * 3600,
                             std::chrono::hours(1), &logLine);

        // Holds a reference to the service, so the server that calls it must not outlive `parts`.
        HttpServer::Handler handler = [&service](const HttpRequest& request, Respond respond) {
            service.handle(request, std::move(respond));
        };
        if (options.logRequests) handler = loggingRequests(std::move(handler));
        // Made last, when all that its handler needs is ready.
        HttpServer server(http, handler, &logLine);
        // What follows only warns; the service starts all the same. A public URL with https
        // silences the first warning, an allowed name or any public URL the second.
        if (!http.address.isLoopback()) {
            if (!options.publicUrl || !options.publicUrl->secure) {
                err << "velkaria-server: warning: listening beyond this machine, without TLS\n";
            }
            if (hostsServed(options).empty()) {
                err << "velkaria-server: warning: no --allowed-hosts given, so any host name is answered: a web "
                       "page whose name is pointed at this address can read the replies\n";
            }
        }
        // "professor" is appended directly, so the base has to end in a slash; the public URL gets
        // its slash here.
        std::string base = options.publicUrl ? options.publicUrl->base + "/" : server.url();
        // std::endl flushes, so a program reading this through a pipe sees the line at once.
        out << "velkaria-server: listening on " << server.url() << " (" << options.database.describe() << ")"
            << std::endl;
        out << "velkaria-server: teachers' pages at " << base << "professor" << std::endl;

        int signal = 0;
        // This thread sleeps here while others answer the requests.
        sigwait(&stopSignals, &signal);
        out << "velkaria-server: stopping" << std::endl;
        // Leaving the block destroys the server first, then the purge, then the parts.
        return 0;
    } catch (const std::exception& error) {
        // Whatever had been started is already destroyed by the time this is written.
        err << "velkaria-server: " << error.what() << std::endl;
        return 1;
    }
}

}  // namespace server
