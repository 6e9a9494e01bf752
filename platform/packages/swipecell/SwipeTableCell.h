// SwipeTableCell: a table cell that reveals buttons when the user swipes it sideways: leading buttons for a swipe to
// the right, trailing buttons for a swipe to the left, each button as wide as its own width. The content slides
// over by the revealed width with a short animation; a swipe past half the buttons' width opens them, a shorter one
// closes them again. While open, a tap anywhere on the row closes the buttons (and is not taken as a row tap), and at
// most one cell in the process is open: opening one closes the other.
//
// The buttons are asked of the delegate at the start of each swipe, so they follow the row's current state. A
// button's action returns whether the cell should close afterwards. Main thread only; the delegate is weak.
#pragma once

#include "uikit/controls/UIButton.h"
#include "uikit/controls/UITableViewCell.h"
#include "uikit/drawing/UIColor.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class SwipeTableCell;
class UIGestureRecognizer;

enum class SwipeDirection { leftToRight, rightToLeft };

// How the buttons come into view: `staticTransition` leaves them in place under the row while the row slides off
// them; `border` moves them in with the row's edge.
enum class SwipeTransition { staticTransition, border };

struct SwipeButton {
    std::string title;
    UIColor backgroundColor = UIColor::redColor();
    double width = 66;
    // Returns true when the cell should close its buttons afterwards.
    std::function<bool(SwipeTableCell& cell)> action;
};

class SwipeTableCellDelegate {
public:
    virtual ~SwipeTableCellDelegate() = default;
    // The buttons to reveal for a swipe in `direction` (none: the swipe does nothing).
    virtual std::vector<SwipeButton> swipeTableCellButtons(SwipeTableCell& cell, SwipeDirection direction) = 0;
};

class SwipeTableCell : public UITableViewCell {
public:
    static constexpr double kAnimationDuration = 0.25;

    SwipeTableCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "SwipeTableCell"; }

    std::weak_ptr<SwipeTableCellDelegate> delegate;
    SwipeTransition transition = SwipeTransition::staticTransition;

    // Reveals the buttons of `direction` (asked of the delegate); false when it offers none.
    bool showSwipe(SwipeDirection direction, bool animated);
    void hideSwipe(bool animated);
    bool isSwipeOpen() const { return offset_ != 0; }
    // Positive: leading buttons revealed; negative: trailing.
    double swipeOffset() const { return offset_; }
    // The buttons currently on the row (leading or trailing), left to right on screen.
    const std::vector<std::shared_ptr<UIButton>>& buttonViews() const { return buttonViews_; }

    // The process's open cell, if any.
    static std::shared_ptr<SwipeTableCell> openCell();

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void installGestures();
    void handlePan(UIGestureRecognizer& recognizer);
    bool loadButtons(SwipeDirection direction);
    void clearButtons();
    void setOffset(double offset);
    void layoutButtons();
    double revealWidth() const;

    std::vector<SwipeButton> buttons_;
    std::vector<std::shared_ptr<UIButton>> buttonViews_;
    SwipeDirection direction_ = SwipeDirection::rightToLeft;
    std::shared_ptr<UIView> buttonsHost_;
    std::shared_ptr<UIView> tapCatcher_;
    double offset_ = 0;
    double panStart_ = 0;
    bool panLoaded_ = false;
};
