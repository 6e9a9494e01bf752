// The role choice page.
#include "LoginModule/ATRoleChooseController.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Database/ATAccountDBHelper.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "LoginModule/ATAccountManager.h"
#include "LoginModule/ATRoleChooseDoneController.h"
#include "Shared/ATCustomNavigationView.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"

#include <algorithm>
#include <cmath>

// Loads the role list, lets the member choose, and submits the choice for approval or review. The
// picker owns the roles and their selection; its callbacks make this page lay itself out again and
// enable or disable the submit button. Views are built once, on the first successful list, and
// later lists only refill the picker. commitHandle gathers the roles, years and invite code, then
// subCodeOf reduces the answer to the number that decides the stored status and the next page.
// Request callbacks hold the page weakly and stop if it has gone.
std::string ATRoleChooseController::roleParameter(const std::vector<ATRoleChooseItem>& roles) {
    return ATRoleChooseItem::roleText(roles);
}

long ATRoleChooseController::subCodeOf(const std::optional<nlohmann::json>& data) {
    // Fail closed: an answer without data, like one without "sub_code", puts the roles under review.
    if (!data || !data->is_object() || !data->contains("sub_code"))
        return 1;
    const auto& code = (*data)["sub_code"];
    // Only whole numbers count here: a JSON 0 returns 0, while 0.0, true and null match neither
    // branch and end in the final return of 1.
    if (code.is_number_integer())
        return code.get<long>();
    if (code.is_string()) {
        const std::string text = code.get<std::string>();
        // Text with no digit at all, such as "ok" or an empty string, is answered with 1 before
        // any parsing, so it can't be mistaken for an approving zero.
        if (text.find_first_of("0123456789") == std::string::npos)
            return 1;
        return ATUdpNetwork::leadingInteger(text);
    }
    return 1;
}

void ATRoleChooseController::viewDidLoad() {
    view()->setBackgroundColor(UIColor::whiteColor());
    if (navigationController())
        navigationController()->setNavigationBarHidden(true, false);
    workYear_.assign(1, '1'); // not `= "1"`: GCC 12 at -O2 warns of an overlap that cannot happen
    requestRoleList();
}

void ATRoleChooseController::requestRoleList() {
    auto weak = weakSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.member.getUserRoleCfg", nlohmann::json::object(),
        [weak](unsigned status, std::int32_t, const std::optional<std::string>& message,
               const std::optional<nlohmann::json>& data) {
            auto self = weak.lock();
            if (!self)
                return;
            if (status != ATUdpNetwork::kStatusSuccess) {
                // The placeholder is given this same method to call on reload, so a failed load
                // can be repeated without leaving the page. Returning here also means no views are
                // built from a failed answer.
                yf_showReloadPlaceholder(*self, message, &ATRoleChooseController::requestRoleList);
                return;
            }
            // scrollView_ doubles as the mark that the views exist. Without the test, a second
            // successful load would add another set of views and replace the members that point to
            // the first.
            if (!self->scrollView_)
                self->buildViews();
            // The views come before the roles because layoutContent dereferences them. A success
            // without data passes a JSON null to the list parser, and the button state is then
            // taken from the new selection.
            self->picker_->setRoles(ATRoleChooseItem::listWithJson(data.value_or(nlohmann::json())));
            self->layoutContent();
            self->updateNextButton();
        });
}

