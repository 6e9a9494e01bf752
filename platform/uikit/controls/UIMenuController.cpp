// The edit menu: which items show, where the strip goes, and pressing.
#include "uikit/controls/UIMenuController.h"

#include "foundation/NSNotificationCenter.h"
#include "uikit/controls/UIButton.h"
#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/views/UIResponder.h"
#include "uikit/views/UIView.h"
#include "uikit/views/UIWindow.h"

#include <algorithm>
#include <cmath>

namespace {

// kCornerRadius does double duty: it rounds the bar and also sets how close to the bar's ends the
// arrow may come, so the arrow meets the straight part of the edge.
constexpr double kItemPadding = 12, kFontSize = 14, kArrowWidth = 16, kCornerRadius = 8;
// The bar and its arrow both fill with this one colour, which makes the two views read as a single
// shape.
const UIColor& stripColour() {
    static const UIColor colour = UIColor::colorWithWhite(0.17, 1);
    return colour;
}

// The arrow under (or over) the bar, pointing at the target.
class MenuArrowView : public UIView {
public:
    // Not opaque, since the triangle leaves the rest of its rectangle unpainted and what lies
    // behind must show through there.
    MenuArrowView(CGRect frame, bool pointsDown) : UIView(frame), pointsDown_(pointsDown) {
        setOpaque(false);
        setUserInteractionEnabled(false);
    }
    const char* className() const override { return "UIMenuArrowView"; }
    void drawRect(CGRect) override {
        CGContext* ctx = UIGraphicsGetCurrentContext();
        if (!ctx)
            return;
        const CGRect b = bounds();
        ctx->setFillColor(stripColour());
        ctx->beginPath();
        // The base lies on the edge that touches the bar and the tip on the opposite one. In a 16
        // by 8 view the downward arrow is (0,0), (16,0), (8,8); the upward one is (0,8), (16,8),
        // (8,0).
        if (pointsDown_) {
            ctx->moveToPoint(0, 0);
            ctx->addLineToPoint(b.size.width, 0);
            ctx->addLineToPoint(b.size.width / 2, b.size.height);
        } else {
            ctx->moveToPoint(0, b.size.height);
            ctx->addLineToPoint(b.size.width, b.size.height);
            ctx->addLineToPoint(b.size.width / 2, 0);
        }
        ctx->closePath();
        ctx->fillPath();
    }

private:
    bool pointsDown_;
};

} // namespace

UIMenuController& UIMenuController::sharedMenuController() {
    static UIMenuController menu;
    return menu;
}

// UIEditActionResponder is unrelated to UIResponder, so a dynamic_cast finds which responders in
// the chain implement it; the others are stepped over. The pointer returned carries no ownership.
UIResponder* UIMenuController::targetForAction(UIResponder& from, const std::string& action) {
    for (UIResponder* r = &from; r; r = r->nextResponder())
        if (auto* performer = dynamic_cast<UIEditActionResponder*>(r); performer && performer->canPerformAction(action))
            return r;
    return nullptr;
}

// A first responder decides alone: when its chain cannot perform the action the result is nullptr,
// without a second try from the target view. The answer depends on the current chain, so it is
// worked out afresh at showing and at pressing.
UIResponder* UIMenuController::actionTarget(const UIMenuItem& item) const {
    if (item.action.empty())
        return nullptr;
    if (auto first = UIResponder::currentFirstResponder())
        return targetForAction(*first, item.action);
    if (auto view = view_.lock())
        return targetForAction(*view, item.action);
    return nullptr;
}

// An item with an action is judged by the action even if it also has a handler. An item with
// neither cannot be pressed and so is left out of the menu.
bool UIMenuController::canPress(const UIMenuItem& item) const {
    return item.action.empty() ? bool(item.handler) : actionTarget(item) != nullptr;
}

void UIMenuController::showMenuFromView(const std::shared_ptr<UIView>& view, CGRect rect) {
    UIView* window = view ? view->window() : nullptr;
    // A menu already up is taken down first, so its observers hear of the hiding before the new
    // target and items replace the old ones.
    if (visible_)
        hideMenu();
    if (!view)
        return;
    // Set before the items are filtered, because canPress may fall back to view_ when there is no
    // first responder.
    view_ = view;
    rect_ = rect;
    shown_.clear();
    // The pressable items are copied, so later changes to menuItems leave the menu on show as it
    // is.
    for (const auto& item : menuItems)
        if (canPress(item))
            shown_.push_back(item);
    if (shown_.empty()) {
        view_.reset();
        return;
    }
    visible_ = true;
    if (window)
        buildMenuView(*window, view->convertRectToView(rect, window));
}

