/*
 * Builds the form only once the role list has arrived. viewDidLoad settles the starting years and
 * sends the request; a successful answer creates the controls, ticks the account's roles, then
 * evaluates the button and places the lower half of the page. From then on text edits and picker
 * changes lead back to configStatusView, and the stepper writes into workYear_. didClickNextBtn
 * reads the fields, the picker and workYear_ as they stand at the tap, so corrections made here
 * replace the scanned values.
 */
#include "MainMudule/AuthModule/ATAuthCardInfoController.h"

#include "MainMudule/AuthModule/ATAuthStepLayout.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "Classes/Screens/ATRoleChooseCell.h"
#include "MainMudule/AuthModule/ATAuthCardCheckController.h"
#include "MainMudule/AuthModule/ATAuthDateRule.h"
#include "MainMudule/AuthModule/BDFaceActionLiveConfig.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "foundation/Utf16.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/text/UIFont.h"

#include <algorithm>
#include <cmath>

namespace {

// Counts UTF-16 units, not the bytes of the std::string: "张三" gives 2, although it takes 6 bytes
// in UTF-8.
std::size_t characters(const std::string& text) {
    return Utf16::length(text);
}

} // namespace

void ATAuthCardInfoController::viewDidLoad() {
    // The face step's demonstration frames are read while the member checks this page, so the first action's
    // demonstration can play as soon as the face step asks for it.
    BDFaceRemindAnimationView::warmFrames();
    view()->setBackgroundColor(UIColor::whiteColor());
    setTitle("实名认证");
    auto account = ATCurrentAccountSource::currentAccount();
    // The stepper shows at least 1; the years handed on start at what it shows.
    const long stored = account && account->workAge ? ATUdpNetwork::leadingInteger(*account->workAge) : 0;
    // No account, or one without workAge, has given 0 here and so starts at "1"; a stored 7 starts
    // at "7".
    workYear_ = std::to_string(std::max(1L, stored));
    reqListInfo();
}

// Serves as the first load and as the action of the reload placeholder. The callback holds the
// page weakly, so a pending request does not keep a closed page alive.
void ATAuthCardInfoController::reqListInfo() {
    auto weak = weakSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.member.getUserRoleCfg", nlohmann::json::object(),
        [weak](unsigned status, std::int32_t, const std::optional<std::string>& message,
               const std::optional<nlohmann::json>& data) {
            auto self = weak.lock();
            if (!self)
                return;
            if (status != ATUdpNetwork::kStatusSuccess) {
                yf_showReloadPlaceholder(*self, message, &ATAuthCardInfoController::reqListInfo);
                return;
            }
            // createUI sets scrollView_, so the controls are built once; a further successful
            // answer keeps the existing fields and whatever was typed into them.
            if (!self->scrollView_)
                self->createUI();
            // The order matters: the picker has its callbacks and views before it receives roles,
            // and layoutContent comes last because it reads the role count and the chips' height.
            // An answer without data is passed on as JSON null.
            self->preselectFromAccount(ATRoleChooseItem::listWithJson(data.value_or(nlohmann::json())));
            self->configStatusView();
            self->layoutContent();
        });
}

// Matches by role id. With roles A and B, where B has subs b1 and b2, and an account listing B and
// b2, it ticks B and b2 and passes index 1. A sub-role is looked at only when its parent is also
// in the account's list.
void ATAuthCardInfoController::preselectFromAccount(std::vector<ATRoleChooseItem> roles) {
    long subRoleIndex = -1;
    auto account = ATCurrentAccountSource::currentAccount();
    if (!account || !account->userProfessionList) {
        picker_->setRoles(std::move(roles));
        return;
    }
    const auto& mine = *account->userProfessionList;
    auto isMine = [&](const std::string& id) {
        return std::any_of(mine.begin(), mine.end(), [&](const ATUserProfessionItem& p) { return p.roleId == id; });
    };
    for (std::size_t i = 0; i < roles.size(); ++i) {
        auto& role = roles[i];
        if (!isMine(role.roleId))
            continue;
        role.isSelected = true;
        if (role.subList.empty())
            continue;
        // Overwritten by a later match, so the last ticked role that has sub-roles is the one
        // handed to the picker; -1 remains when there is none.
        subRoleIndex = static_cast<long>(i);
        for (auto& sub : role.subList)
            sub.isSelected = isMine(sub.roleId);
    }
    picker_->setRoles(std::move(roles), subRoleIndex);
}

