// ATInputMenuCell: a white pill-shaped chip (radius 13) with a 16-point icon and a 12-point status text. An item of
// an unknown type leaves the chip as it was. Main thread only.
#pragma once

#include "MainMudule/MessageModule/Chatting/InputBar/ATInputMenuItem.h"

#include "uikit/controls/UICollectionViewCell.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"

class ATInputMenuCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ATInputMenuCell";
    ATInputMenuCell();
    const char* className() const override { return "ATInputMenuCell"; }
    void configCell(const ATInputMenuItem& item);

    const std::shared_ptr<UIView>& containerView() const { return containerView_; }
    const std::shared_ptr<UIImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> containerView_;
    std::shared_ptr<UIImageView> iconView_;
    std::shared_ptr<UILabel> titleLabel_;
};
