// View tree of the conversation screen, its lazily made views and the side-list open state.
#include "MainMudule/MessageModule/Chatting/IDMT_ScrollViewController.h"

#include "Classes/Manager/Message/ATMessageItem+Factory.h"
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiDataManager.h"
#include "MainMudule/MessageModule/Voice/ATAudioPlayer.h"
#include "MainMudule/MessageModule/Voice/ATVoiceRecorderView.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/Contract.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"
#include "packages/keyboard/KeyboardManager.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/UIFont.h"
#include "uikit/views/UIViewAnimation.h"

#include <cassert>
#include <cmath>

namespace {
// Holds a bool despite the word in its name: true means the side list was left open. The
// destructor writes it and configSlidingImageView reads it the next time the screen is built.
const std::string kSliderOpenKey = "IDUserDefaultsKeyOfOpenChatSliderViewNotification";
// Serves both as the side list's width and as the container's horizontal offset while the list is
// closed, so the layout, the toggle and the saved state must all use this one value.
constexpr double kSideListWidth = 54;
// Shared by the voice, emoji and plus panels, so panelTop can place any of them with the same
// arithmetic.
constexpr double kPanelHeight = 240;
constexpr double kHomeIndicator = 34;

double screenWidth() {
    return UIScreen::mainScreen().bounds().size.width;
}
double screenHeight() {
    return UIScreen::mainScreen().bounds().size.height;
}
// Height of the status bar plus a 44 pt navigation bar: 44 + 44 = 88 with a home indicator, 20 +
// 44 = 64 without.
double barsAbove() {
    return ATHasHomeIndicatorInset() ? 88 : 64;
}
} // namespace

IDMT_ScrollViewController::IDMT_ScrollViewController() = default;

// The open state of the side list is saved here and not on each tap, so it reaches the defaults
// only when the screen goes away. A controller whose view never loaded has no container and leaves
// the stored value alone.
IDMT_ScrollViewController::~IDMT_ScrollViewController() {
    if (tableViewContainer_) {
        // The offset is set to 0 for open or 54 for closed, so anything other than 54 is stored as
        // open.
        NSUserDefaults::standardUserDefaults().setBool(tableViewContainer_->contentOffset().x != kSideListWidth,
                                                       kSliderOpenKey);
        (void)NSUserDefaults::standardUserDefaults().synchronize();
    }
    if (messageInputView_)
        messageInputView_->removeFromSuperview();
    messageInputView_ = nullptr;
    if (voiceRecordView_) {
        voiceRecordView_->cancelRecordVoice();
        voiceRecordView_->removeFromSuperview();
    }
    voiceRecordView_ = nullptr;
}

void IDMT_ScrollViewController::setContext(std::shared_ptr<const IDConversationContext> context) {
    // A null context stops a debug build. With asserts off it is ignored and the earlier context
    // stays, which keeps context() free to dereference without a check.
    assert(context && "a conversation is made with its context");
    if (context)
        context_ = std::move(context);
}

unsigned IDMT_ScrollViewController::supportedInterfaceOrientations() const {
    // Bit 1 is UIKit's mask for portrait, so portrait is the only orientation offered although
    // shouldAutorotate answers true.
    return 1u << 1;
}

// May be called before the view loads: the value is kept and configSlidingImageView applies it
// when it makes the toggle.
void IDMT_ScrollViewController::setAllowsChatlistDisplay(bool allows) {
    allowsChatlistDisplay_ = allows;
    if (mSlidingBtn_)
        mSlidingBtn_->setHidden(!allows);
}

void IDMT_ScrollViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    initilzer();
}

void IDMT_ScrollViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // Keyboard handling by the shared manager is off while this screen is up, because the screen
    // moves its own input bar. viewWillDisappear turns it on again for the other screens, so the
    // two calls must stay paired.
    KeyboardManager::shared().setEnable(false);
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(false, animated);
        // The screen starts below the navigation bar: the bar is opaque while it is shown.
        barWasTranslucent_ = nav->navigationBar()->translucent;
        nav->navigationBar()->translucent = false;
        nav->navigationBar()->setBarTintColor(UIColor_colorWithHex(0xEDEDED));
        nav->view()->setNeedsLayout();
    }
    isViewWillDisappear_ = false;
}

void IDMT_ScrollViewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    isViewDidAppear_ = true;
    // The view can appear many times, for instance after a pushed screen is popped. The flag
    // limits this work to the first time, and both methods also return early if their view exists.
    if (!didAppearOnce_) {
        didAppearOnce_ = true;
        createMoreMenuView();
        createSendImageForecastBackground();
    }
}

