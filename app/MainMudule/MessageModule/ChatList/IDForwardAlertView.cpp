// The forwarding confirmation box: its parts and constraints, the preview texts, the keyboard and the note field.
#include "MainMudule/MessageModule/ChatList/IDForwardAlertView.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "Classes/Manager/Message/IDMessageUtility.h"
#include "MainMudule/MessageModule/ChatList/ATReadableText.h"
#include "MainMudule/MessageModule/ChatList/IDNameUtility.h"
#include "Shared/ATCalculateHelper.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <cassert>
#include <cmath>
#include <cstdio>

namespace {

using Attr = NSLayoutAttribute;

// One required equality `first.a == second.b + constant`, active at once.
std::shared_ptr<NSLayoutConstraint> pin(const std::shared_ptr<UIView>& first, Attr a,
                                        const std::shared_ptr<UIView>& second, Attr b, double constant) {
    first->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto c = NSLayoutConstraint::constraintWithItem(first, a, NSLayoutRelation::equal, second, b, 1, constant);
    c->setActive(true);
    return c;
}

std::shared_ptr<NSLayoutConstraint> fixed(const std::shared_ptr<UIView>& view, Attr a, double constant) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto c = NSLayoutConstraint::constraintWithItem(view, a, NSLayoutRelation::equal, nullptr,
                                                    NSLayoutAttribute::notAnAttribute, 1, constant);
    c->setActive(true);
    return c;
}

// The message as the preview shows it: a text message's pieces read as a person reads them.
std::string previewText(const ATMessageItem& message) {
    if (message.msgType == ATMessageItem::kTypeText)
        return ATReadableText::fromPieces(message.content);
    return IDMessageUtility::backMessageIntroduction(message);
}

double screenWidth() {
    return UIScreen::mainScreen().bounds().size.width;
}

double screenHeight() {
    return UIScreen::mainScreen().bounds().size.height;
}

std::shared_ptr<GRLabel> previewLabel() {
    auto label = GRLabel::create();
    label->setFont(UIFont::systemFontOfSize(15));
    label->setTextColor(UIColor_textDarkGrayColor());
    label->setTextAlignment(NSTextAlignment::left);
    label->setVerticalAlignment(GRLabel::top);
    label->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
    return label;
}

std::shared_ptr<UIView> separator() {
    auto line = UIView::create();
    line->setBackgroundColor(UIColor_tableViewSeparatorColor());
    return line;
}

// The interface's spacings (points).
constexpr double kBigTitleTop = 15, kBigTitleHeight = 21, kBigTitleBottom = 10;
constexpr double kLabel1Height = 20, kLabelGap = 6, kLabel2Height = 20, kCountGap = 6, kCountHeight = 18, kLine1Gap = 8,
                 kLine1Thickness = 0.5, kFieldGap = 10, kButtonHeight = 44;
// What the lines under the first preview line take together (they go when only one message is shown).
constexpr double kHiddenRoom = kLabelGap + kLabel2Height + kCountGap + kCountHeight + kLine1Gap;

} // namespace

IDForwardAlertView::IDForwardAlertView(CGRect frame) : UIView(frame) {}

IDForwardAlertView::~IDForwardAlertView() {
    if (keyboardToken_)
        NSNotificationCenter::defaultCenter().removeObserver(keyboardToken_);
}

std::shared_ptr<IDForwardAlertView> IDForwardAlertView::loadFromInterface() {
    auto box = std::make_shared<IDForwardAlertView>(UIScreen::mainScreen().bounds());
    box->buildParts();
    box->layoutParts();
    box->awakeFromInterface();
    return box;
}

std::optional<double> IDForwardAlertView::marginForScreenHeight(double height) {
    if (height == 480)
        return 131;
    if (height == 568)
        return 146.25;
    if (height == 667)
        return 197.25;
    if (height == 736)
        return 231.75;
    if (height > 736)
        return 231.75 + (height - 736) / 2;
    return std::nullopt;
}

