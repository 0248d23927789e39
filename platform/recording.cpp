/*
 * Keeps in memory what callers ask of the services, so that a test can inspect it and decide how
 * each call ends. An HTTP request passes through three steps: post() stores its handlers,
 * respond() or fail() queues an answer, and the next poll() runs the matching handler. The store
 * and the documents hold their contents in maps, and their writes can be made to fail on demand.
 */
#include "platform/recording.h"

#include <utility>

#include "wire/form_codec.h"

namespace platform {

std::vector<std::string> RecordingSound::takePlayed() { return std::exchange(played_, {}); }

std::uint64_t RecordingHttp::post(const std::string& url, const FormFields& fields, ReplyHandler onReply,
                                  ErrorHandler onError, ErrorHandler onUnreadable) {
    std::uint64_t id = nextId_++;
    // Recorded apart from the handlers, so taking the requests leaves them still answerable.
    requests_.push_back({id, url, fields});
    waiting_[id] = {std::move(onReply), std::move(onError), std::move(onUnreadable), false};
    return id;
}

void RecordingHttp::poll() {
    // Handlers may post or answer again; what they queue waits for the next poll.
    std::deque<Answer> due = std::exchange(answers_, {});
    for (Answer& answer : due) {
        auto found = waiting_.find(answer.id);
        if (found == waiting_.end()) continue;
        Waiting waiting = std::move(found->second);
        // Erased before a handler runs, so inFlight() no longer counts this request while its own
        // handler executes.
        waiting_.erase(found);
        if (!answer.body) {
            if (waiting.onError) waiting.onError();
        } else if (auto variables = wire::decodeForm(*answer.body)) {
            if (waiting.onReply) waiting.onReply(*variables);
        } else if (waiting.onUnreadable) {
            waiting.onUnreadable();
        }
    }
}

std::vector<RecordedRequest> RecordingHttp::takeRequests() { return std::exchange(requests_, {}); }

bool RecordingHttp::respond(std::uint64_t id, std::string body) {
    return queue(id, std::move(body));
}

bool RecordingHttp::fail(std::uint64_t id) { return queue(id, std::nullopt); }

bool RecordingHttp::queue(std::uint64_t id, std::optional<std::string> body) {
    auto found = waiting_.find(id);
    if (found == waiting_.end() || found->second.answered) return false;
    // The entry stays in waiting_ until poll() delivers it; this mark is what turns down a second
    // answer meanwhile.
    found->second.answered = true;
    answers_.push_back({id, std::move(body)});
    return true;
}

void MemoryStore::open(const std::string& name) {
    name_ = name;
    auto found = saved_.find(name);
    // Values set but not flushed are dropped here, even when the same store is reopened.
    values_ = found == saved_.end() ? std::map<std::string, StoreValue>{} : found->second;
}

StoreValue MemoryStore::get(const std::string& key) const {
    auto found = values_.find(key);
    return found == values_.end() ? StoreValue{} : found->second;
}

void MemoryStore::set(const std::string& key, StoreValue value) {
    if (std::holds_alternative<std::monostate>(value)) {
        values_.erase(key);
    } else {
        values_[key] = std::move(value);
    }
}

bool MemoryStore::flush() {
    ++flushCount_;
    // Refusals are used up first: after refuseNextFlushes(2) two calls fail and the third saves,
    // unless flushFails_ is set. A failed flush keeps values_, so a later one can still save them.
    if (flushesRefused_ > 0) {
        --flushesRefused_;
        return false;
    }
    if (flushFails_) return false;
    saved_[name_] = values_;
    return true;
}

std::vector<OpenedPage> RecordingBrowser::takeOpened() { return std::exchange(opened_, {}); }

}  // namespace platform

namespace platform {

DocumentText MemoryDocuments::read(const std::string& name) {
    auto found = texts_.find(name);
    if (found == texts_.end()) return {};
    return {DocumentText::Found::Text, found->second};
}

bool MemoryDocuments::write(const std::string& name, const std::string& text) {
    ++writeCount_;
    if (writesRefused_ > 0) {
        --writesRefused_;
        return false;
    }
    if (writeFails_) return false;
    texts_[name] = text;
    return true;
}

std::string MemoryDocuments::setAside(const std::string& name) {
    auto found = texts_.find(name);
    if (found == texts_.end()) return "";
    // The number counts across all documents: setting aside "a", then "b", gives "a.broken-1" and
    // "b.broken-2". Nothing leaves aside_, so no number repeats.
    std::string aside = name + ".broken-" + std::to_string(aside_.size() + 1);
    aside_[aside] = found->second;
    texts_.erase(found);
    return aside;
}

}  // namespace platform