void IDMT_ScrollViewController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    KeyboardManager::shared().setEnable(true);
    if (auto* nav = navigationController())
        nav->navigationBar()->translucent = barWasTranslucent_;
    isViewWillDisappear_ = true;
}

void IDMT_ScrollViewController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    isViewDidAppear_ = false;
}

// Builds the tree in dependency order. The container comes first because both tables take their
// size from it, the toggle follows the tables so that it lies above them, and setColors needs the
// container and the message table to exist. The layout runs last because it uses both filler
// strips without a null check once the input bar is there.
void IDMT_ScrollViewController::initilzer() {
    auto root = view();
    createTableViewContainer();
    auto side = chatlistTableView();
    tableViewContainer_->addSubview(side);
    createMessageTableView();
    configSlidingImageView();
    setColors();
    bottomFillerView_ = UIView::create();
    bottomFillerView_->setBackgroundColor(UIColor_colorWithHex(0xF6F6F6));
    root->addSubview(bottomFillerView_);
    root->addSubview(voiceRecordView());
    root->addSubview(messageInputView());
    // Keeps the bar above the voice panel, which shares the same parent view.
    root->bringSubviewToFront(messageInputView());
    inputTextViewConstraintHeight_ = 53;
    homendicatorView_ = UIView::create();
    homendicatorView_->setBackgroundColor(UIColor_colorWithHex(0xF6F6F6));
    root->addSubview(homendicatorView_);
    configTables();
    layoutBottomViews();
}

void IDMT_ScrollViewController::createTableViewContainer() {
    if (tableViewContainer_)
        return;
    tableViewContainer_ = UIScrollView::create(CGRectMake(0, 0, screenWidth(), screenHeight() - barsAbove()));
    // Dragging is off, so the side list moves only when code sets the content offset.
    tableViewContainer_->setScrollEnabled(false);
    // The content is one side list wider than the screen. On a 375 pt screen it is 429 wide:
    // offset 54 shows the whole message table, offset 0 shows the side list and pushes the table's
    // last 54 pt off the right edge. A content height of 0 leaves nothing to scroll vertically.
    tableViewContainer_->setContentSize(CGSizeMake(screenWidth() + kSideListWidth, 0));
    tableViewContainer_->bounces = false;
    tableViewContainer_->showsHorizontalScrollIndicator = false;
    tableViewContainer_->showsVerticalScrollIndicator = false;
    tableViewContainer_->setContentOffset(CGPointMake(kSideListWidth, 0));
    view()->addSubview(tableViewContainer_);
    inputViewBottomLayoutConstraint_ = 0;
}

// Makes the list on first use without adding it to a parent, which initilzer does. The height
// falls back to the container's own starting height when no container exists yet.
std::shared_ptr<UITableView> IDMT_ScrollViewController::chatlistTableView() {
    if (!chatlistTableView_) {
        double h = tableViewContainer_ ? tableViewContainer_->frame().size.height : screenHeight() - barsAbove();
        chatlistTableView_ = UITableView::create(CGRectMake(0, 0, kSideListWidth, h));
        chatlistTableView_->setTag(200);
        chatlistTableView_->showsVerticalScrollIndicator = false;
        chatlistTableView_->separatorStyle = UITableViewCellSeparatorStyle::none;
        // As in UIKit, an estimate of 0 turns height estimation off, so the content size comes
        // from real row heights and does not shift while scrolling.
        chatlistTableView_->estimatedRowHeight = 0;
    }
    return chatlistTableView_;
}

void IDMT_ScrollViewController::createMessageTableView() {
    if (messageTableView_)
        return;
    // Needs createTableViewContainer to have run, since the frame is read without a check.
    CGRect c = tableViewContainer_->frame();
    messageTableView_ = UITableView::create(CGRectMake(kSideListWidth, 0, c.size.width, c.size.height));
    messageTableView_->setTag(100);
    messageTableView_->separatorStyle = UITableViewCellSeparatorStyle::none;
    messageTableView_->estimatedRowHeight = 0;
    tableViewContainer_->addSubview(messageTableView_);
}

