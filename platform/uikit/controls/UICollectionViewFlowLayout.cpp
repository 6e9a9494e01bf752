// Flow layout geometry.
#include "uikit/controls/UICollectionViewFlowLayout.h"

#include "uikit/controls/UICollectionView.h"

#include <algorithm>

namespace {
// Works out the frames of a sectioned, line-wrapping layout in one pass and keeps them for later
// queries. prepareLayout rebuilds the item and supplementary attributes and the content size from
// the collection view's counts, its delegate and the layout's own defaults. The const queries only
// read what it stored, so they answer with the geometry of the last prepareLayout until it runs
// again.
UICollectionViewLayoutAttributes supplementary(long section, CGRect frame, bool header) {
    UICollectionViewLayoutAttributes a;
    a.indexPath = {section, 0};
    a.frame = frame;
    a.representedElementCategory = UICollectionElementCategory::supplementaryView;
    a.representedElementKind = header ? UICollectionElementKindSectionHeader : UICollectionElementKindSectionFooter;
    // Items keep the default of 0, so headers and footers rank above them.
    a.zIndex = 1;
    return a;
}
} // namespace

void UICollectionViewFlowLayout::prepareLayout() {
    // Cleared before the null check, so a layout with no collection view answers the element
    // queries with nothing.
    items_.clear();
    supplementary_.clear();
    UICollectionView* cv = collectionView();
    if (!cv)
        return;
    // The cast gives null for a delegate of another type, and each metric then comes from the
    // layout's own property. A delegate method returning nullopt falls back the same way, metric
    // by metric.
    auto d = std::dynamic_pointer_cast<UICollectionViewDelegateFlowLayout>(cv->delegate.lock());
    bool vertical = scrollDirection == UICollectionViewScrollDirection::vertical;
    CGSize bounds = cv->bounds().size;
    // Positions along the scrolling axis ("main") and across it ("cross"); mapped to x/y at the end.
    auto rect = [&](double main, double cross, double mainSize, double crossSize) {
        return vertical ? CGRectMake(cross, main, crossSize, mainSize) : CGRectMake(main, cross, mainSize, crossSize);
    };
    double crossExtent = vertical ? bounds.width : bounds.height;
    double main = 0;
    long sections = cv->numberOfSections();
    for (long s = 0; s < sections; ++s) {
        UIEdgeInsets in = d ? d->insetForSectionAtIndex(*cv, s).value_or(sectionInset) : sectionInset;
        double lineSpacing =
            d ? d->minimumLineSpacingForSectionAtIndex(*cv, s).value_or(minimumLineSpacing) : minimumLineSpacing;
        double itemSpacing = d ? d->minimumInteritemSpacingForSectionAtIndex(*cv, s).value_or(minimumInteritemSpacing)
                               : minimumInteritemSpacing;
        CGSize header =
            d ? d->referenceSizeForHeaderInSection(*cv, s).value_or(headerReferenceSize) : headerReferenceSize;
        CGSize footer =
            d ? d->referenceSizeForFooterInSection(*cv, s).value_or(footerReferenceSize) : footerReferenceSize;
        double headerMain = vertical ? header.height : header.width;
        // A header with no extent gets no attributes, so the lookup by kind returns nullopt for
        // this section.
        if (headerMain > 0)
            supplementary_.push_back(supplementary(s, rect(main, 0, headerMain, crossExtent), true));
        main += headerMain + (vertical ? in.top : in.left);
        double crossStart = vertical ? in.left : in.top;
        double crossEnd = crossExtent - (vertical ? in.right : in.bottom);
        double cross = crossStart, lineMain = 0;
        std::vector<UICollectionViewLayoutAttributes> section;
        long count = cv->numberOfItemsInSection(s);
        for (long i = 0; i < count; ++i) {
            CGSize size = d ? d->sizeForItemAtIndexPath(*cv, {s, i}).value_or(itemSize) : itemSize;
            double itemMain = vertical ? size.height : size.width, itemCross = vertical ? size.width : size.height;
            // The first test lets an item too big for any line stay at the line's start and
            // overflow, rather than leave an empty line before it. The 1e-9 absorbs rounding in
            // the sums. With a width of 320, no insets, items 100 wide and a spacing of 10, items
            // start at 0, 110 and 220; the third ends at exactly 320 and fits, the fourth would
            // start at 330 and wraps.
            if (cross > crossStart && cross + itemCross > crossEnd + 1e-9) {
                main += lineMain + lineSpacing;
                cross = crossStart;
                lineMain = 0;
            }
            UICollectionViewLayoutAttributes item;
            item.indexPath = {s, i};
            item.frame = rect(main, cross, itemMain, itemCross);
            section.push_back(item);
            cross += itemCross + itemSpacing;
            // The largest item sets the line's extent; smaller ones stay at its leading edge.
            lineMain = std::max(lineMain, itemMain);
        }
        // The last line is closed without line spacing. A section with no items still takes up its
        // insets, header and footer.
        main += lineMain + (vertical ? in.bottom : in.right);
        double footerMain = vertical ? footer.height : footer.width;
        if (footerMain > 0)
            supplementary_.push_back(supplementary(s, rect(main, 0, footerMain, crossExtent), false));
        main += footerMain;
        // Pushed for empty sections too: the index in items_ must equal the section number for
        // lookups by index path.
        items_.push_back(std::move(section));
    }
    contentSize_ = vertical ? CGSize{bounds.width, main} : CGSize{main, bounds.height};
}

std::vector<UICollectionViewLayoutAttributes>
UICollectionViewFlowLayout::layoutAttributesForElementsInRect(CGRect r) const {
    std::vector<UICollectionViewLayoutAttributes> out;
    for (const auto& section : items_)
        for (const auto& a : section)
            if (CGRectIntersectsRect(a.frame, r))
                out.push_back(a);
    for (const auto& a : supplementary_)
        if (CGRectIntersectsRect(a.frame, r))
            out.push_back(a);
    return out;
}

std::optional<UICollectionViewLayoutAttributes>
UICollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(NSIndexPath p) const {
    // The sign is checked before the cast to size_t, which would turn a negative index into a huge
    // one.
    if (p.section < 0 || p.section >= long(items_.size()))
        return std::nullopt;
    const auto& s = items_[std::size_t(p.section)];
    if (p.row < 0 || p.row >= long(s.size()))
        return std::nullopt;
    return s[std::size_t(p.row)];
}

std::optional<UICollectionViewLayoutAttributes>
UICollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind(const std::string& kind, NSIndexPath p) const {
    // Only the kind and the section are compared; the row of the path is ignored.
    for (const auto& a : supplementary_)
        if (a.representedElementKind == kind && a.indexPath.section == p.section)
            return a;
    return std::nullopt;
}
