// The writer that commits writes in groups: writes of one group that fail
// leave the others committed, and each caller hears its own outcome.
#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>

#include "server/storage/sqlite/sqlite_group_writer.h"
#include "service_fixture.h"

namespace server::testing {
namespace {

using sqlite::Connection;
using sqlite::GroupWriter;

// Gives each test a fresh database file with one table, whose primary key makes a repeated id
// fail. Tests open their own connections to the file, so writer, readers and blockers meet only
// through SQLite's locks.
class GroupWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = folder_.path() / "writes.sqlite3";
        Connection setup(file_);
        setup.exec("CREATE TABLE item (id INTEGER PRIMARY KEY)");
    }

    // Reads through a new connection each time, so it sees committed rows only and nothing from a
    // transaction still open in the writer.
    std::set<std::int64_t> storedIds() {
        Connection reader(file_);
        auto query = reader.query("SELECT id FROM item");
        std::set<std::int64_t> ids;
        while (query.step()) ids.insert(query.integer(0));
        return ids;
    }

    static void insert(Connection& db, std::int64_t id) { db.query("INSERT INTO item (id) VALUES (?1)").bind(1, id).run(); }

    TempFolder folder_;
    std::filesystem::path file_;
};

/// How a write of the test ends.
enum class Ending {
    Stored,          // inserts its row
    StorageFails,    // its insert breaks a constraint (SQLite undoes the statement)
    CodeThrows,      // inserts, then its own code raises
    AbandonsGroup,   // inserts, then the whole transaction is rolled back under it
};

// Mixes 13 writes with every ending and checks that a failure reaches only its own caller. The
// order in which writes 1 to 12 queue is left to the threads, so the result must hold for any
// order.
TEST_F(GroupWriterTest, AFailedWriteLeavesTheOthersOfItsGroupCommitted) {
    // Write 0 holds the writer until every other write is queued, so that
    // writes 1 to 12 form one group together.
    const std::vector<Ending> endings = {Ending::Stored,     Ending::Stored,        Ending::StorageFails,
                                         Ending::Stored,     Ending::CodeThrows,    Ending::Stored,
                                         Ending::AbandonsGroup, Ending::Stored,     Ending::StorageFails,
                                         Ending::Stored,     Ending::AbandonsGroup, Ending::Stored,
                                         Ending::Stored};
    // The limit of 64 is well above the twelve writes that queue up, so it cannot split their
    // group.
    GroupWriter writer(std::make_unique<Connection>(file_), {64, std::chrono::microseconds(0)});
    std::atomic<bool> firstStarted{false};
    std::atomic<bool> released{false};
    // Each caller writes only its own element, so no lock is needed. A -1 left at the end matches
    // neither expected value.
    std::vector<int> outcome(endings.size(), -1);  // 1 acknowledged, 0 refused

    std::vector<std::thread> callers;
    for (std::size_t i = 0; i < endings.size(); ++i) {
        callers.emplace_back([&, i] {
            const auto id = static_cast<std::int64_t>(i + 1);
            // The work may run more than once: when a later write rolls the group back, its insert
            // is lost and has to be made again. It therefore keeps no state that a second run
            // would upset.
            GroupWriter::Work work = [&, i, id](Connection& db) {
                if (i == 0) {
                    firstStarted = true;
                    while (!released) std::this_thread::yield();
                }
                switch (endings[i]) {
                    case Ending::Stored: insert(db, id); break;
                    // Id 1 is already committed by write 0, which ran in an earlier group, so the
                    // primary key refuses it.
                    case Ending::StorageFails: insert(db, 1); break;  // write 0's row
                    case Ending::CodeThrows:
                        insert(db, id);
                        // The row is already inserted when this is thrown. Unless the writer
                        // undoes this write alone, id 5 would turn up in `storedIds()`.
                        throw std::runtime_error("refused");
                    case Ending::AbandonsGroup:
                        insert(db, id);
                        // Takes away the inserts of all writes that ran before it in the group,
                        // though their callers must still be told they succeeded and find their
                        // rows stored.
                        db.exec("ROLLBACK");
                        throw StorageError("the transaction is gone");
                }
            };
            try {
                writer.run(work);
                outcome[i] = 1;
            } catch (const std::exception&) {
                outcome[i] = 0;
            }
        });
        // The others start only once write 0 is running, so none of them can join its group.
        if (i == 0) {
            while (!firstStarted) std::this_thread::yield();
        }
    }
    while (writer.waiting() < endings.size() - 1) std::this_thread::yield();
    // Released when all twelve are waiting, so the writer finds them together.
    released = true;
    for (std::thread& caller : callers) caller.join();

    std::set<std::int64_t> expected;
    for (std::size_t i = 0; i < endings.size(); ++i) {
        SCOPED_TRACE("write " + std::to_string(i));
        bool stored = endings[i] == Ending::Stored;
        EXPECT_EQ(outcome[i], stored ? 1 : 0);
        if (stored) expected.insert(static_cast<std::int64_t>(i + 1));
    }
    EXPECT_EQ(storedIds(), expected);
    EXPECT_EQ(writer.groupsCommitted(), 2u) << "write 0 alone, then the other twelve together";
    // Eight writes are stored, with ids 1, 2, 4, 6, 8, 10, 12 and 13. The five refused ones are
    // not counted, nor is a write counted twice for being run again.
    EXPECT_EQ(writer.writesCommitted(), expected.size());
}

