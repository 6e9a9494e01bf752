// The history's day sections.
#include "MainMudule/HomePageModule/ATBrowseRecordSections.h"

#include "Shared/ATDateHelper.h"
#include "foundation/NSCalendar.h"

#include <algorithm>
#include <charconv>
#include <limits>

// Splits a growing list of records into runs of the same calendar day. Each record's text time
// goes through viewedAt to seconds and through dayOf to a day number, which append compares with
// the day of the last run. The id set, the runs and that remembered day must change together, so
// remove updates all three as well.
std::int32_t ATBrowseRecordSections::viewedAt(const std::string& utime) {
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(utime.data(), utime.data() + utime.size(), seconds);
    if (error != std::errc() || end == utime.data() || seconds < std::numeric_limits<std::int32_t>::min() ||
        seconds > std::numeric_limits<std::int32_t>::max())
        return 0;
    return std::int32_t(seconds);
}

// 7 May 2023 gives 20230507, so two times share a number exactly when they share a date.
int ATBrowseRecordSections::dayOf(std::int32_t seconds) {
    static NSCalendar calendar;
    const NSDateComponents c = calendar.components(NSDate::dateWithTimeIntervalSince1970(double(seconds)));
    return c.year * 10000 + c.month * 100 + c.day;
}

void ATBrowseRecordSections::clear() {
    sections_.clear();
    ids_.clear();
    lastDay_ = 0;
}

std::size_t ATBrowseRecordSections::append(const std::vector<Record>& records) {
    std::size_t taken = 0;
    for (const Record& record : records) {
        // The insert is both the duplicate test and the bookkeeping; null is tested first because
        // the id is read through the pointer.
        if (!record || !ids_.insert(record->dataId).second)
            continue;
        const int day = dayOf(viewedAt(record->utime));
        if (sections_.empty() || day != lastDay_)
            sections_.emplace_back();
        sections_.back().push_back(record);
        lastDay_ = day;
        ++taken;
    }
    return taken;
}

bool ATBrowseRecordSections::remove(const std::string& dataId) {
    for (auto section = sections_.begin(); section != sections_.end(); ++section) {
        auto it =
            std::find_if(section->rbegin(), section->rend(), [&](const Record& r) { return r->dataId == dataId; });
        if (it == section->rend())
            continue;
        // base() of a reverse iterator points one past its element, hence the step with next.
        section->erase(std::next(it).base());
        ids_.erase(dataId);
        // Worked out before the erase below, which invalidates the iterator.
        const bool wasLast = std::next(section) == sections_.end();
        if (section->empty())
            sections_.erase(section);
        // If the last section went, the one before it is open again, so its day becomes the one
        // append compares.
        if (wasLast)
            lastDay_ = sections_.empty() ? 0 : dayOf(viewedAt(sections_.back().back()->utime));
        return true;
    }
    return false;
}

std::string ATBrowseRecordSections::titleOfSection(std::size_t section) const {
    if (section >= sections_.size() || sections_[section].empty())
        return {};
    return ATDateHelper::commonDisplayTime(std::to_string(viewedAt(sections_[section].front()->utime)), false);
}
