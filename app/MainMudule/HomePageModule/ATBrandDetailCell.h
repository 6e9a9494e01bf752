// ATBrandDetailCell: one seller row of the brand detail: title, money line, the two ratio tags, the seller's first
// store (logo, name, distance and address with "导航", hours, the "营业中" and "查看更多门店>" badges), then 收藏 /
// 取消收藏, 咨询 and "一键推荐至该%d家门店", over a 10-high band of the page colour. The title keeps to one line, so
// every row is kRowHeight (268) high; the cell lays its views out by hand.
//
// The row only shows and reports: each button calls its callback with the row's seller when one is set. 导航 hides
// without a store or when the first store's coordinates do not read as a position (no route to (0, 0)). The collect
// button shows the seller's flag, or the requested one while a request for it is in flight (then it is off).
//
// Main thread only; reused by the table ("ATBrandDetailCell").
#pragma once

#include "MainMudule/HomePageModule/ATHomePageTagView.h"
#include "MainMudule/HomePageModule/Model/ATDetailBrandItem.h"
#include "Shared/ATGradientButton.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"

#include <functional>
#include <memory>
#include <optional>

class ATBrandDetailCell : public UITableViewCell {
public:
    static constexpr double kRowHeight = 268;
    using Block = std::function<void(const std::shared_ptr<ATDetailBrandItem>&)>;

    ATBrandDetailCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATBrandDetailCell"; }

    Block clickDetailNavigateBlock;
    Block clickDetailCollectBlock;
    Block clickDetailChatBlock;
    Block clickDetailRecommendBlock;

    // `pendingCollect`: a request for the seller's favourite state is in flight, asking for that state; the button
    // shows it and is off until the answer.
    void configList(const std::shared_ptr<ATDetailBrandItem>& item, std::optional<bool> pendingCollect = std::nullopt);
    const std::shared_ptr<ATDetailBrandItem>& item() const { return item_; }

    // The first store's position when both coordinates read as finite numbers inside the earth's ranges and are
    // not both 0; none otherwise.
    struct Position {
        double latitude;
        double longitude;
    };
    static std::optional<Position> storePosition(const ATDetailBrandItem& seller);
    static std::optional<Position> positionOf(const ATDetailStoreItem& store);

    void navigateBtnClick();
    void collectBtnClick();
    void chatBtnBtnClick();
    void didClickRecommendBtn();

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ATHomePageTagView>& priceTagView() const { return priceTagView_; }
    const std::shared_ptr<ATHomePageTagView>& scoreTagView() const { return scoreTagView_; }
    const std::shared_ptr<UIImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<UILabel>& brandNameLabel() const { return brandNameLabel_; }
    const std::shared_ptr<UILabel>& brandAddrLabel() const { return brandAddrLabel_; }
    const std::shared_ptr<UILabel>& brandTimeLabel() const { return brandTimeLabel_; }
    const std::shared_ptr<UILabel>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<UIButton>& navigateBtn() const { return navigateBtn_; }
    const std::shared_ptr<UIButton>& collectBtn() const { return collectBtn_; }
    const std::shared_ptr<UIButton>& chatBtn() const { return chatBtn_; }
    const std::shared_ptr<ATGradientButton>& recommendBtn() const { return recommendBtn_; }

    void layoutSubviews() override;

private:
    void commonInit();
    std::shared_ptr<UILabel> badge(const std::string& text, std::shared_ptr<UIView>& frame);

    std::shared_ptr<UILabel> titleLabel_, priceLabel_, brandNameLabel_, brandAddrLabel_, brandTimeLabel_, statusLabel_,
        moreLabel_;
    std::shared_ptr<ATHomePageTagView> priceTagView_, scoreTagView_;
    std::shared_ptr<UIImageView> iconView_;
    std::shared_ptr<UIView> statusView_, moreContainerView_, band_;
    std::shared_ptr<UIButton> navigateBtn_, collectBtn_, chatBtn_;
    std::shared_ptr<ATGradientButton> recommendBtn_;
    std::shared_ptr<ATDetailBrandItem> item_;
};