TEST_F(GroupWriterTest, AGroupThatCannotBeCommittedIsRefusedAsAWhole) {
    // Another connection holds the write lock past the busy time-out.
    Connection blocker(file_);
    // IMMEDIATE takes the write lock at once, without waiting for a first write.
    blocker.exec("BEGIN IMMEDIATE");
    // The short busy time-out of 50 makes the writer give up while the blocker still holds the
    // lock.
    GroupWriter writer(std::make_unique<Connection>(file_, 50), {64, std::chrono::microseconds(0)});
    std::vector<std::thread> callers;
    std::atomic<int> refused{0};
    for (int i = 0; i < 4; ++i) {
        callers.emplace_back([&, i] {
            try {
                writer.run([i](Connection& db) { insert(db, 100 + i); });
            } catch (const StorageError&) {
                ++refused;
            }
        });
    }
    // Joined before the lock is released, so no write can succeed late. The four may form one
    // group or several; each caller must be refused either way.
    for (std::thread& caller : callers) caller.join();
    blocker.exec("ROLLBACK");
    EXPECT_EQ(refused, 4);
    EXPECT_TRUE(storedIds().empty());

    writer.run([](Connection& db) { insert(db, 7); });
    EXPECT_EQ(storedIds(), std::set<std::int64_t>{7}) << "the writer goes on once the lock is free";
}

TEST_F(GroupWriterTest, NoGroupHoldsMoreThanItsLimit) {
    GroupWriter writer(std::make_unique<Connection>(file_), {8, std::chrono::microseconds(2000)});
    std::vector<std::thread> callers;
    for (int i = 0; i < 40; ++i)
        callers.emplace_back([&writer, i] { writer.run([i](Connection& db) { insert(db, 1000 + i); }); });
    for (std::thread& caller : callers) caller.join();
    EXPECT_EQ(writer.writesCommitted(), 40u);
    // Forty writes in groups of at most 8 need at least 40 / 8 = 5 commits. Smaller groups only
    // raise the number, so there is no upper bound.
    EXPECT_GE(writer.groupsCommitted(), 5u);
    EXPECT_EQ(storedIds().size(), 40u);
}

TEST_F(GroupWriterTest, TheLogIsEmptiedWhenTheWritesPauseOnceNoReaderHoldsAnOlderSnapshot) {
    using namespace std::chrono_literals;
    const std::filesystem::path log = file_.string() + "-wal";
    auto logBytes = [&] {
        // Taking an error code keeps a missing log from throwing; it counts as empty.
        std::error_code error;
        auto size = std::filesystem::file_size(log, error);
        return error ? std::uintmax_t{0} : size;
    };
    Connection reader(file_);
    // The third limit, 20 ms, is the pause in the writes after which the log is emptied.
    GroupWriter writer(std::make_unique<Connection>(file_), {64, 0us, 20ms});
    auto reading = std::make_unique<sqlite::Transaction>(reader, sqlite::Transaction::Read);
    // SQLite fixes a read transaction's snapshot at its first read, not at its BEGIN, so this
    // query is what pins the empty table before the writes.
    reader.query("SELECT count(*) FROM item").step();
    // Each run returns before the next begins, which also makes capturing `id` by reference sound.
    for (int id = 1; id <= 200; ++id) writer.run([&](Connection& db) { insert(db, id); });

    // Every pause tries again, and cannot finish while the reader's
    // snapshot needs the log.
    std::this_thread::sleep_for(200ms);
    EXPECT_GT(logBytes(), 0u);
    reading->commit();
    reading.reset();
    // Polls for up to 500 × 10 ms = 5 s, as the writer empties the log in its own time.
    for (int i = 0; i < 500 && logBytes() > 0; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(logBytes(), 0u) << "emptied at the first pause after the reader is done";

    // Emptying the log must lose none of the 200 rows and leave the writer usable.
    writer.run([&](Connection& db) { insert(db, 201); });
    EXPECT_EQ(storedIds().size(), 201u);
}

}  // namespace
}  // namespace server::testing
