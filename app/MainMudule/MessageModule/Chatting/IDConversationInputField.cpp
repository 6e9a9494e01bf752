// The conversation's input bar: mode buttons, the text box and the send button.
#include "MainMudule/MessageModule/Chatting/IDConversationInputField.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/UIFont.h"
#include "uikit/UIImage.h"

namespace {
constexpr double kButtonSide = 35;
constexpr double kSendWidth = 54;
constexpr double kMargin = 8;
} // namespace

// build() hands out weak references to the bar, and those exist only once a shared_ptr owns it, so
// it runs here after make_shared and not in the constructor. A bar made through the public
// constructor alone has no subviews, and its text methods would dereference a null text box.
std::shared_ptr<IDConversationInputField> IDConversationInputField::create(CGRect frame) {
    auto bar = std::make_shared<IDConversationInputField>(frame);
    bar->build();
    return bar;
}

IDConversationInputField::IDConversationInputField(CGRect frame) : UIView(frame) {}

void IDConversationInputField::build() {
    if (built_)
        return;
    built_ = true;
    setBackgroundColor(UIColor_colorWithHex(0xF6F6F6));
    topLine_ = UIView::create();
    topLine_->setBackgroundColor(UIColor_colorWithHex(0xE5E5E5));
    // Stays hidden until setAllowsTopLineView(true).
    topLine_->setHidden(true);
    addSubview(topLine_);

    auto weak = weakSelf(this);
    // The helper's own captures are by reference and end with build(), but the action it installs
    // copies `weak` and `mode`, so it can run later. The reference is weak because the bar owns
    // the button, and a strong one would keep both alive forever.
    auto modeButton = [&](const std::string& image, std::uint64_t mode) {
        auto b = UIButton::buttonWithType(UIButtonType::custom);
        b->setImage(UIImage::imageNamed(image), UIControlStateNormal);
        b->addAction(
            [weak, mode](UIControl&) {
                if (auto self = weak.lock(); self && self->onModeButton)
                    self->onModeButton(mode);
            },
            UIControlEventTouchUpInside);
        addSubview(b);
        return b;
    };
    voiceButton_ = modeButton("icon_chat_input_voice", 4);
    faceButton_ = modeButton("icon_chat_input_face", 2);
    moreButton_ = modeButton("icon_chat_input_more", 3);

    textView_ = std::make_shared<UITextField>(CGRectZero);
    textView_->setBackgroundColor(UIColor_colorWithHex(0xFFFFFF));
    textView_->setFont(UIFont::systemFontOfSize(16));
    textView_->returnKeyType = UIReturnKeyType::send;
    textView_->delegate = weakSelf(this);
    textView_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock(); self && self->onTextChanged)
                self->onTextChanged(self->text());
        },
        UIControlEventEditingChanged);
    addSubview(textView_);

    sendButton_ = UIButton::buttonWithType(UIButtonType::custom);
    sendButton_->setTitle(std::string("发送"), UIControlStateNormal);
    sendButton_->setTitleColor(UIColor_colorWithHex(0x141719), UIControlStateNormal);
    sendButton_->setBackgroundColor(UIColor_colorWithHex(0xFFC300));
    sendButton_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->send();
        },
        UIControlEventTouchUpInside);
    addSubview(sendButton_);
}

std::string IDConversationInputField::text() const {
    return textView_->text();
}
void IDConversationInputField::setText(const std::string& text) {
    textView_->setText(text);
}
void IDConversationInputField::insertText(const std::string& text) {
    textView_->insertText(text);
}
bool IDConversationInputField::becomeInputFirstResponder() {
    return textView_->becomeFirstResponder();
}
bool IDConversationInputField::resignInputFirstResponder() {
    return textView_->resignFirstResponder();
}
bool IDConversationInputField::isInputFirstResponder() const {
    return textView_->isFirstResponder();
}
void IDConversationInputField::setAllowsTopLineView(bool allows) {
    topLine_->setHidden(!allows);
}

// Shared by the send button and the return key. The text goes out as it stands, an empty one
// included, and stays in the box: clearing it is up to the receiver of onSendText.
void IDConversationInputField::send() {
    if (onSendText)
        onSendText(text());
}

std::optional<bool> IDConversationInputField::textFieldShouldReturn(UITextField&) {
    send();
    // false tells the text box not to carry out its own return key handling.
    return false;
}

void IDConversationInputField::textFieldDidBeginEditing(UITextField&) {
    if (onBeginEditing)
        onBeginEditing();
}

// Places the buttons inward from both edges and gives the text box what remains. With bounds of
// 375 x 50 and all three modes allowed, y is 7.5, the voice button moves x from 8 to 51, send sits
// at 313, plus at 270 and face at 227, so the text box runs from 51 to 219 and is 168 wide. The
// allows flags are read only here, so a change to one shows after the next layout pass.
void IDConversationInputField::layoutSubviews() {
    UIView::layoutSubviews();
    CGRect b = bounds();
    topLine_->setFrame(CGRectMake(0, 0, b.size.width, 0.5));
    double y = (b.size.height - kButtonSide) / 2;
    double x = kMargin;
    voiceButton_->setHidden(!allowsSendVoice);
    if (allowsSendVoice) {
        voiceButton_->setFrame(CGRectMake(x, y, kButtonSide, kButtonSide));
        x += kButtonSide + kMargin;
    }
    double right = b.size.width - kMargin;
    right -= kSendWidth;
    sendButton_->setFrame(CGRectMake(right, y, kSendWidth, kButtonSide));
    right -= kMargin;
    moreButton_->setHidden(!allowsSendMultiMedia);
    if (allowsSendMultiMedia) {
        right -= kButtonSide;
        moreButton_->setFrame(CGRectMake(right, y, kButtonSide, kButtonSide));
        right -= kMargin;
    }
    faceButton_->setHidden(!allowsSendFace);
    if (allowsSendFace) {
        right -= kButtonSide;
        faceButton_->setFrame(CGRectMake(right, y, kButtonSide, kButtonSide));
        right -= kMargin;
    }
    // A bar too narrow for its buttons gives width 0 instead of a negative one.
    textView_->setFrame(CGRectMake(x, y, std::max(0.0, right - x), kButtonSide));
}
