/*
 * Shows the text of one message centred on a white page, with a slider for the font size and a
 * menu to copy, select all or forward. viewDidLoad builds the views and fills the shared menu;
 * each slider change then goes through fontSizeForStep to applyFont, which sets the text again and
 * refits its view. A change request from the text view opens the menu on the requested range, and
 * the forward item leads through the text view's handler to forwarding(). A tap first closes an
 * open menu and otherwise leaves the page.
 */
#include "MainMudule/MessageModule/ChatList/ATChatContentReviewController.h"

#include "Classes/Manager/Message/ATChatCache.h"
#include "Classes/Manager/Message/IDMessageUtility.h"
#include "MainMudule/MessageModule/ChatList/ATChatListScreens.h"
#include "MainMudule/MessageModule/ChatList/ATReadableText.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/Utf16.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UIMenuController.h"
#include "uikit/controls/UIPasteboard.h"
#include "uikit/views/ConstraintMaker.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <cmath>

// A null message is replaced by an empty one, because the methods below dereference message_
// without a check.
std::shared_ptr<ATChatContentReviewController>
ATChatContentReviewController::initWithChatMessage(std::shared_ptr<ATMessageItem> message) {
    auto page = std::make_shared<ATChatContentReviewController>();
    page->message_ = message ? std::move(message) : std::make_shared<ATMessageItem>();
    return page;
}

ATChatContentReviewController::~ATChatContentReviewController() {
    // The centre identifies the observer by its bare address, so entries under it have to go
    // before that memory is used again.
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

// The index follows the slider labels set in setupViews: 小 is 18, 标准 23, 大 28 and 超大 49. An index
// out of range falls back to the smallest size.
double ATChatContentReviewController::fontSizeForStep(std::size_t index) {
    switch (index) {
        case 1:
            return 23;
        case 2:
            return 28;
        case 3:
            return 49;
        default:
            return 18;
    }
}

std::string ATChatContentReviewController::messageText() const {
    if (message_->msgType == ATMessageItem::kTypeText)
        return ATReadableText::fromPieces(ATChatCache::shared().contentCacheWithMessage(*message_, 0));
    return IDMessageUtility::backMessageIntroduction(*message_);
}

// The height of the container in setupViews, computed from the same numbers: 812 - 34 - 44 - 80 =
// 654 with a home indicator, 667 - 20 - 80 = 567 without. If the bar or the top offset changes
// there, this has to follow.
double ATChatContentReviewController::availableHeight() const {
    const bool notched = ATHasHomeIndicatorInset();
    return const_cast<ATChatContentReviewController*>(this)->view()->bounds().size.height - (notched ? 34 : 0) -
           (notched ? 44 : 20) - 80;
}

void ATChatContentReviewController::viewDidLoad() {
    view()->setBackgroundColor(UIColor::whiteColor());
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    setupViews();
    // The shared menu outlives this page and keeps its items, so they hold the page weakly. A
    // strong reference would keep the page alive after it is left.
    std::weak_ptr<ATChatContentReviewController> weak = weakSelf(this);
    auto& menu = UIMenuController::sharedMenuController();
    menu.menuItems = {
        {"拷贝",
         [weak] {
             // The selection counts UTF-16 units while the text is a std::string, so it is cut
             // through Utf16 and not by byte offsets.
             if (auto self = weak.lock())
                 if (auto text = self->textView())
                     UIPasteboard::generalPasteboard().setString(Utf16::substring(text->text(), text->selectedRange()));
         }},
        {"全选",
         [weak] {
             // Goes through showMenuForSelection so that the menu is shown again for the new
             // selection.
             if (auto self = weak.lock())
                 if (auto text = self->textView())
                     self->showMenuForSelection(NSRange{0, Utf16::length(text->text())});
         }},
        {"转发",
         [weak] {
             if (auto self = weak.lock())
                 if (auto text = self->textView())
                     text->forwarding();
         }},
    };
}

void ATChatContentReviewController::setupViews() {
    const bool notched = ATHasHomeIndicatorInset();
    auto root = view();
    auto container = UIView::create();
    auto tap = std::make_shared<UITapGestureRecognizer>();
    // The tap must not swallow touches, or the text view inside the container would have them
    // cancelled and could not go on with its own handling.
    tap->cancelsTouchesInView = false;
    std::weak_ptr<ATChatContentReviewController> weak = weakSelf(this);
    tap->addAction([weak](UIGestureRecognizer& r) {
        if (r.state() != UIGestureRecognizerStateRecognized)
            return;
        if (auto self = weak.lock())
            self->tapHandle();
    });
    container->addGestureRecognizer(tap);
    root->addSubview(container);

    auto text = std::make_shared<ATMessageDisplayView>();
    text->editable = false;
    text->setDelegate(strongSelf(this));
    // The page's view tree holds the text view, which holds this handler. A strong capture would
    // close that circle and the page would never be released.
    text->forwardingClickedHandle = [weak](ATMessageDisplayView&) {
        if (auto self = weak.lock())
            self->forwarding();
    };
    container->addSubview(text);

    auto bar = UIView::create();
    bar->setBackgroundColor(UIColor_colorWithHexString("#fafafa"));
    root->addSubview(bar);
    bar->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(root);
        // 114 is the 80 of the bar plus the 34 of the home indicator area.
        make.height().equalTo(notched ? 114 : 80);
    });
    container->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(root);
        make.top().equalTo(root).offset(notched ? 44 : 20);
        make.bottom().equalTo(bar->mas_top());
    });
    text->mas_makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(container);
        // A placeholder size. applyFont later updates this very constraint, so it has to exist
        // before the first call.
        make.size().equalTo(CGSizeMake(1, 1));
    });

    auto slider = StepSlider::create(CGRectMake(0, 0, root->bounds().size.width, 60));
    slider->trackHeight = 1;
    slider->labelOffset = 10;
    slider->labelFont = UIFont::systemFontOfSize(16);
    slider->labelColor = UIColor::blackColor();
    slider->trackColor = *UIColor_colorWithHexString("#e5e5e5");
    slider->tintColor = *UIColor_colorWithHexString("#e5e5e5");
    slider->trackCircleRadius = 3;
    slider->sliderCircleRadius = 8;
    slider->sliderCircleColor = UIColor_textGreenColor();
    slider->sliderCircleImage = UIImage::imageNamed("icon_common_roundCircle");
    slider->setLabels({"小", "标准", "大", "超大"});
    // Set before the action is attached, so the starting step cannot reach the handler while
    // textView_ is still unset.
    slider->setIndex(1);
    slider->addAction(
        [weak](UIControl& control) {
            if (auto self = weak.lock())
                self->slideValueChangedHandle(static_cast<StepSlider&>(control));
        },
        UIControlEventValueChanged);
    bar->addSubview(slider);
    slider->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(bar).offset(20);
        make.right().equalTo(bar).offset(-20);
        make.height().equalTo(60);
        // Half of the 34 below: in the 114-point bar the centre moves from 57 to 40, the middle of
        // the upper 80 points.
        make.centerY().equalTo(bar).offset(notched ? -17 : 0);
    });
    textView_ = text;
    slider_ = slider;
    // Has to come after textView_ is stored, since applyFont returns at once without it. Step 1
    // matches the slider's starting index.
    applyFont(fontSizeForStep(1));
}

