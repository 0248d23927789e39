/*
 * Answers each loopback connection with what the script returns for the request's path and body,
 * one at a time on the acceptor's thread, so a slow script delays the next connection.
 */
#include "e2e/scripted_platform.h"

#include <unistd.h>

#include "e2e/loopback_http.h"

namespace e2e {

ScriptedPlatform::ScriptedPlatform(Script script)
    : script_(std::move(script)), acceptor_(std::make_unique<Acceptor>([this](int c) { answer(c); }, 16)) {}

ScriptedPlatform::~ScriptedPlatform() {
    acceptor_.reset();  // no connection comes in any more
    // Must follow the acceptor's end: its thread appends to held_ without a lock.
    for (int c : held_) ::close(c);
}

void ScriptedPlatform::answer(int connection) {
    auto request = readHttpMessage(connection, 2000);
    if (!request) {
        ::close(connection);
        return;
    }
    std::size_t pathStart = request->head.find(' ') + 1;
    // Stops at the query: "GET /a?x=1 HTTP/1.1" gives "/a".
    std::string path = request->head.substr(pathStart, request->head.find_first_of(" ?", pathStart) - pathStart);
    auto reply = script_(path, request->body);
    if (!reply) {
        // Kept open so the client waits instead of seeing a close.
        held_.push_back(connection);  // never answered
        return;
    }
    const std::string& body = reply->body;
    // Content-Length gives the full size even for a cut reply: 11 bytes announced, 5 sent, so the
    // client can tell.
    writeAll(connection, "HTTP/1.1 " + std::to_string(reply->status) + (reply->status < 300 ? " OK" : " Error") +
                             "\r\nContent-Type: " + reply->contentType + "\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                             (reply->cutInHalf ? body.substr(0, body.size() / 2) : body));
    ::close(connection);
}

}  // namespace e2e
