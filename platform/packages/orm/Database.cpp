// The connection, its pragmas, the statement cache, schema creation and the transaction plumbing.
#include "packages/orm/Database.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "packages/orm/Condition.h"
#include "packages/orm/Schema.h"
#include "packages/orm/Transaction.h"

namespace orm {

namespace {

// Statements with long IN lists differ by their SQL; past this many the cache stops growing and such statements are
// prepared for one use.
constexpr size_t kMaxCachedStatements = 256;

// A database file is the app's alone: a new one is made with mode 0600 before SQLite opens it (its journal, WAL and
// shared-memory files take the database's mode), and one that others may read, with those companions, is made 0600.
void makeFilesPrivate(const std::string& path) {
    // In-memory databases and URI names are not plain paths, so there is no file here to create or
    // change.
    if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0)
        return;
    // Neither O_TRUNC nor O_EXCL is given, so an existing database is opened with its content
    // untouched.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return; // SQLite reports why when it opens the file
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
        (void)::fchmod(fd, 0600);
    ::close(fd);
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        const std::string other = path + companion;
        if (::stat(other.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
            (void)::chmod(other.c_str(), 0600);
    }
}

} // namespace

// Returns a handle in every case, never null: a failure is kept in openStatus_ with db_ left null,
// and later calls report it through closedError(). The order matters: file modes are set before
// SQLite creates anything, and the busy timeout is set before the first read, so that read can
// wait for another connection's lock.
std::shared_ptr<Database> Database::open(const std::string& path, const Options& options) {
    std::shared_ptr<Database> d(new Database(path));
    if (!options.readOnly)
        makeFilesPrivate(path);
    // NOMUTEX turns off SQLite's own locking of the connection, so every use of db_ after opening
    // has to happen under mutex_.
    int flags =
        SQLITE_OPEN_NOMUTEX | (options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(path.c_str(), &d->db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails. It holds the error text
        // and still has to be closed; the handle is null when it could not be allocated, and then
        // the text comes from the code alone.
        d->openStatus_ = storeFailure(errorCodeFromSqlite(rc),
                                      std::string(d->db_ ? sqlite3_errmsg(d->db_) : sqlite3_errstr(rc)) + ": " + path);
        sqlite3_close_v2(d->db_);
        d->db_ = nullptr;
        return d;
    }
    // Plain result codes only, which is the form errorCodeFromSqlite() is given throughout.
    sqlite3_extended_result_codes(d->db_, 0);
    sqlite3_busy_timeout(d->db_, options.busyTimeoutMs);
    // Decide once whether this is a database we can read: a file of another kind keeps its bytes and the handle fails.
    rc = sqlite3_exec(d->db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        d->openStatus_ = storeFailure(errorCodeFromSqlite(rc), std::string(sqlite3_errmsg(d->db_)) + ": " + path);
        sqlite3_close_v2(d->db_);
        d->db_ = nullptr;
        return d;
    }
    if (!options.readOnly) {
        // WAL lets readers go on while a writer works. A file we may not write stays in its own mode and serves reads.
        sqlite3_exec(d->db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(d->db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    return d;
}

Database::~Database() {
    close();
}

Status Database::openStatus() const {
    auto guard = lock();
    return openStatus_;
}

bool Database::isOpen() const {
    auto guard = lock();
    return db_ != nullptr && !closed_;
}

// May be called repeatedly; the destructor calls it again after an explicit close. An open
// transaction is rolled back, not committed, whatever its nesting depth.
void Database::close() {
    auto guard = lock();
    if (!db_) {
        closed_ = true;
        return;
    }
    if (depth_ > 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        depth_ = 0;
    }
    // Cached statements are finalized before the connection goes. Should one outside the cache
    // still be alive, sqlite3_close_v2 defers the real release until that statement is finalized.
    finalizeCache();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    closed_ = true;
}

void Database::finalizeCache() {
    for (auto& [sql, stmt] : cache_)
        sqlite3_finalize(stmt);
    cache_.clear();
}

Status Database::closedError() const {
    // A failed open takes precedence, so callers see why the database never worked instead of a
    // bare "closed".
    if (!openStatus_.ok())
        return openStatus_;
    return storeFailure(ErrorCode::Closed, "database closed: " + path_);
}

Status Database::lastError(const std::string& what) const {
    // SQLite keeps just the outcome of the latest call on the connection, so this must run before
    // any other call on it.
    int code = sqlite3_errcode(db_);
    return storeFailure(errorCodeFromSqlite(code), std::string(sqlite3_errmsg(db_)) + " (in: " + what + ")");
}

bool Database::transactionLost() const {
    // A nonzero autocommit flag means SQLite has no transaction open. With depth_ above 0, that
    // shows it ended one this class still counts.
    return depth_ > 0 && sqlite3_get_autocommit(db_) != 0;
}

// The caller must hold the mutex, and keep it while using the statement. The cache is keyed by the
// exact SQL text, so values belong in parameters: text with values written into it would fill the
// cache with one-time entries.
Result<Statement> Database::prepare(const std::string& sql) {
    QUILLORY_ASSERT_HELD(mutex_);
    if (!db_)
        return failureOf(closedError());
    // NOTE: after a full disk or an I/O error SQLite may roll the whole transaction back on its own. Running further
    // statements would then write outside any transaction and outlive the batch's rollback, so they fail instead.
    if (transactionLost())
        return failureOf(lostTransactionError(sql));
    if (auto it = cache_.find(sql); it != cache_.end())
        return Statement(it->second, true, sql);
    // With 255 statements stored the next one is still cached; with 256 it is not. Nothing is
    // evicted, so the earliest texts keep their places until close. The same flag tells the
    // Statement whether its handle belongs to the cache.
    bool cache = cache_.size() < kMaxCachedStatements;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), cache ? SQLITE_PREPARE_PERSISTENT : 0,
                                &stmt, nullptr);
    if (rc != SQLITE_OK || !stmt) {
        if (stmt)
            sqlite3_finalize(stmt);
        return failureOf(lastError(sql));
    }
    if (cache)
        cache_.emplace(sql, stmt);
    return Statement(stmt, cache, sql);
}

std::int64_t Database::changes() const {
    QUILLORY_ASSERT_HELD(mutex_);
    return db_ ? sqlite3_changes64(db_) : 0;
}

// Runs through sqlite3_exec, so the text may hold several statements, and the cache is bypassed.
// It takes no parameters; values go through execute().
Status Database::executeScript(const std::string& sql) {
    auto guard = lock();
    if (!db_)
        return closedError();
    if (transactionLost())
        return lostTransactionError(sql);
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return lastError(sql);
    return Status{};
}

Status Database::execute(const std::string& sql, const std::vector<Value>& params) {
    auto guard = lock();
    auto prepared = prepare(sql);
    if (!prepared.ok())
        return failure(prepared.error());
    Statement& stmt = prepared.value();
    // SQLite numbers parameters from 1, so params[0] goes to parameter 1. Placeholders without a
    // value read as NULL unless bound earlier.
    for (size_t i = 0; i < params.size(); ++i)
        stmt.bind(static_cast<int>(i + 1), params[i]);
    Statement::Step step;
    // Rows are stepped over and dropped, which lets a statement that returns rows run to its end.
    while ((step = stmt.step()) == Statement::Step::Row) {}
    if (step == Statement::Step::Error)
        return stmt.error();
    return Status{};
}

Result<bool> Database::tableExists(const std::string& table) {
    auto guard = lock();
    auto prepared = prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?");
    if (!prepared.ok())
        return failure(prepared.error());
    prepared.value().bindText(1, table);
    auto step = prepared.value().step();
    if (step == Statement::Step::Error)
        return failureOf(prepared.value().error());
    return step == Statement::Step::Row;
}

Result<std::vector<std::string>> Database::storedColumns(const std::string& table) {
    auto guard = lock();
    if (!isPlainIdentifier(table))
        return storeFailure(ErrorCode::InvalidArgument, "bad table name");
    // The table name goes into the SQL text here, hence the check above and the quoting. A table
    // that does not exist gives an empty list, not an error.
    auto prepared = prepare("PRAGMA table_info(" + quoteIdentifier(table) + ")");
    if (!prepared.ok())
        return failure(prepared.error());
    std::vector<std::string> names;
    Statement::Step step;
    // Result column 1 of table_info is the column's name; column 0 is its position.
    while ((step = prepared.value().step()) == Statement::Step::Row)
        names.emplace_back(prepared.value().columnText(1));
    if (step == Statement::Step::Error)
        return failureOf(prepared.value().error());
    return names;
}

// Brings a stored table up to the schema by adding only: missing table, missing columns, missing
// indexes. Stored columns the schema no longer names stay, and changed types or keys of existing
// columns are not applied. All names are checked before the transaction starts, so a bad schema
// touches nothing.
Status Database::createOrAlterTable(const std::string& table, const TableSchema& schema) {
    if (!isPlainIdentifier(table))
        return storeFailure(ErrorCode::InvalidArgument, "bad table name: " + table);
    for (const auto& c : schema.columns)
        if (!isPlainIdentifier(c.name))
            return storeFailure(ErrorCode::InvalidArgument, "bad column name: " + c.name);
    for (const auto& k : schema.constraints) {
        if (!isPlainIdentifier(k.name))
            return storeFailure(ErrorCode::InvalidArgument, "bad constraint name: " + k.name);
        for (const auto& c : k.primaryKey)
            if (schema.indexOf(c) < 0)
                return storeFailure(ErrorCode::InvalidArgument, "unknown key column: " + c);
    }
    for (const auto& ix : schema.indexes) {
        // The check covers the joined name, as that is what gets created: table "chat" with suffix
        // "nameIndex" gives "chatnameIndex".
        if (!isPlainIdentifier(table + ix.suffix))
            return storeFailure(ErrorCode::InvalidArgument, "bad index name: " + ix.suffix);
        for (const auto& c : ix.columns)
            if (schema.indexOf(c) < 0)
                return storeFailure(ErrorCode::InvalidArgument, "unknown index column: " + c);
    }

    // Table, columns and indexes form one unit; commit is reached only after every step succeeded.
    Transaction tx(*this);
    if (!tx.status().ok())
        return tx.status();

    auto exists = tableExists(table);
    if (!exists.ok())
        return failure(exists.error());
    if (!exists.value()) {
        std::string sql = "CREATE TABLE " + quoteIdentifier(table) + " (";
        for (size_t i = 0; i < schema.columns.size(); ++i) {
            const auto& c = schema.columns[i];
            if (i)
                sql += ", ";
            sql += quoteIdentifier(c.name) + " " + sqlTypeName(c.type);
            if (c.primaryKey)
                sql += " PRIMARY KEY";
        }
        // A key "pk" over a and b adds , CONSTRAINT "pk" PRIMARY KEY("a", "b") after the columns.
        for (const auto& k : schema.constraints) {
            sql += ", CONSTRAINT " + quoteIdentifier(k.name) + " PRIMARY KEY(";
            for (size_t i = 0; i < k.primaryKey.size(); ++i)
                sql += (i ? ", " : "") + quoteIdentifier(k.primaryKey[i]);
            sql += ")";
        }
        sql += ")";
        if (Status s = executeScript(sql); !s)
            return s;
    } else {
        auto stored = storedColumns(table);
        if (!stored.ok())
            return failure(stored.error());
        std::set<std::string> have(stored.value().begin(), stored.value().end());
        for (const auto& c : schema.columns) {
            if (have.count(c.name))
                continue;
            // A key column cannot be added to a stored table; it arrives as a plain column holding NULL.
            std::string sql = "ALTER TABLE " + quoteIdentifier(table) + " ADD COLUMN " + quoteIdentifier(c.name) + " " +
                              sqlTypeName(c.type);
            if (Status s = executeScript(sql); !s)
                return s;
        }
    }
    // Comes after the column step because an index may cover a column that was just added. IF NOT
    // EXISTS goes by name alone: an index whose column list changes under the same suffix keeps
    // its stored form.
    for (const auto& ix : schema.indexes) {
        std::string sql =
            "CREATE INDEX IF NOT EXISTS " + quoteIdentifier(table + ix.suffix) + " ON " + quoteIdentifier(table) + "(";
        for (size_t i = 0; i < ix.columns.size(); ++i)
            sql += (i ? ", " : "") + quoteIdentifier(ix.columns[i]);
        sql += ")";
        if (Status s = executeScript(sql); !s)
            return s;
    }
    return tx.commit();
}

// Runs the batch in a transaction and commits only when it returns true. Inside another
// transaction this level is a savepoint, so a false return gives up the inner work and leaves the
// outer transaction to its owner.
Status Database::runTransaction(const std::function<bool()>& batch) {
    Transaction tx(*this);
    if (!tx.status().ok())
        return tx.status();
    if (!batch())
        return storeFailure(ErrorCode::Error, "transaction rolled back by its batch");
    return tx.commit();
}

Status Database::lostTransactionError(const std::string& what) const {
    return storeFailure(ErrorCode::Error,
                        "transaction already rolled back after an earlier failure (in: " + what + ")");
}

Status Database::beginTransaction() {
    QUILLORY_ASSERT_HELD(mutex_);
    if (!db_)
        return closedError();
    if (transactionLost())
        return lostTransactionError("begin");
    // The outermost level takes the write lock at once, so waiting for another writer happens here
    // and not midway through the batch. Inner levels are savepoints named by the depth before the
    // increment: the second level is sp1, the third sp2.
    std::string sql = depth_ == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT sp" + std::to_string(depth_);
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return lastError(sql);
    ++depth_;
    return Status{};
}

Status Database::commitTransaction() {
    QUILLORY_ASSERT_HELD(mutex_);
    if (!db_)
        return closedError();
    if (depth_ <= 0)
        return storeFailure(ErrorCode::Error, "no transaction to commit");
    if (transactionLost()) {
        // The level is still popped, so that once all enclosing levels have ended depth_ is back
        // at 0 and the connection accepts work again.
        Status s = lostTransactionError("commit");
        rollbackTransaction();
        return s;
    }
    // Mirrors the naming at begin: at depth 2 this releases sp1. Releasing a savepoint only merges
    // its work into the enclosing level; the file is committed at depth 1.
    std::string sql = depth_ == 1 ? "COMMIT" : "RELEASE sp" + std::to_string(depth_ - 1);
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The error is read before the rollback, whose own SQLite calls would overwrite it. The
        // rollback is needed because a failed COMMIT, for instance on a busy database, can leave
        // the transaction open.
        Status s = lastError(sql);
        rollbackTransaction();
        return s;
    }
    --depth_;
    return Status{};
}

// Ends one level and reports nothing; without an open level it does nothing.
void Database::rollbackTransaction() {
    if (!db_ || depth_ <= 0)
        return;
    if (sqlite3_get_autocommit(db_) != 0) {
        // SQLite has already rolled everything back; there is no savepoint left to undo.
    } else if (depth_ == 1) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        std::string sp = "sp" + std::to_string(depth_ - 1);
        // ROLLBACK TO undoes the work but leaves the savepoint on SQLite's stack; RELEASE removes
        // it, so the name is free for the next begin at this depth.
        sqlite3_exec(db_, ("ROLLBACK TO " + sp + "; RELEASE " + sp).c_str(), nullptr, nullptr, nullptr);
    }
    --depth_;
}

} // namespace orm
