// A transaction that rolls back unless committed, over either database's
// connection (anything with exec(const char*) that raises StorageError).
#pragma once

#include "server/storage/storage.h"

namespace server {

template <typename Connection>
class ScopedTransaction {
public:
    ScopedTransaction(Connection& connection, const char* begin) : connection_(connection) {
        connection_.exec(begin);
    }
    ~ScopedTransaction() {
        if (!open_) return;
        try {
            connection_.exec("ROLLBACK");
        } catch (const StorageError&) {
            // The database has already rolled back on its own (SQLite after
            // an I/O error, PostgreSQL when the connection is gone).
        }
    }
    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;

    void commit() {
        connection_.exec("COMMIT");
        open_ = false;
    }

private:
    Connection& connection_;
    bool open_ = true;
};

}  // namespace server
