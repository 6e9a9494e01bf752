// The report form: its rows, pickers, enable rule, keyboard handling and the send.
#include "MainMudule/HomePageModule/Report/ATOwnerCreateController.h"

#include "Classes/Network/ATUdpNetwork.h"
#include "MainMudule/HomePageModule/ATBrandChooseContainerController.h"
#include "MainMudule/HomePageModule/Report/ATOwnerCreateDoneController.h"
#include "MainMudule/HomePageModule/Report/ATReportNotifications.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/ATNavigationController.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "WorkTasks/Location/ATLocationSearchController.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/Utf16.h"
#include "foundation/WeakSelf.h"
#include "packages/keyboard/KeyboardManager.h"
#include "packages/keyboardtracker/KeyboardTracker.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Builds and runs the form that reports a home owner to a brand. Rows, pickers and prefilled
// records all write into the same views and selection fields, and configEnabelStatus reads those
// to decide whether the button may be pressed. Pressing it gathers the values into one request,
// whose success is broadcast and leads to the done screen. Layout is done by hand from the top
// down, with buttonLift_ carrying the keyboard's effect into it. The views must be created before
// anything is wired or prefilled.
constexpr double kRowHeight = 60;

std::shared_ptr<UILabel> sectionLabel(const std::string& text) {
    auto label = UILabel::create();
    label->setText(text);
    label->setFont(UIFont::boldSystemFontOfSize(16));
    label->setTextColor(UIColor_textBlackColor());
    return label;
}

std::shared_ptr<UIImageView> card() {
    auto view = UIImageView::create(UIImage::imageNamed("icon_home_owner_container_bg"));
    // UIKit image views ignore touches by default, which would leave the rows placed inside a card
    // unreachable.
    view->setUserInteractionEnabled(true);
    view->setBackgroundColor(UIColor::whiteColor());
    view->layer().setCornerRadius(8);
    return view;
}

// Searches again from the start after each removal until nothing is found. `what` must not be
// empty, because an empty text is found every time and the loop would not end.
void eraseAll(std::string& text, const std::string& what) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what))
        text.erase(at, what.size());
}

} // namespace

ATOwnerCreateController::~ATOwnerCreateController() {
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

// Reduces a contact's number to its bare form: "+86 (138) 0000-0000" loses its separators to
// become "+8613800000000", then its prefix to become "13800000000".
std::optional<std::string> ATOwnerCreateController::cleanPhone(const std::string& number) {
    std::string text = Utf16::trimWhitespaceAndNewlines(number);
    // Separators go before the prefix test, so that "+86" is recognised even when written "+ 86".
    // The last one is the no-break space, two bytes in UTF-8.
    for (const char* separator : {"-", "(", ")", " ", "\xC2\xA0"})
        eraseAll(text, separator);
    // rfind with position 0 matches only at the very start, so the same digits further in are
    // kept. The break limits the removal to one prefix.
    for (const char* prefix : {"+86", "0086"}) {
        if (text.rfind(prefix, 0) == 0) {
            text.erase(0, std::strlen(prefix));
            break;
        }
    }
    // A number made up of separators or a bare prefix ends here as none rather than as an empty
    // text.
    if (text.empty())
        return std::nullopt;
    return text;
}

void ATOwnerCreateController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("推荐业主");
    view()->setBackgroundColor(UIColor_commonBackgroundColor());
    // Has to run first: the return-key handler, wireRows and prefill all dereference the rows it
    // creates.
    createUI();
    attachKeyboardTracker();
    // The fields are listed in their order on screen. The community and brand rows are left out
    // because they are filled by pickers.
    returnKeys_ = std::make_shared<ReturnKeyHandler>(
        std::vector<std::weak_ptr<UIView>>{nameView()->inputTextField(), phoneView()->inputTextField(),
                                           houseView()->inputTextField(), remarkInputView()->textView()});
    wireRows();
    prefill();
}

