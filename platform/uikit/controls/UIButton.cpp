// Button state lookup and layout.
#include "uikit/controls/UIButton.h"

// Keeps one map per kind of content, keyed by control state, and shows the entries for the current
// state through an image view and a label. The setters for titles, colours and images, and each
// state change, end in refresh(), which looks the values up again, copies them into the two
// subviews and asks for layout and drawing. Layout then places image and title as one pair, while
// the background is painted by the button itself.
UIButton::UIButton(CGRect frame, UIButtonType type) : UIControl(frame), type_(type) {
    imageView_ = std::make_shared<UIImageView>();
    imageView_->setContentMode(UIViewContentMode::center);
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(UIFont::systemFontOfSize(15));
    titleLabel_->setTextAlignment(NSTextAlignment::center);
    addSubview(imageView_);
    addSubview(titleLabel_);
    // The colours and both subviews must be in place before refresh(), which uses them.
    titleColors_[UIControlStateNormal] =
        type == UIButtonType::system ? UIColor::colorWithRed(0, 122 / 255.0, 1, 1) : UIColor::whiteColor();
    if (type == UIButtonType::system)
        titleColors_[UIControlStateDisabled] = UIColor::colorWithWhite(0.5, 0.5);
    refresh();
}

// The exact state is tried first, then its parts, then normal. For selected + highlighted with
// entries only for highlighted and normal, the exact and selected searches miss and the
// highlighted entry is returned. A state that equals a single part is not searched twice.
template <class T>
std::optional<T> UIButton::lookup(const std::map<unsigned, T>& m, unsigned state) {
    if (auto it = m.find(state); it != m.end())
        return it->second;
    // Combined states fall back to their strongest part: disabled, then selected, then highlighted.
    for (unsigned part :
         {unsigned(UIControlStateDisabled), unsigned(UIControlStateSelected), unsigned(UIControlStateHighlighted)})
        if ((state & part) && state != part)
            if (auto it = m.find(part); it != m.end())
                return it->second;
    if (auto it = m.find(UIControlStateNormal); it != m.end())
        return it->second;
    return std::nullopt;
}

// An empty string is stored as a real title and hides the label in that state; nullopt removes the
// entry, so the state falls back again.
void UIButton::setTitle(const std::optional<std::string>& title, unsigned state) {
    if (title)
        titles_[state] = *title;
    else
        titles_.erase(state);
    refresh();
}
std::optional<std::string> UIButton::titleForState(unsigned state) const {
    return lookup(titles_, state);
}

void UIButton::setAttributedTitle(const std::optional<NSAttributedString>& title, unsigned state) {
    if (title)
        attributedTitles_[state] = *title;
    else
        attributedTitles_.erase(state);
    refresh();
}
std::optional<NSAttributedString> UIButton::attributedTitleForState(unsigned state) const {
    return lookup(attributedTitles_, state);
}

void UIButton::setTitleColor(const std::optional<UIColor>& color, unsigned state) {
    if (color)
        titleColors_[state] = *color;
    else
        titleColors_.erase(state);
    refresh();
}
std::optional<UIColor> UIButton::titleColorForState(unsigned state) const {
    return lookup(titleColors_, state);
}

void UIButton::setImage(UIImagePtr image, unsigned state) {
    if (image)
        images_[state] = std::move(image);
    else
        images_.erase(state);
    refresh();
}
UIImagePtr UIButton::imageForState(unsigned state) const {
    return lookup(images_, state).value_or(nullptr);
}

void UIButton::setBackgroundImage(UIImagePtr image, unsigned state) {
    if (image)
        backgrounds_[state] = std::move(image);
    else
        backgrounds_.erase(state);
    refresh();
}
UIImagePtr UIButton::backgroundImageForState(unsigned state) const {
    return lookup(backgrounds_, state).value_or(nullptr);
}

