// ATFilePickerMenuCell: a row of the file picker's source menu (0 "聊天中的文件" with its tick, 1 "iCloud").
// Main thread only.
#pragma once

#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"

class ATFilePickerMenuCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ATFilePickerMenuCell";
    ATFilePickerMenuCell();
    const char* className() const override { return "ATFilePickerMenuCell"; }
    void configCellWithIndex(long index);
    void layoutSubviews() override;

    std::shared_ptr<UIImageView> iconView, statusView;
    std::shared_ptr<UILabel> nameLabel;
};
