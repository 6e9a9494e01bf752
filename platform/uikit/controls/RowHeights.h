// The row heights of one table section, kept with their running sums in a Fenwick tree: changing one height, the
// top of a row and the row at a given depth each cost O(log n), so measuring a row of a long list does not move
// every row below it. Heights are never negative (a negative one is kept as 0), which keeps the sums ordered.
//
// A plain value; the table that owns it uses it on the main thread only.
#pragma once

#include <cstddef>
#include <vector>

class RowHeights {
public:
    // All heights at once, in O(n).
    void assign(std::vector<double> heights);
    std::size_t size() const { return heights_.size(); }
    bool empty() const { return heights_.empty(); }
    double operator[](std::size_t row) const { return heights_[row]; }
    void set(std::size_t row, double height);
    // The heights of the rows before `row` (row may be size()).
    double before(std::size_t row) const;
    double total() const { return before(heights_.size()); }
    // The first row that ends below `depth` (depth measured from the first row's top): the rows before it add up to
    // at most `depth`; size() when every row ends at or above it.
    std::size_t rowEndingAfter(double depth) const;

private:
    std::vector<double> heights_;
    std::vector<double> tree_; // 1-based: tree_[i] sums the heights of rows [i - lowbit(i), i)
};
