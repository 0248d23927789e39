// The one connection that writes, on a thread of its own. Writes that arrive
// together share one transaction and one sync: each runs in a savepoint of
// the group's transaction, and every caller waits until the group's commit
// is on disk. A write that fails is rolled back to its savepoint alone; the
// others of its group go on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "server/storage/sqlite/sqlite_connection.h"

namespace server::sqlite {

/// How writes are grouped.
struct WriteGrouping {
    /// Most writes in one transaction; 1 commits every write alone.
    std::size_t maxGroup = 64;
    /// Longest wait for the others of a group once the first has come. The
    /// writer waits only while writes have been arriving together, and only
    /// for as many as came in the group before.
    std::chrono::microseconds wait{400};
};

class GroupWriter {
public:
    using Work = std::function<void(Connection&)>;

    GroupWriter(std::unique_ptr<Connection> connection, WriteGrouping grouping);
    /// Finishes the writes already handed in, then stops the thread.
    ~GroupWriter();
    GroupWriter(const GroupWriter&) = delete;
    GroupWriter& operator=(const GroupWriter&) = delete;

    /// Runs `work` in the next group and returns once that group is
    /// committed. Raises what `work` raised (then nothing of it took
    /// effect), or StorageError when the group could not be committed.
    /// `work` may run more than once (after SQLite rolled a whole group
    /// back); only its last run counts.
    void run(const Work& work);

    /// Groups committed so far, the writes they held, and the writes
    /// waiting for the next group (for benchmarks and monitoring).
    std::size_t groupsCommitted() const;
    std::size_t writesCommitted() const;
    std::size_t waiting() const;

private:
    struct Job {
        const Work* work = nullptr;
        std::exception_ptr error;
        bool done = false;
    };

    void loop();
    /// Takes the next group off the queue; empty when stopping with nothing left.
    std::deque<Job*> takeGroup();
    void commitGroup(std::deque<Job*>& group);
    /// One attempt at the whole group; false when SQLite rolled the
    /// transaction back under a failing write, which is then left out.
    bool attempt(std::deque<Job*>& group);

    std::unique_ptr<Connection> connection_;
    WriteGrouping grouping_;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::condition_variable finished_;
    std::deque<Job*> queue_;
    std::size_t lastGroup_ = 1;
    std::size_t groups_ = 0;
    std::size_t writes_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace server::sqlite