void IDMT_ScrollViewController::configSlidingImageView() {
    mSlidingBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    mSlidingBtn_->setFrame(CGRectMake(kSideListWidth, 0, 25, 50));
    // The right inset of 11 leaves the image the left 14 of the button's 25 pt, and the rest only
    // widens the touch area.
    mSlidingBtn_->setImageEdgeInsets(UIEdgeInsets{0, 0, 0, 11});
    mSlidingBtn_->setImage(UIImage::imageNamed("btn_addressBook_left_expanded_open"), UIControlStateNormal);
    mSlidingBtn_->setHidden(!allowsChatlistDisplay_);
    // The container owns the button and the controller owns the container, so a strong capture in
    // the action would keep the controller alive for good.
    auto weak = weakSelf(this);
    mSlidingBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->chatSlidingBtnClick();
        },
        UIControlEventTouchUpInside);
    tableViewContainer_->addSubview(mSlidingBtn_);
    if (isAllowSideMenu()) {
        // A key that was never written reads as false, so the side list starts closed on first
        // use.
        bool open = NSUserDefaults::standardUserDefaults().boolForKey(kSliderOpenKey);
        tableViewContainer_->setContentOffset(CGPointMake(open ? 0 : kSideListWidth, 0));
        // The selected flag is the toggle's record of being open. It has to agree with the offset
        // and the image here, because chatSlidingBtnClick works out the next state from this flag
        // alone.
        mSlidingBtn_->setSelected(open);
        mSlidingBtn_->setImage(
            UIImage::imageNamed(open ? "btn_addressBook_left_expanded_close" : "btn_addressBook_left_expanded_open"),
            UIControlStateNormal);
    } else {
        tableViewContainer_->setContentOffset(CGPointMake(kSideListWidth, 0));
        // Without a side menu the toggle stays hidden whatever allowsChatlistDisplay_ says.
        mSlidingBtn_->setHidden(true);
    }
}

void IDMT_ScrollViewController::chatSlidingBtnClick() {
    bool selected = !mSlidingBtn_->isSelected();
    mSlidingBtn_->setSelected(selected);
    // Animated here, unlike the restore in configSlidingImageView, where the list should already
    // be in place when the screen shows.
    tableViewContainer_->setContentOffset(CGPointMake(selected ? 0 : kSideListWidth, 0), true);
    mSlidingBtn_->setImage(
        UIImage::imageNamed(selected ? "btn_addressBook_left_expanded_close" : "btn_addressBook_left_expanded_open"),
        UIControlStateNormal);
}

void IDMT_ScrollViewController::setColors() {
    view()->setBackgroundColor(UIColor_colorWithHex(0xEDEDED));
    tableViewContainer_->setBackgroundColor(UIColor_colorWithHex(0xFFFFFF));
    messageTableView_->setBackgroundColor(UIColor_colorWithHex(0xEDEDED));
    chatlistTableView()->setBackgroundColor(UIColor_colorWithHex(0xEDEDED));
}

std::shared_ptr<IDMessageInputView> IDMT_ScrollViewController::messageInputView() {
    // The flag makes this a one-time creation even when the pointer is empty again: after the
    // destructor clears the bar, a further call gets null instead of a second bar.
    if (!messageInputView_ && !inputBarMade_) {
        inputBarMade_ = true;
        CGRect b = view()->bounds();
        // A starting frame only; layoutBottomViews replaces it with the current bar height, which
        // is at least 53.
        messageInputView_ = IDMessageInputView::create(CGRectMake(0, b.size.height - 55, b.size.width, 55));
        messageInputView_->setAllowsTopLineView(true);
        // The three switches are copied once. Calling setAllowsSendVoice after the bar is made
        // changes this class's value but does not by itself reach the bar.
        messageInputView_->allowsSendFace = allowsSendFace_;
        messageInputView_->allowsSendVoice = allowsSendVoice_;
        messageInputView_->allowsSendMultiMedia = allowsSendMultiMedia_;
    }
    return messageInputView_;
}

std::shared_ptr<ATVoiceRecorderView> IDMT_ScrollViewController::voiceRecordView() {
    if (!voiceRecordView_) {
        // Starts parked below the screen edge. The caller adds it to the view, and
        // layoutBottomViews raises it when the input mode is 4.
        voiceRecordView_ = ATVoiceRecorderView::create(CGRectMake(0, screenHeight(), screenWidth(), kPanelHeight));
        wireVoiceRecordView(*voiceRecordView_);
    }
    return voiceRecordView_;
}

