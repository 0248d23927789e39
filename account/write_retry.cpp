#include "account/write_retry.h"

#include <utility>

namespace account {

bool WriteRetry::attempt(Write write) {
    retry_.cancel();
    bool written = write();
    write_ = written ? Write() : std::move(write);
    if (!written && schedule_) retry_ = schedule_(retrySeconds, [this] { retry(); });
    if (changed_) changed_(!written);
    return written;
}

void WriteRetry::retry() {
    if (write_) attempt(std::exchange(write_, {}));
}

}  // namespace account
