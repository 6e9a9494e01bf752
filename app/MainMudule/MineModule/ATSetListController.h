// ATSetListController: "设置": "联系客服" (dials the platform's number, shown at the right), "在线客服" (the
// customer-service chat, or "暂无在线客服" when the account carries no contact), "关于Quillory" and
// "用户隐私与规则中心", over the sign-out button "退出登录". Sign-out covers the navigation container with the
// loader "正在退出" and asks the IM channel to sign out; the channel's confirmation lets the tab bar finish the
// sign-out (local sign-out steps, the sign-in page), its refusal shows "退出失败，请稍后重试" for 2 s. When neither
// comes within kSignOutTimeout seconds the loader goes and the same failure text shows, so the page never spins
// for ever; the member stays on the page and may sign out again.
//
// ATSetListCell: a row's title, right-hand text and arrow.
//
// Main thread only; the observers and the time-out hold the page weakly.
#pragma once

#include "foundation/NSTimer.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableView.h"
#include "uikit/controls/UITableViewCell.h"

#include <memory>

class ATSetListCell : public UITableViewCell {
public:
    ATSetListCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATSetListCell"; }
    // Title and right-hand text of the row at `path`; a path outside the two sections changes nothing.
    void configSettingCell(NSIndexPath path);
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& contentLabel() const { return contentLabel_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> titleLabel_, contentLabel_;
    std::shared_ptr<UIImageView> arrowView_;
};

class ATSetListController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr double kSignOutTimeout = 10;
    static constexpr const char* kSignOutFailed = "退出失败，请稍后重试";

    const char* className() const override { return "ATSetListController"; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void exitClicked();
    void didExistAccountFinish();
    void didExistAccountFail();
    bool isSigningOut() const { return signOutTimer_ != nullptr; }

    std::shared_ptr<UITableView> setTableView() const { return setTableView_.lock(); }
    std::shared_ptr<UIButton> exitButton() const { return exitBtn_.lock(); }

    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView&, long section) override { return section == 0 || section == 1 ? 2 : 0; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 55; }
    std::optional<double> heightForFooterInSection(UITableView&, long) override { return 9; }
    std::shared_ptr<UIView> viewForFooterInSection(UITableView&, long) override;
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;

private:
    void createUI();
    void endSignOut();
    std::shared_ptr<UIView> hudView();

    std::weak_ptr<UITableView> setTableView_;
    std::weak_ptr<UIButton> exitBtn_;
    std::shared_ptr<NSTimer> signOutTimer_;
};