void ATOwnerCreateController::createUI() {
    scrollView_ = UIScrollView::create();
    scrollView_->showsVerticalScrollIndicator = false;
    scrollView_->showsHorizontalScrollIndicator = false;
    scrollView_->keyboardDismissMode = UIScrollViewKeyboardDismissMode::onDrag;
    scrollView_->delegate = std::static_pointer_cast<UIScrollViewDelegate>(strongSelf(this));
    view()->addSubview(scrollView_);
    headerView_ = UIImageView::create(UIImage::imageNamed("icon_home_owner_top_guide"));
    headerView_->setContentMode(UIViewContentMode::scaleAspectFill);
    headerView_->setClipsToBounds(true);
    scrollView_->addSubview(headerView_);

    auto note = UILabel::create();
    note->setText("请准确填写客户手机号及姓名，如填写错误，下单后将视为无效推荐。");
    note->setFont(UIFont::systemFontOfSize(12));
    note->setTextColor(UIColor_colorWithHexString("#EC5132", 1));
    note->setNumberOfLines(0);
    // viewDidLayoutSubviews places these by index, so a change of order or an insertion here must
    // be repeated there.
    labels_ = {sectionLabel("必填信息"), note, sectionLabel("意向品牌"), sectionLabel("其他信息")};
    for (const auto& l : labels_)
        scrollView_->addSubview(l);
    // In index order: the required rows, the brand row, the remark block.
    cards_ = {card(), card(), card()};
    for (const auto& c : cards_)
        scrollView_->addSubview(c);

    std::shared_ptr<ATOwnerCreateItemView> rows[5];
    for (long type = 0; type < 5; ++type) {
        rows[type] = ATOwnerCreateItemView::initWithType(type);
        // Types 0 to 3 share the first card and type 4 goes to the second; the assignments below
        // rely on the same numbering.
        cards_[type < 4 ? 0 : 1]->addSubview(rows[type]);
    }
    nameView_ = rows[0];
    phoneView_ = rows[1];
    communityView_ = rows[2];
    houseView_ = rows[3];
    brandView_ = rows[4];
    auto remark = ATOwnerCreateInputView::create();
    cards_[2]->addSubview(remark);
    remarkInputView_ = remark;

    auto button = ATGradientButton::create();
    button->setTitle("提交", UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    button->setTitleColor(UIColor_textBlackColor(), UIControlStateNormal);
    button->setTitleColor(UIColor_textDarkGrayColor(), UIControlStateHighlighted);
    button->setMCornerRadius(22);
    // Stays disabled until configEnabelStatus finds the required values.
    button->setEnabled(false);
    view()->addSubview(button);
    createBtn_ = button;
    // Resting gap below the button, larger on screens with a home indicator; attachKeyboardTracker
    // returns to the same values when the keyboard closes.
    buttonLift_ = ATHasHomeIndicatorInset() ? 46 : 12;
}

void ATOwnerCreateController::wireRows() {
    // The blocks below are stored in views that belong to this screen, so a strong capture would
    // form a cycle and keep the controller alive.
    std::weak_ptr<ATOwnerCreateController> weak = strongSelf(this);
    auto rule = [weak](const std::string&) {
        if (auto self = weak.lock())
            self->configEnabelStatus();
    };
    auto next = [weak](ATOwnerCreateItemView& row) {
        if (auto self = weak.lock())
            self->returnKeys_->returnPressed(*row.inputTextField());
    };
    for (const auto& row : {nameView(), phoneView(), houseView()}) {
        row->textFieldDidChangedBlock = rule;
        row->textFieldReturnBlock = next;
    }
    nameView()->clickBookBtnBlock = [weak] {
        if (auto self = weak.lock())
            self->presentContactPicker();
    };
    // The remark block's height feeds the layout, so each edit forces a pass at once to resize its
    // card and the scrollable content.
    remarkInputView()->didInputCellTextChangedBlock = [weak](const std::string&) {
        if (auto self = weak.lock()) {
            self->view()->setNeedsLayout();
            self->view()->layoutIfNeeded();
            self->configEnabelStatus();
        }
    };
    remarkInputView()->didInputCellTextReturnBlock = [] {};
    // Makes a whole row act as a button. The method to open is passed as a member pointer and is
    // called only if the controller still exists.
    auto tapOpens = [weak](const std::shared_ptr<ATOwnerCreateItemView>& row, void (ATOwnerCreateController::*open)()) {
        auto tap = std::make_shared<UITapGestureRecognizer>();
        tap->addTarget(row, [weak, open](UIGestureRecognizer&) {
            if (auto self = weak.lock())
                ((*self).*open)();
        });
        row->addGestureRecognizer(tap);
    };
    tapOpens(communityView(), &ATOwnerCreateController::openLocationPicker);
    tapOpens(brandView(), &ATOwnerCreateController::openBrandPicker);
    createBtn()->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->didClickCreateBtn();
        },
        UIControlEventTouchUpInside);
}