// Rebuilds the text at the given size, then measures it and resizes the view to fit. A size change
// therefore always starts from the whole message text.
void ATChatContentReviewController::applyFont(double size) {
    auto text = textView();
    if (!text)
        return;
    NSAttributes attributes;
    attributes.font = UIFont::systemFontOfSize(size);
    NSParagraphStyle centred;
    centred.alignment = NSTextAlignment::center;
    attributes.paragraphStyle = centred;
    text->setAttributedText(NSAttributedString(messageText(), attributes));
    text->setFont(UIFont::systemFontOfSize(size));
    const double width = view()->bounds().size.width;
    // The height is practically unlimited here, so the result is what the whole text needs at full
    // page width.
    const CGSize fits = text->sizeThatFits(CGSizeMake(width, 1e7));
    // Rounded up so the last line is not cut, then capped: a text 900 high on a page with 654 free
    // gets 654.
    const double height = std::min(std::ceil(fits.height), availableHeight());
    const CGSize fitted = CGSizeMake(std::min(fits.width, width), height);
    text->mas_updateConstraints([&](ConstraintMaker& make) { make.size().equalTo(fitted); });
    view()->layoutIfNeeded();
}

void ATChatContentReviewController::slideValueChangedHandle(StepSlider& slider) {
    applyFont(fontSizeForStep(slider.index()));
}

void ATChatContentReviewController::tapHandle() {
    auto& menu = UIMenuController::sharedMenuController();
    // Both conditions are needed. The menu may already have been hidden elsewhere while
    // isMenuShow_ is still true, and then this tap should clear the selection rather than leave
    // the page.
    if (menu.isMenuVisible() || isMenuShow_) {
        menu.hideMenu();
        isMenuShow_ = false;
        if (auto text = textView())
            text->setSelectedRange(NSRange{0, 0});
        return;
    }
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(false);
}

// The selection is set before the menu appears, because the copy and forward items read it back
// from the text view when they are chosen.
void ATChatContentReviewController::showMenuForSelection(NSRange range) {
    auto text = textView();
    if (!text)
        return;
    text->setSelectedRange(range);
    text->becomeFirstResponder();
    UIMenuController::sharedMenuController().showMenuFromView(view(), text->frame());
    isMenuShow_ = true;
}

// Refuses every change, so the text stays read-only, and uses the request only as the sign to open
// the menu for that range. While the menu is visible the current selection is left alone.
std::optional<bool> ATChatContentReviewController::shouldChangeTextInRange(UITextView&, NSRange range,
                                                                           const std::string&) {
    if (!UIMenuController::sharedMenuController().isMenuVisible())
        showMenuForSelection(range);
    return false;
}

// Returns the selected text, or an empty string without a text view. The text is returned even
// when there is no navigation controller to show the forward page.
std::string ATChatContentReviewController::forwarding() {
    auto text = textView();
    if (!text)
        return {};
    // The review text holds no attachments, so the content string of the selection is its plain text.
    const std::string selected = Utf16::substring(text->text(), text->selectedRange());
    // A copy, so that the message shown in the chat keeps its content and type. The type becomes
    // text because the selection is plain text whatever kind the source was; the other fields stay
    // those of the source.
    auto copy = std::make_shared<ATMessageItem>(*message_);
    copy->content = selected;
    copy->msgType = ATMessageItem::kTypeText;
    auto forward = std::make_shared<ATForwardMessageController>();
    forward->setMessageList({copy});
    if (auto nav = navigationController())
        nav->pushViewController(forward, true);
    return selected;
}
