/*
 * Lets a request be answered once: the atomic flag in the shared Once passes the first response to
 * deliver and drops later ones.
 */
#include <atomic>

#include "server/http/http_types.h"

namespace server {

struct Respond::Once {
    std::function<void(HttpResponse)> deliver;
    std::atomic<bool> answered{false};

    void answer(HttpResponse response) {
        if (!answered.exchange(true)) deliver(std::move(response));
    }
    // If nobody answered before the last owner let go, the 500 goes out here.
    ~Once() {
        HttpResponse lost;
        lost.status = 500;
        lost.body = "internal error\n";
        answer(std::move(lost));
    }
};

Respond::Respond(std::function<void(HttpResponse)> deliver) : once_(std::make_shared<Once>()) {
    once_->deliver = std::move(deliver);
}

void Respond::operator()(HttpResponse response) const { once_->answer(std::move(response)); }

}  // namespace server
