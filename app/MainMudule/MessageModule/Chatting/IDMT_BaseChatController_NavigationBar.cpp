// The conversation's navigation bar: back button and unread badge, title area with the earpiece icon, the contact
// and call buttons, and the debounced rebuild when the other chats' unread count changes.
#include "MainMudule/MessageModule/Chatting/IDMT_BaseChatController.h"

#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "MainMudule/MessageModule/Voice/ATAudioPlayer.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/Clock.h"
#include "foundation/Contract.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <algorithm>

namespace {

// Shared height of the bar's buttons, containers and title area, which keeps them on one vertical
// centre.
constexpr double kBarHeight = 44;
constexpr double kDebounceSeconds = 0.4;

// The title area: the label centred (as far as the area allows) with the earpiece icon just before it.
class IDChatTitleAreaView : public UIView {
public:
    using UIView::UIView;
    const char* className() const override { return "IDChatTitleAreaView"; }
    // configNavigationItem sets both pointers and also adds the views as subviews; the area itself
    // only places them. Either may be empty, and layout then leaves it out.
    std::shared_ptr<UILabel> label;
    std::shared_ptr<UIButton> earpiece;

    // The area is wider than its label when the name is short: touches on its empty part reach the bar's buttons.
    std::shared_ptr<UIView> hitTest(CGPoint point) override {
        // The base class answers with the area itself when no subview was hit. That one answer
        // becomes null, while a hit on the label or the icon passes through unchanged.
        auto hit = UIView::hitTest(point);
        return hit.get() == this ? nullptr : hit;
    }

    void layoutSubviews() override {
        UIView::layoutSubviews();
        const CGSize size = bounds().size;
        if (!label)
            return;
        // Leaves 20 points of the area free, the width of the icon, and never goes below zero in a
        // very narrow area. In an area 180 wide, a label needing 300 is cut to 160 and its text
        // truncates.
        const double maxWidth = std::max(0.0, size.width - 20);
        const CGSize fit = label->intrinsicContentSize();
        const double width = std::min(std::max(0.0, fit.width), maxWidth);
        const double height = std::min(size.height, std::max(0.0, fit.height));
        // Centred horizontally at low priority: the trailing edge never passes the area's.
        const double x = std::min((size.width - width) / 2, size.width - width);
        label->setFrame(CGRectMake(x, (size.height - height) / 2, width, height));
        if (earpiece) {
            // The icon ends where the label begins: with an area of 180 and a label of 100, the
            // label starts at 40 and the icon covers 20 to 40. For a long title the icon stops at
            // the area's left edge instead of going negative.
            const double iconX = std::max(0.0, x - 20);
            earpiece->setFrame(CGRectMake(iconX, (size.height - kBarHeight) / 2, 20, kBarHeight));
        }
    }
};

std::shared_ptr<UIButton> imageButton(CGRect frame, const std::string& normal, const std::string& highlighted) {
    auto button = UIButton::buttonWithType(UIButtonType::custom);
    button->setFrame(frame);
    button->setImage(UIImage::imageNamed(normal), UIControlStateNormal);
    button->setImage(UIImage::imageNamed(highlighted), UIControlStateHighlighted);
    return button;
}

std::shared_ptr<UIBarButtonItem> barItem(const std::shared_ptr<UIView>& view) {
    auto item = std::make_shared<UIBarButtonItem>();
    item->customView = view;
    item->setView(view);
    return item;
}

} // namespace

// The width grows with the number of characters: 7 gives 22, 42 gives 30, and 150 gives 42 with
// "99" and a full-width plus. Zero and negative counts give width 0, which configNavigationItem
// reads as "no badge".
IDMT_BaseChatController::UnreadBadge IDMT_BaseChatController::unreadBadgeForCount(std::int32_t count) {
    if (count < 1)
        return {};
    if (count <= 9)
        return {22, std::to_string(count)};
    if (count <= 99)
        return {30, std::to_string(count)};
    return {42, "99\uFF0B"};
}

// Returned by reference so that the app can assign the function through it. The object is created
// on first use and never destroyed, so it stays usable while other statics are torn down at exit.
IDMT_BaseChatController::VirtualPhoneCall& IDMT_BaseChatController::virtualPhoneCall() {
    static auto* call = new VirtualPhoneCall();
    return *call;
}