// Made at first use rather than with the screen. The member is assigned before wireInputViews
// runs, so an override that asks for the emoji view gets this one and does not start another
// creation. The closing layout puts it in the open or parked position for the current mode.
std::shared_ptr<IDEmojiMenuView> IDMT_ScrollViewController::emojiMenuView() {
    if (!emojiMenuView_) {
        emojiMenuView_ = IDEmojiMenuView::create(CGRectMake(0, screenHeight(), screenWidth(), kPanelHeight));
        view()->addSubview(emojiMenuView_);
        wireInputViews();
        layoutBottomViews();
    }
    return emojiMenuView_;
}

void IDMT_ScrollViewController::createMoreMenuView() {
    if (moreMenuView_)
        return;
    moreMenuView_ = IDMoreMenuView::create(CGRectMake(0, screenHeight(), screenWidth(), kPanelHeight));
    moreMenuView_->setDataSource(IDEmojiDataManager::sharedEmojiManager().moreMenuDataSource());
    // Taps on the panel's items arrive at didClickMoreMenuFunctionItem, which passes them to the
    // level above.
    moreMenuView_->delegate = weakSelf(this);
    view()->addSubview(moreMenuView_);
    layoutBottomViews();
}

void IDMT_ScrollViewController::createSendImageForecastBackground() {
    if (sendImageForecastBackground_)
        return;
    sendImageForecastBackground_ = UIButton::buttonWithType(UIButtonType::custom);
    sendImageForecastBackground_->setBackgroundImage(UIImage::imageNamed("icon_chat_recent_photo_bg"),
                                                     UIControlStateNormal);
    // Starts both hidden and transparent, so whoever shows the bubble has to undo both.
    sendImageForecastBackground_->setHidden(true);
    sendImageForecastBackground_->setAlpha(0);
    auto label = std::make_shared<UILabel>(CGRectMake(5, 3, 60, 34));
    label->setNumberOfLines(2);
    label->setText("您可能要发送的照片:");
    label->setFont(UIFont::systemFontOfSize(12));
    label->setAdjustsFontSizeToFitWidth(true);
    sendImageForecastBackground_->addSubview(label);
    sendImageForecastImageView_ = std::make_shared<UIImageView>(CGRectMake(3, 40, 64, 58));
    sendImageForecastImageView_->setContentMode(UIViewContentMode::scaleAspectFill);
    sendImageForecastImageView_->setClipsToBounds(true);
    sendImageForecastBackground_->addSubview(sendImageForecastImageView_);
    auto weak = weakSelf(this);
    sendImageForecastBackground_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->didClickImageForecastBtn();
        },
        UIControlEventTouchUpInside);
    view()->addSubview(sendImageForecastBackground_);
    // The button has no frame until this call gives it one of 70 by 105, which the label (down to
    // y = 37) and the picture (40 to 98) are sized to fit.
    layoutBottomViews();
}

// Makes the multi-select bar once and hidden; the caller decides when to show it.
std::shared_ptr<UIView> IDMT_ScrollViewController::editBottomMenuView() {
    if (editBottomMenuView_)
        return editBottomMenuView_;
    editBottomMenuView_ = UIView::create();
    editBottomMenuView_->setBackgroundColor(UIColor_colorWithHex(0xFFFFFF));
    editBottomMenuView_->setHidden(true);
    const std::vector<std::string> titles{"转发"};
    const double n = double(titles.size());
    // Spreads the buttons with equal gaps at both ends and between them. On a 375 pt screen one
    // button gives ceil((375 - 300) / 2) = 38. A second title would make the gap (375 - 600) / 3 =
    // -75 and the buttons would overlap, so the width of 300 has to shrink before titles are
    // added.
    const double gap = std::ceil((screenWidth() - 300 * n) / (n + 1));
    auto weak = weakSelf(this);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto b = UIButton::buttonWithType(UIButtonType::system);
        b->setFrame(CGRectMake(gap + double(i) * (gap + 300), 0, 300, 53));
        b->setTitle(titles[i], UIControlStateNormal);
        b->setTitleColor(UIColor_colorWithHex(0x141719), UIControlStateNormal);
        b->setTitleColor(UIColor_colorWithHex(0x666666), UIControlStateHighlighted);
        b->setImage(UIImage::imageNamed("icon_chat_more_forward"), UIControlStateNormal);
        b->setImage(UIImage::imageNamed("icon_chat_more_forward"), UIControlStateHighlighted);
        // The tag carries the title's index, so a handler can tell the buttons apart.
        b->setTag(30000 + long(i));
        b->addAction(
            [weak](UIControl& sender) {
                // The cast holds because this action is attached only to the UIButton made in this
                // loop.
                if (auto self = weak.lock())
                    self->editMenuViewClick(static_cast<UIButton&>(sender));
            },
            UIControlEventTouchUpInside);
        editBottomMenuView_->addSubview(b);
        (i == 0 ? editForwardBtn_ : i == 1 ? editCollcetBtn_ : editDeleteBtn_) = b;
    }
    view()->addSubview(editBottomMenuView_);
    layoutBottomViews();
    return editBottomMenuView_;
}

