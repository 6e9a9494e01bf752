// The settings page.
#include "MainMudule/MineModule/ATSetListController.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Network/ATIMClientManager.h"
#include "LoginModule/ATAccountManager.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "LoginModule/ATPrivacyPolicyController.h"
#include "MainMudule/MineModule/ATAboutController.h"
#include "MainMudule/MineModule/ATMineServiceChat.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/Log.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"

ATSetListCell::ATSetListCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(UIFont::systemFontOfSize(17));
    titleLabel_->setTextColor(UIColor_textBlackColor());
    contentLabel_ = std::make_shared<UILabel>();
    contentLabel_->setFont(UIFont_at_regularFontOrSystemOfSize(17));
    contentLabel_->setTextColor(UIColor_textLightGrayColor());
    contentLabel_->setTextAlignment(NSTextAlignment::right);
    contentLabel_->setNumberOfLines(0);
    arrowView_ = std::make_shared<UIImageView>(UIImage::imageNamed("icon_common_cell_indicator_gray"));
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(contentLabel_);
    contentView()->addSubview(arrowView_);
}

// Both labels are written on each call, since a reused cell may come from another row: the
// right-hand text is emptied wherever the telephone number does not belong.
void ATSetListCell::configSettingCell(NSIndexPath path) {
    static const char* const kTitles[2][2] = {{"联系客服", "在线客服"}, {"关于Quillory", "用户隐私与规则中心"}};
    // Both indexes go straight into the 2 x 2 title table, so this range test must stay ahead of
    // the lookup and grow with the table.
    if (path.section < 0 || path.section > 1 || path.row < 0 || path.row > 1)
        return;
    titleLabel_->setText(kTitles[path.section][path.row]);
    auto account = ATAccountManager::currentAccount();
    // The whole && chain is the condition: the number shows only for the first row of the first
    // section and with an account present. An account without a number gives "".
    contentLabel_->setText(path.section == 0 && path.row == 0 && account ? account->officialTel.value_or("")
                                                                         : std::string());
}

void ATSetListCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    titleLabel_->setFrame(CGRectMake(16, (size.height - 25) / 2, 160, 25));
    arrowView_->setFrame(CGRectMake(size.width - 16 - 6, (size.height - 12) / 2, 6, 12));
    // Leaves 6 points between text and arrow. In a cell 375 wide the text ends at 347 and gets 167
    // points from its start at 180, which is 4 past the title's end at 176.
    const double right = size.width - 16 - 6 - 6;
    contentLabel_->setFrame(CGRectMake(180, 0, std::max(0.0, right - 180), size.height));
}

void ATSetListController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("设置");
    view()->setBackgroundColor(UIColor::whiteColor());
    createUI();
    auto weak = weakSelf(this);
    auto& center = NSNotificationCenter::defaultCenter();
    // These posts are not tied to a sign-out begun on this page, so either handler may run with no
    // timer set; endSignOut allows for that.
    center.addObserver(weak, ATUserDidUDPExistSuccessNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->didExistAccountFinish();
    });
    center.addObserver(weak, ATUserDidUDPExistFailNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->didExistAccountFail();
    });
}

void ATSetListController::createUI() {
    auto table = UITableView::create(CGRectZero);
    table->setBackgroundColor(UIColor_commonBackgroundColor());
    table->separatorColor = UIColor_tableViewSeparatorColor();
    table->separatorInset = UIEdgeInsetsMake(0, 15, 0, 0);
    table->rowHeight = 55;
    // The identifier must match the one cellForRowAtIndexPath dequeues, and the class made here
    // must be the one it casts to.
    table->registerCell("ATSettingCell", [](const std::string& id) {
        return std::make_shared<ATSetListCell>(UITableViewCellStyle::defaultStyle, id);
    });
    auto exit = UIButton::buttonWithType(UIButtonType::system);
    // The button serves as the table's footer, which takes its height from its own frame, so it is
    // sized here and not in viewDidLayoutSubviews. 55 matches the rows.
    exit->setFrame(CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, 55));
    exit->setBackgroundColor(UIColor::whiteColor());
    exit->setTitle(std::string("退出登录"), UIControlStateNormal);
    exit->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    exit->setTitleColor(UIColor_colorWithHexString("#EC5132").value_or(UIColor::redColor()), UIControlStateNormal);
    // The page's view tree holds the button and thus this action; a strong capture would close the
    // circle and keep the page alive.
    auto weak = weakSelf(this);
    exit->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->exitClicked();
        },
        UIControlEventTouchUpInside);
    table->setTableFooterView(exit);
    table->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    table->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    view()->addSubview(table);
    // The page keeps weak pointers only. The table is owned by the view and the button by the
    // table, so both must be attached before the local pointers go out of scope.
    setTableView_ = table;
    exitBtn_ = exit;
}

