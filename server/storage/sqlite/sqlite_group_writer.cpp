#include "server/storage/sqlite/sqlite_group_writer.h"

#include <algorithm>
#include <vector>

namespace server::sqlite {

namespace {

void rollBackQuietly(Connection& db) {
    if (!db.inTransaction()) return;
    try {
        db.exec("ROLLBACK");
    } catch (const StorageError&) {
        // Nothing is left to undo once SQLite has given the transaction up.
    }
}

}  // namespace

GroupWriter::GroupWriter(std::unique_ptr<Connection> connection, WriteGrouping grouping)
    : connection_(std::move(connection)), grouping_(grouping) {
    grouping_.maxGroup = std::max<std::size_t>(1, grouping_.maxGroup);
    thread_ = std::thread([this] { loop(); });
}

GroupWriter::~GroupWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    arrived_.notify_all();
    thread_.join();
}

void GroupWriter::run(const Work& work) {
    Job job;
    job.work = &work;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(&job);
    }
    arrived_.notify_one();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return job.done; });
    lock.unlock();
    if (job.error) std::rethrow_exception(job.error);
}

std::size_t GroupWriter::groupsCommitted() const {
    std::lock_guard lock(mutex_);
    return groups_;
}

std::size_t GroupWriter::writesCommitted() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

std::size_t GroupWriter::waiting() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void GroupWriter::loop() {
    for (;;) {
        switch (waitForWork()) {
        case Next::Stop:
            return;
        case Next::Idle:
            checkpoint();
            continue;
        case Next::Work:
            break;
        }
        std::deque<Job*> group = takeGroup();
        commitGroup(group);
    }
}

GroupWriter::Next GroupWriter::waitForWork() {
    std::unique_lock lock(mutex_);
    auto ready = [&] { return stopping_ || !queue_.empty(); };
    if (logHoldsWrites_ && grouping_.idleCheckpoint.count() > 0) {
        if (!arrived_.wait_for(lock, grouping_.idleCheckpoint, ready)) return Next::Idle;
    } else {
        arrived_.wait(lock, ready);
    }
    return queue_.empty() ? Next::Stop : Next::Work;
}

void GroupWriter::checkpoint() {
    // Readers finish within milliseconds; one that holds an older snapshot
    // longer makes this wait for the next pause rather than hold up the
    // writes that come meanwhile.
    constexpr int readerWaitMillis = 50;
    if (connection_->truncateLog(readerWaitMillis)) logHoldsWrites_ = false;
}

std::deque<GroupWriter::Job*> GroupWriter::takeGroup() {
    std::unique_lock lock(mutex_);
    // While writes come together, the next group is likely as large as the
    // last: give its members a moment to arrive, so that they share a sync
    // instead of each paying for one.
    const std::size_t expected = std::min(lastGroup_, grouping_.maxGroup);
    if (expected > 1 && queue_.size() < expected && !stopping_) {
        arrived_.wait_for(lock, grouping_.wait, [&] { return stopping_ || queue_.size() >= expected; });
    }
    const std::size_t taken = std::min(queue_.size(), grouping_.maxGroup);
    std::deque<Job*> group(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(taken));
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(taken));
    return group;
}

void GroupWriter::commitGroup(std::deque<Job*>& group) {
    std::deque<Job*> live = group;
    // Each failed attempt leaves one write out, so this ends.
    while (!live.empty() && !attempt(live)) {
    }
    std::size_t committed = static_cast<std::size_t>(
        std::count_if(group.begin(), group.end(), [](const Job* job) { return !job->error; }));
    {
        std::lock_guard lock(mutex_);
        for (Job* job : group) job->done = true;
        lastGroup_ = group.size();
        if (committed > 0) ++groups_;
        writes_ += committed;
    }
    // A failed write may have grown the log too, before it was undone.
    logHoldsWrites_ = true;
    finished_.notify_all();
}

bool GroupWriter::attempt(std::deque<Job*>& live) {
    Connection& db = *connection_;
    try {
        db.exec("BEGIN IMMEDIATE");
    } catch (...) {
        for (Job* job : live) job->error = std::current_exception();
        return true;
    }
    for (std::size_t i = 0; i < live.size();) {
        Job* job = live[i];
        job->error = nullptr;
        try {
            db.exec("SAVEPOINT one_write");
            (*job->work)(db);
            db.exec("RELEASE one_write");
            ++i;
            continue;
        } catch (...) {
            job->error = std::current_exception();
        }
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        // Some failures (a full disk, an I/O error) end the whole
        // transaction: what ran before is gone and runs again.
        if (!db.inTransaction()) return false;
        try {
            db.exec("ROLLBACK TO one_write");
            db.exec("RELEASE one_write");
        } catch (const StorageError&) {
            rollBackQuietly(db);
            return false;
        }
    }
    try {
        db.exec("COMMIT");
    } catch (...) {
        std::exception_ptr failed = std::current_exception();
        rollBackQuietly(db);
        for (Job* job : live) job->error = failed;
    }
    return true;
}

}  // namespace server::sqlite
