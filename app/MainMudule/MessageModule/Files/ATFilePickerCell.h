// ATFilePickerCell: one file message in the chat file picker: tick, type icon, name, size and date. 69 high.
// Main thread only.
#pragma once

#include "Classes/Model/ATMessageItem.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"

class ATFilePickerCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ATFilePickerCell";
    ATFilePickerCell();
    const char* className() const override { return "ATFilePickerCell"; }

    void configCell(const ATMessageItem& message);
    void layoutSubviews() override;

    std::shared_ptr<UIImageView> statusView, typeView;
    std::shared_ptr<UILabel> nameLabel, sizeLabel, dateLabel;
};
