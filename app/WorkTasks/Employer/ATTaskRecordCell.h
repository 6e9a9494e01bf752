// ATTaskRecordCell: the task card of the record lists: "(trade)" and the community in one line, the work day, the
// state (on the "全部" tab only), optionally the address, and the other side (avatar, name, figures) with
// "电话联系" for taken tasks. Heights are known from the content (rowHeight), so a screenful of rows lays out
// without measuring cells. ATRecruitWorkerRecordListCell (the employer's rows) and ATGrabOrderRecordCell (the
// worker's) fill it from their records.
//
// Main thread only.
#pragma once

#include "Shared/ATGradientButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"

#include <functional>
#include <memory>
#include <string>

class ATTaskRecordCell : public UITableViewCell {
public:
    struct Content {
        std::string trade, community, date;
        std::string stateText;
        UIColor stateColour;
        bool showsState = false;
        std::optional<std::string> address; // the worker's rows
        bool showsPerson = false;
        std::string avatarUrl, name, figures;
        bool showsCall = false;
    };

    ATTaskRecordCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    void fill(const Content& content);
    static double rowHeight(const Content& content, double width);
    void layoutSubviews() override;

    std::shared_ptr<UIView> containerView, lineView;
    std::shared_ptr<UILabel> titleLabel, dateLabel, statusLabel, addressLabel, nameLabel, percentLabel;
    std::shared_ptr<UIImageView> avatarView;
    std::shared_ptr<ATGradientButton> callBtn;

protected:
    virtual void callBtnClicked() = 0;

private:
    Content content_;
};
