// The chat file picker: list, ticks, send button and the source menu.
#include "MainMudule/MessageModule/Files/ATFilePickerController.h"

#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "MainMudule/MessageModule/Files/ATFilePickerCell.h"
#include "MainMudule/MessageModule/Files/ATFilePickerMenuView.h"
#include "Shared/ATGradientButton.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "foundation/WeakSelf.h"
#include "packages/navbar/BarButtonFactory.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UINavigationItem.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/UIFont.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Lets the member tick file messages read from the database and hands the ticked ones to a
// callback. The rows are loaded with the view; each tap then changes both the flag on the message
// and selectedList_, which keeps the order of ticking and drives the send button. The flag sits on
// shared message objects, so cancelling or leaving through the menu clears it, while sending
// passes the messages on with it still set. The title capsule opens a menu that is built on first
// use.
constexpr double kSendHeight = 28;

} // namespace

void ATFilePickerController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    setupNavigationItems();
    setupTitleView();
    listTableView_ = UITableView::create(view()->bounds());
    listTableView_->rowHeight = 69;
    listTableView_->separatorColor = UIColor_tableViewSeparatorColor();
    listTableView_->separatorInset = UIEdgeInsets{0, 109, 0, 0};
    listTableView_->setTableFooterView(UIView::create(CGRectZero));
    listTableView_->registerCell(ATFilePickerCell::kReuseIdentifier,
                                 [](const std::string&) { return std::make_shared<ATFilePickerCell>(); });
    listTableView_->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    listTableView_->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    view()->addSubview(listTableView_);
    loadData();
}

void ATFilePickerController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    listTableView_->setFrame(view()->bounds());
}

void ATFilePickerController::setupNavigationItems() {
    // The controller owns these buttons through its navigation item, so a strong capture in their
    // actions would form a cycle and keep it alive.
    auto weak = weakSelf(this);
    navigationItem().setLeftBarButtonItem(
        BarButtonFactory::itemWithTitle("取消", UIFont::systemFontOfSize(17), UIColor_textBlackColor(),
                                        UIColor_textDarkGrayColor(), UIEdgeInsetsZero, [weak] {
                                            if (auto self = weak.lock())
                                                self->cancel();
                                        }));
    auto container = UIView::create(CGRectMake(0, 0, 90, 40));
    // The right edge lies at 80 of the container's 90 points. refreshSendButton keeps that edge,
    // so its widest button, 72, starts at 8 and still fits.
    sendBtn_ = ATGradientButton::create(CGRectMake(90 - 10 - 49, (40 - kSendHeight) / 2, 49, kSendHeight));
    sendBtn_->setMCornerRadius(3);
    sendBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    sendBtn_->setTitle(std::string("发送"), UIControlStateNormal);
    sendBtn_->setEnabled(false);
    sendBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->sendFiles();
        },
        UIControlEventTouchUpInside);
    container->addSubview(sendBtn_);
    auto item = std::make_shared<UIBarButtonItem>();
    item->customView = container;
    navigationItem().setRightBarButtonItem(item);
}

void ATFilePickerController::setupTitleView() {
    auto label = std::make_shared<UILabel>(CGRectZero);
    label->setText("聊天中的文件");
    label->setFont(UIFont::boldSystemFontOfSize(15));
    label->setTextColor(UIColor_textBlackColor());
    label->sizeToFit();
    const double labelWidth = std::ceil(label->frame().size.width);
    // Padding, text, gap, arrow and padding: a label 90 wide gives 14 + 90 + 5 + 18 + 14 = 141.
    const double width = 14 + labelWidth + 5 + 18 + 14;
    titleCapsule_ = UIView::create(CGRectMake(0, 0, width, 28));
    titleCapsule_->setBackgroundColor(*UIColor_colorWithHexString("E2E2E2"));
    titleCapsule_->layer().setCornerRadius(14);
    label->setFrame(CGRectMake(14, 0, labelWidth, 28));
    titleCapsule_->addSubview(label);
    navTitleIndicator_ = std::make_shared<UIImageView>(CGRectMake(14 + labelWidth + 5, 5, 18, 18));
    navTitleIndicator_->setImage(UIImage::imageNamed("icon_nav_picker_indicator"));
    titleCapsule_->addSubview(navTitleIndicator_);
    auto weak = weakSelf(this);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addAction([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->toggleMenu();
    });
    titleCapsule_->addGestureRecognizer(tap);
    navigationItem().titleView = titleCapsule_;
}

void ATFilePickerController::loadData() {
    selectedList_.clear();
    auto rows = ATMessageDBHelper::selectFileMessages();
    if (rows.empty()) {
        yf_showPlaceholderViewWithType(view(), 1, std::optional<std::string>("暂无聊天中的文件"), nullptr);
        return;
    }
    dataList_.assign(rows.begin(), rows.end());
    listTableView_->reloadData();
}

std::shared_ptr<UITableViewCell> ATFilePickerController::cellForRowAtIndexPath(UITableView& table, NSIndexPath path) {
    auto cell = std::static_pointer_cast<ATFilePickerCell>(
        table.dequeueReusableCellWithIdentifier(ATFilePickerCell::kReuseIdentifier, path));
    // A negative row turns into a huge unsigned number and fails this test too.
    if (std::size_t(path.row) < dataList_.size())
        cell->configCell(*dataList_[std::size_t(path.row)]);
    return cell;
}