// An owner brings the coordinates along with the address, so the form can be sent without opening
// the location picker. With an owner alone the button stays disabled, as no brand is selected yet,
// and chooseBrand evaluates the rule later.
void ATOwnerCreateController::prefill() {
    if (ownerItem) {
        nameView()->configText(ownerItem->name);
        phoneView()->configText(ownerItem->phone);
        communityView()->configText(ownerItem->address);
        houseView()->configText(ownerItem->floor);
        communityAddress_ = ownerItem->address;
        communityLatitude_ = ownerItem->lat;
        communityLongitude_ = ownerItem->lng;
    }
    if (sourceBrandItem) {
        // This record carries only the id, which is what commitParameters needs; the row's text
        // comes from the store.
        auto brand = std::make_shared<ATHomePageBrandItem>();
        brand->brandId = sourceBrandItem->brandId;
        auto store = std::make_shared<ATBrandChooseStoreListItem>();
        store->sellerId = sourceBrandItem->sellerId;
        store->title = sourceBrandItem->title;
        selectedBrandItem_ = brand;
        selectedStoreItem_ = store;
        brandView()->configText(store->title);
        configEnabelStatus();
    }
}

// Requires name, phone, community, house and a brand. The remark and the store are not part of the
// rule. Setting a row's text from code is followed by an explicit call here wherever the result
// may change the button.
void ATOwnerCreateController::configEnabelStatus() {
    auto button = createBtn();
    if (!button)
        return;
    button->setEnabled(!nameView()->inputText().empty() && !phoneView()->inputText().empty() &&
                       !communityView()->inputText().empty() && !houseView()->inputText().empty() &&
                       selectedBrandItem_ != nullptr);
}

void ATOwnerCreateController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(false, animated);
        nav->navigationBar()->setBarTintColor(UIColor_mainColor());
    }
}

void ATOwnerCreateController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    if (auto* nav = navigationController())
        nav->navigationBar()->setBarTintColor(UIColor_mainColor());
    // The manager is shared by the whole app, so viewDidDisappear sets the distance to 30 again.
    KeyboardManager::shared().keyboardDistanceFromTextField = 90;
    // False on the first appearance, as viewDidLoad has already attached it; true after coming
    // back from a screen that covered this one.
    if (!trackerAttached_)
        attachKeyboardTracker();
}

void ATOwnerCreateController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    // Counterpart of the tint set in viewWillAppear, so the main colour is not carried over to the
    // next screen.
    if (auto* nav = navigationController())
        nav->navigationBar()->setBarTintColor(UIColor::whiteColor());
    view()->endEditing(true);
}

void ATOwnerCreateController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    KeyboardManager::shared().keyboardDistanceFromTextField = 30;
    // Removal and flag go together: a flag left true would stop viewDidAppear from attaching the
    // tracker again.
    KeyboardTracker::removeKeyboardControl(*view());
    trackerAttached_ = false;
}

void ATOwnerCreateController::attachKeyboardTracker() {
    std::weak_ptr<ATOwnerCreateController> weak = strongSelf(this);
    KeyboardTracker::addKeyboardNonpanningWithActionHandler(*view(), [weak](CGRect keyboard, bool opening, bool) {
        // A keyboard 300 points high gives a lift of 310, which leaves a gap of 10 between it and
        // the button.
        if (auto self = weak.lock())
            self->layoutCreateBtn(opening ? keyboard.size.height + 10 : (ATHasHomeIndicatorInset() ? 46 : 12));
    });
    trackerAttached_ = true;
}

// Keeps the lift in a field instead of moving the button directly, so any later layout pass puts
// the button in the same place.
void ATOwnerCreateController::layoutCreateBtn(double lift) {
    buttonLift_ = lift;
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
}

