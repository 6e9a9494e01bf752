// Building, the change handling and the notices of the shadowed input box.
#include "Shared/ATShadowInputView.h"
#include "foundation/WeakSelf.h"

#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "foundation/NSNotificationCenter.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/CAShapeLayer.h"
#include "uikit/views/ConstraintMaker.h"
#include "uikit/views/UIKeyboard.h"

#include <charconv>

namespace {

// Draws a bordered input box whose border, font and button follow the text in it.
// initWithbtnShow() runs the constructor, then layoutParts(), then connects the field, the button
// and the keyboard notice; these later steps need a shared pointer to the box, so the constructor
// cannot do them. Changes from the field, setContentText() and clearInputContent() meet in
// at_textFieldTextChange(), which reads the field again, restyles the box and tells the delegate.
// Button taps and keyboard notices reach the same weak delegate by their own short paths.
const char* const kGreyBorder = "#D2D2D2";

// The leading decimal number of a text, 0 when it has none.
double decimalValue(const std::string& text) {
    double v = 0;
    // Reads as far as the number goes and ignores the rest: "12.5abc" gives 12.5. It uses a point
    // as the decimal sign in every locale. Text that starts with no number, or a number too large
    // for a double, sets an error and gives 0.
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return r.ec == std::errc() ? v : 0;
}

} // namespace

// The first argument is unused here because the button is built either way; layoutParts() decides
// whether it is added. The setters and the change handling can therefore use rightBtn_ without a
// null check.
ATShadowInputView::ATShadowInputView(bool /*btnShow*/, bool inputLeftViewShow)
    : inputLeftViewShow_(inputLeftViewShow), textFont_(UIFont_at_regularFontOrSystemOfSize(18)) {
    setUserInteractionEnabled(true);
    setClipsToBounds(true);
    layer().setBorderWidth(0.5);
    layer().setCornerRadius(8);
    layer().setBorderColor(*UIColor_colorWithHexString(kGreyBorder));

    inputTextField_ = ATTextField::create();
    inputTextField_->setTag(11);
    // Has to agree with the starting value of textFieldType_, which the change handling reads
    // instead of asking the field.
    inputTextField_->setTextFieldType(3);
    inputTextField_->setMaxPrice(1000000);
    inputTextField_->setTextColor(UIColor_textBlackColor());
    inputTextField_->setTintColor(UIColor_textYellowColor());
    inputTextField_->setFont(UIFont::systemFontOfSize(17));
    inputTextField_->clearButtonMode = UITextFieldViewMode::never;
    inputTextField_->returnKeyType = UIReturnKeyType::done;
    inputTextField_->textAlignment = NSTextAlignment::center;
    if (inputLeftViewShow_) {
        // The sign's label ends at 6 + 28 = 34 of the 40 wide holder, which leaves a gap of 6
        // before the text.
        auto left = UIView::create(CGRectMake(0, 0, 40, 30));
        auto yuan = UILabel::create(CGRectMake(6, 0, 28, 29));
        yuan->setText("¥");
        yuan->setFont(UIFont::boldSystemFontOfSize(26));
        yuan->setTextAlignment(NSTextAlignment::right);
        left->addSubview(yuan);
        inputTextField_->setLeftView(left, UITextFieldViewMode::always);
    }

    rightBtn_ = ATGradientButton::create();
    rightBtn_->setTitle("确定", UIControlStateNormal);
    // Equal and opposite side insets move the title 5 to the left without narrowing its space.
    rightBtn_->setTitleEdgeInsets(UIEdgeInsetsMake(0, -5, 0, 5));
    auto mask = CAShapeLayer::layer();
    // The mask has a fixed size and does not follow the layout; what lies outside it is not drawn.
    // Its width of 105 matches the width constraint in layoutParts(), and its height of 30 fits a
    // box 40 high (5 free above and below). Change them together.
    mask->setFrame(CGRectMake(0, 0, 105, 30));
    CGPath shape;
    shape.addRoundedRect(CGRectMake(0, 0, 105, 30), 0, 15, 15, 0);
    mask->setPath(shape);
    rightBtn_->layer().setMask(mask);

    // The field starts empty, so there is no amount to confirm until at_textFieldTextChange()
    // finds one.
    rightBtn_->setEnabled(false);
}

ATShadowInputView::~ATShadowInputView() {
    // Covers a box that was never put into a superview, for which willMoveToSuperview() has
    // removed nothing. The cast starts from this class, as the registration does; with two base
    // classes, a pointer to one of them could hold another address and match no entry.
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

std::shared_ptr<ATShadowInputView> ATShadowInputView::initWithbtnShow(bool btnShow, bool inputLeftViewShow) {
    auto view = std::make_shared<ATShadowInputView>(btnShow, inputLeftViewShow);
    view->layoutParts(btnShow);
    view->inputTextField_->setAtDelegate(std::static_pointer_cast<ATTextFieldDelegate>(view));
    // The button belongs to the box and the notification centre outlives it, so a strong pointer
    // in either callback would keep the box alive.
    std::weak_ptr<ATShadowInputView> weak = view;
    view->rightBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->didClickRightBtn();
        },
        UIControlEventTouchUpInside);
    NSNotificationCenter::defaultCenter().addObserver(std::weak_ptr<const void>(view), UIKeyboardWillHideNotification,
                                                      [weak](const NSNotification&) {
                                                          if (auto self = weak.lock())
                                                              self->keyboardWillHide();
                                                      });
    return view;
}

