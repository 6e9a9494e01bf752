// One SQLite database file with one connection, shared by every thread that uses the file.
//
// Thread contract: any thread may call any operation. Every operation takes the handle's recursive lock for its whole
// run, so a single operation is atomic and a transaction (see Transaction) keeps other threads out until it ends.
// `close()` waits for the operation in progress, then makes every later operation fail with ErrorCode::Closed;
// handles that others still hold stay valid objects. Prepared statements are cached per handle, keyed by their SQL.
//
// Open policy: the file is opened (created when missing) in WAL mode with a busy time-out. The file and its WAL,
// shared-memory and journal files are the app's alone: mode 0600 whatever the umask, and a file found open to others
// is made 0600 when it is opened for writing. A file that cannot be opened, or that is not a database, is never
// deleted or replaced: the handle keeps the error and every operation on it fails with that error.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/Contract.h"
#include "packages/orm/Statement.h"
#include "packages/orm/Status.h"
#include "packages/orm/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orm {

struct TableSchema;

class Database {
public:
    struct Options {
        int busyTimeoutMs = 5000;
        bool readOnly = false;
    };

    // Opens the file. Never returns null; check `openStatus()`.
    static std::shared_ptr<Database> open(const std::string& path) { return open(path, Options{}); }
    static std::shared_ptr<Database> open(const std::string& path, const Options& options);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& path() const { return path_; }
    Status openStatus() const;
    bool isOpen() const;
    void close();

    // The lock that serialises every use of the connection. Hold it while using a Statement from `prepare`.
    using Mutex = HeldMutex<std::recursive_mutex>;
    std::unique_lock<Mutex> lock() const { return std::unique_lock<Mutex>(mutex_); }

    // Runs SQL text without parameters or results (pragmas, schema). The text must not contain outside data.
    Status executeScript(const std::string& sql);
    // Runs one statement with bound parameters, reading no rows.
    Status execute(const std::string& sql, const std::vector<Value>& params = {});

    // Creates the table from the schema, or adds the columns that the stored table lacks, then creates the missing
    // indexes (each named `table` + suffix). Runs in one transaction: on failure the file keeps its earlier shape.
    Status createOrAlterTable(const std::string& table, const TableSchema& schema);
    // Names of the columns the stored table has, in file order; empty when the table does not exist.
    Result<std::vector<std::string>> storedColumns(const std::string& table);
    Result<bool> tableExists(const std::string& table);

    // Runs `batch` in one transaction: committed when it returns true, rolled back otherwise. Nested calls on the same
    // thread become savepoints. The result is ok only when the batch asked to commit and the commit succeeded.
    Status runTransaction(const std::function<bool()>& batch);

    // Prepares (or takes from the cache) one statement. The caller holds `lock()`.
    Result<Statement> prepare(const std::string& sql);
    // Rows changed by the last write; the caller holds `lock()`.
    std::int64_t changes() const;

    // Transaction plumbing used by Transaction; the caller holds `lock()`.
    Status beginTransaction();
    Status commitTransaction();
    void rollbackTransaction();
    int transactionDepth() const { return depth_; }

private:
    Database(std::string path) : path_(std::move(path)) {}
    Status lastError(const std::string& what) const;
    Status closedError() const;
    // True while a transaction of ours is open but SQLite has rolled it back by itself (full disk, I/O error).
    bool transactionLost() const;
    Status lostTransactionError(const std::string& what) const;
    void finalizeCache();

    std::string path_;
    mutable Mutex mutex_;
    sqlite3* db_ = nullptr;
    Status openStatus_;
    bool closed_ = false;
    int depth_ = 0;
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

} // namespace orm
