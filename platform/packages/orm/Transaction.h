// A transaction on one database as an object: it begins at construction (BEGIN IMMEDIATE, or a savepoint when one is
// already open on this handle), `commit()` is explicit, and the destructor rolls back whatever was not committed, so
// a batch lands whole or not at all. It holds the database's lock for its whole life: other threads wait.
#pragma once

#include <mutex>

#include "packages/orm/Database.h"

namespace orm {

class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Whether the transaction began; when not, commit() fails with the same status.
    const Status& status() const { return begin_; }
    [[nodiscard]] Status commit();

private:
    Database* db_;
    std::unique_lock<Database::Mutex> lock_;
    Status begin_;
    bool open_ = false;
};

} // namespace orm
