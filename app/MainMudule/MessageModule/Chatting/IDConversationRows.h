// IDConversationRows: the conversation's rows top to bottom (messages, time rows and tips) with the lock that guards
// them and an index of the guids shown, so that "is this message shown" costs the same at every size.
//
// Threads: rows are inserted, replaced and removed on the main thread only; any thread may read (each operation
// takes the lock, which is recursive so that a reader's callback may call back in). Every operation is one step
// under the lock; a main-thread sequence of steps is consistent because only the main thread writes.
//
// NOTE: a row's guid and whether it is a time row (categoryType 1) must not change while it is in the list: the
// index is keyed by them. Replace the row instead.
#pragma once

#include "Classes/Model/ATMessageItem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

using ATMessageList = std::vector<std::shared_ptr<ATMessageItem>>;

class IDConversationRows {
public:
    // A copy of the rows.
    ATMessageList snapshot() const;
    std::size_t count() const;
    bool empty() const { return count() == 0; }
    // The row at an index, or nullptr past the end.
    std::shared_ptr<ATMessageItem> at(std::size_t index) const;
    std::shared_ptr<ATMessageItem> last() const;

    // Runs `read(const ATMessageList&)` under the lock, without copying the rows; it must not keep the reference.
    template <class Read>
    decltype(auto) read(Read&& read) const {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        return read(static_cast<const ATMessageList&>(rows_));
    }

    // True when a message or tip row carries this guid (never for an empty guid). Constant time.
    bool containsGuid(const std::string& guid) const;
    // The index of the lowest message or tip row with this guid; -1 when none (or the guid is empty).
    std::int64_t indexOfGuid(const std::string& guid) const;

    // Main thread only from here on.
    void replaceAll(ATMessageList rows);
    // Adds rows above the first; answers the count before.
    std::size_t prepend(const ATMessageList& rows);
    // Adds rows below the last; answers the count before.
    std::size_t append(const ATMessageList& rows);
    // Puts `row` in place of the row at `index`; false past the end.
    bool replaceAt(std::size_t index, std::shared_ptr<ATMessageItem> row);
    // Removes the row at `index`; false past the end.
    bool removeAt(std::size_t index);

private:
    void indexRow(const ATMessageItem& row);
    void unindexRow(const ATMessageItem& row);

    mutable std::recursive_mutex lock_;
    ATMessageList rows_;
    // How many message and tip rows carry each non-empty guid.
    std::unordered_map<std::string, std::size_t> guidCounts_;
};