// Places the guide and the card fields at fixed heights. The role and years controls are only
// created here; their final frames come from layoutContent, because they depend on measured text
// and on the chips.
void ATAuthCardInfoController::createUI() {
    const CGRect bounds = view()->bounds();
    const double W = bounds.size.width;
    // The callbacks below are stored in objects this page owns, so a strong capture would form a
    // cycle and the page would never be released.
    auto weak = weakSelf(this);
    ATAuthStepLayout::addBottomButtonAndScrollView(
        *view(), "确定",
        [weak] {
            if (auto self = weak.lock())
                self->didClickNextBtn();
        },
        nextBtn_, scrollView_);
    scrollView_->setBackgroundColor(UIColor::whiteColor());
    content_ = UIView::create(CGRectMake(0, 0, W, 0));
    content_->setBackgroundColor(UIColor::whiteColor());
    scrollView_->addSubview(content_);

    auto label = [&](const char* text, const UIFont& font, const UIColor& colour) {
        auto l = UILabel::create();
        l->setText(text);
        l->setFont(font);
        l->setTextColor(colour);
        content_->addSubview(l);
        return l;
    };
    auto separator = [&](double y) {
        auto line = UIView::create(CGRectMake(20, y, W - 20, 1.0 / 3));
        line->setBackgroundColor(UIColor_tableViewSeparatorColor());
        content_->addSubview(line);
    };
    auto field = [&](const std::string& text, long type, std::size_t max, const UIFont& font) {
        auto f = ATTextField::create();
        f->setTextFieldType(type);
        f->setMaxLength(max);
        f->setFont(font);
        f->setTextColor(UIColor_textBlackColor());
        f->setText(text);
        // Set after the text, so filling in a scanned value cannot reach configStatusView, which
        // reads all four fields, while some of them are still null.
        f->setAtDelegate(weak);
        content_->addSubview(f);
        return f;
    };
    const UIFont regular = UIFont_at_regularFontOrSystemOfSize(16);
    auto guide = UIImageView::create(UIImage::imageNamed("icon_auth_step_2_guide"));
    guide->setFrame(CGRectMake((W - 285) / 2, 12, 285, 47));
    content_->addSubview(guide);
    double y = 12 + 47 + 30;
    label("请确认身份证信息是否正确", UIFont::boldSystemFontOfSize(16), UIColor_textBlackColor())
        ->setFrame(CGRectMake(20, y, W - 40, 20));
    y += 20 + 22;
    label("姓名", UIFont::systemFontOfSize(16), UIColor_textDarkGrayColor())->setFrame(CGRectMake(20, y, 70, 20));
    nameTextField_ = field(scanName, 0, 20, UIFont::systemFontOfSize(16));
    // The field is 45 high and starts 12.5 above the 20-high label, so both are centred on y + 10.
    // The next row begins 56 points further down.
    nameTextField_->setFrame(CGRectMake(92, y - 12.5, W - 112, 45));
    separator(y + 20 + 18);
    y += 20 + 18 + 18;
    label("身份证", UIFont::systemFontOfSize(16), UIColor_textDarkGrayColor())->setFrame(CGRectMake(20, y, 70, 20));
    codeTextField_ = field(scanCode, 1, 18, regular);
    codeTextField_->setExtraAllowedCharacters("Xx");
    codeTextField_->setFrame(CGRectMake(92, y - 12.5, W - 112, 45));
    separator(y + 20 + 18);
    y += 20 + 18 + 18;
    label("有效期", UIFont::systemFontOfSize(16), UIColor_textDarkGrayColor())->setFrame(CGRectMake(20, y, 70, 20));
    // Two equal date fields share the row with "至". For W = 375 each is ceil(104.5) = 105 wide:
    // the first spans 92 to 197, the second 248 to 353.
    const double dateWidth = std::ceil(W / 2 - 83);
    // Ten characters hold the longest display date, such as "2015.12.31"; the dot has to be
    // allowed because the date rule reads year.month.day.
    dateBeginTextField_ = field(scanBeginDate, 1, 10, regular);
    dateBeginTextField_->setExtraAllowedCharacters(".");
    dateBeginTextField_->keyboardType = UIKeyboardType::numbersAndPunctuation;
    dateBeginTextField_->setFrame(CGRectMake(92, y - 12.5, dateWidth, 45));
    auto to = label("至", UIFont::systemFontOfSize(16), UIColor_textDarkGrayColor());
    to->setTextAlignment(NSTextAlignment::center);
    to->setFrame(CGRectMake(92 + dateWidth, y, 25, 20));
    dateEndTextField_ = field(scanEndDate, 1, 10, regular);
    dateEndTextField_->setExtraAllowedCharacters(".");
    dateEndTextField_->keyboardType = UIKeyboardType::numbersAndPunctuation;
    dateEndTextField_->setFrame(CGRectMake(92 + dateWidth + 25 + 26, y - 12.5, dateWidth, 45));
    separator(y + 20 + 18);

    roleHeading_ = label("请核对您的职业情况", UIFont::boldSystemFontOfSize(16), UIColor_textBlackColor());
    roleHeading_->setNumberOfLines(0);
    rolesTop_ = y + 20 + 18;
    picker_->animatedDeselect = true;
    picker_->onChange = [weak] {
        if (auto self = weak.lock()) {
            self->layoutContent();
            self->configStatusView();
        }
    };
    picker_->onTagHeight = [weak] {
        if (auto self = weak.lock(); self && self->scrollView_)
            self->layoutContent();
    };
    listTableView_ = picker_->makeTableView(CGRectMake(0, 0, W, 270));
    content_->addSubview(listTableView_);
    tagView_ = picker_->makeTagView(CGRectMake(22, 0, W - 44, 0), false);
    content_->addSubview(tagView_);
    yearsLabel_ = label("您从事行业的年限：", UIFont::systemFontOfSize(16), UIColor_textBlackColor());
    // The callback is what keeps workYear_ current; the next step is given that text, not the
    // stepper's own value.
    stepper_ = FGNumberStepper::initWithNumber(ATUdpNetwork::leadingInteger(workYear_), 1,
                                               [weak](FGNumberStepper&, int64_t value) {
                                                   if (auto self = weak.lock())
                                                       self->workYear_ = std::to_string(value);
                                               });
    stepper_->setCanInput(true);
    stepper_->setFont(UIFont_at_regularFontOrSystemOfSize(19));
    content_->addSubview(stepper_);
    yearsUnit_ = label("年", UIFont::systemFontOfSize(16), UIColor_textBlackColor());
}

