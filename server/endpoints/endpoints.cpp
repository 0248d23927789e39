// What the scripts share: reading a field, and answering from the hash pool.
#include "server/endpoints/endpoints.h"

#include <algorithm>
#include <exception>

namespace server {

// The pointer leads into `fields` and is good only while that map keeps the entry; a field sent
// empty gives an empty string, not nullptr.
const std::string* field(const FormFields& fields, const char* name) {
    auto found = fields.find(name);
    return found == fields.end() ? nullptr : &found->second;
}

// Without a hold the check runs at once on the calling thread; otherwise it is handed to
// `delayed`, so it must own whatever it uses.
void afterHold(const ServiceContext& context, const LoginHold& hold, std::function<void()> check) {
    if (hold.wait > std::chrono::milliseconds::zero()) return context.delayed.after(hold.wait, std::move(check));
    check();
}

std::string renewOutdatedHash(const ServiceContext& context, PasswordOwner owner, std::int64_t id,
                              const std::string& storedHash, std::string_view password) {
    if (!context.passwords.outdated(storedHash)) return storedHash;
    try {
        std::string renewed = context.passwords.hash(password);
        // A false result is treated like an exception: the caller goes on with the stored hash,
        // and the login does not fail over a renewal.
        if (context.storage.renewPasswordHash(owner, id, storedHash, renewed)) return renewed;
    } catch (const std::exception&) {
        // The old hash still verifies; the next login makes the new one.
    }
    return storedHash;
}

std::chrono::seconds wholeSecondsToWait(HashPool::Clock::duration wait) {
    // Rounding up keeps a client from returning too early: 1200 ms becomes 2 s, zero becomes 1 s
    // and 90 s is cut to 60 s.
    auto seconds = std::chrono::ceil<std::chrono::seconds>(wait);
    return std::clamp(seconds, std::chrono::seconds(1), std::chrono::seconds(60));
}

// Gives the pool two callbacks: one does the work and answers, the other answers busy with the
// time to wait.
void answerFromHashPool(const ServiceContext& context, const std::string& address, const Answer& answer,
                        std::function<FormFields()> work, BusyReply busy) {
    context.hashes.submit(
        address,
        [answer, work = std::move(work)] {
            // Exceptions from the work become a failed answer here instead of leaving the pool's
            // task.
            try {
                answer(work());
            } catch (const std::exception& error) {
                answer.failed(error.what());
            }
        },
        [&delayed = context.delayed, answer, busy = std::move(busy)](HashPool::Clock::duration retryAfter) {
            // The busy reply is built now but sent after the pause. `delayed` is captured by
            // reference, so it must outlive the callback; the context itself need not.
            delayed.after(busyReplyPause, [answer, reply = busy(wholeSecondsToWait(retryAfter))] { answer(reply); });
        });
}

}  // namespace server