// Only these insets enter intrinsicContentSize(), so the title and image setters ask for layout
// alone. Equal insets return early and cause no new layout.
void UIButton::setContentEdgeInsets(UIEdgeInsets i) {
    if (i == contentInsets_)
        return;
    contentInsets_ = i;
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}
void UIButton::setTitleEdgeInsets(UIEdgeInsets i) {
    titleInsets_ = i;
    setNeedsLayout();
}
void UIButton::setImageEdgeInsets(UIEdgeInsets i) {
    imageInsets_ = i;
    setNeedsLayout();
}

void UIButton::stateDidChange() {
    refresh();
}

void UIButton::refresh() {
    // An attributed title wins over a plain one even when it is only the normal state's fallback
    // and the plain title was set for exactly this state.
    unsigned s = state();
    if (auto at = attributedTitleForState(s))
        titleLabel_->setAttributedText(*at);
    else
        titleLabel_->setText(titleForState(s).value_or(""));
    titleLabel_->setTextColor(titleColorForState(s).value_or(UIColor::whiteColor()));
    imageView_->setImage(currentImage());
    // Both hidden flags are read back from the subviews, so they must follow the assignments
    // above.
    titleLabel_->setHidden(titleLabel_->text().empty());
    imageView_->setHidden(!imageView_->image());
    invalidateIntrinsicContentSize();
    setNeedsLayout();
    setNeedsDisplay();
}

CGSize UIButton::titleSize() const {
    if (titleLabel_->text().empty())
        return CGSizeZero;
    return titleLabel_->sizeThatFits(CGSizeZero);
}

CGSize UIButton::imageSize() const {
    auto img = currentImage();
    return img ? img->size() : CGSizeZero;
}

// In a 100 x 40 area, a 20 x 20 image and a 50 x 16 title total 70 wide, so x is 15: the image
// lands at (15, 10) and the title at (35, 12). A title 120 wide would be cut to 80, because the
// image keeps its full width.
void UIButton::place(CGRect area, CGRect* image, CGRect* title) const {
    CGSize is = imageSize(), ts = titleSize();
    ts.width = std::min(ts.width, std::max(0.0, area.size.width - is.width));
    double total = is.width + ts.width;
    double x = area.origin.x + (area.size.width - total) / 2;
    if (contentHorizontalAlignment() == UIControlContentHorizontalAlignment::left)
        x = area.origin.x;
    if (contentHorizontalAlignment() == UIControlContentHorizontalAlignment::right)
        x = CGRectGetMaxX(area) - total;
    auto y = [&](double h) {
        switch (contentVerticalAlignment()) {
            case UIControlContentVerticalAlignment::top:
                return area.origin.y;
            case UIControlContentVerticalAlignment::bottom:
                return CGRectGetMaxY(area) - h;
            default:
                return area.origin.y + (area.size.height - h) / 2;
        }
    };
    if (image)
        *image = CGRectMake(x, y(is.height), is.width, is.height);
    if (title)
        *title = CGRectMake(x + is.width, y(ts.height), ts.width, ts.height);
}

// The whole pair is laid out in the area inset for the title, and only the title's half is kept.
// When centred, a left inset of 10 therefore moves the title by 5; left 10 with right -10 moves it
// by 10.
CGRect UIButton::titleRectForContentRect(CGRect contentRect) const {
    CGRect t;
    place(UIEdgeInsetsInsetRect(contentRect, titleInsets_), nullptr, &t);
    return t;
}

CGRect UIButton::imageRectForContentRect(CGRect contentRect) const {
    CGRect i;
    place(UIEdgeInsetsInsetRect(contentRect, imageInsets_), &i, nullptr);
    return i;
}

CGSize UIButton::intrinsicContentSize() const {
    CGSize is = imageSize(), ts = titleSize();
    return {is.width + ts.width + contentInsets_.left + contentInsets_.right,
            std::max(is.height, ts.height) + contentInsets_.top + contentInsets_.bottom};
}

void UIButton::layoutSubviews() {
    CGRect content = contentRectForBounds(bounds());
    imageView_->setFrame(imageRectForContentRect(content));
    titleLabel_->setFrame(titleRectForContentRect(content));
}

void UIButton::drawRect(CGRect) {
    if (auto bg = currentBackgroundImage())
        bg->drawInRect(bounds());
}
