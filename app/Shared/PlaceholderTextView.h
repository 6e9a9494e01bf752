// A multi-line text view that shows its hint as its own grey text while empty and not edited: beginning to edit
// takes the hint out and switches to the stored text colour, ending with nothing typed puts it back. `text()`
// reads "" while the hint shows (or the typed text equals the hint). A one-finger single-tap recogniser added to
// the view also reports each tap's location through tapPoint.
//
// Main thread only. Make it with create() (it listens for its own editing notices).
#pragma once

#include "uikit/UIGestureRecognizer.h"
#include "uikit/UITextView.h"

#include <functional>
#include <memory>
#include <string>

class PlaceholderTextView : public UITextView {
public:
    explicit PlaceholderTextView(CGRect frame = CGRectZero);
    ~PlaceholderTextView() override;
    static std::shared_ptr<PlaceholderTextView> create(CGRect frame = CGRectZero);
    const char* className() const override { return "PlaceholderTextView"; }

    const std::string& placeholder() const { return placeholder_; }
    // Stores the hint and shows it at once when the view is empty.
    void setPlaceholder(const std::string& hint);
    // Stores the hint and shows it as the text, in light grey (or the colour), whatever the view held.
    void setChangePlaceholder(const std::string& hint);
    void setChangePlaceholder(const std::string& hint, const UIColor& colour);
    // The same inset at top and bottom, none at the sides.
    void setTopEdge(double edge);
    // "" while the hint shows, else the text.
    std::string text() const;
    // The colour of real text; applied when editing begins.
    const UIColor& textColor() const { return textColor_; }
    void setTextColor(const UIColor& colour) { textColor_ = colour; }
    void setTapPoint(std::function<void(double x, double y)> block) { tapPoint_ = std::move(block); }

    // The most UTF-16 units the text may hold (0: no limit), and what runs when a change reaches or passes it.
    std::size_t maxLength = 0;
    std::function<void()> didReachMaxLength;
    // Cuts a text longer than maxLength back to it (never inside a surrogate pair, so an emoji at the cut goes
    // whole) unless marked text is pending, and runs didReachMaxLength when the text now holds maxLength units.
    // The owner's textViewDidChange calls it first; the view's own change notice calls it again for owners that
    // do not. Returns true when it cut.
    bool enforceMaxLength();

    void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const UIGestureRecognizer* recognizer);
    void addObserver();
    void removeObserver();

private:
    void beginEditing();
    void endEditing();

    std::string placeholder_;
    UIColor textColor_ = UIColor::blackColor();
    std::function<void(double, double)> tapPoint_;
};
