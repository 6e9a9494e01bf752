// The conversation's row list and its guid index.
#include "MainMudule/MessageModule/Chatting/IDConversationRows.h"

#include "foundation/Contract.h"

namespace {
// Time rows carry no identity of their own; message and tip rows are found by guid.
bool isIndexed(const ATMessageItem& row) {
    // indexRow and unindexRow both decide by this test, which keeps the guid counts balanced.
    return row.categoryType() != 1 && !row.guid.empty();
}
} // namespace

// The list is copied but the rows are shared: later inserts and removals do not show in the copy,
// while a change made inside a row does.
ATMessageList IDConversationRows::snapshot() const {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return rows_;
}

std::size_t IDConversationRows::count() const {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return rows_.size();
}

// The returned pointer keeps the row alive even if it is removed from the list afterwards.
std::shared_ptr<ATMessageItem> IDConversationRows::at(std::size_t index) const {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return index < rows_.size() ? rows_[index] : nullptr;
}

std::shared_ptr<ATMessageItem> IDConversationRows::last() const {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return rows_.empty() ? nullptr : rows_.back();
}

bool IDConversationRows::containsGuid(const std::string& guid) const {
    if (guid.empty())
        return false;
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return guidCounts_.count(guid) > 0;
}

std::int64_t IDConversationRows::indexOfGuid(const std::string& guid) const {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    // Takes the lock a second time, which the recursive mutex permits. An unknown or empty guid
    // ends here without a walk through the rows.
    if (!containsGuid(guid))
        return -1;
    // Searched from the bottom: the rows a caller looks for are almost always the newest.
    for (std::size_t i = rows_.size(); i-- > 0;)
        if (rows_[i]->categoryType() != 1 && rows_[i]->guid == guid)
            return std::int64_t(i);
    return -1;
}

void IDConversationRows::replaceAll(ATMessageList rows) {
    QUILLORY_ASSERT_MAIN_THREAD();
    std::lock_guard<std::recursive_mutex> lock(lock_);
    rows_ = std::move(rows);
    guidCounts_.clear();
    for (const auto& row : rows_)
        indexRow(*row);
}

// The old rows move down by rows.size(): with 20 shown and 5 added the answer is 20, and the
// former row 0 is now row 5.
std::size_t IDConversationRows::prepend(const ATMessageList& rows) {
    QUILLORY_ASSERT_MAIN_THREAD();
    std::lock_guard<std::recursive_mutex> lock(lock_);
    const std::size_t before = rows_.size();
    rows_.insert(rows_.begin(), rows.begin(), rows.end());
    for (const auto& row : rows)
        indexRow(*row);
    return before;
}

// The answer is also the index of the first new row: with 20 shown, 3 more land at 20 to 22.
std::size_t IDConversationRows::append(const ATMessageList& rows) {
    QUILLORY_ASSERT_MAIN_THREAD();
    std::lock_guard<std::recursive_mutex> lock(lock_);
    const std::size_t before = rows_.size();
    rows_.insert(rows_.end(), rows.begin(), rows.end());
    for (const auto& row : rows)
        indexRow(*row);
    return before;
}

bool IDConversationRows::replaceAt(std::size_t index, std::shared_ptr<ATMessageItem> row) {
    QUILLORY_ASSERT_MAIN_THREAD();
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (index >= rows_.size() || !row)
        return false;
    // Must come before the slot is overwritten, as the old guid is read from the old row. Putting
    // the same row back leaves its count unchanged.
    unindexRow(*rows_[index]);
    rows_[index] = std::move(row);
    indexRow(*rows_[index]);
    return true;
}

// Rows below move up by one, so a caller removing several should go from the bottom.
bool IDConversationRows::removeAt(std::size_t index) {
    QUILLORY_ASSERT_MAIN_THREAD();
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (index >= rows_.size())
        return false;
    unindexRow(*rows_[index]);
    rows_.erase(rows_.begin() + std::ptrdiff_t(index));
    return true;
}

void IDConversationRows::indexRow(const ATMessageItem& row) {
    if (isIndexed(row))
        ++guidCounts_[row.guid];
}

void IDConversationRows::unindexRow(const ATMessageItem& row) {
    if (!isIndexed(row))
        return;
    auto it = guidCounts_.find(row.guid);
    // The entry has to go at zero because containsGuid tests for the key, not the number. Two rows
    // with one guid go from 2 to 1 and it is still found; the next removal erases it.
    if (it != guidCounts_.end() && --it->second == 0)
        guidCounts_.erase(it);
}
