// One prepared SQLite statement, move-only. A statement taken from a database's cache is reset and its bindings
// cleared when this object goes away; an uncached one is finalised. Use it only while holding the database's lock
// (Database::lock), on the thread that holds it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "packages/orm/Status.h"
#include "packages/orm/Value.h"

struct sqlite3_stmt;

namespace orm {

class Statement {
public:
    enum class Step { Row, Done, Error };

    Statement() = default;
    Statement(sqlite3_stmt* stmt, bool cached, std::string sql);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    bool isValid() const { return stmt_ != nullptr; }
    const std::string& sql() const { return sql_; }

    // Parameters are numbered from 1, as in SQLite. Text and blobs are copied.
    void bindNull(int index);
    void bindInt64(int index, std::int64_t value);
    void bindDouble(int index, double value);
    void bindText(int index, std::string_view value);
    void bindBlob(int index, std::span<const std::uint8_t> value);
    void bind(int index, const Value& value);

    Step step();
    // The error of the last failed step, naming the statement.
    Status error() const;

    // Result columns are numbered from 0. NULL reads as 0, 0.0, empty text or an empty blob.
    bool columnIsNull(int index) const;
    std::int64_t columnInt64(int index) const;
    double columnDouble(int index) const;
    std::string_view columnText(int index) const;
    std::span<const std::uint8_t> columnBlob(int index) const;
    std::string columnName(int index) const;
    int columnCount() const;

private:
    void release();
    sqlite3_stmt* stmt_ = nullptr;
    bool cached_ = false;
    std::string sql_;
    int lastCode_ = 0;
};

// Maps a SQLite result code to the layer's error code.
ErrorCode errorCodeFromSqlite(int code);

} // namespace orm
