// ATBrandChooseSubListCell: the picker's brand row: a fixed round mark, the logo (page background until it loads),
// the name, "守约率:" with the kept rate and "奖金:" with the bonus rate or range. 90 high. Main thread only.
#pragma once

#include "MainMudule/HomePageModule/Model/ATHomePageBrandItem.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"
#include "uikit/views/NSLayoutConstraint.h"

#include <memory>

class ATBrandChooseSubListCell : public UITableViewCell {
public:
    ATBrandChooseSubListCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATBrandChooseSubListCell"; }
    void configList(const ATHomePageBrandItem& item);
    // "奖金:" and the rate: one figure when the two texts are equal, else "min%~max%".
    static std::string bonusText(const std::string& minRatio, const std::string& maxRatio);

    const std::shared_ptr<UIImageView>& statusView() const { return statusView_; }
    const std::shared_ptr<UIImageView>& logoView() const { return logoView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& scoreLabel() const { return scoreLabel_; }
    const std::shared_ptr<UILabel>& earnLabel() const { return earnLabel_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> statusView_, logoView_;
    std::shared_ptr<UILabel> nameLabel_, scoreLabel_, earnLabel_;
};
