// What the scripts share: reading a field, and answering from the hash pool.
#include "server/endpoints/endpoints.h"

#include <exception>

namespace server {

const std::string* field(const FormFields& fields, const char* name) {
    auto found = fields.find(name);
    return found == fields.end() ? nullptr : &found->second;
}

void answerFromHashPool(const ServiceContext& context, const Answer& answer, std::function<FormFields()> work,
                        FormFields busy) {
    context.hashes.submit(
        [answer, work = std::move(work)] {
            try {
                answer(work());
            } catch (const std::exception& error) {
                answer.failed(error.what());
            }
        },
        [answer, busy = std::move(busy)] { answer(busy); });
}

}  // namespace server