void ATRoleChooseController::buildViews() {
    UIView& root = *view();
    const double width = UIScreen::mainScreen().bounds().size.width;
    const double height = UIScreen::mainScreen().bounds().size.height;
    auto weak = weakSelf(this);

    const double barHeight = ATHasHomeIndicatorInset() ? 88 : 64;
    auto bar = ATCustomNavigationView::initWithTitle("", 1);
    bar->setFrame(CGRectMake(0, 0, width, barHeight));
    bar->setupRightBtnWithNormalImage("btn_nav_close_black_normal", "btn_nav_close_black_high");
    bar->setDidClickRightBtnBlock([weak] {
        if (auto self = weak.lock())
            self->dismissViewControllerAnimated(true);
    });
    root.addSubview(bar);

    const double bottom = ATHasHomeIndicatorInset() ? 46 : 12;
    // Starts disabled, as nothing is chosen yet; updateNextButton enables it once the picker
    // reports a selection.
    nextBtn_ = ATGradientButton::create(CGRectMake(22, height - bottom - 50, width - 44, 50));
    nextBtn_->setTitle("下一步", UIControlStateNormal);
    nextBtn_->setMCornerRadius(25);
    nextBtn_->setEnabled(false);
    nextBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->commitHandle();
        },
        UIControlEventTouchUpInside);
    root.addSubview(nextBtn_);

    // The scroll view fills the space from the bar to 6 pt above the button. On an 812 pt screen
    // with a home indicator the height is 812 - 46 - 50 - 6 - 88 = 622, so it ends at 710 and the
    // button starts at 716.
    scrollView_ = UIScrollView::create(CGRectMake(0, barHeight, width, height - bottom - 50 - 6 - barHeight));
    scrollView_->setBackgroundColor(UIColor::whiteColor());
    scrollView_->showsVerticalScrollIndicator = false;
    scrollView_->showsHorizontalScrollIndicator = false;
    scrollView_->keyboardDismissMode = UIScrollViewKeyboardDismissMode::onDrag;
    root.addSubview(scrollView_);

    titleLabel_ = UILabel::create();
    titleLabel_->setText("Quillory需要知道您的工种/角色才能为您更好的服务，请选择您的角色：");
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(16));
    titleLabel_->setTextColor(UIColor_textBlackColor());
    titleLabel_->setNumberOfLines(0);
    scrollView_->addSubview(titleLabel_);

    // The picker belongs to the page, so its callbacks keep only a weak reference; a strong one
    // would be a cycle. A change can alter the height of the tags as well as the selection, hence
    // both calls.
    picker_->onChange = [weak] {
        if (auto self = weak.lock()) {
            self->layoutContent();
            self->updateNextButton();
        }
    };
    picker_->onTagHeight = [weak] {
        if (auto self = weak.lock(); self && self->scrollView_)
            self->layoutContent();
    };
    tableView_ = picker_->makeTableView(CGRectMake(0, 0, width, 270));
    // The outer scroll view does the scrolling, so the table's own is off and the two don't
    // compete for the same drag.
    tableView_->setScrollEnabled(false);
    scrollView_->addSubview(tableView_);

    tagView_ = picker_->makeTagView(CGRectMake(22, 0, width - 44, 0), true);
    scrollView_->addSubview(tagView_);

    // Captures by reference are fine here because the helper is used only while buildViews runs.
    auto label = [&](const char* text, const UIFont& font) {
        auto l = UILabel::create();
        l->setText(text);
        l->setFont(font);
        l->setTextColor(UIColor_textBlackColor());
        scrollView_->addSubview(l);
        return l;
    };
    yearsLabel_ = label("您从事行业的年限：", UIFont::systemFontOfSize(16));
    // The stepper's value is kept as text in workYear_, which commitHandle checks and sends as
    // "work_age". Until the stepper reports a change, the "1" set in viewDidLoad stands.
    stepper_ = FGNumberStepper::initWithNumber(1, 1, [weak](FGNumberStepper&, int64_t value) {
        if (auto self = weak.lock())
            self->workYear_ = std::to_string(value);
    });
    stepper_->setFont(UIFont_at_regularFontOrSystemOfSize(19));
    scrollView_->addSubview(stepper_);
    yearsUnitLabel_ = label("年", UIFont::systemFontOfSize(16));
    inviteLabel_ = label("请输入Quillory邀请码(选填)", UIFont::boldSystemFontOfSize(16));

    inviteField_ = ATTextField::create();
    inviteField_->setTextFieldType(1);
    inviteField_->setMaxLength(4);
    inviteField_->setPlaceholder("邀请码");
    inviteField_->textAlignment = NSTextAlignment::center;
    inviteField_->setFont(UIFont::boldSystemFontOfSize(24));
    inviteField_->layer().setBorderWidth(1);
    inviteField_->layer().setBorderColor(UIColor_mainColor());
    inviteField_->layer().setCornerRadius(25);
    inviteField_->setClipsToBounds(true);
    scrollView_->addSubview(inviteField_);
}

