// Recording fakes of the services, for the tests and the automation mode:
// they do nothing outside the process and remember what was asked of them.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace platform {

class RecordingSound : public Sound {
public:
    void play(const std::string& name) override { played_.push_back(name); }
    /// The names played since the last call, oldest first.
    std::vector<std::string> takePlayed();

private:
    std::vector<std::string> played_;
};

struct RecordedRequest {
    std::uint64_t id = 0;
    std::string url;
    FormFields fields;
};

/// Requests never leave the process and never time out: each waits until
/// the test answers it with respond() or fail().
class RecordingHttp : public Http {
public:
    std::uint64_t post(const std::string& url, const FormFields& fields, ReplyHandler onReply,
                       ErrorHandler onError) override;
    /// Delivers the queued answers in the order in which they were queued.
    void poll() override;
    bool inFlight() const override { return !waiting_.empty(); }

    /// The requests made since the last call, oldest first.
    std::vector<RecordedRequest> takeRequests();
    /// Queues `body` as the reply to request `id`; it is decoded when poll()
    /// delivers it and, like a real reply, runs no handler if it does not
    /// decode. False when `id` is unknown or already has an answer.
    bool respond(std::uint64_t id, std::string body);
    /// Queues a transport error for request `id`; false as for respond().
    bool fail(std::uint64_t id);

private:
    struct Waiting {
        ReplyHandler onReply;
        ErrorHandler onError;
        bool answered = false;
    };
    struct Answer {
        std::uint64_t id;
        std::optional<std::string> body;  // nullopt: a transport error
    };

    bool queue(std::uint64_t id, std::optional<std::string> body);

    std::uint64_t nextId_ = 1;
    std::vector<RecordedRequest> requests_;
    std::map<std::uint64_t, Waiting> waiting_;
    std::deque<Answer> answers_;
};

/// Named stores held in memory: open() reads what the last flush() of that
/// name wrote, as a file store would.
class MemoryStore : public Store {
public:
    void open(const std::string& name) override;
    StoreValue get(const std::string& key) const override;
    void set(const std::string& key, StoreValue value) override;
    bool flush() override;
    std::map<std::string, StoreValue> values() const override { return values_; }

    /// Makes the following flushes fail (true) or succeed (false).
    void setFlushFails(bool fails) { flushFails_ = fails; }
    /// How many flushes were asked for, failed or not.
    int flushCount() const { return flushCount_; }

private:
    std::string name_;
    std::map<std::string, StoreValue> values_;
    std::map<std::string, std::map<std::string, StoreValue>> saved_;
    bool flushFails_ = false;
    int flushCount_ = 0;
};

struct OpenedPage {
    std::string url;
    Window window = Window::New;
};

class RecordingBrowser : public Browser {
public:
    void open(const std::string& url, Window window) override { opened_.push_back({url, window}); }
    /// The pages opened since the last call, oldest first.
    std::vector<OpenedPage> takeOpened();

private:
    std::vector<OpenedPage> opened_;
};

class RecordingExit : public Exit {
public:
    void exit() override { ++calls_; }
    bool exited() const override { return calls_ > 0; }
    int calls() const { return calls_; }

private:
    int calls_ = 0;
};

class FixedCalendar : public Calendar {
public:
    explicit FixedCalendar(Date date) : date_(date) {}
    Date today() const override { return date_; }
    void setToday(Date date) { date_ = date; }

private:
    Date date_;
};

}  // namespace platform
