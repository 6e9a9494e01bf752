// ATBrowseRecordSections: the browsing history grouped by calendar day, in server order: a record joins the last
// section when it was viewed on that section's day, else it opens a new section at the end (one day the server
// returns apart gives two sections). Appending a page touches only the page's records: the last section stays open
// and nothing before it is looked at again. A record whose "data_id" is already held is skipped, so a page that
// shifted on the server (a record added at the front or removed) repeats nothing.
//
// A record's day is its "utime" read as whole seconds since 1970 within 32 bits ("abc" and out-of-range texts count
// as 0), taken in the device's calendar and time zone; section titles are ATDateHelper::commonDisplayTime without
// the time ("2023.5.7"). Main thread only (the calendar).
#pragma once

#include "MainMudule/HomePageModule/Model/ATHomePageBrandItem.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class ATBrowseRecordSections {
public:
    using Record = std::shared_ptr<ATHomePageBrandItem>;
    using Section = std::vector<Record>;

    void clear();
    // Adds a page of records; returns how many were taken.
    std::size_t append(const std::vector<Record>& records);
    // Takes the record with that id out of its section (a section left empty goes); false when none has it.
    bool remove(const std::string& dataId);

    const std::vector<Section>& sections() const { return sections_; }
    std::size_t recordCount() const { return ids_.size(); }
    std::string titleOfSection(std::size_t section) const;

    // The seconds a "utime" text stands for.
    static std::int32_t viewedAt(const std::string& utime);
    // Year * 10000 + month * 100 + day of those seconds in the device's calendar.
    static int dayOf(std::int32_t seconds);

private:
    std::vector<Section> sections_;
    std::set<std::string> ids_;
    int lastDay_ = 0;
};
