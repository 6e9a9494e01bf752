// ATOwnerListCell: one owner row: the name (bold 16), the phone beside it, the address under it and the edit icon.
// Main thread only.
#pragma once

#include "MainMudule/HomePageModule/Model/ATOwnerListItem.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"

#include <memory>

class ATOwnerListCell : public UITableViewCell {
public:
    static constexpr double kHeight = 17 + 20 + 7 + 18 + 17;
    ATOwnerListCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATOwnerListCell"; }
    void configList(const ATOwnerListItem& owner);
    void layoutSubviews() override;
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& phoneLabel() const { return phoneLabel_; }
    const std::shared_ptr<UILabel>& addressLabel() const { return addressLabel_; }

private:
    std::shared_ptr<UILabel> nameLabel_, phoneLabel_, addressLabel_;
    std::shared_ptr<UIImageView> editView_;
};