std::shared_ptr<UIButton> IDForwardAlertView::makeButton(const std::string& title,
                                                         void (IDForwardAlertView::*action)()) {
    auto button = UIButton::buttonWithType(UIButtonType::custom);
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(title == "×" ? 22 : 16));
    std::weak_ptr<IDForwardAlertView> weak = strongSelf(this);
    button->addAction(
        [weak, action](UIControl&) {
            if (auto self = weak.lock())
                ((*self).*action)();
        },
        UIControlEventTouchUpInside);
    return button;
}

void IDForwardAlertView::buildParts() {
    setBackgroundColor(UIColor::clearColor());
    bgview = UIView::create();
    bgview->setBackgroundColor(UIColor_colorWithHex(0x000000, 0.4f));
    addSubview(bgview);
    alterView = UIView::create();
    alterView->setBackgroundColor(UIColor::whiteColor());
    bgview->addSubview(alterView);

    bigTitleLabel = UILabel::create();
    bigTitleLabel->setFont(UIFont::boldSystemFontOfSize(17));
    bigTitleLabel->setTextColor(UIColor_textBlackColor());
    bigTitleLabel->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
    contentLabel1 = previewLabel();
    contentLabel2 = previewLabel();
    contentLabel2->setNumberOfLines(1);
    smallTitleLabel = UILabel::create();
    smallTitleLabel->setFont(UIFont::systemFontOfSize(13));
    smallTitleLabel->setTextColor(UIColor_textLightGrayColor());
    line1View = separator();
    line2View_ = separator();
    auto middleLine = separator();
    middleLine->setTag(3);

    inputTextView = ChatToolBar::create();
    inputTextView->delegate = strongSelf(this);
    inputTextView->maxNum = kMaxNoteLength;

    auto close = makeButton("×", &IDForwardAlertView::closeBtnClick);
    auto cancel = makeButton("取消", &IDForwardAlertView::cancelBtnClick);
    deterBtn = makeButton("发送", &IDForwardAlertView::determineBtnClick);
    rightBtn = close;
    leftBtn = cancel;

    for (const auto& v :
         std::vector<std::shared_ptr<UIView>>{bigTitleLabel, close, contentLabel1, contentLabel2, smallTitleLabel,
                                              line1View, inputTextView, line2View_, cancel, deterBtn, middleLine})
        alterView->addSubview(v);
}

