/*
 * Relays one HTTP exchange per connection between the client and the service, and spoils the reply
 * when a fault is due. The acceptor's thread either resets a new connection or gives it to a
 * detached thread, which reads the request, draws a fate if it is a report, forwards it and reads
 * the reply before applying that fate. The fault counters, the random source, the records and the
 * number of running handlers are shared under one mutex. Destruction stops the accepting first and
 * then waits for that number to reach zero.
 */
#include "e2e/fault_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <thread>

#include "e2e/loopback_http.h"
#include "wire/form_codec.h"

namespace e2e {

namespace {

int connectTo(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(port));
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

/// Resets the connection instead of closing it in order.
void reset(int fd) {
    // Lingering for zero seconds makes close() drop unsent data and send a RST, so the peer sees
    // an error and not a normal end of stream.
    linger abort{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(fd);
}

/// The head with its Connection header replaced by "close": one exchange
/// per connection, so that the proxy sees every request apart.
std::string closing(const std::string& head) {
    std::string out;
    std::size_t start = 0;
    while (start <= head.size()) {
        auto end = head.find("\r\n", start);
        std::string line = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string lower = line;
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        // Keep-Alive goes too, since it only has meaning on a connection that stays open.
        if (lower.rfind("connection:", 0) != 0 && lower.rfind("keep-alive:", 0) != 0) out += line + "\r\n";
        if (end == std::string::npos) break;
        start = end + 2;
    }
    // No line end follows the last header; the caller adds the blank line before the body.
    return out + "Connection: close";
}

// A form that does not decode and a field that is absent both give "".
std::string fieldOf(const std::string& form, const char* name) {
    auto fields = wire::decodeForm(form);
    if (!fields) return "";
    auto found = fields->find(name);
    return found == fields->end() ? "" : found->second;
}

/// Waits until the client gives up (closes its end) or `seconds` pass.
void holdUntilClosed(int client, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    char chunk[512];
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{client, POLLIN, 0};
        // Bytes that still arrive are thrown away; only end of stream or an error ends the wait
        // early. The 50 ms poll bounds how far the deadline can be overrun.
        if (::poll(&p, 1, 50) > 0 && ::read(client, chunk, sizeof chunk) <= 0) return;
    }
}

}  // namespace

// The acceptor is the last member declared, so its thread starts once everything accept() touches
// has been built.
FaultProxy::FaultProxy(int servicePort, std::uint64_t seed, double lateSeconds)
    : servicePort_(servicePort),
      lateSeconds_(lateSeconds),
      random_(seed),
      acceptor_(std::make_unique<Acceptor>([this](int client) { accept(client); })) {}

FaultProxy::~FaultProxy() {
    // This joins the accepting thread, so handling_ can only fall from here on. The handlers are
    // detached and use this object, hence the wait.
    acceptor_.reset();
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return handling_ == 0; });
}

void FaultProxy::refuseConnections(bool refuse) { refusing_ = refuse; }

void FaultProxy::dealFaults(Faults faults, int reports) {
    std::lock_guard lock(mutex_);
    faults_ = faults;
    faultyReports_ = reports;
}

std::vector<FaultProxy::Report> FaultProxy::reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

void FaultProxy::accept(int client) {
    if (refusing_) {
        reset(client);
        ++refused_;
        return;
    }
    {
        // Counted before the thread exists, so the destructor cannot miss a handler that has yet
        // to start.
        std::lock_guard lock(mutex_);
        ++handling_;
    }
    std::thread([this, client] {
        handle(client);
        // Held until after the notify, so the destructor cannot wake and destroy idle_ while it is
        // still in use.
        std::lock_guard lock(mutex_);
        --handling_;
        idle_.notify_all();
    }).detach();
}

FaultProxy::Fate FaultProxy::fateOfReport() {
    std::lock_guard lock(mutex_);
    if (faultyReports_ <= 0) return Fate::Passed;
    // Each report drawn for uses up one of the count, even if the draw lets it pass.
    --faultyReports_;
    // One draw is compared with running sums: with lost 0.3, late 0.1 and cut 0.1, a draw of 0.35
    // is Late, 0.45 is Cut and 0.7 is Passed.
    double draw = std::uniform_real_distribution<double>(0, 1)(random_);
    if (draw < faults_.lost) return Fate::Lost;
    if (draw < faults_.lost + faults_.late) return Fate::Late;
    if (draw < faults_.lost + faults_.late + faults_.cut) return Fate::Cut;
    return Fate::Passed;
}

void FaultProxy::record(Report report) {
    std::lock_guard lock(mutex_);
    reports_.push_back(std::move(report));
}

void FaultProxy::handle(int client) {
    auto request = readHttpMessage(client, 5000);
    int service = request ? connectTo(servicePort_) : -1;
    // A request that was not read in full up to its head, or that found no service, ends here: it
    // draws no fate and leaves no record.
    if (service < 0) {
        reset(client);
        return;
    }
    bool isReport = fieldOf(request->body, "action") == "insere";
    Fate fate = isReport ? fateOfReport() : Fate::Passed;
    writeAll(service, closing(request->head) + "\r\n\r\n" + request->body);
    auto reply = readHttpMessage(service, 5000);
    ::close(service);
    // Recorded before the client gets anything, so a test that has seen the reply also finds the
    // report. No reply from the service leaves erro empty.
    if (isReport) record({fieldOf(request->body, "rid"), reply ? fieldOf(reply->body, "erro") : "", fate});
    if (!reply) {
        reset(client);
        return;
    }
    std::string answer = closing(reply->head) + "\r\n\r\n" + reply->body;
    switch (fate) {
        case Fate::Passed:
            writeAll(client, answer);
            break;
        case Fate::Lost:
            holdUntilClosed(client, lateSeconds_);
            break;
        case Fate::Late:
            std::this_thread::sleep_for(std::chrono::duration<double>(lateSeconds_));
            writeAll(client, answer);
            break;
        case Fate::Cut:
            // The head still announces the full Content-Length, so the client can tell that the
            // reply is short.
            writeAll(client, answer.substr(0, answer.size() / 2));
            reset(client);
            // reset() has already closed the descriptor; going on to the close below would close
            // it twice.
            return;
    }
    ::close(client);
}

}  // namespace e2e