std::shared_ptr<UIButton> IDMT_ScrollViewController::mChatReminderView() {
    if (!mChatReminderView_) {
        mChatReminderView_ = UIButton::buttonWithType(UIButtonType::custom);
        // Parked just above the view's top edge. layoutBottomViews does not touch the banner, so
        // its width stays the screen width at the time it was made.
        mChatReminderView_->setFrame(CGRectMake(0, -44, screenWidth(), 44));
        mChatReminderView_->setBackgroundColor(UIColor_colorWithHex(0xFFFFFF));
        mChatReminderView_->setHidden(true);
        mChatReminderLabel_ = std::make_shared<UILabel>(CGRectMake(10, 12, screenWidth() - 20, 20));
        mChatReminderLabel_->setTextAlignment(NSTextAlignment::center);
        mChatReminderLabel_->setFont(UIFont::systemFontOfSize(14));
        mChatReminderLabel_->setTextColor(UIColor_colorWithHex(0xFFC300));
        mChatReminderView_->addSubview(mChatReminderLabel_);
        // A half-point line at 43.5 ends exactly on the banner's 44 pt bottom edge.
        auto line = UIView::create(CGRectMake(0, 43.5, screenWidth(), 0.5));
        line->setBackgroundColor(UIColor_colorWithHex(0xE5E5E5));
        mChatReminderView_->addSubview(line);
        auto weak = weakSelf(this);
        mChatReminderView_->addAction(
            [weak](UIControl&) {
                if (auto self = weak.lock())
                    self->didClickChatReminderView();
            },
            UIControlEventTouchUpInside);
        view()->addSubview(mChatReminderView_);
    }
    return mChatReminderView_;
}

std::shared_ptr<UIButton> IDMT_ScrollViewController::noRunToBottomMessageButton() {
    if (!noRunToBottomMessageButton_) {
        noRunToBottomMessageButton_ = UIButton::buttonWithType(UIButtonType::custom);
        noRunToBottomMessageButton_->setBackgroundImage(UIImage::imageNamed("icon_chat_new_message_remind"),
                                                        UIControlStateNormal);
        noRunToBottomMessageButton_->titleLabel()->setFont(UIFont::systemFontOfSize(16));
        noRunToBottomMessageButton_->setHidden(true);
        auto weak = weakSelf(this);
        noRunToBottomMessageButton_->addAction(
            [weak](UIControl&) {
                if (auto self = weak.lock())
                    self->didClickRunToBottomBtn();
            },
            UIControlEventTouchUpInside);
        view()->addSubview(noRunToBottomMessageButton_);
        // The badge is given no frame above; this call places it.
        layoutBottomViews();
    }
    return noRunToBottomMessageButton_;
}

std::shared_ptr<UIView> IDMT_ScrollViewController::fullScreenStatusView() {
    if (!fullScreenStatusView_) {
        fullScreenStatusView_ = UIView::create(CGRectMake(0, 0, screenWidth(), ATHasHomeIndicatorInset() ? 44 : 20));
        fullScreenStatusView_->setBackgroundColor(UIColor_colorWithHex(0xF6F6F6));
        fullScreenStatusView_->setHidden(true);
        view()->addSubview(fullScreenStatusView_);
    }
    return fullScreenStatusView_;
}

// Needs the message table, whose width it takes without a check, so it must not be called before
// viewDidLoad. The label is only made here; the caller puts it on screen.
std::shared_ptr<UILabel> IDMT_ScrollViewController::noMessageLabel() {
    if (!noMessageLabel_) {
        noMessageLabel_ = std::make_shared<UILabel>(CGRectMake(0, 0, messageTableView_->frame().size.width, 40));
        noMessageLabel_->setTextAlignment(NSTextAlignment::center);
        noMessageLabel_->setFont(UIFont::systemFontOfSize(14));
        noMessageLabel_->setTextColor(UIColor::colorWithRed(182 / 255.0, 181 / 255.0, 188 / 255.0, 1));
        noMessageLabel_->setBackgroundColor(std::nullopt);
        noMessageLabel_->setText("没有更多消息了");
    }
    return noMessageLabel_;
}