void ATOwnerCreateController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    const double width = size.width;
    // With a height of 800 and a lift of 12 the button starts at 744 and the scroll view ends at
    // 732; with a lift of 310 these become 446 and 434.
    const double buttonY = size.height - buttonLift_ - 44;
    if (auto button = createBtn())
        button->setFrame(CGRectMake(12, buttonY, width - 24, 44));
    // The clamp keeps the height from going negative when the keyboard leaves little room.
    scrollView_->setFrame(CGRectMake(0, 0, width, std::max(0.0, buttonY - 12)));

    // Keeps the banner at 136 to 375 of the width, rounded up: 390 wide gives 141.44, so 142. From
    // here on y is the lower edge of what has been placed, and each block starts from it.
    double y = std::ceil(width * 136 / 375);
    headerView_->setFrame(CGRectMake(0, 0, width, y));
    const double cardWidth = width - 24;
    // "必填信息", the note and the card of four rows.
    labels_[0]->setFrame(CGRectMake(11, y + 22, width - 22, 20));
    y += 22 + 20 + 5;
    // The note wraps, so its height is measured for the width it will get, and everything below
    // moves with it.
    const CGSize note = labels_[1]->sizeThatFits(CGSizeMake(width - 22, 100));
    labels_[1]->setFrame(CGRectMake(11, y, width - 22, note.height));
    y += note.height + 9;
    cards_[0]->setFrame(CGRectMake(12, y, cardWidth, kRowHeight * 4));
    const std::shared_ptr<ATOwnerCreateItemView> required[] = {nameView(), phoneView(), communityView(), houseView()};
    for (int i = 0; i < 4; ++i)
        required[i]->setFrame(CGRectMake(0, kRowHeight * i, cardWidth, kRowHeight));
    y += kRowHeight * 4;
    // "意向品牌" and the brand row.
    labels_[2]->setFrame(CGRectMake(11, y + 22, width - 22, 20));
    y += 22 + 20 + 12;
    cards_[1]->setFrame(CGRectMake(12, y, cardWidth, kRowHeight));
    brandView()->setFrame(CGRectMake(0, 0, cardWidth, kRowHeight));
    y += kRowHeight;
    // "其他信息" and the remark block.
    labels_[3]->setFrame(CGRectMake(11, y + 22, width - 22, 20));
    y += 22 + 20 + 12;
    auto remark = remarkInputView();
    cards_[2]->setFrame(CGRectMake(12, y, cardWidth, remark->contentHeight()));
    remark->setFrame(CGRectMake(0, 0, cardWidth, remark->contentHeight()));
    // The extra 20 is the margin under the last card and becomes part of the scrollable height.
    y += remark->contentHeight() + 20;
    scrollView_->setContentSize(CGSizeMake(width, y));
}

// Blocks the bounce above the top: an offset of -30 is set back to 0. If that change calls this
// method again, the test fails at 0 and the recursion ends.
void ATOwnerCreateController::scrollViewDidScroll(UIScrollView& scroll) {
    if (scroll.contentOffset().y < 0)
        scroll.setContentOffset(CGPointMake(scroll.contentOffset().x, 0));
}

void ATOwnerCreateController::presentContactPicker() {
    auto picker = std::make_shared<CNContactPickerViewController>();
    picker->displayedPropertyKeys = {"phoneNumbers"};
    picker->delegate = std::static_pointer_cast<CNContactPickerDelegate>(strongSelf(this));
    presentViewController(ATNavigationController::create(picker), true);
}

// Takes the first number that is not empty and ignores the rest, even if cleaning it yields none.
// Both rows are then overwritten, whatever they held before.
void ATOwnerCreateController::contactPickerDidSelectContact(CNContactPickerViewController&, const CNContact& contact) {
    const std::optional<std::string> name = CNContactFormatter::stringFromContact(contact);
    std::optional<std::string> phone;
    for (const auto& number : contact.phoneNumbers) {
        if (number.value.stringValue.empty())
            continue;
        phone = cleanPhone(number.value.stringValue);
        break;
    }
    std::weak_ptr<ATOwnerCreateController> weak = strongSelf(this);
    // Name and phone are captured by value because the contact is only a reference from the
    // picker, while this block runs once the dismissal has finished.
    dismissViewControllerAnimated(false, [weak, name, phone] {
        if (auto self = weak.lock()) {
            self->nameView()->configText(name);
            self->phoneView()->configText(phone);
            self->configEnabelStatus();
        }
    });
}

