// ATInputMenuView: the 40-point quick-menu strip across the top of the input bar: one chip per item in a
// horizontal row that scrolls. Chips take no touches. Main thread only. Make it with create().
#pragma once

#include "MainMudule/MessageModule/Chatting/InputBar/ATInputMenuItem.h"

#include "uikit/controls/UICollectionView.h"

#include <vector>

class ATInputMenuView : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    explicit ATInputMenuView(CGRect frame = CGRectZero);
    static std::shared_ptr<ATInputMenuView> create(CGRect frame = CGRectZero);
    const char* className() const override { return "ATInputMenuView"; }

    void configDataList(const std::vector<ATInputMenuItem>& list);
    const std::vector<ATInputMenuItem>& dataList() const { return dataList_; }
    std::shared_ptr<UICollectionView> mCollectionView() const { return collectionView_; }
    // The chip width: the title's width in the 12-point system font within 100 x 26, plus 1, plus 40.
    static CGSize itemSize(const ATInputMenuItem& item);

    long numberOfItemsInSection(UICollectionView&, long) override { return long(dataList_.size()); }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView&, NSIndexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, NSIndexPath) override;
    void layoutSubviews() override;

private:
    std::vector<ATInputMenuItem> dataList_;
    std::shared_ptr<UICollectionView> collectionView_;
};
