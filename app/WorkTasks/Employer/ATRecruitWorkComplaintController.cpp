// The complaint screen: reasons, "其他", rules and the submission.
#include "WorkTasks/Employer/ATRecruitWorkComplaintController.h"

#include "Classes/Network/ATUdpNetwork.h"
#include "Shared/ATGradientButton.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "WorkTasks/Employer/ATRecruitWorkComplaintCell.h"
#include "WorkTasks/Employer/ATWorkTaskHelper.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIScreen.h"

// Runs the complaint screen from loading the reasons to sending the chosen one. reqForTagList
// fills dataList_ and builds the table and button on its first success, so table_ and commit_ are
// null until then. chooseRow and otherTextChanged record the choice and the typed reason, and
// configCommitStatus decides from both whether the button is enabled. didClickCommitBtn sends what
// note returns. isGrabOrder must be set before the view loads, because the first request already
// depends on it.
void ATRecruitWorkComplaintController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    setTitle("投诉");
    hasInset_ = ATHasHomeIndicatorInset();
    reqForTagList();
}

void ATRecruitWorkComplaintController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false, animated); // the map below hides it
}

// Asks for the reasons of the complainer's side: type "1" when isGrabOrder is set, else "2". On
// failure the reload placeholder is given this same method, so a retry takes the full path again.
void ATRecruitWorkComplaintController::reqForTagList() {
    std::weak_ptr<ATRecruitWorkComplaintController> weak = strongSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.work.getComplainWorkTaskTagCfg", {{"type", isGrabOrder ? "1" : "2"}},
        [weak](unsigned status, std::int32_t, const std::optional<std::string>& message,
               const std::optional<nlohmann::json>& data) {
            // The reply can arrive after the screen is gone; the weak pointer then fails to lock
            // and the reply is dropped.
            auto self = weak.lock();
            if (!self)
                return;
            if (status != ATUdpNetwork::kStatusSuccess) {
                yf_showReloadPlaceholder(*self, message, &ATRecruitWorkComplaintController::reqForTagList);
                return;
            }
            // Emptied first, so that a repeated load does not add the rows twice.
            self->dataList_.clear();
            // Entries that are not reason objects are skipped.
            for (auto& item : ATComplaintTagItem::keyTable().arrayFromJson(data ? *data : nlohmann::json()))
                self->dataList_.push_back(std::make_shared<ATComplaintTagItem>(std::move(item)));
            // Two local rows follow the server's reasons: tagType 1 is "其他" and 2 is the rules
            // text. The order matters because chooseRow takes the last row for the rules. Five
            // reasons give rows 0 to 4, "其他" at 5 and the rules at 6.
            for (std::uint64_t kind : {1u, 2u}) {
                auto extra = std::make_shared<ATComplaintTagItem>();
                extra->tagType = kind;
                self->dataList_.push_back(extra);
            }
            if (!self->table_)
                self->createUI();
            else
                self->table_->reloadData();
        });
}

void ATRecruitWorkComplaintController::createUI() {
    UIView& root = *view();
    table_ = UITableView::create(CGRectZero);
    table_->setBackgroundColor(UIColor::whiteColor());
    table_->separatorStyle = UITableViewCellSeparatorStyle::none;
    table_->estimatedRowHeight = 60;
    table_->keyboardDismissMode = UIScrollViewKeyboardDismissMode::onDrag;
    table_->setTableFooterView(UIView::create());
    const double width = UIScreen::mainScreen().bounds().size.width;
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, width, 46));
    auto caption = ATWorkTaskHelper::label(UIFont::boldSystemFontOfSize(17), UIColor_textBlackColor());
    caption->setFrame(CGRectMake(23, 16, 300, 20));
    caption->setText("选择投诉原因");
    header->addSubview(caption);
    table_->setTableHeaderView(header);
    table_->registerCell("ATRecruitWorkComplaintCell", [](const std::string& id) {
        return std::make_shared<ATRecruitWorkComplaintCell>(UITableViewCellStyle::defaultStyle, id);
    });
    table_->registerCell("ATRecruitWorkComplaintTextCell", [](const std::string& id) {
        return std::make_shared<ATRecruitWorkComplaintTextCell>(UITableViewCellStyle::defaultStyle, id);
    });
    table_->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    table_->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    root.addSubview(table_);
    commit_ = ATGradientButton::create();
    commit_->setTitle(std::string("提交"), UIControlStateNormal);
    commit_->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    commit_->setTitleColor(UIColor_textBlackColor(), UIControlStateNormal);
    commit_->setTitleColor(UIColor_textDarkGrayColor(), UIControlStateHighlighted);
    commit_->setMCornerRadius(22);
    // Nothing is chosen yet, so the button starts disabled; configCommitStatus enables it later.
    commit_->setEnabled(false);
    // The controller owns the button and the button owns this closure, so a strong pointer here
    // would form a cycle.
    std::weak_ptr<ATRecruitWorkComplaintController> weak = strongSelf(this);
    commit_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->didClickCommitBtn();
        },
        UIControlEventTouchUpInside);
    root.addSubview(commit_);
    // The table and the button get their frames in viewDidLayoutSubviews, which may already have
    // run before the reply came, so another pass is requested.
    root.setNeedsLayout();
}

