// Subviews, stepping, typed input and the saturating number reading of the stepper.
#include "Shared/FGNumberStepper.h"

#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "foundation/NSNotificationCenter.h"
#include "uikit/controls/UIToolbar.h"
#include "uikit/drawing/UIScreen.h"

#include <limits>

namespace {

// Holds a whole number between a minus and a plus button, with a text field for typing it. The
// subviews are built by setFrame on a non-zero frame, so until then there is no field, which is
// why several methods check for it. Button taps step number_, a text-change notification reads it
// while the user types, and the end of editing reads it again and corrects the field. These paths
// finish in report(), which hands number_ to the stored action.
constexpr double kButtonSize = 44;
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// The room left is tested before adding, because signed overflow is undefined: at kMax a step of 1
// finds kMax > kMax - 1 and stays there.
int64_t saturatingAdd(int64_t a, int64_t step) {
    if (step > 0 && a > kMax - step)
        return kMax;
    if (step < 0 && a < kMin - step)
        return kMin;
    return a + step;
}

} // namespace

FGNumberStepper::FGNumberStepper(int64_t number, int64_t minimum, ChangeAction action)
    : UIView(CGRectZero), number_(number), minimum_(minimum), action_(std::move(action)) {}

FGNumberStepper::~FGNumberStepper() {
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

std::shared_ptr<FGNumberStepper> FGNumberStepper::initWithNumber(int64_t number, int64_t minmualNumber,
                                                                 ChangeAction action) {
    auto stepper = std::make_shared<FGNumberStepper>(number, minmualNumber, std::move(action));
    std::weak_ptr<FGNumberStepper> weak = stepper;
    NSNotificationCenter::defaultCenter().addObserver(
        std::weak_ptr<const void>(stepper), UITextFieldTextDidChangeNotification, [weak](const NSNotification& n) {
            auto self = weak.lock();
            // The observer names no particular sender, so changes in other text fields arrive here
            // too and are told apart by identity.
            if (self && self->numField_ && n.object.identity() == self->numField_.get())
                self->textDidChange();
        });
    // This call builds the subviews. It has to follow make_shared, because createUI takes weak
    // pointers to the stepper.
    stepper->setFrame(CGRectMake(0, 0, 156, 44));
    return stepper;
}

// Skips leading blanks, takes one optional sign and reads digits up to the first other character:
// "12a" gives 12, and a text without digits gives 0.
int64_t FGNumberStepper::integerValue(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        if (negative) {
            // Negative values are built downwards, as kMin has no positive counterpart. The test
            // runs before the multiplication, so neither it nor the subtraction can overflow.
            if (value < (kMin + digit) / 10)
                return kMin;
            value = value * 10 - digit;
        } else {
            // With 922337203685477580 read so far, a 7 still fits and gives kMax exactly, while an
            // 8 makes the right side one smaller and returns kMax early.
            if (value > (kMax - digit) / 10)
                return kMax;
            value = value * 10 + digit;
        }
    }
    return value;
}

int64_t FGNumberStepper::number() const {
    // Read from the field, not from number_, so the two can differ during typing: with a minimum
    // of 5 and "3" typed, this gives 3 while the action was given 5.
    return numField_ ? integerValue(numField_->text()) : 0;
}

void FGNumberStepper::setNumber(int64_t number) {
    number_ = number;
    if (numField_)
        numField_->setText(std::to_string(number));
}

void FGNumberStepper::setFont(const UIFont& font) {
    font_ = font;
    if (numField_)
        numField_->setFont(font);
}

// Each non-zero frame rebuilds the subviews, so a field or button obtained earlier is no longer
// the one in use; the value survives in number_.
void FGNumberStepper::setFrame(CGRect frame) {
    UIView::setFrame(frame);
    if (frame != CGRectZero)
        createUI();
}

void FGNumberStepper::resetCurrentState() {
    number_ = minimum_;
    if (numField_)
        numField_->setText(std::to_string(number_));
    if (auto left = leftBtn())
        left->setEnabled(false);
}

void FGNumberStepper::endInputAction() {
    // Giving up focus leads to textFieldShouldEndEditing, which applies the minimum and reports.
    if (numField_)
        numField_->resignFirstResponder();
}

void FGNumberStepper::report() {
    // The action may be empty, and calling an empty std::function throws.
    if (action_)
        action_(*this, number_);
}

// ---- Building ------------------------------------------------------------------------------------------------------

