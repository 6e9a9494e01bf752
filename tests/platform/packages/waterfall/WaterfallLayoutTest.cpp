// The waterfall layout: items under the shortest column with the spacings and insets, the items of a rectangle,
// one item's frame, and a width change.
#include "packages/waterfall/WaterfallLayout.h"

#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controls/UICollectionView.h"

#include <gtest/gtest.h>

namespace {

// Lays out five items of known heights in two columns and checks the frames, the content size, the
// lookups by item and by rectangle, and the new layout after a width change. Tiles is both data
// source and layout delegate: its heights fix the item count and each item's height, and it notes
// the widths the layout asks with. Attributes are read only after layoutIfNeeded.
struct Tiles : UICollectionViewDataSource, WaterfallLayoutDelegate {
    std::vector<double> heights;
    std::vector<double> widthsAsked;
    long numberOfItemsInSection(UICollectionView&, long) override { return long(heights.size()); }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view, NSIndexPath path) override {
        return view.dequeueReusableCellWithReuseIdentifier("tile", path);
    }
    double heightForItemAtIndexPath(WaterfallLayout&, NSIndexPath path, double width) override {
        widthsAsked.push_back(width);
        return heights[std::size_t(path.row)];
    }
};

} // namespace

TEST(WaterfallLayout, ItemsGoUnderTheShortestColumn) {
    FixedTextScope text;
    TestClock clock;
    auto tiles = std::make_shared<Tiles>();
    tiles->heights = {100, 50, 80, 30, 60};
    auto layout = std::make_shared<WaterfallLayout>();
    // Column width is what the insets and the gap leave, split in two: (375 - 16 - 16 - 9) / 2 =
    // 167, so the right column starts at 16 + 167 + 9 = 192.
    layout->columnCount = 2;
    layout->columnSpacing = 9;
    layout->rowSpacing = 9;
    layout->sectionInset = UIEdgeInsetsMake(10, 16, 24, 16);
    layout->delegate = tiles;
    auto view = UICollectionView::create(CGRectMake(0, 0, 375, 600), layout);
    view->registerCell("tile", [](const std::string& id) { return std::make_shared<UICollectionViewCell>(id); });
    view->dataSource = tiles;
    view->layoutIfNeeded();

    // Columns 167 wide at x 16 and 192; item 4 takes the left column on a tie (both end at 158).
    const std::vector<CGRect> expected = {CGRectMake(16, 10, 167, 100), CGRectMake(192, 10, 167, 50),
                                          CGRectMake(192, 69, 167, 80), CGRectMake(16, 119, 167, 30),
                                          CGRectMake(16, 158, 167, 60)};
    for (long i = 0; i < 5; ++i)
        EXPECT_EQ(layout->layoutAttributesForItemAtIndexPath({0, i})->frame, expected[std::size_t(i)]) << i;
    // The left column is the taller: item 4 ends at 158 + 60 = 218, which is the top inset 10 plus
    // 208, and the bottom inset 24 makes 242.
    EXPECT_EQ(layout->collectionViewContentSize(), CGSizeMake(375, 10 + 208 + 24));
    EXPECT_EQ(tiles->widthsAsked.front(), 167);
    // An item past the end or in an unknown section gives null attributes.
    EXPECT_FALSE(layout->layoutAttributesForItemAtIndexPath({0, 5}));
    EXPECT_FALSE(layout->layoutAttributesForItemAtIndexPath({1, 0}));

    auto inRect = [&](CGRect rect) {
        std::vector<long> rows;
        for (const auto& a : layout->layoutAttributesForElementsInRect(rect))
            rows.push_back(a.indexPath.row);
        return rows;
    };
    // Items 2 and 3 both end at 149, just above this strip, so only item 4 is in it.
    EXPECT_EQ(inRect(CGRectMake(0, 150, 375, 20)), (std::vector<long>{4}));
    // Item 1 ended at 60. The other three cross 100 to 130 and come back in item order.
    EXPECT_EQ(inRect(CGRectMake(0, 100, 375, 30)), (std::vector<long>{0, 2, 3}));
    EXPECT_EQ(inRect(CGRectMake(0, 0, 375, 600)).size(), 5u);
    EXPECT_EQ(view->visibleCells().size(), 5u);

    // A narrower view lays the columns out again.
    EXPECT_TRUE(layout->shouldInvalidateLayoutForBoundsChange(CGRectMake(0, 0, 320, 600)));
    // Scrolling moves only the origin; with the width still 375 the frames stay valid.
    EXPECT_FALSE(layout->shouldInvalidateLayoutForBoundsChange(CGRectMake(0, 300, 375, 600)));
    view->setFrame(CGRectMake(0, 0, 320, 600));
    view->layoutIfNeeded();
    // (320 - 32 - 9) / 2 = 139.5 and 16 + 139.5 + 9 = 164.5; halves are kept, not rounded.
    EXPECT_EQ(layout->layoutAttributesForItemAtIndexPath({0, 1})->frame, CGRectMake(164.5, 10, 139.5, 50));
}
