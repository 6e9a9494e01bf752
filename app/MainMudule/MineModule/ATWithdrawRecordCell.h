// ATWithdrawRecordCell: one withdrawal: the channel icon (WeChat for way 0, else Alipay), the title, the time, the
// information line and the amount. State 0 shows the information and the amount in "#FF7800"; state 2 the
// information in "#ED583A" and the amount in black; any other state "-" before the amount in black. Every row
// claims the three lines it draws (95 points), whatever its state, so no line reaches into the next row.
//
// ATPrizeRecordCell: one bonus: the prize icon, title, information, time and "+" before the amount; 95 points.
//
// Main thread only; the content view owns the subviews.
#pragma once

#include "MainMudule/MineModule/ATWithdrawRecordItem.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"

#include <memory>

class ATWithdrawRecordCell : public UITableViewCell {
public:
    static constexpr double kRowHeight = 95;
    ATWithdrawRecordCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATWithdrawRecordCell"; }
    void configList(const ATWithdrawRecordItem& item);

    const std::shared_ptr<UIImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<UILabel>& infoLabel() const { return infoLabel_; }
    const std::shared_ptr<UILabel>& amountLabel() const { return amountLabel_; }

    void layoutSubviews() override;

protected:
    void commonInit(bool withInfoFirst);
    std::shared_ptr<UIImageView> iconView_;
    std::shared_ptr<UILabel> titleLabel_, dateLabel_, infoLabel_, amountLabel_;
    bool infoFirst_ = false; // the information line above the time (the prize rows)
};

class ATPrizeRecordCell : public ATWithdrawRecordCell {
public:
    ATPrizeRecordCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATPrizeRecordCell"; }
    void configList(const ATPrizeRecordItem& item);
};