void IDForwardAlertView::layoutParts() {
    auto self = strongSelf(this);
    pin(bgview, Attr::top, self, Attr::top, 0);
    pin(bgview, Attr::left, self, Attr::left, 0);
    pin(bgview, Attr::right, self, Attr::right, 0);
    pin(bgview, Attr::bottom, self, Attr::bottom, 0);

    const double margin = marginForScreenHeight(screenHeight()).value_or(146.25);
    viewDistanceTop = pin(alterView, Attr::top, bgview, Attr::top, margin);
    viewDistancebottom = pin(bgview, Attr::bottom, alterView, Attr::bottom, margin);
    NSLayoutLeftConstraint = pin(alterView, Attr::left, bgview, Attr::left, 20);
    nsLayoutRightAlertConstraint = pin(bgview, Attr::right, alterView, Attr::right, 20);

    auto close = rightBtn.lock();
    pin(close, Attr::top, alterView, Attr::top, 6);
    pin(alterView, Attr::right, close, Attr::right, 6);
    fixed(close, Attr::width, 30);
    fixed(close, Attr::height, 30);

    NSLayoutBigTitLabelDisTop = pin(bigTitleLabel, Attr::top, alterView, Attr::top, kBigTitleTop);
    pin(bigTitleLabel, Attr::left, alterView, Attr::left, 20);
    pin(alterView, Attr::right, bigTitleLabel, Attr::right, 40);
    fixed(bigTitleLabel, Attr::height, kBigTitleHeight);

    NSLayoutBigTitLabelDisBottom = pin(contentLabel1, Attr::top, bigTitleLabel, Attr::bottom, kBigTitleBottom);
    contentLabel1Height = fixed(contentLabel1, Attr::height, kLabel1Height);
    labelAndlabel2Distance = pin(contentLabel2, Attr::top, contentLabel1, Attr::bottom, kLabelGap);
    contentLabel2Height = fixed(contentLabel2, Attr::height, kLabel2Height);
    line2DistanceSmaLab = pin(smallTitleLabel, Attr::top, contentLabel2, Attr::bottom, kCountGap);
    smallLabelHeight = fixed(smallTitleLabel, Attr::height, kCountHeight);
    smaLabdistanceLine1 = pin(line1View, Attr::top, smallTitleLabel, Attr::bottom, kLine1Gap);
    NSLayoutLine1Height = fixed(line1View, Attr::height, kLine1Thickness);
    for (const auto& v :
         std::vector<std::shared_ptr<UIView>>{contentLabel1, contentLabel2, smallTitleLabel, line1View}) {
        pin(v, Attr::left, alterView, Attr::left, 20);
        pin(alterView, Attr::right, v, Attr::right, 20);
    }

    pin(inputTextView, Attr::top, line1View, Attr::bottom, kFieldGap);
    pin(inputTextView, Attr::left, alterView, Attr::left, 15);
    pin(alterView, Attr::right, inputTextView, Attr::right, 15);
    chatToolBarHeight = fixed(inputTextView, Attr::height, kNoteFieldHeight);

    NSLayoutLine3DisBott = pin(alterView, Attr::bottom, line2View_, Attr::bottom, kButtonHeight);
    pin(line2View_, Attr::left, alterView, Attr::left, 0);
    pin(line2View_, Attr::right, alterView, Attr::right, 0);
    fixed(line2View_, Attr::height, 0.5);

    auto cancel = leftBtn.lock();
    pin(cancel, Attr::left, alterView, Attr::left, 0);
    pin(alterView, Attr::bottom, cancel, Attr::bottom, 0);
    NSLayoutCancleBtnHg = fixed(cancel, Attr::height, kButtonHeight);
    pin(deterBtn, Attr::left, cancel, Attr::right, 0);
    pin(alterView, Attr::right, deterBtn, Attr::right, 0);
    pin(alterView, Attr::bottom, deterBtn, Attr::bottom, 0);
    pin(deterBtn, Attr::width, cancel, Attr::width, 0);
    NSLayoutDeterBtnHg = fixed(deterBtn, Attr::height, kButtonHeight);

    auto middleLine = alterView->viewWithTag(3);
    pin(middleLine, Attr::centerX, alterView, Attr::centerX, 0);
    pin(middleLine, Attr::top, line2View_, Attr::bottom, 0);
    pin(alterView, Attr::bottom, middleLine, Attr::bottom, 0);
    fixed(middleLine, Attr::width, 0.5);
}

void IDForwardAlertView::awakeFromInterface() {
    const double height = screenHeight();
    if (auto margin = marginForScreenHeight(height)) {
        viewDistanceTop->setConstant(*margin);
        viewDistancebottom->setConstant(*margin);
    }
    if (height == 480) {
        bigTitleLabel->setFont(UIFont::systemFontOfSize(16));
        NSLayoutBigTitLabelDisTop->setConstant(6);
        NSLayoutBigTitLabelDisBottom->setConstant(5);
        NSLayoutLine3DisBott->setConstant(30);
        NSLayoutCancleBtnHg->setConstant(30);
        NSLayoutDeterBtnHg->setConstant(30);
    }
    for (const auto& b : {leftBtn.lock(), rightBtn.lock(), deterBtn}) {
        if (b)
            b->setTitleColor(UIColor_textGreenColor(), UIControlStateNormal);
    }
    inputTextView->layer().setBorderWidth(0.5);
    inputTextView->layer().setBorderColor(*UIColor_colorWithHexString("E0E0E0"));
    inputTextView->setBackgroundColor(UIColor_colorWithHexString("FAFAFA"));
    inputTextView->layer().setCornerRadius(6);
    inputTextView->layer().setMasksToBounds(true);
    alterView->layer().setCornerRadius(6);
    alterView->layer().setMasksToBounds(true);
    // A tap anywhere on the note field puts the cursor in it.
    auto tap = std::make_shared<UITapGestureRecognizer>();
    std::weak_ptr<ChatToolBar> field = inputTextView;
    tap->addAction([field](UIGestureRecognizer& g) {
        if (g.state() != UIGestureRecognizerState::ended)
            return;
        if (auto f = field.lock())
            f->textView()->becomeFirstResponder();
    });
    tap->cancelsTouchesInView = false;
    inputTextView->addGestureRecognizer(tap);
    FirstHeight = viewDistanceTop->constant();
    flag = true;
    observeKeyboard();
}

