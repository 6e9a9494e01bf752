// A button: per-state title, attributed title, title colour, image and background image (normal, highlighted,
// disabled, selected and their combinations; a state with nothing set shows the normal one), laid out as image
// then title, centred in the content rectangle. Content insets shrink the content rectangle and grow the natural
// size; image and title insets move their element within it. Main thread only.
#pragma once

#include "uikit/controls/UIControl.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"

#include <map>

enum class UIButtonType { custom, system };

class UIButton : public UIControl {
public:
    explicit UIButton(CGRect frame = CGRectZero, UIButtonType type = UIButtonType::custom);
    static std::shared_ptr<UIButton> buttonWithType(UIButtonType type) {
        return std::make_shared<UIButton>(CGRectZero, type);
    }
    const char* className() const override { return "UIButton"; }
    UIButtonType buttonType() const { return type_; }

    void setTitle(const std::optional<std::string>& title, unsigned state);
    std::optional<std::string> titleForState(unsigned state) const;
    void setAttributedTitle(const std::optional<NSAttributedString>& title, unsigned state);
    std::optional<NSAttributedString> attributedTitleForState(unsigned state) const;
    void setTitleColor(const std::optional<UIColor>& color, unsigned state);
    std::optional<UIColor> titleColorForState(unsigned state) const;
    void setImage(UIImagePtr image, unsigned state);
    UIImagePtr imageForState(unsigned state) const;
    void setBackgroundImage(UIImagePtr image, unsigned state);
    UIImagePtr backgroundImageForState(unsigned state) const;

    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    std::optional<UIColor> currentTitleColor() const { return titleColorForState(state()); }
    UIImagePtr currentImage() const { return imageForState(state()); }
    UIImagePtr currentBackgroundImage() const { return backgroundImageForState(state()); }

    UIEdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(UIEdgeInsets i);
    UIEdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(UIEdgeInsets i);
    UIEdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(UIEdgeInsets i);

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }

    // Where the title and the image go for given bounds (what layoutSubviews applies).
    CGRect titleRectForContentRect(CGRect contentRect) const;
    CGRect imageRectForContentRect(CGRect contentRect) const;
    CGRect contentRectForBounds(CGRect bounds) const { return UIEdgeInsetsInsetRect(bounds, contentInsets_); }

    CGSize intrinsicContentSize() const override;
    CGSize sizeThatFits(CGSize) const override { return intrinsicContentSize(); }
    void layoutSubviews() override;
    void drawRect(CGRect rect) override;

protected:
    void stateDidChange() override;

private:
    template <class T>
    static std::optional<T> lookup(const std::map<unsigned, T>& m, unsigned state);
    void refresh();
    CGSize titleSize() const;
    CGSize imageSize() const;
    // The pair's rectangles inside `area` (the content rectangle inset by one element's insets).
    void place(CGRect area, CGRect* image, CGRect* title) const;

    UIButtonType type_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, NSAttributedString> attributedTitles_;
    std::map<unsigned, UIColor> titleColors_;
    std::map<unsigned, UIImagePtr> images_;
    std::map<unsigned, UIImagePtr> backgrounds_;
    UIEdgeInsets contentInsets_, titleInsets_, imageInsets_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> imageView_;
};