void ATFilePickerController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    selectRow(std::size_t(path.row));
}

void ATFilePickerController::selectRow(std::size_t row) {
    if (row >= dataList_.size())
        return;
    auto message = dataList_[row];
    if (!message->isSelectedWhenEditing) {
        // The limit is tested only when ticking, so a full list can still be unticked. A refused
        // tick returns before the flag or the list has changed.
        if (selectedList_.size() >= kMaxSelection) {
            at_showError(view(), std::string("文件最多可一次性选择99张"), 1.2);
            return;
        }
        // Flag and list must change together: the cells read the flag, the send button and the
        // callback use the list.
        message->isSelectedWhenEditing = true;
        selectedList_.push_back(message);
    } else {
        message->isSelectedWhenEditing = false;
        // The comparison is by pointer, so just this message object goes, and the others keep
        // their order.
        selectedList_.erase(std::remove(selectedList_.begin(), selectedList_.end(), message), selectedList_.end());
    }
    refreshSendButton();
    // The cells do not watch the flag; the reload configures the visible ones again and so redraws
    // the tick.
    listTableView_->reloadData();
}

void ATFilePickerController::refreshSendButton() {
    const std::size_t n = selectedList_.size();
    double width = 49;
    if (n == 0) {
        sendBtn_->setTitle(std::string("发送"), UIControlStateNormal);
    } else {
        char title[32];
        std::snprintf(title, sizeof title, "发送(%d)", int(n));
        sendBtn_->setTitle(std::string(title), UIControlStateNormal);
        // One digit gets 65 points and two get 72: "发送(9)" is 65 wide, "发送(10)" 72.
        width = n < 10 ? 65 : 72;
    }
    sendBtn_->setEnabled(n > 0);
    CGRect f = sendBtn_->frame();
    // The right edge stays in place while the button grows to the left: x 31 and width 49 become
    // 31 + 49 - 65 = 15 for width 65, and 15 + 65 is again 80.
    f.origin.x = f.origin.x + f.size.width - width;
    f.size.width = width;
    sendBtn_->setFrame(f);
}

void ATFilePickerController::sendFiles() {
    // The callback or the dismissal may drop the last outside reference, so the controller holds
    // itself until the method ends.
    auto keep = strongSelf(this);
    if (sendFileClickBlock)
        sendFileClickBlock(std::vector<std::shared_ptr<ATMessageItem>>(selectedList_));
    dismissViewControllerAnimated(true);
}

void ATFilePickerController::cancel() {
    auto keep = strongSelf(this);
    // A message still held elsewhere would otherwise keep its tick after this page has gone.
    for (const auto& m : selectedList_)
        m->isSelectedWhenEditing = false;
    dismissViewControllerAnimated(true);
}

void ATFilePickerController::makeMenuView() {
    const double top = ATHasHomeIndicatorInset() ? 88 : 64;
    const CGRect screen = UIScreen::mainScreen().bounds();
    // The menu takes the screen height less the top part: 812 with a top of 88 gives 724.
    menuView_ = ATFilePickerMenuView::create(CGRectMake(0, 0, screen.size.width, screen.size.height - top));
    auto weak = weakSelf(this);
    // The menu's own request to hide goes through toggleMenu, so that the flag and the arrow
    // follow. Hiding the list directly would leave the flag set, and the next tap on the title
    // would hide instead of show.
    menuView_->setClickHideHandler([weak] {
        if (auto self = weak.lock())
            self->toggleMenu();
    });
    menuView_->setClickMenuWithIndex([weak](long index) {
        if (auto self = weak.lock())
            self->chooseMenuRow(index);
    });
    view()->addSubview(menuView_);
}

void ATFilePickerController::toggleMenu() {
    if (!menuView_)
        makeMenuView();
    // Flipped first, because both the choice below and the arrow's angle read the new state.
    menuViewDisplayed_ = !menuViewDisplayed_;
    if (menuViewDisplayed_)
        menuView_->showListView(true);
    else
        menuView_->hideListView(true);
    auto arrow = navTitleIndicator_;
    // Open turns the arrow upside down; a full turn when closed is the same orientation as at the
    // start.
    const double angle = menuViewDisplayed_ ? M_PI : 2 * M_PI;
    UIView::animateWithDuration(0.25, [arrow, angle] { arrow->setTransform(CGAffineTransformMakeRotation(angle)); });
}

void ATFilePickerController::chooseMenuRow(long index) {
    // Row 1 is the one that leaves the page; another index, such as 0, changes nothing here.
    if (index != 1)
        return;
    auto keep = strongSelf(this);
    // The ticked messages are not sent on this way out, so their flags are cleared as in cancel.
    for (const auto& m : selectedList_)
        m->isSelectedWhenEditing = false;
    selectedList_.clear();
    // The completion holds its own copy of the callback and does not need the controller, which
    // may be gone by then. Running it after the dismissal lets it present another screen without
    // this page in the way.
    auto block = selectICloudFileBlock;
    dismissViewControllerAnimated(false, [block] {
        if (block)
            block();
    });
}