void ATRecruitWorkComplaintController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    // Layout also runs before the reasons arrive, when there is no table or button to place.
    if (!table_)
        return;
    const CGSize s = view()->bounds().size;
    // In a view 800 points high without the inset, the button starts at 800 - 12 - 44 = 744 and
    // the table ends at 732, 12 points above it. With the inset these are 710 and 698.
    const double bottom = hasInset_ ? 46 : 12;
    commit_->setFrame(CGRectMake(12, s.height - bottom - 44, s.width - 24, 44));
    table_->setFrame(CGRectMake(0, 0, s.width, std::max(0.0, s.height - bottom - 44 - 12)));
}

std::shared_ptr<UITableViewCell> ATRecruitWorkComplaintController::cellForRowAtIndexPath(UITableView& table,
                                                                                         NSIndexPath path) {
    if (path.row < 0 || path.row >= long(dataList_.size()))
        return std::make_shared<UITableViewCell>(UITableViewCellStyle::defaultStyle, "plain");
    const auto& item = dataList_[std::size_t(path.row)];
    if (item->tagType == 2) {
        auto cell = std::dynamic_pointer_cast<ATRecruitWorkComplaintTextCell>(
            table.dequeueReusableCellWithIdentifier("ATRecruitWorkComplaintTextCell", path));
        if (cell)
            cell->configCell(isGrabOrder);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ATRecruitWorkComplaintCell>(
        table.dequeueReusableCellWithIdentifier("ATRecruitWorkComplaintCell", path));
    if (!cell)
        return cell;
    // The typed text comes from the controller, so it survives reloads and cell reuse.
    cell->configList(*item, otherText_.value_or(""));
    std::weak_ptr<ATRecruitWorkComplaintController> weak = strongSelf(this);
    // Set again on each pass, since a reused cell may carry an earlier block. The cell is held by
    // the controller's table, hence the weak pointer.
    cell->didInputCellTextChangedBlock = [weak](const std::string& text) {
        if (auto self = weak.lock())
            self->otherTextChanged(text);
    };
    return cell;
}

// Must pick the row kind by the same tagType test as cellForRowAtIndexPath, or a cell would get
// the height of the other kind.
std::optional<double> ATRecruitWorkComplaintController::heightForRowAtIndexPath(UITableView& table, NSIndexPath path) {
    if (path.row < 0 || path.row >= long(dataList_.size()))
        return 0.0;
    const auto& item = *dataList_[std::size_t(path.row)];
    if (item.tagType == 2)
        return ATRecruitWorkComplaintTextCell::rowHeight(isGrabOrder, table.bounds().size.width);
    return ATRecruitWorkComplaintCell::rowHeight(item);
}

void ATRecruitWorkComplaintController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    chooseRow(path.row);
}

void ATRecruitWorkComplaintController::chooseRow(long row) {
    // With 7 rows, 0 to 5 can be chosen and 6 is refused. An empty list makes the limit -1, so
    // every row is refused.
    if (row < 0 || row >= long(dataList_.size()) - 1)
        return; // the rules row, or outside the list
    // The old choice is cleared before the new one is set, so tapping the chosen row again leaves
    // it chosen.
    if (selected_)
        selected_->isSelected = false;
    selected_ = dataList_[std::size_t(row)];
    selected_->isSelected = true;
    // A reload is needed for more than the circles: the "其他" row changes between 56 and 158 points
    // as it is chosen or left.
    table_->reloadData();
    configCommitStatus();
}

// Stores the text and updates the button without reloading the table, which would rebuild the row
// being typed in. The text is kept when another reason is chosen, so going back to "其他" shows it
// again.
void ATRecruitWorkComplaintController::otherTextChanged(const std::string& text) {
    otherText_ = text;
    configCommitStatus();
}

void ATRecruitWorkComplaintController::configCommitStatus() {
    if (!commit_)
        return;
    // "其他" needs typed text as well: otherText_ is unset until the first edit and may be emptied
    // again, and both disable the button. For other reasons the choice alone is enough.
    if (selected_ && selected_->tagType == 1)
        commit_->setEnabled(otherText_ && !otherText_->empty());
    else
        commit_->setEnabled(selected_ != nullptr);
}

// The reason as it is sent: the typed text for "其他", else the title of the chosen reason. It is
// empty when nothing is chosen, a state in which the button is disabled.
std::string ATRecruitWorkComplaintController::note() const {
    if (!selected_)
        return {};
    return selected_->tagType == 1 ? otherText_.value_or("") : selected_->title;
}

// The note is read when the request is made, so later edits do not change what is sent. A failure
// shows the message and keeps the screen with its choice and text, so the user can submit again;
// success leaves the screen.
void ATRecruitWorkComplaintController::didClickCommitBtn() {
    at_showActivity(view());
    std::weak_ptr<ATRecruitWorkComplaintController> weak = strongSelf(this);
    ATUdpNetwork::shared()->reqWithInterface("qly.work.complainWorkTask", {{"task_id", taskId}, {"note", note()}},
                                             [weak](unsigned status, std::int32_t,
                                                    const std::optional<std::string>& message,
                                                    const std::optional<nlohmann::json>&) {
                                                 auto self = weak.lock();
                                                 if (!self)
                                                     return;
                                                 if (status != ATUdpNetwork::kStatusSuccess) {
                                                     at_showError(self->view(), message, 1.2);
                                                     return;
                                                 }
                                                 at_showSuccessThenPop(*self, "提交成功", 1.2);
                                             });
}