void ATSetListController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    const double top = 12; // under the navigation bar
    // Before createUI has run, or once the table is gone, there is nothing to lay out.
    if (auto table = setTableView_.lock())
        table->setFrame(CGRectMake(0, top, size.width, std::max(0.0, size.height - top)));
}

std::shared_ptr<UITableViewCell> ATSetListController::cellForRowAtIndexPath(UITableView& table, NSIndexPath path) {
    auto cell =
        std::dynamic_pointer_cast<ATSetListCell>(table.dequeueReusableCellWithIdentifier("ATSettingCell", path));
    // A failed cast gives a null cell, which is returned unconfigured.
    if (cell)
        cell->configSettingCell(path);
    return cell;
}

std::shared_ptr<UIView> ATSetListController::viewForFooterInSection(UITableView&, long) {
    auto footer = UIView::create();
    footer->setBackgroundColor(UIColor_commonBackgroundColor());
    return footer;
}

void ATSetListController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) {
    // Clears the highlight first, so the row is not still selected when the member comes back from
    // a pushed page.
    table.deselectRowAtIndexPath(path, true);
    auto* nav = navigationController();
    if (path.section == 0 && path.row == 0) {
        auto account = ATAccountManager::currentAccount();
        ATControllerPushHelper::displayCallWithTel(account ? account->officialTel : std::nullopt);
    } else if (path.section == 0 && path.row == 1) {
        // Needs no test of `nav` here: open handles a null one itself by showing its message on
        // this page's view.
        ATMineServiceChat::open(nav, view());
    } else if (path.section == 1 && path.row == 0 && nav) {
        nav->pushViewController(std::make_shared<ATAboutController>(), true);
    } else if (path.section == 1 && path.row == 1 && nav) {
        nav->pushViewController(std::make_shared<ATPrivacyPolicyController>(), true);
    }
}

// Showing the loader, hiding it and showing the error all go through here, so they address one
// view while the page stays in its container. Outside a container the page's own view serves.
std::shared_ptr<UIView> ATSetListController::hudView() {
    auto* nav = navigationController();
    return nav ? nav->view() : view();
}

void ATSetListController::exitClicked() {
    // The loader and the timer are both in place before logout is called. Were the outcome to
    // arrive during that call, a timer started afterwards would outlive it and report a failure 10
    // seconds after a finished sign-out.
    at_showKJSMessage(hudView(), "正在退出");
    auto weak = weakSelf(this);
    // Another tap restarts the wait: with taps at 0 and 4 seconds, the first timer is cancelled
    // and the time-out falls at 14.
    if (signOutTimer_)
        signOutTimer_->invalidate();
    signOutTimer_ = NSTimer::scheduledTimerWithTimeInterval(kSignOutTimeout, false, [weak](NSTimer&) {
        if (auto self = weak.lock()) {
            LOG_WARN("账号登陆退出_退出超时");
            self->didExistAccountFail();
        }
    });
    ATIMClientManager::shared()->logout();
}

// Both outcomes call this first, so a pending time-out cannot report failure after an answer has
// come. Dropping the pointer also turns isSigningOut false; with no timer the call changes
// nothing.
void ATSetListController::endSignOut() {
    if (signOutTimer_)
        signOutTimer_->invalidate();
    signOutTimer_.reset();
}

void ATSetListController::didExistAccountFinish() {
    endSignOut();
    LOG_WARN("账号登陆退出_退出成功");
    at_hideHUD(hudView());
}

// Shared by the channel's refusal and the time-out. A time-out therefore logs two lines, its own
// and the failure below, which tells the two cases apart in the log.
void ATSetListController::didExistAccountFail() {
    endSignOut();
    LOG_WARN("账号登陆退出_退出失败");
    at_showError(hudView(), std::string(kSignOutFailed), 2);
}