std::shared_ptr<UIView> IDMT_ScrollViewController::freshView() {
    // The spinner is made along with its 40 pt holder, and freshActiveView() hands out the same
    // object for starting and stopping it.
    if (!freshView_) {
        freshView_ = UIView::create(CGRectMake(0, 0, screenWidth(), 40));
        freshView_->addSubview(freshActiveView());
    }
    return freshView_;
}

std::shared_ptr<UIActivityIndicatorView> IDMT_ScrollViewController::freshActiveView() {
    if (!freshActiveView_) {
        freshActiveView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::gray);
        freshActiveView_->setFrame(CGRectMake(screenWidth() * 0.5, 15, 20, 20));
    }
    return freshActiveView_;
}

void IDMT_ScrollViewController::didClickMoreMenuFunctionItem(const IDMoreMenuItem& item) {
    // The delegate is held weakly because it is this same object seen from a higher level, and a
    // strong pointer would be a cycle. Locking it keeps it alive for the call, and with no
    // delegate the tap is dropped.
    if (auto d = mt_ScrollVCDelegate_.lock())
        d->didClickMoreMenuFunctionItem(item);
}

void IDMT_ScrollViewController::editMenuViewClick(UIButton& button) {
    if (auto d = mt_ScrollVCViewDelegate_.lock())
        d->scrollViewEditMenuViewClick(button);
}

void IDMT_ScrollViewController::configEditBtnsState(bool noneSelected) {
    for (auto* b : {&editForwardBtn_, &editCollcetBtn_, &editDeleteBtn_}) {
        // Only as many buttons exist as the bar has titles, and none before editBottomMenuView()
        // ran, so empty slots are skipped.
        if (!*b)
            continue;
        (*b)->setAlpha(noneSelected ? 0.5 : 1);
        (*b)->setEnabled(!noneSelected);
    }
}

void IDMT_ScrollViewController::didClickChatReminderView() {
    if (auto d = mt_ScrollVCViewDelegate_.lock())
        d->didClickChatReminderView();
}

void IDMT_ScrollViewController::didClickImageForecastBtn() {
    if (auto d = mt_ScrollVCDelegate_.lock())
        d->didClickImageForecastBtn();
}

void IDMT_ScrollViewController::hideSendImageForecastBackground() {
    if (!sendImageForecastBackground_)
        return;
    auto bubble = sendImageForecastBackground_;
    // Only the opacity changes; the hidden flag stays as it was. The copied pointer keeps the
    // button alive for the animation without holding the controller.
    UIView::animateWithDuration(0.3, [bubble] { bubble->setAlpha(0); });
}

void IDMT_ScrollViewController::setBackgroundColor(const UIColor& colour) {
    view()->setBackgroundColor(colour);
    // The background picture lies beneath the message table, so an opaque colour set after
    // setBackgroundImage covers it.
    if (messageTableView_)
        messageTableView_->setBackgroundColor(colour);
}

// Drops the earlier picture first, so repeated calls never stack image views. Null means no
// picture and clears the skin flag.
void IDMT_ScrollViewController::setBackgroundImage(const UIImagePtr& image) {
    if (backgroundImageView_)
        backgroundImageView_->removeFromSuperview();
    backgroundImageView_ = nullptr;
    isChatBackgroundSkinEnable_ = image != nullptr;
    if (image && tableViewContainer_) {
        backgroundImageView_ = std::make_shared<UIImageView>(image);
        backgroundImageView_->setContentMode(UIViewContentMode::scaleAspectFill);
        backgroundImageView_->setFrame(messageTableView_->frame());
        tableViewContainer_->insertSubviewBelowSubview(backgroundImageView_, messageTableView_);
        // The picture sits under the table and would be hidden by the table's own colour.
        messageTableView_->setBackgroundColor(std::nullopt);
    }
}

void IDMT_ScrollViewController::backToRootViewController() {
    // Dismisses the presented screen; the navigation stack is not popped.
    dismissViewControllerAnimated(true);
}

double IDMT_ScrollViewController::inputBarRestingBottom() const {
    // Asks for the view only if it is loaded, so that a mere measurement does not trigger loading.
    // The screen height stands in until then.
    auto v = viewIfLoaded();
    double h = v ? v->bounds().size.height : screenHeight();
    return h - (ATHasHomeIndicatorInset() ? kHomeIndicator : 0);
}

