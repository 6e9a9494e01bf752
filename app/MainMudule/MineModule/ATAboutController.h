// ATAboutController: "关于": the logo, "Quillory" and "版本<short version>" over three rows, "投诉" (the feedback
// form), "去评分" (the app's store page, opened outside the app) and "注销账号" (the account log-off web page), and a
// one-line legal notice with the current year at the page's bottom (34 higher on a phone with a home indicator).
//
// Main thread only.
#pragma once

#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableView.h"
#include "uikit/controls/UITableViewCell.h"

#include <memory>
#include <string>

class ATAboutHeaderView : public UIView {
public:
    static constexpr double kHeight = 43 + 60 + 33 + 25 + 3 + 19 + 44;
    static std::shared_ptr<ATAboutHeaderView> create();
    ATAboutHeaderView() : UIView(CGRectZero) {}
    const char* className() const override { return "ATAboutHeaderView"; }
    const std::shared_ptr<UILabel>& versionLabel() const { return versionLabel_; }
    void layoutSubviews() override;

private:
    void setupViews();
    std::shared_ptr<UIImageView> logo_;
    std::shared_ptr<UILabel> nameLabel_, versionLabel_;
    std::shared_ptr<UIView> line_;
};

class ATAboutFooterView : public UIView {
public:
    static constexpr double kHeight = 15 + 17 + 15;
    static std::shared_ptr<ATAboutFooterView> create();
    ATAboutFooterView() : UIView(CGRectZero) {}
    const char* className() const override { return "ATAboutFooterView"; }
    const std::shared_ptr<UILabel>& noticeLabel() const { return label_; }
    // "© <year> Quillory 版权所有".
    static std::string noticeForYear(const std::string& year);
    void layoutSubviews() override;

private:
    void setupViews();
    std::shared_ptr<UILabel> label_;
};

class ATAboutItemCell : public UITableViewCell {
public:
    ATAboutItemCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATAboutItemCell"; }
    // Every row shows its bottom line, the last one included.
    void configTitle(const std::string& title, bool isLast);
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIView>& bottomLine() const { return bottomLine_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> arrowView_;
    std::shared_ptr<UIView> bottomLine_;
};

class ATAboutController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    // The store page: "http://<host>/us/app/id<identifier>".
    static constexpr const char* kStoreHost = "apps.apple.com";
    static constexpr int kStoreIdentifier = 1488000001;
    static std::string storeUrl();

    const char* className() const override { return "ATAboutController"; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    std::shared_ptr<UITableView> tableView() const { return tableView_.lock(); }
    std::shared_ptr<ATAboutFooterView> footerView() const { return footer_.lock(); }

    long numberOfRowsInSection(UITableView&, long) override { return 3; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 54; }
    std::optional<double> heightForHeaderInSection(UITableView&, long) override { return ATAboutHeaderView::kHeight; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long) override { return ATAboutHeaderView::create(); }
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;

private:
    void setupViews();
    std::weak_ptr<UITableView> tableView_;
    std::weak_ptr<ATAboutFooterView> footer_;
};
