// ATRecruitWorkComplaintController: "投诉": one reason of the server's list for the complainer's side ("type" "1"
// the worker's, "2" the employer's), or "其他" with a typed text, then the rules row; "提交" sends the reason's
// title (or the typed text) as "note" and pops the screen once "提交成功" has hidden. A failed list shows the
// no-network view with its retry; a failed submission keeps every choice.
//
// Main thread only; completions hold the screen weakly.
#pragma once

#include "WorkTasks/Records/ATComplaintTagItem.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UITableView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ATGradientButton;

class ATRecruitWorkComplaintController : public UIViewController,
                                         public UITableViewDataSource,
                                         public UITableViewDelegate {
public:
    const char* className() const override { return "ATRecruitWorkComplaintController"; }
    std::string taskId;
    bool isGrabOrder = false;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void reqForTagList();
    void createUI();
    void configCommitStatus();
    void didClickCommitBtn();
    // A row chosen as a tap does.
    void chooseRow(long row);
    // Text typed into the "其他" box.
    void otherTextChanged(const std::string& text);

    const std::vector<std::shared_ptr<ATComplaintTagItem>>& dataList() const { return dataList_; }
    const std::shared_ptr<ATComplaintTagItem>& selectTagItem() const { return selected_; }
    const std::optional<std::string>& otherText() const { return otherText_; }
    std::shared_ptr<UITableView> listTableView() const { return table_; }
    std::shared_ptr<ATGradientButton> commitBtn() const { return commit_; }
    // The note that "提交" would send now.
    std::string note() const;

    long numberOfRowsInSection(UITableView&, long) override { return long(dataList_.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath path) override;
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;

private:
    std::vector<std::shared_ptr<ATComplaintTagItem>> dataList_;
    std::shared_ptr<ATComplaintTagItem> selected_;
    std::optional<std::string> otherText_;
    std::shared_ptr<UITableView> table_;
    std::shared_ptr<ATGradientButton> commit_;
    bool hasInset_ = false;
};