double IDMT_ScrollViewController::panelTop(bool open) const {
    auto v = viewIfLoaded();
    double h = v ? v->bounds().size.height : screenHeight();
    // Measured from the view's full height, not from the bar's resting bottom. With a 724 pt view
    // an open panel starts at 484, while the bar rests at 690, so an offset of 240 - 34 = 206 sets
    // the bar exactly on the panel.
    return open ? h - kPanelHeight : h;
}

void IDMT_ScrollViewController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    layoutBottomViews();
}

// The one place that turns the input mode, bar height and bottom offset into frames. It is safe to
// repeat, since every frame is computed afresh from that state and the view's bounds. Calls made
// before the input bar exists do nothing.
void IDMT_ScrollViewController::layoutBottomViews() {
    auto root = viewIfLoaded();
    if (!root || !messageInputView_)
        return;
    CGRect b = root->bounds();
    const double barBottom = inputBarRestingBottom() - inputViewBottomLayoutConstraint_;
    double barHeight = std::max(kMinimumInputBarHeight, inputTextViewConstraintHeight_);
    // In full-screen input the bar stretches from the given top to its bottom and the text height
    // is ignored. With the bottom at 390 and the top at 44 it is 346 high, and it never drops
    // below 53.
    if (fullScreenInputViewTopConstraint_)
        barHeight = std::max(kMinimumInputBarHeight, barBottom - *fullScreenInputViewTopConstraint_);
    messageInputView_->setFrame(CGRectMake(0, barBottom - barHeight, b.size.width, barHeight));
    // The clamp avoids a negative height when the offset puts the bar's bottom below the view.
    bottomFillerView_->setFrame(CGRectMake(0, barBottom, b.size.width, std::max(0.0, b.size.height - barBottom)));
    const double strip = ATHasHomeIndicatorInset() ? kHomeIndicator : 0;
    homendicatorView_->setFrame(CGRectMake(0, b.size.height - strip, b.size.width, strip));
    // The mode holds a single value, so at most one panel is open and the others are parked.
    // Panels not made yet are skipped.
    auto place = [&](const std::shared_ptr<UIView>& panel, std::uint64_t mode) {
        if (panel)
            panel->setFrame(CGRectMake(0, panelTop(textViewInputViewType_ == mode), b.size.width, kPanelHeight));
    };
    place(voiceRecordView_, 4);
    place(emojiMenuView_, 2);
    place(moreMenuView_, 3);
    // The table ends at the bar's top.
    if (tableViewContainer_) {
        // On a 724 pt view with a home indicator and a resting 53 pt bar this is 690 - 53 = 637,
        // so the last rows are not covered by the bar.
        double top = barBottom - barHeight;
        tableViewContainer_->setFrame(CGRectMake(0, 0, b.size.width, top));
        messageTableView_->setFrame(CGRectMake(kSideListWidth, 0, b.size.width, top));
        chatlistTableView()->setFrame(CGRectMake(0, 0, kSideListWidth, top));
        // Repeated because the view's real width can differ from the screen width used at
        // creation.
        tableViewContainer_->setContentSize(CGSizeMake(b.size.width + kSideListWidth, 0));
    }
    if (editBottomMenuView_) {
        // The 53 pt buttons plus the 34 pt home indicator area make 87.
        double h = ATHasHomeIndicatorInset() ? 87 : 53;
        editBottomMenuView_->setFrame(CGRectMake(0, b.size.height - h, b.size.width, h));
    }
    // The badge's lower edge is 67 above the bar's bottom, which is 14 pt clear of a bar at its
    // minimum height.
    if (noRunToBottomMessageButton_)
        noRunToBottomMessageButton_->setFrame(CGRectMake(b.size.width - 16 - 36, barBottom - 67 - 33, 36, 33));
    // Here the lower edge is 57 above the bar's bottom, 4 pt clear of a minimum-height bar.
    if (sendImageForecastBackground_)
        sendImageForecastBackground_->setFrame(CGRectMake(b.size.width - 10 - 70, barBottom - 57 - 105, 70, 105));
}

void IDMT_ScrollViewController::wireVoiceRecordView(ATVoiceRecorderView& recorder) {
    registerVoice();
    // The controller owns the recorder and the recorder owns these callbacks, so they hold the
    // controller weakly.
    auto weak = weakSelf(this);
    recorder.preparebeginRecordBlock = [weak] {
        if (auto self = weak.lock())
            self->voiceRecordPrepare();
    };
    recorder.beginRecordBlock = [weak] {
        if (auto self = weak.lock())
            self->voiceRecordBegin();
    };
    recorder.finishRecordBlock = [weak](const std::string& path, std::int32_t seconds) {
        if (auto self = weak.lock())
            self->voiceRecordFinish(path, seconds);
    };
    recorder.cancelRecordBlock = [weak] {
        if (auto self = weak.lock())
            self->voiceRecordCancel();
    };
    // A failure ends exactly like a cancel. This copies the callback, so it must come after
    // cancelRecordBlock is set.
    recorder.failRecordBlock = recorder.cancelRecordBlock;
}

