// A row's address in a list: section and row (item for collections). Plain value.
#pragma once

#include <compare>
#include <string>

struct NSIndexPath {
    long section = 0;
    long row = 0;
    long item() const { return row; }
    static NSIndexPath indexPathForRow(long row, long section) { return {section, row}; }
    static NSIndexPath indexPathForItem(long item, long section) { return {section, item}; }
    auto operator<=>(const NSIndexPath&) const = default;
    std::string description() const { return "{" + std::to_string(section) + ", " + std::to_string(row) + "}"; }
};