// Top to bottom inside the scroll view, each part below the one before; the content ends 20 pt under the field.
void ATRoleChooseController::layoutContent() {
    const double width = scrollView_->bounds().size.width;
    const double textWidth = width - 44;
    // Measured against the wrapped width with practically unlimited height, then rounded up so
    // that the last line isn't clipped.
    const double titleHeight = std::max(20.0, std::ceil(titleLabel_->sizeThatFits({textWidth, 1e6}).height));
    titleLabel_->setFrame(CGRectMake(22, 32, textWidth, titleHeight));
    // With a 40 pt title and no tags, y runs 87 for the table, 367 for the tags, 387 for the
    // years, 473 for the invite label and 515 for the field, and the content height comes to 585.
    double y = 32 + titleHeight + 15;
    tableView_->setFrame(CGRectMake(0, y, width, 270));
    y += 270 + 10;
    // The height is read afresh on each pass, so everything below the tags moves when they wrap
    // onto more or fewer lines.
    const double tags = picker_->tagHeight();
    tagView_->setFrame(CGRectMake(22, y, textWidth, tags));
    y += tags + 20;
    // The label takes its natural width because the stepper and the unit are placed one after the
    // other from its right edge.
    const double yearsWidth = std::ceil(yearsLabel_->sizeThatFits({textWidth, 44}).width);
    yearsLabel_->setFrame(CGRectMake(22, y, yearsWidth, 44));
    stepper_->setFrame(CGRectMake(22 + yearsWidth + 12, y, 156, 44));
    yearsUnitLabel_->setFrame(CGRectMake(22 + yearsWidth + 12 + 156 + 10, y, 20, 44));
    y += 44 + 42;
    inviteLabel_->setFrame(CGRectMake(22, y, textWidth, 22));
    y += 22 + 20;
    inviteField_->setFrame(CGRectMake(22, y, textWidth, 50));
    y += 50 + 20;
    scrollView_->setContentSize(CGSizeMake(width, y));
}

// Nothing is refreshed here: layout and button state follow through the callbacks that buildViews
// sets on the picker.
void ATRoleChooseController::selectRoleAtIndex(std::size_t index) {
    picker_->selectRoleAtIndex(index);
}

void ATRoleChooseController::selectSubRoleAtIndex(std::size_t index) {
    picker_->selectSubRoleAtIndex(index);
}

void ATRoleChooseController::updateNextButton() {
    // The button doesn't exist until the first list has loaded, so the call does nothing before
    // that.
    if (nextBtn_)
        nextBtn_->setEnabled(picker_->anySelected());
}

void ATRoleChooseController::commitHandle() {
    // Checked before the activity indicator and the request, so a refused value leaves the page as
    // it was. 80 passes and 81 is refused.
    if (ATUdpNetwork::leadingInteger(workYear_) > 80) {
        at_showError(view(), std::string("从事行业年限不得大于80"), 1.2);
        return;
    }
    at_showActivity(view());
    nlohmann::json params = {{"role", roleParameter(picker_->roles())}, {"work_age", workYear_}};
    // An empty invite code is left out of the request altogether instead of being sent as an empty
    // string.
    if (inviteField_ && !inviteField_->text().empty())
        params["invite_code"] = inviteField_->text();
    auto weak = weakSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.member.setUserRole", params,
        [weak](unsigned status, std::int32_t, const std::optional<std::string>& message,
               const std::optional<nlohmann::json>& data) {
            auto self = weak.lock();
            if (!self)
                return;
            if (status != ATUdpNetwork::kStatusSuccess) {
                at_showError(self->view(), message, 1.2);
                return;
            }
            at_hideHUD(self->view());
            const long code = subCodeOf(data);
            std::string msg;
            if (data && data->is_object() && data->contains("msg") && (*data)["msg"].is_string())
                msg = (*data)["msg"].get<std::string>();
            auto account = ATAccountManager::currentAccount();
            if (account) {
                // 0 stores status 2 and any other code stores 1. This happens before either page
                // change, so the account is already up to date when the next page appears; with no
                // current account the step is skipped and the flow goes on.
                account->professionStatus = code != 0 ? 1 : 2;
                (void)ATAccountDBHelper::updateAccountInfo(*account);
            }
            if (code != 0) {
                auto done = std::make_shared<ATRoleChooseDoneController>();
                done->isFailStatus = false;
                done->displayMsg = msg;
                if (self->navigationController())
                    self->navigationController()->pushViewController(done, true);
                return;
            }
            // The page closes from the message's completion, so the member can read it first. The
            // service's own text is preferred, and the fixed one stands in when it is missing or
            // empty.
            at_showSuccess(self->view(), msg.empty() ? std::string("已审核通过") : msg, 1.2, [weak] {
                if (auto self = weak.lock())
                    self->dismissViewControllerAnimated(true);
            });
        });
}