// Recomputes everything below the card fields from rolesTop_, so it can run again after any
// change. With W = 375, rolesTop_ = 281, a 20-high heading and no chips, the list starts at 358,
// the years row at 658, and the content is 732 high. Needs the controls from createUI.
void ATAuthCardInfoController::layoutContent() {
    const double W = scrollView_->bounds().size.width;
    double y = rolesTop_ + 42;
    const double headingHeight = std::max(20.0, std::ceil(roleHeading_->sizeThatFits({W - 44, 1e6}).height));
    roleHeading_->setFrame(CGRectMake(22, y, W - 44, headingHeight));
    y += headingHeight + 15;
    listTableView_->setFrame(CGRectMake(0, y, W, 270));
    // More roles than the 270 points show: the list scrolls.
    listTableView_->setScrollEnabled(picker_->roles().size() * 54 > 270);
    y += 270 + 10;
    const double tags = picker_->tagHeight();
    tagView_->setFrame(CGRectMake(22, y, W - 44, tags));
    y += tags + 20;
    const double yearsWidth = std::ceil(yearsLabel_->sizeThatFits({W - 44, 44}).width);
    yearsLabel_->setFrame(CGRectMake(22, y, yearsWidth, 44));
    stepper_->setFrame(CGRectMake(22 + yearsWidth + 12, y, 156, 44));
    yearsUnit_->setFrame(CGRectMake(22 + yearsWidth + 12 + 156 + 10, y, 20, 44));
    y += 44 + 30;
    content_->setFrame(CGRectMake(0, 0, W, y));
    scrollView_->setContentSize(CGSizeMake(W, y));
}

// Does nothing until createUI has made the button. The date checks return optionals, and it is the
// presence of a value that counts, not the number in it.
void ATAuthCardInfoController::configStatusView() {
    if (!nextBtn_)
        return;
    const bool role = picker_->anySelected();
    const bool fields = characters(nameTextField_->text()) >= 2 && characters(codeTextField_->text()) == 18 &&
                        ATAuthDateRule::submittableSeconds(dateBeginTextField_->text()) &&
                        ATAuthDateRule::submittableSeconds(dateEndTextField_->text());
    nextBtn_->setEnabled(role && fields);
}

void ATAuthCardInfoController::selectRoleAtIndex(std::size_t index) {
    picker_->selectRoleAtIndex(index);
}

void ATAuthCardInfoController::selectSubRoleAtIndex(std::size_t index) {
    picker_->selectSubRoleAtIndex(index);
}

void ATAuthCardInfoController::didClickNextBtn() {
    // The years are checked at the tap and do not affect whether the button is enabled: 80 goes
    // on, 81 shows the message and stays on this page.
    if (ATUdpNetwork::leadingInteger(workYear_) > 80) {
        at_showError(view(), std::string("从事行业年限不得大于80"), 1.2);
        return;
    }
    auto check = std::make_shared<ATAuthCardCheckController>();
    auto& model = BDFaceLivingConfigModel::sharedInstance();
    check->livenesswithList(model.liveActionArray, model.isByOrder, model.numOfLiveness);
    // Taken from the fields, not from scanName and its siblings, so the member's edits are carried
    // over. The dates stay display text.
    check->name = nameTextField_->text();
    check->idCardNumber = codeTextField_->text();
    check->scanBeginDate = dateBeginTextField_->text();
    check->scanEndDate = dateEndTextField_->text();
    check->cardFrontImage = cardFrontImage;
    check->cardBackImage = cardBackImage;
    check->workAge = workYear_;
    check->role = ATRoleChooseItem::roleText(picker_->roles());
    // Without a navigation container the prepared step is simply dropped.
    if (navigationController())
        navigationController()->pushViewController(check, true);
}

// May run before the role list arrives, when both pointers are still null; the helper then returns
// at once. The form inside the scroll view is not laid out again here.
void ATAuthCardInfoController::viewWillLayoutSubviews() {
    ATAuthStepLayout::layoutBottomButtonAndScrollView(*view(), nextBtn_.get(), scrollView_.get());
}
