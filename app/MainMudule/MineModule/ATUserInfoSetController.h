// ATUserInfoSetController: "个人资料": the avatar (80 high), the verified name or the real-name state, the phone
// number and whether a payout account is bound ("支付宝(收款账户)": "已授权" / "未授权"), each row read from the
// signed-in account when it is configured. A member who has not started verification (state 0) opens the ID-card
// step from the second row; the payout row presents the bound-account page or the binding form. A binding made
// anywhere ("ATPageRefreshOfBindAliNoti") reloads the table.
//
// ATUserInfoSetHeadCell and ATUserInfoSetNameCell: the avatar row and every other row.
//
// Main thread only.
#pragma once

#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableView.h"
#include "uikit/controls/UITableViewCell.h"

#include <memory>

class ATUserInfoSetHeadCell : public UITableViewCell {
public:
    ATUserInfoSetHeadCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATUserInfoSetHeadCell"; }
    void configAvatarCell();
    const std::shared_ptr<UIImageView>& avatarView() const { return avatarView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> avatarView_;
};

class ATUserInfoSetNameCell : public UITableViewCell {
public:
    ATUserInfoSetNameCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATUserInfoSetNameCell"; }
    // Title, content, font and indicator of the row at (row, section); another position changes nothing.
    void configCell(long row, long section);
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<UIImageView>& accessory() const { return accessory_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> titleLabel_, contentLabel_;
    std::shared_ptr<UIImageView> accessory_;
};

class ATUserInfoSetController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    const char* className() const override { return "ATUserInfoSetController"; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void updateBindInfo();

    const std::shared_ptr<UITableView>& listTableView() const { return table_; }

    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView&, long section) override { return section == 0 ? 3 : 1; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath path) override {
        return path.section == 0 && path.row == 0 ? 80 : 55;
    }
    std::optional<double> heightForFooterInSection(UITableView&, long section) override {
        return section == 0 ? 9 : 0.01;
    }
    std::shared_ptr<UIView> viewForFooterInSection(UITableView&, long) override;
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;

private:
    std::shared_ptr<UITableView> table_;
};