void UIMenuController::buildMenuView(UIView& window, CGRect target) {
    // The bar: one button per item, as wide as its title and the padding, divided by thin lines.
    auto bar = UIView::create();
    bar->setBackgroundColor(stripColour());
    bar->layer().setCornerRadius(kCornerRadius);
    // Clipping cuts the end buttons to the rounded corners. It would cut off the arrow too, which
    // is why the arrow is a sibling of the bar inside menuView_ and not its subview.
    bar->layer().setMasksToBounds(true);
    double x = 0;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        if (i > 0) {
            auto line = UIView::create(CGRectMake(x, 8, 0.5, kBarHeight - 16));
            line->setBackgroundColor(UIColor::colorWithWhite(1, 0.35));
            line->setUserInteractionEnabled(false);
            bar->addSubview(line);
            x += 0.5;
        }
        auto button = UIButton::buttonWithType(UIButtonType::custom);
        button->setTitle(shown_[i].title, UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(kFontSize));
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithWhite(1, 0.5), UIControlStateHighlighted);
        const double width = std::ceil(button->titleLabel()->sizeThatFits({0, 0}).width) + 2 * kItemPadding;
        button->setFrame(CGRectMake(x, 0, width, kBarHeight));
        // The closure takes its own copy of the title, as hideMenu clears shown_ while a press is
        // being handled.
        const std::string title = shown_[i].title;
        button->addAction([title](UIControl&) { UIMenuController::sharedMenuController().pressItemWithTitle(title); },
                          UIControlEventTouchUpInside);
        bar->addSubview(button);
        x += width;
    }

    // Above the target, or below it when the window's top (its status strip) leaves no room; centred on the target
    // and kept within the window's sides.
    const CGRect w = window.bounds();
    const double barWidth = std::min(x, std::max(0.0, w.size.width - 2 * kWindowMargin));
    const double height = kBarHeight + kArrowHeight;
    const double top = window.safeAreaInsets().top;
    // With a 44 point strip and a top inset of 20, a target starting at y 100 gets the strip at
    // 56, above it; one starting at 50 would need y 6, so the strip goes below.
    const bool above = CGRectGetMinY(target) - height >= top;
    // The inner max keeps the upper limit from dropping under the lower one, which std::clamp
    // requires. In a 320 point window, a 200 point bar for a target centred at x 30 would start at
    // -70 and is moved to 8.
    const double originX = std::clamp(CGRectGetMidX(target) - barWidth / 2, kWindowMargin,
                                      std::max(kWindowMargin, w.size.width - kWindowMargin - barWidth));
    const double originY = above ? CGRectGetMinY(target) - height : CGRectGetMaxY(target);
    menuView_ = UIView::create(CGRectMake(originX, originY, barWidth, height));
    menuView_->setBackgroundColor(UIColor::clearColor());
    bar->setFrame(CGRectMake(0, above ? 0 : kArrowHeight, barWidth, kBarHeight));
    menuView_->addSubview(bar);
    // Measured from the strip's left edge, so the arrow still points at the target after the strip
    // was shifted. In that same case it is 30 - 8 - 8 = 14, putting the tip at window x 30.
    const double arrowX = std::clamp(CGRectGetMidX(target) - originX - kArrowWidth / 2, kCornerRadius,
                                     std::max(kCornerRadius, barWidth - kCornerRadius - kArrowWidth));
    menuView_->addSubview(
        std::make_shared<MenuArrowView>(CGRectMake(arrowX, above ? kBarHeight : 0, kArrowWidth, kArrowHeight), above));
    window.addSubview(menuView_);
}

void UIMenuController::hideMenu() {
    if (!visible_)
        return;
    // Posted before any state is cleared, so observers can still read the target view, the titles
    // and the strip.
    NSNotificationCenter::defaultCenter().postNotificationName(UIMenuControllerWillHideMenuNotification);
    visible_ = false;
    view_.reset();
    shown_.clear();
    // Moving the pointer out empties menuView_ before the view leaves its window, while the local
    // keeps the strip alive until the removal is done.
    if (auto strip = std::move(menuView_))
        strip->removeFromSuperview();
}

std::vector<std::string> UIMenuController::visibleTitles() const {
    std::vector<std::string> titles;
    if (visible_)
        for (const auto& item : shown_)
            titles.push_back(item.title);
    return titles;
}

std::shared_ptr<UIView> UIMenuController::menuView() const {
    return visible_ ? menuView_ : nullptr;
}

bool UIMenuController::pressItemWithTitle(const std::string& title) {
    if (!visible_)
        return false;
    // Among shown items with equal titles the leftmost is pressed. The item is copied because
    // hideMenu empties shown_, and for the same reason both branches return instead of going on
    // with the loop.
    for (const auto& item : shown_)
        if (item.title == title) {
            // The target is asked for while the menu still knows its view; the menu is gone before the item runs.
            const UIMenuItem pressed = item;
            UIResponder* target = actionTarget(pressed);
            // A strong reference, so the responder outlives whatever hiding the menu sets off.
            std::shared_ptr<UIResponder> keep = target ? target->weak_from_this().lock() : nullptr;
            hideMenu();
            if (!pressed.action.empty()) {
                // With no target left, keep is null and so is the cast: the menu is hidden and the
                // result is false.
                auto* performer = dynamic_cast<UIEditActionResponder*>(keep.get());
                return performer && performer->performAction(pressed.action);
            }
            // The handler is not empty here, since canPress admits an item without an action just
            // when it has one.
            pressed.handler();
            return true;
        }
    return false;
}
