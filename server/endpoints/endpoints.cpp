// What the scripts share: reading a field, and answering from the hash pool.
#include "server/endpoints/endpoints.h"

#include <algorithm>
#include <exception>

namespace server {

const std::string* field(const FormFields& fields, const char* name) {
    auto found = fields.find(name);
    return found == fields.end() ? nullptr : &found->second;
}

void renewOutdatedHash(const ServiceContext& context, PasswordOwner owner, std::int64_t id,
                       const std::string& storedHash, std::string_view password) {
    if (!context.passwords.outdated(storedHash)) return;
    try {
        context.storage.renewPasswordHash(owner, id, storedHash, context.passwords.hash(password));
    } catch (const std::exception&) {
        // The old hash still verifies; the next login makes the new one.
    }
}

std::chrono::seconds wholeSecondsToWait(HashPool::Clock::duration wait) {
    auto seconds = std::chrono::ceil<std::chrono::seconds>(wait);
    return std::clamp(seconds, std::chrono::seconds(1), std::chrono::seconds(60));
}

void answerFromHashPool(const ServiceContext& context, const std::string& address, const Answer& answer,
                        std::function<FormFields()> work, BusyReply busy) {
    context.hashes.submit(
        address,
        [answer, work = std::move(work)] {
            try {
                answer(work());
            } catch (const std::exception& error) {
                answer.failed(error.what());
            }
        },
        [answer, busy = std::move(busy)](HashPool::Clock::duration retryAfter) {
            answer(busy(wholeSecondsToWait(retryAfter)));
        });
}

}  // namespace server
