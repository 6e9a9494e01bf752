// Building and the events of the search bar.
#include "Shared/ATSearchBarView.h"
#include "foundation/WeakSelf.h"

#include "Shared/UIColor+ATAdditions.h"
#include "uikit/views/ConstraintMaker.h"

// Builds a pill-shaped search box inside a clear bar and passes the field's events on to the
// owner. create() makes the object and then runs commonInit(), which must come before the setters,
// text() and the margin methods, because they use the subviews it makes. Background, text colour,
// font and hint start from member defaults, and their setters write both the member and the live
// view. Typing arrives through the field's editing-changed action, focus and the Search key
// through its delegate calls; both go on to barDelegate and then to the matching block.
ATSearchBarView::ATSearchBarView(CGRect frame) : UIView(frame) {}

// Works in two steps because commonInit() needs a shared pointer to the bar itself, which exists
// only once make_shared has returned. A bar made with the constructor alone has null subviews.
std::shared_ptr<ATSearchBarView> ATSearchBarView::create(CGRect frame) {
    auto bar = std::make_shared<ATSearchBarView>(frame);
    bar->commonInit();
    return bar;
}

void ATSearchBarView::commonInit() {
    auto self = strongSelf(this);
    setBackgroundColor(UIColor::clearColor());

    container_ = UIView::create();
    container_->setBackgroundColor(barBackgroundColor_);
    container_->setClipsToBounds(true);
    // Half of the fixed height of 34 set below, so both ends are full half circles. The two
    // numbers have to change together.
    container_->layer().setCornerRadius(17);
    container_->layer().setBorderWidth(0.5);
    // The border has its width from the start but no visible colour, so setBorderColor() alone is
    // enough to show it.
    container_->layer().setBorderColor(UIColor::clearColor());
    addSubview(container_);
    container_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(self).offset(16);
        // Offsets grow to the right, so a negative one pulls the edge inwards: in a bar 375 wide
        // the box runs from 16 to 365.
        make.right().equalTo(self).offset(-10);
        make.height().mas_equalTo(34);
        make.centerY().equalTo(self);
    });

    icon_ = UIImageView::create(UIImage::imageNamed("icon_common_search"));
    container_->addSubview(icon_);
    icon_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(container_).offset(10);
        make.size().mas_equalTo(CGSizeMake(16, 16));
        make.centerY().equalTo(container_);
    });

    inputView_ = std::make_shared<UITextField>();
    inputView_->setFont(barFont_);
    inputView_->setTextColor(barTextColor_);
    inputView_->clearButtonMode = UITextFieldViewMode::always;
    inputView_->returnKeyType = UIReturnKeyType::search;
    inputView_->delegate = self;
    // The bar owns the field and the field keeps this action, so a strong pointer in it would form
    // a cycle and the bar would never be freed.
    std::weak_ptr<ATSearchBarView> weak = self;
    inputView_->addAction(
        [weak](UIControl&) {
            if (auto s = weak.lock())
                s->textFieldDidChanged();
        },
        UIControlEventEditingChanged);
    container_->addSubview(inputView_);
    inputView_->mas_makeConstraints([&](ConstraintMaker& make) {
        // With the starting margins the text begins 16 + 10 + 16 + 5 = 47 from the bar's left
        // edge.
        make.left().equalTo(icon_->mas_right()).offset(5);
        make.top().bottom().right().equalTo(container_);
    });
    // Uses the setter so that the default hint gets the same font and colour as later ones. It has
    // to come after inputView_ is made.
    setPlaceholder(placeholder_);
}

void ATSearchBarView::setPlaceholder(const std::string& hint) {
    placeholder_ = hint;
    if (hint.empty()) {
        inputView_->setAttributedPlaceholder(std::nullopt);
        return;
    }
    // The hint carries its own size and colour, apart from barFont_ and barTextColor_.
    NSAttributes a;
    a.font = UIFont::systemFontOfSize(17);
    a.foregroundColor = UIColor_textPlaceholderColor();
    inputView_->setAttributedPlaceholder(NSAttributedString(hint, a));
}

void ATSearchBarView::setBarBackgroundColor(const UIColor& colour) {
    barBackgroundColor_ = colour;
    container_->setBackgroundColor(colour);
}

void ATSearchBarView::setBarCornerRadius(double radius) {
    barCornerRadius_ = radius;
    container_->layer().setCornerRadius(radius);
}

void ATSearchBarView::setBorderColor(const UIColor& colour) {
    borderColor_ = colour;
    container_->layer().setBorderColor(colour);
}

void ATSearchBarView::setBarTextColor(const UIColor& colour) {
    barTextColor_ = colour;
    inputView_->setTextColor(colour);
}

void ATSearchBarView::setBarFont(const UIFont& font) {
    barFont_ = font;
    inputView_->setFont(font);
}

void ATSearchBarView::addInputContainerViewBorderWithColor(const UIColor& colour) {
    container_->setClipsToBounds(true);
    container_->layer().setCornerRadius(17);
    container_->layer().setBorderWidth(0.5);
    container_->layer().setBorderColor(colour);
}

void ATSearchBarView::updateInputContainerViewLeftMargin(double margin) {
    auto self = strongSelf(this);
    // Updating changes only the offset of the existing left constraint (16 at first); the right
    // edge, height and centring stay as commonInit() set them.
    container_->mas_updateConstraints([&](ConstraintMaker& make) { make.left().equalTo(self).offset(margin); });
    setNeedsLayout();
}

void ATSearchBarView::updateInputViewLeftMargin(double margin) {
    auto self = strongSelf(this);
    // The left edge moves from the magnifier to the bar, a different anchor, so an update would
    // not match the old constraint. Remaking drops all of the field's constraints, which is why
    // top, bottom and right are given again.
    inputView_->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(self).offset(margin);
        make.top().bottom().right().equalTo(container_);
    });
    setNeedsLayout();
}

// ---- Events --------------------------------------------------------------------------------------------------------

void ATSearchBarView::textFieldDidBeginEditing(UITextField&) {
    if (auto d = barDelegate.lock())
        d->atSearchBarViewTextDidBeginEditing(*this);
    if (textDidBeginEditingBlock)
        textDidBeginEditingBlock(text());
}

void ATSearchBarView::textFieldDidEndEditing(UITextField&) {
    if (auto d = barDelegate.lock())
        d->atSearchBarViewTextDidEndEditing(*this);
    if (textDidEndEditingBlock)
        textDidEndEditingBlock(text());
}

void ATSearchBarView::textFieldDidChanged() {
    // Marked text is what an input method is still composing, such as pinyin not yet turned into
    // characters. Searching on it would use half-typed words.
    if (inputView_->markedTextRange())
        return;
    if (auto d = barDelegate.lock())
        d->textDidChange(*this, text());
    if (textDidChangedBlock)
        textDidChangedBlock(text());
}

std::optional<bool> ATSearchBarView::textFieldShouldReturn(UITextField& field) {
    if (field.text().empty())
        return false;
    // The keyboard goes before the handlers run, so a handler that opens a screen or takes the
    // focus again is not undone afterwards.
    field.resignFirstResponder();
    if (auto d = barDelegate.lock())
        d->atSearchBarViewDidClickDone(*this);
    if (textDidClickDoneBlock)
        textDidClickDoneBlock(text());
    return true;
}