void ATShadowInputView::layoutParts(bool btnShow) {
    // Needs a shared pointer that already owns the box, so this cannot be called from the
    // constructor.
    auto self = strongSelf(this);
    if (btnShow) {
        addSubview(rightBtn_);
        rightBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(mas_top()).offset(5);
            make.bottom().equalTo(mas_bottom()).offset(-5);
            make.right().equalTo(mas_right()).offset(-5.5);
            make.width().mas_equalTo(105);
        });
        addSubview(inputTextField_);
        inputTextField_->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(mas_left()).offset(5);
            // The button is added and placed first because the field ends 5 to the left of it.
            make.right().equalTo(rightBtn_->mas_left()).offset(-5);
            make.top().bottom().equalTo(self);
        });
    } else {
        // The "¥" holder brings its own space at the left, so 5 is enough with it; plain text gets
        // 10.
        double inset = inputLeftViewShow_ ? 5 : 10;
        addSubview(inputTextField_);
        inputTextField_->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(mas_left()).offset(inset);
            make.right().equalTo(mas_right()).offset(-inset);
            make.top().bottom().equalTo(self);
        });
    }
}

void ATShadowInputView::setPlaceHolder(const std::string& hint) {
    placeHolder_ = hint;
    inputTextField_->setPlaceholder(hint);
}

void ATShadowInputView::setBtnTitle(const std::string& title) {
    btnTitle_ = title;
    rightBtn_->setTitle(title, UIControlStateNormal);
}

void ATShadowInputView::setContentText(const std::string& text) {
    contentText_ = text;
    inputTextField_->setText(text);
    // The handling takes its text from the field, so the field has to be filled before this call.
    at_textFieldTextChange(*inputTextField_);
}

void ATShadowInputView::setTextFieldType(long type) {
    textFieldType_ = type;
    // Both copies have to stay in step: the field applies the kind to its input, textFieldType_
    // decides how the button is enabled.
    inputTextField_->setTextFieldType(type);
}

void ATShadowInputView::applyFont() {
    // An empty field shows the hint, so the hint's font applies. Both font setters come here, and
    // the font not in use now is kept for the next switch.
    inputTextField_->setFont(inputTextField_->text().empty() ? placeHolderFont_ : textFont_);
}

void ATShadowInputView::setTextFont(const UIFont& font) {
    textFont_ = font;
    applyFont();
}

void ATShadowInputView::setPlaceHolderFont(const UIFont& font) {
    placeHolderFont_ = font;
    applyFont();
}

void ATShadowInputView::clearInputContent() {
    // Has to be read before the text is cleared. It keeps an already empty box from sending the
    // delegate a change that did not happen.
    bool had = !inputTextField_->text().empty();
    inputTextField_->setText("");
    if (had)
        at_textFieldTextChange(*inputTextField_);
}

void ATShadowInputView::inputViewBecomeFirstResponder() {
    inputTextField_->becomeFirstResponder();
}

void ATShadowInputView::at_textFieldTextChange(ATTextField&) {
    std::string text;
    // Removes only the plain space byte, which never occurs inside a multi-byte UTF-8 character,
    // so Chinese text stays whole. "1 200" becomes "1200", and a text of spaces alone becomes
    // empty and counts as no input.
    for (char c : inputTextField_->text())
        if (c != ' ')
            text += c;
    if (!text.empty()) {
        layer().setBorderColor(UIColor_mainColor());
        if (textFieldType_ == 3)
            rightBtn_->setEnabled(decimalValue(text) > 0);
        inputTextField_->setFont(textFont_);
    } else {
        layer().setBorderColor(*UIColor_colorWithHexString(kGreyBorder));
        rightBtn_->setEnabled(false);
        inputTextField_->setFont(placeHolderFont_);
    }
    if (auto d = delegate.lock())
        d->shadowInputViewTextDidChanged(text, *this);
}

void ATShadowInputView::didClickRightBtn() {
    // The focus is read at the moment of the tap, before the delegate can change it.
    if (auto d = delegate.lock())
        d->shadowInputViewDidClickDoneBtnWithInputView(*this, inputTextField_->isFirstResponder());
}

void ATShadowInputView::keyboardWillHide() {
    if (auto d = delegate.lock())
        d->shadowInputViewDidRegisterFirstResponder(inputTextField_->text());
}

void ATShadowInputView::willMoveToSuperview(UIView* newSuperview) {
    UIImageView::willMoveToSuperview(newSuperview);
    // Acts only when the box really leaves a view. A move straight to another superview passes a
    // non-null pointer and keeps the registration.
    if (!newSuperview && superviewPointer())
        NSNotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}
