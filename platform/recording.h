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
                       ErrorHandler onError, ErrorHandler onUnreadable = {}) override;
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
        ErrorHandler onUnreadable;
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
    /// Makes the next `count` flushes fail, and those after succeed.
    void refuseNextFlushes(int count) { flushesRefused_ = count; }
    /// How many flushes were asked for, failed or not.
    int flushCount() const { return flushCount_; }

private:
    std::string name_;
    std::map<std::string, StoreValue> values_;
    std::map<std::string, std::map<std::string, StoreValue>> saved_;
    bool flushFails_ = false;
    int flushesRefused_ = 0;
    int flushCount_ = 0;
};

/// Documents held in memory, with writes that can be made to fail.
class MemoryDocuments : public Documents {
public:
    DocumentText read(const std::string& name) override;
    bool write(const std::string& name, const std::string& text) override;
    std::string setAside(const std::string& name) override;

    /// Puts a document in place as if it had been found on the device.
    void put(const std::string& name, const std::string& text) { texts_[name] = text; }
    /// Makes the following writes fail (true) or succeed (false).
    void setWriteFails(bool fails) { writeFails_ = fails; }
    /// Makes the next `count` writes fail (a full disk), and those after succeed.
    void refuseNextWrites(int count) { writesRefused_ = count; }
    /// How many writes were asked for, failed or not.
    int writeCount() const { return writeCount_; }
    /// The documents set aside, by the names they were given.
    const std::map<std::string, std::string>& setAsideTexts() const { return aside_; }

private:
    std::map<std::string, std::string> texts_;
    std::map<std::string, std::string> aside_;
    bool writeFails_ = false;
    int writesRefused_ = 0;
    int writeCount_ = 0;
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
    /// Fixes the clock (until then it is the system's).
    void setSecondsNow(std::int64_t seconds) { seconds_ = seconds; }
    std::int64_t secondsNow() const override { return seconds_ ? *seconds_ : Calendar::secondsNow(); }

private:
    Date date_;
    std::optional<std::int64_t> seconds_;
};

/// Every service recorded, and a fixed date: the app as the tests and the
/// benchmarks run it.
struct RecordingServices {
    RecordingSound sound;
    RecordingHttp http;
    MemoryStore store;
    RecordingBrowser browser;
    RecordingExit exit;
    FixedCalendar calendar{{2026, 12, 23}};
    MemoryDocuments documents;
};

}  // namespace platform
