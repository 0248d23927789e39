// Failures made to order, for the storage's tests: a connection given a
// `StatementFaults` asks it before each statement it runs (a BEGIN and a
// COMMIT are statements too) whether that one is to fail, and fails it the
// way its database fails one. The tests make every write fail at each of
// its statements in turn and check that nothing of it took effect. The
// service itself never gives one.
#pragma once

namespace server {

class StatementFaults {
public:
    enum class Fault {
        none,
        /// The statement fails and the transaction goes on (a constraint, a
        /// lock not had in time).
        statement,
        /// The statement fails and the database rolls its transaction back
        /// (a full disk, an I/O error).
        transaction,
    };

    virtual ~StatementFaults() = default;
    /// Called before each statement, from the connection's thread.
    virtual Fault next() = 0;
};

}  // namespace server
