// The outcome of a store operation: success, or a code and a message that names what failed (the statement, the file).
// Plain value types; no exception ever leaves this layer.
#pragma once

#include "foundation/Result.h"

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

// What a failed store operation met: its code and a message that names what failed (the statement, the file).
struct StoreError {
    ErrorCode code = ErrorCode::Error;
    std::string message;
};

// Success, or the error that prevented it; a value together with that outcome. The store speaks the code base's
// one result type (foundation/Result.h): reading the value of a failed result asserts.
using Status = ::Result<void, StoreError>;
template <class T>
using Result = ::Result<T, StoreError>;

inline Failure<StoreError> storeFailure(ErrorCode code, std::string message) {
    return failure(StoreError{code, std::move(message)});
}

// A failed status as the failure of any result; one that did not fail (a step that ended without the row it was
// expected to give) becomes ErrorCode::Error with `otherwise`.
inline Failure<StoreError> failureOf(const Status& status, std::string otherwise = "the statement gave no row") {
    return status ? storeFailure(ErrorCode::Error, std::move(otherwise)) : failure(status.error());
}

} // namespace orm