void IDForwardAlertView::observeKeyboard() {
    std::weak_ptr<IDForwardAlertView> weak = strongSelf(this);
    keyboardToken_ = NSNotificationCenter::defaultCenter().addObserver(
        std::weak_ptr<const void>(), UIKeyboardWillChangeFrameNotification, [weak](const NSNotification& note) {
            if (auto self = weak.lock())
                self->keyboardWillChangeFrame(note);
        });
}

void IDForwardAlertView::keyboardWillChangeFrame(const NSNotification& note) {
    const auto& info = note.userInfo;
    if (!info.is_object() || !info.contains(UIKeyboardFrameEndUserInfoKey))
        return;
    const CGRect end = UIKeyboard::frameFromValue(info[UIKeyboardFrameEndUserInfoKey]);
    double duration = UIKeyboard::kAnimationDuration;
    if (auto it = info.find(UIKeyboardAnimationDurationUserInfoKey); it != info.end() && it->is_number())
        duration = it->get<double>();
    unsigned curve = UIKeyboard::kAnimationCurve;
    if (auto it = info.find(UIKeyboardAnimationCurveUserInfoKey); it != info.end() && it->is_number_integer())
        curve = it->get<unsigned>();
    const double keyboard = end.size.height;
    std::weak_ptr<IDForwardAlertView> weak = strongSelf(this);
    UIView::animateWithDuration(duration, 0, curve << 16, [weak, keyboard] {
        auto self = weak.lock();
        if (!self)
            return;
        const double bottom = self->viewDistancebottom->constant();
        if (keyboard >= bottom && keyboard <= screenHeight()) {
            self->viewDistanceTop->setConstant(self->viewDistanceTop->constant() - (keyboard - bottom));
            self->viewDistancebottom->setConstant(keyboard);
            self->FirstHeight = self->viewDistanceTop->constant();
            self->inputTextView->MaxHeight = self->FirstHeight - 20;
        }
        self->layoutIfNeeded();
    });
}

// ---- Contents ------------------------------------------------------------------------------------------------------

std::string IDForwardAlertView::senderLine(const ATMessageItem& message) const {
    std::string name;
    if (auto contact = ATContactListDBHelper::selectContactWithGroupId(message.chatId, message.fromId))
        name = contact->nickname();
    else if (auto account = ATCurrentAccountSource::currentAccount(); account && account->uid == message.fromId)
        name = account->nickName.value_or("");
    if (name.empty())
        name = IDNameUtility::kUnknownName;
    return name + ": " + previewText(message);
}

void IDForwardAlertView::refreshView(const Messages& messages, const People& people,
                                     std::weak_ptr<IDForwardAlertDelegate> target) {
    assert(RunLoop::isMainThread());
    delegate = std::move(target);
    array = messages;
    count = static_cast<std::int64_t>(messages.size());

    std::string recipients;
    if (people.size() == 1 && people[0]) {
        recipients = "发送到 " + people[0]->nickname();
    } else if (!people.empty()) {
        char tail[32];
        std::snprintf(tail, sizeof tail, "等%ld人", static_cast<long>(people.size()));
        recipients = "发送到 " + (people[0] ? people[0]->nickname() : std::string()) + tail;
    }
    bigTitleLabel->setText(recipients);

    const bool smallScreen = screenHeight() == 480;
    if (array.size() == 1 && array[0])
        showOneMessage(*array[0], smallScreen);
    else
        showSeveralMessages(smallScreen);
    layoutIfNeeded();
}