void IDMT_ScrollViewController::voiceRecordPrepare() {
    ATAudioPlayer::stopAudio();
}

void IDMT_ScrollViewController::voiceRecordBegin() {
    didUserTouchScreenForReCountTime();
    isRecordingVoice_ = true;
    // Keeps the device from going to sleep during a recording; finish and cancel both undo it.
    UIApplication::sharedApplication().setIdleTimerDisabled(true);
    // Gives the delayed task below a number to check. Begin, finish and cancel each raise it: if a
    // recording begins as 1, is cancelled (2) and another begins (3) within half a second, the
    // first task finds 3 instead of 1 and does nothing. Checking isRecordingVoice_ alone would let
    // it through and add a placeholder early.
    const std::uint64_t generation = ++recordGeneration_;
    auto weak = weakSelf(this);
    // The placeholder row waits half a second, so a very short press adds no row that would have
    // to be removed at once.
    RunLoop::main().postAfter(0.5, [weak, generation] {
        if (auto self = weak.lock(); self && self->recordGeneration_ == generation && self->isRecordingVoice_)
            self->preCreateRecordingVoice();
    });
}

void IDMT_ScrollViewController::preCreateRecordingVoice() {
    // Without an open contact there is nobody to address the placeholder to, so no row is made.
    if (!chatUser_)
        return;
    recordingVoiceMsg_ =
        ATMessageItemFactory::factoryRecordingAudioMessageWithContactItem(ATContactProtocol(*chatUser_));
    if (auto d = mt_ScrollVCDelegate_.lock(); d && recordingVoiceMsg_)
        d->insertOneDataMessage(recordingVoiceMsg_, true);
}

void IDMT_ScrollViewController::voiceRecordFinish(const std::string& path, std::int32_t seconds) {
    // Done before the contact check, so that leaving early still lets the device sleep again.
    UIApplication::sharedApplication().setIdleTimerDisabled(false);
    // Cancels a placeholder task still waiting from voiceRecordBegin.
    ++recordGeneration_;
    isRecordingVoice_ = false;
    if (!chatUser_)
        return;
    // Only a placeholder of this recording (still recording, status 1) becomes the message; a finish that came
    // before the placeholder was made gets a new one, so an earlier voice is never rewritten.
    if (!recordingVoiceMsg_ || recordingVoiceMsg_->audioStatus != 1)
        recordingVoiceMsg_ =
            ATMessageItemFactory::factoryRecordingAudioMessageWithContactItem(ATContactProtocol(*chatUser_));
    // The member is emptied before the delegate is called, so a recording started from there does
    // not pick up this placeholder.
    auto placeholder = recordingVoiceMsg_;
    recordingVoiceMsg_ = nullptr;
    auto message = ATMessageItemFactory::factorySendingAudioMessageWithAudioMsg(
        placeholder, ATContactProtocol(*chatUser_), path, seconds);
    if (message)
        playSendSound();
    // The delegate gets the finished message, or the placeholder to take back if no message could
    // be made. After a finish within the first half second the placeholder was never inserted as a
    // row, so the delegate must cope with a message that has none.
    if (auto d = mt_ScrollVCDelegate_.lock()) {
        if (message)
            d->didEndRecordingVoice(message);
        else if (placeholder)
            d->didCancelRecordingVoice(placeholder);
    }
    didUserTouchScreenForReCountTime();
}

void IDMT_ScrollViewController::voiceRecordCancel() {
    // Also stops a placeholder that is still due, so a cancel in the first half second leaves no
    // row behind and the delegate hears nothing.
    ++recordGeneration_;
    isRecordingVoice_ = false;
    auto placeholder = recordingVoiceMsg_;
    recordingVoiceMsg_ = nullptr;
    // Only a placeholder still in recording status is reported, so a message that has moved on is
    // not removed from the rows.
    if (placeholder && placeholder->audioStatus == 1)
        if (auto d = mt_ScrollVCDelegate_.lock())
            d->didCancelRecordingVoice(placeholder);
    UIApplication::sharedApplication().setIdleTimerDisabled(false);
    didUserTouchScreenForReCountTime();
}
