// ATCollectStoreCell: a shop of the favourite shops: the brand's logo (66 × 66), the seller's title, its money line
// (shrinking to fit), the two ratio tags, "咨询" and "一键推荐至该%d家门店"; every row is kRowHeight (150) high. Each
// button calls its callback with the row's seller when one is set. Main thread only; reused as "ATCollectStoreCell".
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

class ATCollectStoreCell : public UITableViewCell {
public:
    static constexpr double kRowHeight = 13 + 66 + 18 + 40 + 13;
    using Block = std::function<void(const std::shared_ptr<ATDetailBrandItem>&)>;
    ATCollectStoreCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATCollectStoreCell"; }

    Block clickDetailChatBlock;
    Block clickDetailRecommendBlock;
    void configList(const std::shared_ptr<ATDetailBrandItem>& item);
    const std::shared_ptr<ATDetailBrandItem>& item() const { return item_; }
    void chatBtnBtnClick();
    void didClickRecommendBtn();

    const std::shared_ptr<UIImageView>& logoView() const { return logoView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<UIButton>& chatBtn() const { return chatBtn_; }
    const std::shared_ptr<ATGradientButton>& recommendBtn() const { return recommendBtn_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> logoView_;
    std::shared_ptr<UILabel> titleLabel_, priceLabel_;
    std::shared_ptr<ATHomePageTagView> priceTagView_, scoreTagView_;
    std::shared_ptr<UIButton> chatBtn_;
    std::shared_ptr<ATGradientButton> recommendBtn_;
    std::shared_ptr<ATDetailBrandItem> item_;
};