// Builds new views on every call, so a label or button taken from the accessors earlier is no
// longer the one on the bar. The title text comes from the chat partner's nickname each time. The
// callbacks capture the screen weakly because the screen owns the item that holds them.
void IDMT_BaseChatController::configNavigationItem() {
    QUILLORY_ASSERT_MAIN_THREAD();
    auto weak = weakSelf(this);
    // Shared by the back button and the badge, so a tap on either leaves the screen the same way.
    auto onBack = [weak] {
        if (auto self = weak.lock())
            self->back();
    };

    // Left: the back button, alone or with the other chats' unread count.
    const std::int32_t unread = ATChatListDBHelper::selectUnReadMessageCountWithContactId(currentUserID());
    const UnreadBadge badge = unreadBadgeForCount(unread);
    auto backButton = imageButton(CGRectMake(0, 0, 40, kBarHeight), "icon_nav_back_normal", "icon_nav_back_high");
    backButton->addAction([onBack](UIControl&) { onBack(); }, UIControlEventTouchUpInside);
    double titleWidth = 0;
    if (badge.width <= 0) {
        // Without this the accessor would keep returning the badge of an earlier rebuild.
        navUnreadBadgeLabel_.reset();
        navigationItem().setLeftBarButtonItem(barItem(backButton));
        // With no badge the title takes the screen width less 150, for example 225 on a screen 375
        // wide; with a badge it has a fixed 180.
        titleWidth = std::max(0.0, UIScreen::mainScreen().bounds().size.width - 150);
    } else {
        // The badge starts at 32 and overlaps the last 8 points of the 40 wide back button. At its
        // widest, 42, it ends at 74, inside the container's 85.
        auto container = UIView::create(CGRectMake(0, 0, 85, kBarHeight));
        container->setBackgroundColor(UIColor::clearColor());
        container->addSubview(backButton);
        auto label = std::make_shared<UILabel>(CGRectMake(32, 11, badge.width, 22));
        label->setText(badge.text);
        label->setTextAlignment(NSTextAlignment::center);
        label->setTextColor(UIColor_textBlackColor());
        label->setFont(UIFont::systemFontOfSize(14));
        label->setBackgroundColor(UIColor_colorWithHexString("E1E1E1", 1));
        // Half the badge's height of 22, so its ends are round and a one-digit badge, also 22
        // wide, is a circle. Clipping to bounds makes the background follow that shape.
        label->layer().setCornerRadius(11);
        label->layer().setBorderWidth(0.5);
        label->layer().setBorderColor(UIColor::clearColor());
        label->setClipsToBounds(true);
        // Labels ignore touches by default; without this the tap recognizer below would never
        // fire.
        label->setUserInteractionEnabled(true);
        auto tap = std::make_shared<UITapGestureRecognizer>();
        tap->addTarget(label, [onBack](UIGestureRecognizer&) { onBack(); });
        label->addGestureRecognizer(tap);
        container->addSubview(label);
        navUnreadBadgeLabel_ = label;
        navigationItem().setLeftBarButtonItem(barItem(container));
        titleWidth = 180;
    }

    // Middle: the title label with the earpiece icon before it.
    auto area = std::make_shared<IDChatTitleAreaView>(CGRectMake(0, 0, titleWidth, kBarHeight));
    titleLabel_ = UILabel::create();
    titleLabel_->setTextColor(UIColor_textBlackColor());
    titleLabel_->setFont(UIFont::systemFontOfSize(18));
    navEarpieceModeBtn_ =
        imageButton(CGRectMake(0, 0, 20, kBarHeight), "icon_nav_hearing_normal", "icon_nav_hearing_pressed");
    navEarpieceModeBtn_->setExclusiveTouch(true);
    // Starts hidden; refreshVoicePlayModeStatus at the end of the rebuild reveals it if the
    // earpiece setting is on.
    navEarpieceModeBtn_->setHidden(true);
    area->label = titleLabel_;
    area->earpiece = navEarpieceModeBtn_;
    area->addSubview(titleLabel_);
    area->addSubview(navEarpieceModeBtn_);
    navigationItem().titleView = area;
    // Needs the new label already inside the area, since it sets the text and then asks the
    // label's superview for a new layout.
    configNavigationView();

    // Right: "取消" while multi-selecting, otherwise the call and contact buttons.
    if (isEditingState()) {
        // Chosen by the editing state at the time of the rebuild, so whoever changes that state
        // has to rebuild the bar afterwards to swap the buttons.
        auto cancel = std::make_shared<UIBarButtonItem>();
        cancel->title = "取消";
        cancel->action = [weak] {
            if (auto self = weak.lock())
                self->endMultiSelect(); // rebuilds the bar
        };
        navigationItem().setRightBarButtonItem(cancel);
    } else {
        auto container = UIView::create(CGRectMake(0, 0, 80, kBarHeight));
        auto contact = imageButton(CGRectMake(44, 0, 40, kBarHeight), "icon_nav_contact_detail_normal",
                                   "icon_nav_contact_detail_high");
        auto call =
            imageButton(CGRectMake(0, 0, 40, kBarHeight), "icon_nav_contact_call_normal", "icon_nav_contact_call_high");
        // Equal and opposite insets move the image 8 points to the left without resizing it; the
        // touch area stays where the frame puts it.
        for (const auto& b : {contact, call})
            b->setImageEdgeInsets(UIEdgeInsetsMake(0, -8, 0, 8));
        contact->addAction(
            [weak](UIControl&) {
                if (auto self = weak.lock())
                    self->didClickPersonDetailBtn();
            },
            UIControlEventTouchUpInside);
        call->addAction(
            [weak](UIControl&) {
                if (auto self = weak.lock())
                    self->didClickVirtualPhone();
            },
            UIControlEventTouchUpInside);
        container->addSubview(call);
        container->addSubview(contact);
        navigationItem().setRightBarButtonItem(barItem(container));
    }

    // Must follow the creation of the new icon button, which begins hidden. Showing the item comes
    // last, so the bar receives it complete.
    refreshVoicePlayModeStatus();
    showNavigationItemNow();
}

