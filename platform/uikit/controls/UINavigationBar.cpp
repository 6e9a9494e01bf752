// Navigation bar layout and look.
#include "uikit/controls/UINavigationBar.h"

#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/drawing/UIScreen.h"

namespace {
// Shared by the whole process and copied into each bar as it is constructed, so a new value
// reaches bars made afterwards and leaves existing ones alone.
double& defaultSpacing() {
    static double s = 16;
    return s;
}
constexpr double kItemGap = 8;
} // namespace

double UINavigationBar::defaultItemEdgeSpacing() {
    return defaultSpacing();
}
void UINavigationBar::setDefaultItemEdgeSpacing(double spacing) {
    defaultSpacing() = spacing;
}

UINavigationBar::UINavigationBar()
    : UIView(CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, kHeight)), edgeSpacing_(defaultSpacing()) {
    titleLabel_ = UILabel::create();
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(17));
    titleLabel_->setTextAlignment(NSTextAlignment::center);
    addSubview(titleLabel_);
    setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
}

// Passing nullopt brings back the light grey the constructor sets.
void UINavigationBar::setBarTintColor(std::optional<UIColor> c) {
    barTintColor_ = c;
    setBackgroundColor(c ? c : std::optional<UIColor>(UIColor::colorWithWhite(0.97, 1)));
}

void UINavigationBar::setTitleTextAttributes(const NSAttributes& attributes) {
    titleAttributes_ = attributes;
    applyTitleAttributes();
}

// Reads just the font and the foreground colour. One that is unset returns to the default, bold 17
// point or black, so attributes from an earlier call do not linger.
void UINavigationBar::applyTitleAttributes() {
    titleLabel_->setFont(titleAttributes_.font.value_or(UIFont::boldSystemFontOfSize(17)));
    titleLabel_->setTextColor(titleAttributes_.foregroundColor.value_or(UIColor::blackColor()));
}

// Metrics other than the default are ignored, and backgroundImage answers nullptr for them.
void UINavigationBar::setBackgroundImage(UIImagePtr image, UIBarMetrics metrics) {
    if (metrics != UIBarMetrics::defaultMetrics)
        return;
    backgroundImage_ = std::move(image);
    // Kept apart from the pointer because setting a null image counts too: drawRect then draws no
    // image and also drops the grey hairline.
    backgroundImageSet_ = true;
    setNeedsDisplay();
}

UIImagePtr UINavigationBar::backgroundImage(UIBarMetrics metrics) const {
    return metrics == UIBarMetrics::defaultMetrics ? backgroundImage_ : nullptr;
}

void UINavigationBar::setShadowImage(UIImagePtr image) {
    shadowImage_ = std::move(image);
    setNeedsDisplay();
}

// A custom view wins over everything else the item holds. A fixed space becomes an empty view that
// layoutSubviews places like any other, with the usual gap on both sides: a width of 10 sets its
// neighbours 8 + 10 + 8 = 26 points apart.
std::shared_ptr<UIView> UINavigationBar::viewForItem(const std::shared_ptr<UIBarButtonItem>& item) {
    if (item->customView)
        return item->customView;
    if (item->isFixedSpace)
        return UIView::create(CGRectMake(0, 0, item->width, 1));
    auto button = UIButton::buttonWithType(UIButtonType::system);
    if (!item->title.empty())
        button->setTitle(item->title, UIControlStateNormal);
    if (item->image)
        button->setImage(item->image, UIControlStateNormal);
    button->setTitleColor(tintColor(), UIControlStateNormal);
    // The button refers to its item weakly and reads the action at press time, so a replaced
    // action takes effect and a press after the item is gone does nothing.
    std::weak_ptr<UIBarButtonItem> weak = item;
    button->addAction(
        [weak](UIControl&) {
            if (auto i = weak.lock())
                if (i->action)
                    i->action();
        },
        UIControlEventTouchUpInside);
    // Needed here because layoutSubviews takes widths and heights from the frames and does not
    // size the items itself.
    button->sizeToFit();
    item->setView(button);
    return button;
}

