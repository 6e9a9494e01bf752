// Row heights and their running sums (a Fenwick tree over the heights).
#include "uikit/controls/RowHeights.h"

#include <algorithm>
#include <bit>

namespace {
// Keeps row heights with a tree of partial sums, so updates, sums and depth searches take
// logarithmic steps. Node i, counted from 1, sums the lowbit(i) rows ending at row i - 1: node 6
// covers rows 4 and 5.
std::size_t lowbit(std::size_t i) {
    return i & (~i + 1);
}
} // namespace

void RowHeights::assign(std::vector<double> heights) {
    heights_ = std::move(heights);
    // Negative heights become 0, so running sums never fall, which rowEndingAfter relies on.
    for (auto& h : heights_)
        h = std::max(0.0, h);
    tree_.assign(heights_.size() + 1, 0.0);
    for (std::size_t i = 1; i < tree_.size(); ++i) {
        tree_[i] += heights_[i - 1];
        std::size_t parent = i + lowbit(i);
        if (parent < tree_.size())
            tree_[parent] += tree_[i];
    }
}

void RowHeights::set(std::size_t row, double height) {
    height = std::max(0.0, height);
    // The row must exist; it is not checked.
    double delta = height - heights_[row];
    heights_[row] = height;
    if (delta == 0)
        return;
    for (std::size_t i = row + 1; i < tree_.size(); i += lowbit(i))
        tree_[i] += delta;
}

double RowHeights::before(std::size_t row) const {
    double sum = 0;
    for (std::size_t i = std::min(row, heights_.size()); i > 0; i -= lowbit(i))
        sum += tree_[i];
    return sum;
}

std::size_t RowHeights::rowEndingAfter(double depth) const {
    // Descends the tree taking every block whose rows still end at or above `depth`.
    std::size_t pos = 0;
    double sum = 0;
    // With heights 10, 20, 30 and depth 30, step 2 is taken (sum 30), step 1 would reach 60, and
    // the result is 2.
    for (std::size_t step = std::bit_floor(heights_.size()); step > 0; step >>= 1)
        if (pos + step <= heights_.size() && sum + tree_[pos + step] <= depth) {
            pos += step;
            sum += tree_[pos];
        }
    return pos;
}