void FGNumberStepper::createUI() {
    // Without this, a second frame would stack new controls on the old ones. The last subview is
    // fetched anew each time because removal shrinks the list.
    while (!subviews().empty())
        subviews().back()->removeFromSuperview();
    CGRect b = bounds();
    setClipsToBounds(true);
    layer().setBorderWidth(0.5);
    layer().setBorderColor(UIColor_tableViewSeparatorColor());
    layer().setCornerRadius(22);

    if (number_ < minimum_)
        number_ = minimum_;
    numField_ = std::make_shared<UITextField>(b);
    numField_->setText(std::to_string(number_));
    numField_->textAlignment = NSTextAlignment::center;
    numField_->setFont(UIFont_at_regularFontOrSystemOfSize(19));
    numField_->keyboardType = UIKeyboardType::numberPad;
    addSubview(numField_);

    auto makeButton = [this](const char* title, long tag, double x) {
        auto button = UIButton::buttonWithType(UIButtonType::system);
        button->setTitle(title, UIControlStateNormal);
        button->setTitleColor(UIColor_textBlackColor(), UIControlStateNormal);
        button->setTitleColor(UIColor_colorWithHexString("#CFCFCF"), UIControlStateDisabled);
        button->setBackgroundColor(UIColor::whiteColor());
        button->titleLabel()->setFont(UIFont::systemFontOfSize(17));
        // The tag carries the direction to changeAction: 1 steps down, 0 steps up.
        button->setTag(tag);
        // The stepper is found through the button's superview, so the action holds no pointer to it.
        button->addAction(
            [](UIControl& sender) {
                if (auto* self = dynamic_cast<FGNumberStepper*>(sender.superviewPointer()))
                    self->changeAction(static_cast<UIButton&>(sender));
            },
            UIControlEventTouchUpInside);
        button->setFrame(CGRectMake(x, 0, kButtonSize, kButtonSize));
        addSubview(button);
        return button;
    };
    auto separator = [this, &b](double x) {
        auto line = UIView::create(CGRectMake(x, 0, 0.5, b.size.height));
        line->setBackgroundColor(UIColor_tableViewSeparatorColor());
        addSubview(line);
    };
    auto left = makeButton("-", 1, 0);
    left->setEnabled(number_ > minimum_);
    leftBtn_ = left;
    separator(kButtonSize);
    rightBtn_ = makeButton("+", 0, b.size.width - kButtonSize);
    separator(b.size.width - kButtonSize - 0.5);

    numField_->delegate = std::static_pointer_cast<FGNumberStepper>(weak_from_this().lock());
    // The field gets what the two buttons leave: 156 - 88 = 68 points at the initial size. A view
    // narrower than 88 points gives 0 and not a negative width.
    numField_->setFrame(CGRectMake(kButtonSize, 0, std::max(0.0, b.size.width - 2 * kButtonSize), b.size.height));

    // The number pad has no Return key, so this bar offers the way to end typing. Its closure is
    // weak because the stepper owns the field that holds the bar.
    auto bar = UIToolbar::create(CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, 40));
    std::weak_ptr<FGNumberStepper> weakSelf = std::static_pointer_cast<FGNumberStepper>(weak_from_this().lock());
    bar->setItems({UIToolbar::flexibleSpaceItem(), UIToolbar::doneItem([weakSelf] {
                       if (auto self = weakSelf.lock())
                           self->endInputAction();
                   })});
    numField_->inputAccessoryView = bar;
}

// ---- Changes -------------------------------------------------------------------------------------------------------

void FGNumberStepper::changeAction(UIButton& button) {
    int64_t step = 1;
    if (button.tag() == 1) {
        // At the minimum the minus button does nothing, not even report, unless negativeSupported_
        // is set; then a minimum of 0 steps on to -1.
        if (number_ == minimum_ && !negativeSupported_)
            return;
        step = -1;
    }
    number_ = saturatingAdd(number_, step);
    numField_->setText(std::to_string(number_));
    if (auto left = leftBtn())
        left->setEnabled(number_ > 1);
    // Setting the field's text from code posts no text-change notification, so the step is
    // reported here.
    report();
}

std::optional<bool> FGNumberStepper::shouldChangeCharactersInRange(UITextField&, NSRange range,
                                                                   const std::string& replacement) {
    if (replacement.empty())
        return true;
    // A 0 is left out at the start of the text, so it cannot be typed as the leading digit, but
    // after a 1 it is accepted and makes 10.
    const std::string allowed = range.location == 0 ? "123456789 " : "0123456789 ";
    return allowed.find(replacement) != std::string::npos;
}

void FGNumberStepper::textDidChange() {
    // Only number_ is raised to the minimum; the field keeps what was typed. With a minimum of 10,
    // typing 12 passes through "1", and rewriting that to 10 would spoil the entry.
    number_ = std::max(integerValue(numField_->text()), minimum_);
    if (auto left = leftBtn())
        left->setEnabled(number_ > 1);
    report();
}

std::optional<bool> FGNumberStepper::textFieldShouldBeginEditing(UITextField&) {
    // Reported even when canInput_ is false, so the action also hears of a tap on a field that
    // refuses typing.
    report();
    return canInput_;
}

std::optional<bool> FGNumberStepper::textFieldShouldEndEditing(UITextField&) {
    number_ = integerValue(numField_->text());
    // Now that typing is over the field is corrected too: an emptied field reads as 0 and, with a
    // minimum of 1, shows 1 again.
    if (number_ < minimum_) {
        number_ = minimum_;
        numField_->setText(std::to_string(number_));
    }
    if (auto left = leftBtn())
        left->setEnabled(number_ > 1);
    report();
    return true;
}
