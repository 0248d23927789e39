// The one connection that writes, on a thread of its own. Writes that arrive
// together share one transaction and one sync: each runs in a savepoint of
// the group's transaction, and every caller waits until the group's commit
// is on disk. A write that fails is rolled back to its savepoint alone; the
// others of its group go on. When the writes pause, the writer empties the
// write-ahead log, so that it takes no room on disk while the service is
// idle, nor after a restart.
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
    /// After this long without a write, the write-ahead log is copied into
    /// the database and emptied (and again after each such pause that
    /// follows writes); 0 never.
    std::chrono::milliseconds idleCheckpoint{1000};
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

    enum class Next {
        Work,  ///< writes wait in the queue
        Idle,  ///< none came for a while after some were written
        Stop,  ///< stopping, with nothing left to write
    };

    void loop();
    /// Waits for the next write, or for the pause after which the log is
    /// emptied.
    Next waitForWork();
    /// Takes the next group off the queue.
    std::deque<Job*> takeGroup();
    /// Empties the write-ahead log; tried again after the next pause when
    /// it could not finish.
    void checkpoint();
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
    /// The log may hold pages not yet copied into the database: at start a
    /// log left by a previous run, afterwards the writes since the last
    /// checkpoint. Touched by the writer's thread alone.
    bool logHoldsWrites_ = true;
    std::thread thread_;
};

}  // namespace server::sqlite
