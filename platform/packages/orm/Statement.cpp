// RAII over sqlite3_stmt: binding, stepping, reading columns, and the error mapping.
#include "packages/orm/Statement.h"

#include <sqlite3.h>

namespace orm {

// Wraps one SQLite statement: values are bound, step() runs it, and the column readers look at the
// row it stopped on. step() keeps the raw result code in lastCode_, and error() later turns that
// code into a Status through this mapping. Call error() before anything else uses the connection,
// because the message text is read from the connection and not from the statement.
ErrorCode errorCodeFromSqlite(int code) {
    // The low byte is the primary code, so extended codes fall into the same cases:
    // SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT.
    switch (code & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return ErrorCode::Ok;
        case SQLITE_CONSTRAINT:
            return ErrorCode::Constraint;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ErrorCode::Busy;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return ErrorCode::ReadOnly;
        case SQLITE_FULL:
            return ErrorCode::Full;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return ErrorCode::Corrupt;
        default:
            return ErrorCode::Error;
    }
}

Statement::Statement(sqlite3_stmt* stmt, bool cached, std::string sql)
    : stmt_(stmt), cached_(cached), sql_(std::move(sql)) {}

Statement::Statement(Statement&& other) noexcept
    : stmt_(other.stmt_), cached_(other.cached_), sql_(std::move(other.sql_)), lastCode_(other.lastCode_) {
    // Leaves one owner: the moved-from object's destructor finds null and does not release the
    // statement a second time.
    other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // The statement held so far must be given back before its pointer is overwritten. The
        // self-check above keeps a self-move from releasing the statement it is about to keep.
        release();
        stmt_ = other.stmt_;
        cached_ = other.cached_;
        sql_ = std::move(other.sql_);
        lastCode_ = other.lastCode_;
        other.stmt_ = nullptr;
    }
    return *this;
}

Statement::~Statement() {
    release();
}

void Statement::release() {
    if (!stmt_)
        return;
    // A cached statement stays prepared for its next user. The reset ends its run, since an
    // unfinished SELECT would keep its read transaction open, and the bindings are cleared
    // separately because a reset leaves them in place.
    if (cached_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    } else {
        sqlite3_finalize(stmt_);
    }
    stmt_ = nullptr;
}

void Statement::bindNull(int index) {
    sqlite3_bind_null(stmt_, index);
}
void Statement::bindInt64(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
}
void Statement::bindDouble(int index, double value) {
    sqlite3_bind_double(stmt_, index, value);
}
void Statement::bindText(int index, std::string_view value) {
    // NUL bytes inside the text are kept: the length is passed, not found by scanning.
    sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}
void Statement::bindBlob(int index, std::span<const std::uint8_t> value) {
    // An empty span may carry a null pointer, which sqlite3_bind_blob64 would store as NULL. A
    // zero-length zeroblob keeps the value an empty blob.
    if (value.empty()) {
        sqlite3_bind_zeroblob(stmt_, index, 0);
    } else {
        sqlite3_bind_blob64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT);
    }
}

void Statement::bind(int index, const Value& value) {
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, Null>)
                bindNull(index);
            else if constexpr (std::is_same_v<V, std::int64_t>)
                bindInt64(index, v);
            else if constexpr (std::is_same_v<V, double>)
                bindDouble(index, v);
            else if constexpr (std::is_same_v<V, std::string>)
                bindText(index, v);
            else
                bindBlob(index, std::span<const std::uint8_t>(v.data(), v.size()));
        },
        value);
}

Statement::Step Statement::step() {
    lastCode_ = sqlite3_step(stmt_);
    if (lastCode_ == SQLITE_ROW)
        return Step::Row;
    if (lastCode_ == SQLITE_DONE)
        return Step::Done;
    return Step::Error;
}

Status Statement::error() const {
    // After a step that gave Row or Done this is success, so a caller that expected a row and got
    // Done has to supply its own error, as failureOf does.
    if (lastCode_ == SQLITE_OK || lastCode_ == SQLITE_ROW || lastCode_ == SQLITE_DONE)
        return Status{};
    // Without a statement there is no connection to ask, so the text comes from the code alone.
    sqlite3* db = stmt_ ? sqlite3_db_handle(stmt_) : nullptr;
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(lastCode_);
    return storeFailure(errorCodeFromSqlite(lastCode_), message + " (in: " + sql_ + ")");
}

bool Statement::columnIsNull(int index) const {
    return sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}
std::int64_t Statement::columnInt64(int index) const {
    return sqlite3_column_int64(stmt_, index);
}
double Statement::columnDouble(int index) const {
    return sqlite3_column_double(stmt_, index);
}

std::string_view Statement::columnText(int index) const {
    const unsigned char* text = sqlite3_column_text(stmt_, index);
    // The size is asked after the text, because fetching the text may convert the value to UTF-8
    // and change its length. The view points into SQLite's memory and ends with the next step or
    // reset.
    int size = sqlite3_column_bytes(stmt_, index);
    if (!text)
        return {};
    return std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

std::span<const std::uint8_t> Statement::columnBlob(int index) const {
    const void* data = sqlite3_column_blob(stmt_, index);
    int size = sqlite3_column_bytes(stmt_, index);
    // SQLite gives a null pointer for an empty blob as well as for NULL, so both come back as an
    // empty span; columnIsNull tells them apart.
    if (!data || size <= 0)
        return {};
    return std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(data), static_cast<size_t>(size));
}

std::string Statement::columnName(int index) const {
    const char* name = sqlite3_column_name(stmt_, index);
    // SQLite returns null when it runs out of memory, and a std::string must not be built from
    // null.
    return name ? name : "";
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

} // namespace orm
