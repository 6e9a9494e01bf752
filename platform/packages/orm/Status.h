// The outcome of a store operation: success, or a code and a message that names what failed (the statement, the file).
// Plain value type; no exception ever leaves this layer.
#pragma once

#include <string>
#include <utility>

namespace orm {

enum class ErrorCode {
    Ok,
    Closed,          // the database handle was closed (sign-out) or never opened
    Constraint,      // a key or unique constraint refused the row
    Busy,            // another connection holds the file
    ReadOnly,        // the file or its folder cannot be written
    Full,            // the disk is full
    Corrupt,         // the file is not a database or is damaged
    InvalidArgument, // a column, table or index name that the binding does not declare
    Error,           // any other SQLite error
};

class [[nodiscard]] Status {
public:
    Status() = default;
    static Status ok() { return Status(); }
    static Status error(ErrorCode code, std::string message) { return Status(code, std::move(message)); }

    bool isOk() const { return code_ == ErrorCode::Ok; }
    explicit operator bool() const { return isOk(); }
    ErrorCode code() const { return code_; }
    const std::string& message() const { return message_; }

private:
    Status(ErrorCode code, std::string message) : code_(code), message_(std::move(message)) {}
    ErrorCode code_ = ErrorCode::Ok;
    std::string message_;
};

// A value together with the status of the operation that produced it; `value` is default-constructed on failure.
template <class T>
struct [[nodiscard]] Result {
    Status status;
    T value{};
    bool isOk() const { return status.isOk(); }
};

} // namespace orm