// The bar reads the item when the controller comes to the top; a rebuild while it is on top is shown at once.
void IDMT_BaseChatController::showNavigationItemNow() {
    auto* nav = navigationController();
    if (!nav || nav->topViewController().get() != this)
        return;
    // The item always has its own left button, so the bar's back button and title are not needed.
    nav->navigationBar()->showItem(&navigationItem(), "", nullptr);
}

// Example: a change at 0.0 s sets a timer for 0.4 s. A second one at 0.3 s only moves the due time
// to 0.7 s. The timer fires at 0.4 s, finds 0.3 s left and waits again, so the single rebuild
// happens at 0.7 s.
void IDMT_BaseChatController::didMessageUnReadCountChanged() {
    // One rebuild waits at a time: a change while it waits moves its time on instead of queueing another, so a
    // burst of messages costs one timer, not one per message.
    unreadRefreshDue_ = Clock::monotonicNow() + kDebounceSeconds;
    if (!unreadRefreshPending_)
        scheduleUnreadCountRefresh(kDebounceSeconds);
}

// Waits once, then either rebuilds or schedules itself for the time still left. The pending flag
// stays set through the whole chain, which keeps didMessageUnReadCountChanged from starting a
// second one. The token identifies this timer, so it can be cancelled without touching the
// screen's other delayed calls.
void IDMT_BaseChatController::scheduleUnreadCountRefresh(double delaySeconds) {
    unreadRefreshPending_ = true;
    auto weak = weakSelf(this);
    RunLoop::main().performAfter(std::weak_ptr<void>(unreadRefreshToken_), delaySeconds, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // Uses the same monotonic clock as the due time, so a change of the device's time neither
        // shortens nor stretches the wait.
        const double left = self->unreadRefreshDue_ - Clock::monotonicNow();
        if (left > 0) {
            self->scheduleUnreadCountRefresh(left);
            return;
        }
        // Cleared before the rebuild, so a change reported while the bar is being built schedules
        // a new one instead of being taken as covered.
        self->unreadRefreshPending_ = false;
        self->configNavigationItem();
    });
}

// The flag has to be reset together with the timer. If it stayed set, later changes would only
// move the due time and no rebuild would ever be scheduled.
void IDMT_BaseChatController::cancelUnreadCountRefresh() {
    RunLoop::main().cancelPerforms(unreadRefreshToken_.get());
    unreadRefreshPending_ = false;
}

// Does nothing before the first rebuild, when there is no label. Without a chat partner the title
// is empty. Long names lose their middle and keep both ends. The layout request is needed because
// the label's width and the icon's place follow from the text.
void IDMT_BaseChatController::configNavigationView() {
    if (!titleLabel_)
        return;
    NSParagraphStyle paragraph;
    paragraph.lineBreakMode = NSLineBreakMode::byTruncatingMiddle;
    NSAttributes attributes;
    attributes.font = UIFont::systemFontOfSize(18);
    attributes.foregroundColor = UIColor_textBlackColor();
    attributes.paragraphStyle = paragraph;
    titleLabel_->setLineBreakMode(NSLineBreakMode::byTruncatingMiddle);
    titleLabel_->setAttributedText(NSAttributedString(chatUser() ? chatUser()->nickname() : std::string(), attributes));
    if (auto area = titleLabel_->superview())
        area->setNeedsLayout();
}

// Puts a temporary text in the title; the next configNavigationItem replaces it with the nickname.
// While the screen is going away the text is dropped and only the flag records that a change was
// asked for.
void IDMT_BaseChatController::configWorkRedPointNav(const std::string& text) {
    if (isViewWillDisappear()) {
        isNavigationControllerBarsChanged_ = true;
        return;
    }
    if (titleLabel_) {
        titleLabel_->setText(text);
        if (auto area = titleLabel_->superview())
            area->setNeedsLayout();
    }
    refreshVoicePlayModeStatus();
}

// The icon is visible exactly while the stored earpiece setting is on. Code that changes the
// setting has to call this, as nothing here watches the stored value.
void IDMT_BaseChatController::refreshVoicePlayModeStatus() {
    if (navEarpieceModeBtn_)
        navEarpieceModeBtn_->setHidden(
            !NSUserDefaults::standardUserDefaults().boolForKey(ATUserDefaultsOfAudioPlayState));
}

// Also reached from cellGestureClickChattingAvator, so a change here alters what a tap on the
// partner's avatar does.
void IDMT_BaseChatController::didClickPersonDetailBtn() {
    resetInputView();
    readMessageWithUid(false);
    readChatUserAllMessage();
}

// The reference is to the shared slot, so a function installed later is picked up at the next tap.
// A contact id of zero or less counts as nobody to call, and the button then stays silent.
void IDMT_BaseChatController::didClickVirtualPhone() {
    auto& call = virtualPhoneCall();
    if (!call || !chatUser() || chatUser()->contactId <= 0)
        return;
    call(std::to_string(chatUser()->contactId), view());
}