// Rebuilds the bar's contents from scratch: the old views leave the bar before the lists that hold
// them are cleared, then the new ones are made, added and laid out. A null item stops after the
// clearing.
void UINavigationBar::showItem(UINavigationItem* item, const std::string& backTitle, std::function<void()> backAction) {
    for (auto& v : left_)
        v->removeFromSuperview();
    for (auto& v : right_)
        v->removeFromSuperview();
    if (titleView_)
        titleView_->removeFromSuperview();
    left_.clear();
    right_.clear();
    titleView_.reset();
    backButton_.reset();
    item_ = item;
    if (!item)
        return setNeedsLayout();
    // The bar keeps its own copies of the lists, so the items behind its buttons, which are held
    // weakly there, stay alive while shown.
    leftItems_ = item->leftBarButtonItems;
    rightItems_ = item->rightBarButtonItems;
    // The item's own left buttons take the back button's place unless it asks for both. Without a
    // back action there is no back button.
    bool back = backAction && !item->hidesBackButton && (leftItems_.empty() || item->leftItemsSupplementBackButton);
    if (back) {
        backButton_ = UIButton::buttonWithType(UIButtonType::system);
        backButton_->setTitle(backTitle.empty() ? "Back" : backTitle, UIControlStateNormal);
        backButton_->setTitleColor(tintColor(), UIControlStateNormal);
        backButton_->addAction([backAction](UIControl&) { backAction(); }, UIControlEventTouchUpInside);
        backButton_->sizeToFit();
        // Goes in ahead of the item's left buttons, which makes it the leftmost.
        left_.push_back(backButton_);
    }
    for (auto& i : leftItems_)
        left_.push_back(viewForItem(i));
    for (auto& i : rightItems_)
        right_.push_back(viewForItem(i));
    for (auto& v : left_)
        addSubview(v);
    for (auto& v : right_)
        addSubview(v);
    titleLabel_->setText(item->title);
    // A title view stands in for the label, which keeps its text but is hidden; the next item
    // without a title view shows the label again.
    titleLabel_->setHidden(item->titleView != nullptr);
    if (item->titleView) {
        titleView_ = item->titleView;
        addSubview(titleView_);
    }
    setNeedsLayout();
}

void UINavigationBar::layoutSubviews() {
    CGSize size = bounds().size;
    double x = edgeSpacing_;
    // Left items run inwards from the edge in list order, each keeping its size. Afterwards x is
    // where the next item would start, so it already includes one gap.
    for (auto& v : left_) {
        CGSize s = v->frame().size;
        v->setFrame(CGRectMake(x, (size.height - s.height) / 2, s.width, s.height));
        x += s.width + kItemGap;
    }
    double right = size.width - edgeSpacing_;
    // Right items are placed from the edge inwards, so the first in the list ends up rightmost.
    for (auto& v : right_) {
        CGSize s = v->frame().size;
        right -= s.width;
        v->setFrame(CGRectMake(right, (size.height - s.height) / 2, s.width, s.height));
        right -= kItemGap;
    }
    // The title stays centred on the bar, narrowed to keep clear of the items on both sides.
    double side = std::max(x, size.width - right);
    // The wider side is taken off both ends to keep the title centred. On a 320 point bar with
    // edge spacing 16, a 60 point left item and a 40 point right one need 84 and 64, so the label
    // gets 320 - 168 = 152. Crowded bars stop at 0.
    double width = std::max(0.0, size.width - 2 * side);
    // A title view is centred at its own size and, unlike the label, is not narrowed to clear the
    // items.
    if (titleView_) {
        CGSize s = titleView_->frame().size;
        titleView_->setFrame(CGRectMake((size.width - s.width) / 2, (size.height - s.height) / 2, s.width, s.height));
    }
    titleLabel_->setFrame(CGRectMake(side, 0, width, size.height));
}

void UINavigationBar::drawRect(CGRect rect) {
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    // An image of zero width is skipped, leaving the bar's background colour to show.
    if (backgroundImage_ && backgroundImage_->size().width > 0)
        ctx->drawImage(rect, *backgroundImage_);
    // The hairline under the bar: the shadow image when one is set (an empty one shows nothing), else a light
    // grey line unless a background image was set.
    CGRect line = CGRectMake(0, rect.size.height - 0.5, rect.size.width, 0.5);
    if (shadowImage_) {
        if (shadowImage_->size().width > 0)
            ctx->drawImage(line, *shadowImage_);
    } else if (!backgroundImageSet_) {
        ctx->setFillColor(UIColor::colorWithWhite(0.8, 1));
        ctx->fillRect(line);
    }
}
