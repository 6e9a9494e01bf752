// ATHomePageHeader: the home tab's header, top to bottom: the four-entry menu on the yellow band ("类别" 0,
// "报备" 1, "发单" 2, "抢单" 3), the grid card (the server's jump entries, five per row, then the news line with
// the "today" badge, the ticker and "排行榜" 4) and the "我的操作" card ("报备" 5 with the earnings text, "招工" 6,
// and the strip of the member's recent reports, 168 high with reports and 120 without).
//
// configComplexInfoItem applies home content: the grid card is rebuilt (one new ticker each time), the operate card
// takes its height and the strip reloads, and the earnings text becomes "已赚¥<brokerage>" for a signed-in member
// whose brokerage reads as at least 0.5, else "轻松赚钱". contentHeight is the height the header needs for the content
// applied (75 + 100 per grid row + 42 + 9 + 168 or 120 + 8): the home controller gives it that, so more than five
// grid entries get their rows. The header opens nothing and sends nothing: taps go to the three callbacks.
//
// Main thread only; the view tree owns every subview.
#pragma once

#include "MainMudule/HomePageModule/ATSlidingTodayView.h"
#include "MainMudule/HomePageModule/Model/ATHomeComplexInfoItem.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UICollectionView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>

class ATHomeButton : public UIButton {
public:
    ATHomeButton() : UIButton(CGRectZero, UIButtonType::system) {}
    const char* className() const override { return "ATHomeButton"; }
    std::shared_ptr<ATHomeGridItem> item;
};

class ATHomePageHeader : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    static std::shared_ptr<ATHomePageHeader> initWithFrame(CGRect frame);
    explicit ATHomePageHeader(CGRect frame) : UIView(frame) {}
    const char* className() const override { return "ATHomePageHeader"; }

    std::function<void(long tag)> clickPageHeaderBlock;
    std::function<void(const std::shared_ptr<ATHomeGridItem>&)> clickPageHeaderGriBlock;
    std::function<void(const std::shared_ptr<ATRecommendListItem>&)> clickReportUserBlock;

    void configComplexInfoItem(const std::shared_ptr<ATHomeComplexInfoItem>& item);
    const std::shared_ptr<ATHomeComplexInfoItem>& infoItem() const { return infoItem_; }

    // The height the content needs: 75 + 100 x grid rows + 42 + 9 + (168 with reports, else 120) + 8.
    static double contentHeight(std::size_t gridCount, std::size_t reportCount);
    double contentHeight() const;

    std::shared_ptr<UIButton> categoryBtn() const { return categoryBtn_.lock(); }
    std::shared_ptr<UIView> gridContainerView() const { return grid_.lock(); }
    std::shared_ptr<UIView> operateContainerView() const { return operate_.lock(); }
    std::shared_ptr<UICollectionView> reportCollectView() const { return strip_.lock(); }
    std::shared_ptr<UILabel> reportInfoLabel() const { return reportInfo_.lock(); }
    std::shared_ptr<ATSlidingTodayView> ticker() const { return ticker_.lock(); }
    // The grid entries now shown, in order.
    std::vector<std::shared_ptr<ATHomeButton>> gridButtons() const;

    void clickBtn(UIButton& button);
    void clickGridBtn(ATHomeButton& button);

    // The report strip.
    long numberOfItemsInSection(UICollectionView&, long) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view, NSIndexPath path) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, NSIndexPath path) override;
    std::optional<double> minimumLineSpacingForSectionAtIndex(UICollectionView&, long) override { return 10; }
    std::optional<double> minimumInteritemSpacingForSectionAtIndex(UICollectionView&, long) override { return 10; }
    void didSelectItemAtIndexPath(UICollectionView&, NSIndexPath path) override;

private:
    void buildTopMenu();
    void buildGridCard();
    void buildOperateCard();
    void resetGridContainerSubViews();
    void placeOperateCard(double height);
    std::shared_ptr<UIButton> factoryTopBtnWithTitle(const std::string& title, const std::string& image, long tag);
    UIControl::Action tapped();

    std::weak_ptr<UIButton> categoryBtn_;
    std::weak_ptr<UIView> grid_;
    std::weak_ptr<UIView> operate_;
    std::weak_ptr<UICollectionView> strip_;
    std::weak_ptr<UILabel> reportInfo_;
    std::weak_ptr<ATSlidingTodayView> ticker_;
    std::shared_ptr<ATHomeComplexInfoItem> infoItem_;
};
