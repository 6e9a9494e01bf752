// The profile page.
#include "MainMudule/MineModule/ATUserInfoSetController.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "LoginModule/ATAccountManager.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "MainMudule/MineModule/ATBindAliController.h"
#include "MainMudule/MineModule/ATBindAliInfoController.h"
#include "MainMudule/MineModule/ATMineNotifications.h"
#include "Shared/ATNavigationController.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/WeakSelf.h"
#include "packages/webimage/UIImageView+WebCache.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"

namespace {

// Puts the label into the cell's content view without a frame; the calling cell keeps the returned
// pointer and places the label in its layoutSubviews.
std::shared_ptr<UILabel> rowTitle(UITableViewCell& cell, const std::string& text) {
    auto l = std::make_shared<UILabel>();
    l->setText(text);
    l->setFont(UIFont::systemFontOfSize(16));
    l->setTextColor(UIColor_textBlackColor());
    cell.contentView()->addSubview(l);
    return l;
}

// A payout account counts as bound when the signed-in account has a non-empty aliPaymentName; no
// account, no name and "" all read as unbound. The row's text and the tap on it both ask here, so
// they follow the same rule.
bool payoutBound() {
    auto account = ATAccountManager::currentAccount();
    return account && !account->aliPaymentName.value_or("").empty();
}

} // namespace

ATUserInfoSetHeadCell::ATUserInfoSetHeadCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    titleLabel_ = rowTitle(*this, "头像");
    avatarView_ = std::make_shared<UIImageView>();
    avatarView_->setContentMode(UIViewContentMode::scaleAspectFill);
    avatarView_->setClipsToBounds(true);
    // Half of the 54-point side set in layoutSubviews, which makes the avatar round; the two must
    // change together.
    avatarView_->layer().setCornerRadius(27);
    contentView()->addSubview(avatarView_);
}

void ATUserInfoSetHeadCell::configAvatarCell() {
    auto account = ATAccountManager::currentAccount();
    // Without an account or an address the request gets an empty string, and the plain-colour
    // image is passed as the placeholder.
    sd_setImageWithURL(avatarView_, account ? account->avatarUrl.value_or("") : std::string(),
                       UIImage_imageWithColor(UIColor_commonBackgroundColor()));
}

void ATUserInfoSetHeadCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    titleLabel_->setFrame(CGRectMake(16, (size.height - 20) / 2, 120, 20));
    // The top is fixed at 13, so the avatar is centred only in a row 80 high (13 + 54 + 13); the
    // title beside it follows the actual height.
    avatarView_->setFrame(CGRectMake(size.width - 16 - 54, 13, 54, 54));
}

ATUserInfoSetNameCell::ATUserInfoSetNameCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    // Starts empty because this one class serves several rows; configCell writes the title that
    // fits.
    titleLabel_ = rowTitle(*this, "");
    contentLabel_ = std::make_shared<UILabel>();
    contentLabel_->setTextColor(UIColor_textDarkGrayColor());
    contentLabel_->setTextAlignment(NSTextAlignment::right);
    contentLabel_->setNumberOfLines(0);
    contentView()->addSubview(contentLabel_);
    accessory_ = std::make_shared<UIImageView>(UIImage::imageNamed("icon_common_cell_indicator_gray"));
    contentView()->addSubview(accessory_);
}

// Takes the row first and the section second, the reverse of an index path's usual order. Both are
// long, so swapped arguments would compile and pick the wrong row. Each branch sets title, text,
// font and arrow, because a reused cell still carries those of its former row.
void ATUserInfoSetNameCell::configCell(long row, long section) {
    auto account = ATAccountManager::currentAccount();
    const UIFont regular = UIFont_at_regularFontOrSystemOfSize(16);
    if (section == 0 && row == 1) {
        // No account reads as status 0, so inside the status 1 branch the account is certain to
        // exist.
        const std::uint64_t status = account ? account->authStatus : 0;
        if (status == 1) {
            titleLabel_->setText("姓名");
            contentLabel_->setText(account->nickName.value_or(""));
        } else {
            titleLabel_->setText("实名认证");
            // Any status other than 1 and 2 reads as not verified, as does a missing account.
            contentLabel_->setText(status == 2 ? "等待审核中" : "未实名认证");
        }
        contentLabel_->setFont(UIFont::systemFontOfSize(16));
        accessory_->setHidden(status == 1);
    } else if (section == 0 && row == 2) {
        titleLabel_->setText("电话");
        contentLabel_->setText(account ? account->phone.value_or("") : std::string());
        contentLabel_->setFont(regular);
        accessory_->setHidden(true);
    } else if (section == 1 && row == 0) {
        titleLabel_->setText("支付宝(收款账户)");
        contentLabel_->setText(payoutBound() ? "已授权" : "未授权");
        contentLabel_->setFont(regular);
        accessory_->setHidden(false);
    } else {
        // An unknown row leaves the cell as it was and skips the layout request.
        return;
    }
    // The text's right edge depends on whether the arrow is hidden, which may just have changed,
    // so the cell must be laid out again.
    setNeedsLayout();
}

void ATUserInfoSetNameCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    // Fixed offsets: 15 + 25 + 15 centres the title in a row 55 high, while the arrow and the text
    // follow the real height.
    titleLabel_->setFrame(CGRectMake(16, 15, 160, 25));
    accessory_->setFrame(CGRectMake(size.width - 16 - 6, (size.height - 12) / 2, 6, 12));
    // A hidden arrow gives its room to the text. In a cell 375 wide the text ends at 359 without
    // the arrow and at 347 with it, so it is 179 or 167 wide.
    const double right = accessory_->isHidden() ? size.width - 16 : size.width - 16 - 6 - 6;
    contentLabel_->setFrame(CGRectMake(180, 0, std::max(0.0, right - 180), size.height));
}

void ATUserInfoSetController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("个人资料");
    view()->setBackgroundColor(UIColor::whiteColor());
    table_ = UITableView::create(CGRectZero);
    table_->setBackgroundColor(UIColor::whiteColor());
    table_->separatorColor = UIColor_tableViewSeparatorColor();
    table_->separatorInset = UIEdgeInsetsMake(0, 16, 0, 0);
    table_->estimatedRowHeight = 60;
    // An empty footer stops a plain table from drawing separators for blank rows below the last
    // one.
    table_->setTableFooterView(UIView::create());
    // Each identifier must match the one used in cellForRowAtIndexPath, which also casts the cell
    // to the class made here.
    table_->registerCell("ATUserInfoSetHeadCell", [](const std::string& id) {
        return std::make_shared<ATUserInfoSetHeadCell>(UITableViewCellStyle::defaultStyle, id);
    });
    table_->registerCell("ATUserInfoSetNameCell", [](const std::string& id) {
        return std::make_shared<ATUserInfoSetNameCell>(UITableViewCellStyle::defaultStyle, id);
    });
    table_->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    table_->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    view()->addSubview(table_);
    auto weak = weakSelf(this);
    // The observer holds the page weakly, so a binding announced after the page has gone is
    // ignored.
    NSNotificationCenter::defaultCenter().addObserver(weak, ATPageRefreshOfBindAliNoti, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->updateBindInfo();
    });
}

void ATUserInfoSetController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    // table_ is used unchecked, here and in updateBindInfo; both rely on viewDidLoad having
    // created it.
    table_->setFrame(view()->bounds());
}

// The rows read the current account while being configured, so the new payout name must be in the
// account before the notification is posted; otherwise the reload shows the old state again.
void ATUserInfoSetController::updateBindInfo() {
    table_->reloadData();
}

std::shared_ptr<UITableViewCell> ATUserInfoSetController::cellForRowAtIndexPath(UITableView& table, NSIndexPath path) {
    if (path.section == 0 && path.row == 0) {
        auto cell = std::dynamic_pointer_cast<ATUserInfoSetHeadCell>(
            table.dequeueReusableCellWithIdentifier("ATUserInfoSetHeadCell", path));
        if (cell)
            cell->configAvatarCell();
        return cell;
    }
    // Every path except the avatar's comes here, so a new row needs a branch in configCell or it
    // shows an unfilled or reused cell.
    auto cell = std::dynamic_pointer_cast<ATUserInfoSetNameCell>(
        table.dequeueReusableCellWithIdentifier("ATUserInfoSetNameCell", path));
    if (cell)
        cell->configCell(path.row, path.section);
    return cell;
}

std::shared_ptr<UIView> ATUserInfoSetController::viewForFooterInSection(UITableView&, long) {
    auto footer = UIView::create();
    footer->setBackgroundColor(UIColor_commonBackgroundColor());
    return footer;
}

void ATUserInfoSetController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    auto* nav = navigationController();
    // The avatar and telephone rows match neither branch, so a tap there only clears the
    // highlight.
    if (path.section == 0 && path.row == 1) {
        auto account = ATAccountManager::currentAccount();
        // Only status 0 of an existing account opens the card page; verified and waiting members
        // get no page. The page is looked up by class name, and a null result presents nothing. It
        // is presented, not pushed, and so gets a navigation controller of its own.
        if (account && account->authStatus == 0)
            if (auto card = ATControllerPushHelper::screenForClassName("ATAuthCardController"))
                presentViewController(ATNavigationController::create(card), true);
    } else if (path.section == 1 && path.row == 0 && nav) {
        // The choice is made at the time of the tap and not from the text on the row, so a binding
        // made since the last reload already leads to the account's details and not to the binding
        // form.
        std::shared_ptr<UIViewController> page;
        if (payoutBound())
            page = std::make_shared<ATBindAliInfoController>();
        else
            page = std::make_shared<ATBindAliController>();
        nav->presentViewController(page, true);
    }
}