void IDForwardAlertView::showOneMessage(const ATMessageItem& message, bool smallScreen) {
    const std::string text = previewText(message);
    contentLabel1->setText(text);
    contentLabel1->setNumberOfLines(smallScreen ? 2 : 3);
    double height = 20;
    if (!smallScreen)
        height = std::ceil(ATCalculateHelper::calculateTextSize(text, {screenWidth() - 80, 70}, 15).height);
    height = std::min(70.0, std::max(height, 0.0));
    contentLabel1Height->setConstant(height);

    for (const auto& c : {labelAndlabel2Distance, contentLabel2Height, line2DistanceSmaLab, smallLabelHeight,
                          smaLabdistanceLine1, NSLayoutLine1Height})
        c->setConstant(0);
    contentLabel2->setHidden(true);
    smallTitleLabel->setHidden(true);
    line1View->setHidden(true);

    changeCountHeight = kHiddenRoom - (height - 20);
    viewDistanceTop->setConstant(viewDistanceTop->constant() + changeCountHeight / 2);
    viewDistancebottom->setConstant(viewDistancebottom->constant() + changeCountHeight / 2);
    FirstHeight = viewDistanceTop->constant();
}

void IDForwardAlertView::showSeveralMessages(bool smallScreen) {
    const std::string first = array.size() > 0 && array[0] ? senderLine(*array[0]) : std::string();
    const std::string second = array.size() > 1 && array[1] ? senderLine(*array[1]) : std::string();
    contentLabel1->setText(first);
    contentLabel1->setNumberOfLines(smallScreen ? 1 : 2);
    contentLabel2->setText(second);
    double height = 20;
    if (!smallScreen) {
        const double twoLines = std::ceil(UIFont::systemFontOfSize(15).lineHeight() * 2);
        height = std::ceil(ATCalculateHelper::calculateTextSize(first, {screenWidth() - 80, twoLines}, 15).height);
        height = std::min(twoLines, std::max(height, 20.0));
    }
    contentLabel1Height->setConstant(height);
    contentLabel2Height->setConstant(20);
    char line[48];
    std::snprintf(line, sizeof line, "共%ld条转发消息", static_cast<long>(count));
    smallTitleLabel->setText(line);
    if (screenHeight() == 736)
        NSLayoutLine1Height->setConstant(0.4);
}

// ---- Actions -------------------------------------------------------------------------------------------------------

void IDForwardAlertView::hideView() {
    if (keyboardToken_) {
        NSNotificationCenter::defaultCenter().removeObserver(keyboardToken_);
        keyboardToken_ = {};
    }
    endEditing(true);
    auto keep = strongSelf(this);
    const auto children = subviews();
    for (const auto& v : children)
        v->removeFromSuperview();
    removeFromSuperview();
}

void IDForwardAlertView::closeBtnClick() {
    auto keep = strongSelf(this);
    if (auto d = delegate.lock())
        d->cancelBtnClickMethods();
    hideView();
}

void IDForwardAlertView::cancelBtnClick() {
    if (auto d = delegate.lock())
        d->cancelBtnClickMethods();
}

void IDForwardAlertView::determineBtnClick() {
    if (auto d = delegate.lock())
        d->sendBtnClickMethods(MessageContent);
}

void IDForwardAlertView::chatToolBarSendText(const std::string& text) {
    if (auto d = delegate.lock())
        d->sendBtnClickMethods(text);
}

void IDForwardAlertView::chatToolBarTextViewDidChange(UITextView& view) {
    MessageContent = view.text();
}

void IDForwardAlertView::chatToolBarFrameChange(double change, double height) {
    chatToolBarHeight->setConstant(height);
    if (height <= kNoteFieldHeight) {
        viewDistanceTop->setConstant(FirstHeight);
        flag = true;
    } else if (flag) {
        viewDistanceTop->setConstant(viewDistanceTop->constant() - (height - kNoteFieldHeight));
        flag = false;
    } else {
        viewDistanceTop->setConstant(viewDistanceTop->constant() - change);
    }
    layoutIfNeeded();
}
