/*
 * Starts, checks and ends teacher sessions, and derives the form token from the session id. start
 * hands out the raw id while storage gets its hash, so resume and end hash the given id again to
 * find the record. The form token is recomputed from the id whenever it is needed: resume passes
 * it on for the forms, and csrfMatches makes it again to compare.
 */
#include "server/teacher/teacher_sessions.h"

#include <sodium.h>

#include <stdexcept>

#include "wire/field_rules.h"
#include "server/rules/tokens.h"

namespace server {

TeacherSessions::TeacherSessions(Storage& storage, std::function<std::int64_t()> now, SessionTimes times)
    : storage_(storage), now_(std::move(now)), times_(times) {}

std::string TeacherSessions::start(std::int64_t teacherId) const {
    std::string id = newToken();
    std::int64_t now = now_();
    storage_.addTeacherSession(teacherId, hashToken(id), now, now + times_.longest, now - times_.idle);
    return id;
}

std::optional<SignedIn> TeacherSessions::resume(std::string_view sessionId) const {
    if (!wire::rules::isToken(sessionId)) return std::nullopt;
    TokenHash hash = hashToken(sessionId);
    auto session = storage_.findTeacherSession(hash);
    if (!session) return std::nullopt;
    std::int64_t now = now_();
    // Both limits are inclusive: with the default times, a login at 0 is refused from 28800 on,
    // even in constant use.
    if (now >= session->expiresAt || now - session->lastUsedAt >= times_.idle) {
        storage_.endTeacherSession(hash);
        return std::nullopt;
    }
    // With the defaults, a request 59 seconds after the recorded use is not written down. A next
    // request 1800 seconds after the recorded use then ends the session, though only 1741 seconds
    // passed since the real last one.
    if (now - session->lastUsedAt >= times_.recordUseEvery) storage_.touchTeacherSession(hash, now);
    return SignedIn{session->teacherId, session->teacherCode, session->teacherName, csrfToken(sessionId)};
}

void TeacherSessions::end(std::string_view sessionId) const {
    if (wire::rules::isToken(sessionId)) storage_.endTeacherSession(hashToken(sessionId));
}

namespace {

constexpr std::size_t csrfBytes = 16;

void csrfDigest(std::string_view sessionId, unsigned char (&digest)[csrfBytes]) {
    static constexpr std::string_view purpose = "velkaria teacher form";
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    if (sessionId.size() < crypto_generichash_KEYBYTES_MIN || sessionId.size() > crypto_generichash_KEYBYTES_MAX) {
        throw std::invalid_argument("not a session id");
    }
    // The session id (32 hex digits, 32 bytes) keys BLAKE2b; without the id
    // the token cannot be made, and the token does not give the id away.
    crypto_generichash(digest, csrfBytes, reinterpret_cast<const unsigned char*>(purpose.data()), purpose.size(),
                       reinterpret_cast<const unsigned char*>(sessionId.data()), sessionId.size());
}

}  // namespace

std::string csrfToken(std::string_view sessionId) {
    unsigned char digest[csrfBytes];
    csrfDigest(sessionId, digest);
    char hex[csrfBytes * 2 + 1];
    // sodium_bin2hex also writes a closing zero byte, hence room for 33 characters to hold 32
    // digits.
    sodium_bin2hex(hex, sizeof hex, digest, csrfBytes);
    return std::string(hex, csrfBytes * 2);
}

bool csrfMatches(std::string_view sessionId, std::string_view token) {
    std::string expected = csrfToken(sessionId);
    // The lengths are compared first because sodium_memcmp reads expected.size() bytes from both
    // sides.
    return token.size() == expected.size() && sodium_memcmp(token.data(), expected.data(), expected.size()) == 0;
}

}  // namespace server
