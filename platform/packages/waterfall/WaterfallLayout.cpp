// Items under the shortest column.
#include "packages/waterfall/WaterfallLayout.h"

#include "uikit/controls/UICollectionView.h"

#include <algorithm>

// Computes the frames in one pass and answers the later questions from the stored result.
// prepareLayout reads the view and the delegate and fills items_, sectionStarts_, tallest_ and
// contentSize_; the const queries only look at these, so they reflect its last run, not later
// changes to the public settings. itemWidth clamps the column count to 1, so a zero or negative
// columnCount lays out one column instead of dividing by zero.
double WaterfallLayout::itemWidth(double width) const {
    const long columns = std::max(1L, columnCount);
    // A width of 320 with side insets of 10, a spacing of 10 and two columns leaves 290, so 145
    // each.
    const double usable = width - sectionInset.left - sectionInset.right - columnSpacing * double(columns - 1);
    return std::max(0.0, usable / double(columns));
}

void WaterfallLayout::prepareLayout() {
    items_.clear();
    sectionStarts_.clear();
    tallest_ = 0;
    UICollectionView* view = collectionView();
    if (!view) {
        // Without a view the lists are already empty, so the queries find nothing and the size is
        // zero.
        contentSize_ = CGSizeZero;
        return;
    }
    const double width = view->bounds().size.width;
    laidOutWidth_ = width;
    const long columns = std::max(1L, columnCount);
    const double w = itemWidth(width);
    auto owner = delegate.lock();
    double top = 0;
    for (long section = 0; section < view->numberOfSections(); ++section) {
        sectionStarts_.push_back(items_.size());
        const long count = view->numberOfItemsInSection(section);
        // Each section starts with level columns below the whole previous section, whichever of
        // its columns was longest.
        std::vector<double> bottoms(std::size_t(columns), top + sectionInset.top);
        for (long item = 0; item < count; ++item) {
            // min_element gives the first of equal values, so a tie goes to the leftmost column.
            const auto shortest = std::size_t(std::min_element(bottoms.begin(), bottoms.end()) - bottoms.begin());
            // An expired delegate gives height 0. Negative heights are clamped because they would
            // move a column's bottom up and break the top order that the rectangle search needs.
            const double h = owner ? std::max(0.0, owner->heightForItemAtIndexPath(*this, {section, item}, w)) : 0;
            const double x = sectionInset.left + double(shortest) * (w + columnSpacing);
            UICollectionViewLayoutAttributes attributes;
            attributes.indexPath = {section, item};
            attributes.frame = CGRectMake(x, bottoms[shortest], w, h);
            items_.push_back(attributes);
            tallest_ = std::max(tallest_, h);
            // With two columns from 0, a spacing of 10 and heights 100, 50 and 30, the bottoms
            // become 110 and 60, so the third item goes to the second column at 60 and leaves it
            // at 100.
            bottoms[shortest] += h + rowSpacing;
        }
        double bottom = *std::max_element(bottoms.begin(), bottoms.end());
        // An empty section has had no spacing added, so it is only its top and bottom insets high.
        if (count > 0)
            bottom -= rowSpacing; // no spacing under the last item of a column
        top = bottom + sectionInset.bottom;
    }
    contentSize_ = CGSizeMake(width, top);
}

CGSize WaterfallLayout::collectionViewContentSize() const {
    return contentSize_;
}

std::vector<UICollectionViewLayoutAttributes> WaterfallLayout::layoutAttributesForElementsInRect(CGRect rect) const {
    std::vector<UICollectionViewLayoutAttributes> out;
    // Tops never decrease: items that can reach the rectangle start at most `tallest_` above it.
    const double from = CGRectGetMinY(rect) - tallest_, to = CGRectGetMaxY(rect);
    auto first =
        std::lower_bound(items_.begin(), items_.end(), from,
                         [](const UICollectionViewLayoutAttributes& a, double y) { return a.frame.origin.y < y; });
    // The sorted tops let the loop stop at the first item that starts below the rectangle; the
    // intersection test drops those that end above it or lie beside it.
    for (auto it = first; it != items_.end() && it->frame.origin.y <= to; ++it)
        if (CGRectIntersectsRect(it->frame, rect))
            out.push_back(*it);
    return out;
}

std::optional<UICollectionViewLayoutAttributes>
WaterfallLayout::layoutAttributesForItemAtIndexPath(NSIndexPath path) const {
    if (path.section < 0 || std::size_t(path.section) >= sectionStarts_.size() || path.row < 0)
        return std::nullopt;
    const std::size_t start = sectionStarts_[std::size_t(path.section)];
    // The next section's start bounds the row, so a row past its section gives nothing instead of
    // an item of the following section.
    const std::size_t end = std::size_t(path.section) + 1 < sectionStarts_.size()
                                ? sectionStarts_[std::size_t(path.section) + 1]
                                : items_.size();
    const std::size_t index = start + std::size_t(path.row);
    if (index >= end)
        return std::nullopt;
    return items_[index];
}

bool WaterfallLayout::shouldInvalidateLayoutForBoundsChange(CGRect newBounds) const {
    // Scrolling moves only the origin and keeps the layout; a new width changes every column and
    // needs a new pass.
    return newBounds.size.width != laidOutWidth_;
}
