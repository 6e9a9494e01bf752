// A multi-line text view that shows its hint as its own grey text while empty and not edited: beginning to edit
// takes the hint out and switches to the stored text colour, ending with nothing typed puts it back. `text()`
// reads "" while the hint shows (or the typed text equals the hint). A one-finger single-tap recogniser added to
// the view also reports each tap's location through tapPoint.
//
// Main thread only. Make it with create() (it listens for its own editing notices).
#pragma once

#include "uikit/controls/UITextView.h"
#include "uikit/views/UIGestureRecognizer.h"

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

    // The longest text the member may enter, in UTF-16 units (0, the default: no limit). After each change made by
    // typing or pasting (no composition pending), a longer text is cut back to the limit, never inside a surrogate
    // pair, and maxLengthReached runs; it runs too when a change makes the text exactly the limit long.
    std::size_t maxLength() const { return maxLength_; }
    void setMaxLength(std::size_t units) { maxLength_ = units; }
    std::function<void()> maxLengthReached;
    // Applies the length rule now: an owner's textViewDidChange, which runs before the view's own change notice,
    // calls it to read the text already cut. The notice then leaves the same text alone. Returns true when it cut.
    bool enforceMaxLength();
    // After each change by the member, once the length rule has run: the text as it now stands.
    std::function<void(const std::string&)> didChangeText;

    void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const UIGestureRecognizer* recognizer);
    void addObserver();
    void removeObserver();

private:
    void beginEditing();
    void endEditing();
    void textChanged();

    std::string placeholder_;
    UIColor textColor_ = UIColor::blackColor();
    std::function<void(double, double)> tapPoint_;
    std::size_t maxLength_ = 0;
    std::string enforcedText_; // the text the rule last ran on within the current change
};
