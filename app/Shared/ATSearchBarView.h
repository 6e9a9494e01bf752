// The app's search field: a rounded white box (radius 17) holding a magnifier and a one-line field with the hint
// "搜索", a clear button and a Search key. Begin and end of editing, every settled text change (nothing while an
// input method is still composing) and the Search key on a non-empty text (which also dismisses the keyboard)
// go first to the delegate, then to the matching callback. The owner can move the box's and the field's left
// edges (chosen users shown inside the bar, left of the text).
//
// Main thread only; the delegate is weak. Make it with create() (it wires the field to itself).
#pragma once

#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UITextField.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ATSearchBarView;

class ATSearchBarViewDelegate {
public:
    virtual ~ATSearchBarViewDelegate() = default;
    virtual void atSearchBarViewTextDidBeginEditing(ATSearchBarView&) {}
    virtual void atSearchBarViewTextDidEndEditing(ATSearchBarView&) {}
    virtual void textDidChange(ATSearchBarView&, const std::string& /*text*/) {}
    virtual void atSearchBarViewDidClickDone(ATSearchBarView&) {}
};

class ATSearchBarView : public UIView, public UITextFieldDelegate {
public:
    using TextBlock = std::function<void(const std::string&)>;

    explicit ATSearchBarView(CGRect frame = CGRectZero);
    static std::shared_ptr<ATSearchBarView> create(CGRect frame = CGRectZero);
    const char* className() const override { return "ATSearchBarView"; }

    TextBlock textDidBeginEditingBlock, textDidEndEditingBlock, textDidChangedBlock, textDidClickDoneBlock;
    std::weak_ptr<ATSearchBarViewDelegate> barDelegate;

    const std::string& text() const { return inputView_->text(); }
    // Tells nobody.
    void setText(const std::string& text) { inputView_->setText(text); }
    const std::string& placeholder() const { return placeholder_; }
    // An empty hint removes it.
    void setPlaceholder(const std::string& hint);
    const UIColor& barBackgroundColor() const { return barBackgroundColor_; }
    void setBarBackgroundColor(const UIColor& colour);
    std::optional<double> barCornerRadius() const { return barCornerRadius_; }
    void setBarCornerRadius(double radius);
    std::optional<UIColor> borderColor() const { return borderColor_; }
    void setBorderColor(const UIColor& colour);
    const UIColor& barTextColor() const { return barTextColor_; }
    void setBarTextColor(const UIColor& colour);
    const UIFont& barFont() const { return barFont_; }
    void setBarFont(const UIFont& font);
    void setAccessoryView(std::shared_ptr<UIView> view) { inputView_->inputAccessoryView = std::move(view); }
    // Clipping, radius 17 and a 0.5 border in the colour.
    void addInputContainerViewBorderWithColor(const UIColor& colour);
    void inputViewBecomeFirstResponder() { inputView_->becomeFirstResponder(); }
    void inputViewResignFirstResponder() { inputView_->resignFirstResponder(); }
    // The box's left edge this far from the bar's left edge.
    void updateInputContainerViewLeftMargin(double margin);
    // The field's left edge this far from the bar's left edge (no longer right of the magnifier).
    void updateInputViewLeftMargin(double margin);

    const std::shared_ptr<UIView>& inputContainerView() const { return container_; }
    const std::shared_ptr<UIImageView>& searchIconView() const { return icon_; }
    const std::shared_ptr<UITextField>& inputView() const { return inputView_; }

    void textFieldDidBeginEditing(UITextField&) override;
    void textFieldDidEndEditing(UITextField&) override;
    std::optional<bool> textFieldShouldReturn(UITextField&) override;

private:
    void commonInit();
    void textFieldDidChanged();

    UIColor barBackgroundColor_ = UIColor::whiteColor();
    UIColor barTextColor_ = UIColor::blackColor();
    UIFont barFont_ = UIFont::systemFontOfSize(16);
    std::optional<UIColor> borderColor_;
    std::optional<double> barCornerRadius_;
    std::string placeholder_ = "搜索";
    std::shared_ptr<UIView> container_;
    std::shared_ptr<UIImageView> icon_;
    std::shared_ptr<UITextField> inputView_;
};
