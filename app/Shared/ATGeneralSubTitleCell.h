// A table cell with a title at the left, a grey right-aligned subtitle before a disclosure arrow, and at least
// 2 points between the two texts (the subtitle gives way first). Main thread only.
#pragma once

#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"

class ATGeneralSubTitleCell : public UITableViewCell {
public:
    ATGeneralSubTitleCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATGeneralSubTitleCell"; }

    void configTitle(const std::string& title, const std::string& subTitle);

    std::shared_ptr<UILabel> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<UILabel> subTitleLabel() const { return subTitleLabel_.lock(); }
    const std::shared_ptr<UIImageView>& arrowView() const { return arrow_; }

private:
    std::weak_ptr<UILabel> titleLabel_;
    std::weak_ptr<UILabel> subTitleLabel_;
    std::shared_ptr<UIImageView> arrow_;
};
