// ATBrandListCell: one store of the store list, kRowHeight (110) high: the store's picture (80 × 80, corners 8,
// aspect fit on the page colour), its name (bold 16), address (13, ending 8 before "导航"), hours (12, dark grey)
// and the "营业中" badge; "导航" hands the store to `clickNavigateBtnBlock` and hides when the store's coordinates do
// not read as a position. Main thread only; reused as "ATBrandListCell".
#pragma once

#include "MainMudule/HomePageModule/Model/ATDetailStoreItem.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"

#include <functional>
#include <memory>
#include <optional>

class ATBrandListCell : public UITableViewCell {
public:
    static constexpr double kRowHeight = 110;
    ATBrandListCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATBrandListCell"; }

    std::function<void(const ATDetailStoreItem&)> clickNavigateBtnBlock;
    void configList(const ATDetailStoreItem& item);
    const std::optional<ATDetailStoreItem>& item() const { return item_; }

    const std::shared_ptr<UIImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<UILabel>& brandNameLabel() const { return brandNameLabel_; }
    const std::shared_ptr<UILabel>& brandAddrLabel() const { return brandAddrLabel_; }
    const std::shared_ptr<UILabel>& brandTimeLabel() const { return brandTimeLabel_; }
    const std::shared_ptr<UILabel>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<UIButton>& navigateBtn() const { return navigateBtn_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> iconView_;
    std::shared_ptr<UILabel> brandNameLabel_, brandAddrLabel_, brandTimeLabel_, statusLabel_;
    std::shared_ptr<UIView> statusView_;
    std::shared_ptr<UIButton> navigateBtn_;
    std::optional<ATDetailStoreItem> item_;
};
