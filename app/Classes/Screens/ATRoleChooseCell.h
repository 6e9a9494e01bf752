// ATRoleChooseCell: the table row of one role: the selection mark (21 x 21, 21 pt from the left, centred) and the
// role's name 10 pt right of it (system 16, the app's black text), on a clear selected background. Rows that list
// roles reuse it under the identifier "ATRoleChooseCell". Main thread only.
#pragma once

#include "Classes/Manager/Account/ATRoleChooseItem.h"

#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"

class ATRoleChooseCell : public UITableViewCell {
public:
    static inline const std::string kReuseIdentifier = "ATRoleChooseCell";
    explicit ATRoleChooseCell(const std::string& reuseIdentifier = kReuseIdentifier);
    const char* className() const override { return "ATRoleChooseCell"; }

    // Shows the item's name and its mark: "icon_commom_select_status_selected" when selected, else "_normal".
    void configList(const ATRoleChooseItem& item);

    const std::shared_ptr<UIImageView>& statusImageView() const { return statusImageView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> statusImageView_;
    std::shared_ptr<UILabel> nameLabel_;
};