void ATOwnerCreateController::openLocationPicker() {
    auto picker = std::make_shared<ATLocationSearchController>();
    std::weak_ptr<ATOwnerCreateController> weak = strongSelf(this);
    // The second text the picker supplies is ignored; the name alone serves as the address.
    picker->chooseMapPointBlock = [weak](const std::string& name, const std::string&, double lat, double lng) {
        if (auto self = weak.lock())
            self->chooseCommunity(name, lat, lng);
    };
    if (auto* nav = navigationController())
        nav->pushViewController(picker, true);
}

void ATOwnerCreateController::chooseCommunity(const std::string& name, double latitude, double longitude) {
    // Tested before anything is stored, so a rejected point leaves the earlier community and its
    // coordinates as they were.
    if (!std::isfinite(latitude) || !std::isfinite(longitude)) {
        at_showError(view(), "小区位置无效，请重新选择", 1.2);
        return;
    }
    char text[64];
    communityAddress_ = name;
    // Coordinates are kept as texts with six decimals, as they are sent: 31.8205869 becomes
    // "31.820587".
    std::snprintf(text, sizeof text, "%.6f", latitude);
    communityLatitude_ = text;
    std::snprintf(text, sizeof text, "%.6f", longitude);
    communityLongitude_ = text;
    communityView()->configText(name);
    configEnabelStatus();
}

void ATOwnerCreateController::openBrandPicker() {
    auto picker = std::make_shared<ATBrandChooseContainerController>();
    presentViewController(ATNavigationController::create(picker), true);
    std::weak_ptr<ATOwnerCreateController> weak = strongSelf(this);
    picker->brandChooseFinishBlock = [weak](const std::shared_ptr<ATHomePageBrandItem>& brand,
                                            const std::shared_ptr<ATBrandChooseStoreListItem>& store) {
        if (auto self = weak.lock())
            self->chooseBrand(brand, store);
    };
}

// A null store passes none to the row but still leaves the brand selected, and the button rule
// looks at the brand only.
void ATOwnerCreateController::chooseBrand(const std::shared_ptr<ATHomePageBrandItem>& brand,
                                          const std::shared_ptr<ATBrandChooseStoreListItem>& store) {
    selectedBrandItem_ = brand;
    selectedStoreItem_ = store;
    brandView()->configText(store ? std::optional<std::string>(store->title) : std::nullopt);
    configEnabelStatus();
}

// Row texts are sent even when empty, as the remark may be, whereas brand, store, coordinates and
// owner id are left out when not known, so the server sees a missing key and not an empty value.
nlohmann::json ATOwnerCreateController::commitParameters() const {
    nlohmann::json p = {{"city_code", "340100"},
                        {"name", nameView()->inputText()},
                        {"phone", phoneView()->inputText()},
                        {"address", communityView()->inputText()},
                        {"floor", houseView()->inputText()},
                        {"remark", remarkInputView()->textView()->text()}};
    if (selectedBrandItem_)
        p["brand_id"] = selectedBrandItem_->brandId;
    if (selectedStoreItem_)
        p["seller_id"] = selectedStoreItem_->sellerId;
    if (!communityLatitude_.empty())
        p["lat"] = communityLatitude_;
    if (!communityLongitude_.empty())
        p["lng"] = communityLongitude_;
    if (ownerItem)
        p["owner_id"] = ownerItem->ownerId;
    return p;
}

void ATOwnerCreateController::didClickCreateBtn() {
    view()->endEditing(true);
    // The indicator stays up until the reply either replaces it with an error or hides it.
    at_showActivity(view());
    reqForCommit();
}

void ATOwnerCreateController::reqForCommit() {
    std::weak_ptr<ATOwnerCreateController> weak = strongSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.report.saveReport", commitParameters(),
        [weak](unsigned status, std::int32_t, const std::optional<std::string>& message,
               const std::optional<nlohmann::json>&) {
            // Posted before the controller is checked, because the report has been saved even if
            // the user has left the form, and listeners still need to hear of it.
            if (status == 0)
                NSNotificationCenter::defaultCenter().postNotificationName(ATPageRefreshOfRecommandCreateNoti);
            auto self = weak.lock();
            if (!self)
                return;
            // A failure keeps the form on screen with its values, so the user can correct them and
            // send again.
            if (status != 0) {
                at_showError(self->view(), message, 1.2);
                return;
            }
            at_hideHUD(self->view());
            if (auto* nav = self->navigationController())
                nav->pushViewController(std::make_shared<ATOwnerCreateDoneController>(), true);
        });
}
