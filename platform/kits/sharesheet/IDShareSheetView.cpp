// The share sheet's rows, its slide in and out, and the choice of an item.
#include "kits/sharesheet/IDShareSheetView.h"
#include "foundation/WeakSelf.h"

#include "uikit/controls/UIImageView.h"
#include "uikit/views/UITouch.h"
#include "uikit/views/UIWindow.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds a panel of item rows over a dimmed cover and runs the chosen item's action. The
// constructor makes the views, and the factory adds the cancel action, which needs a weak pointer
// to the finished sheet. The panel's place follows from showing_ and hiding_, which show() and
// hide() set before they force a layout. A tap on an item climbs from its button to the sheet and
// ends in choose(); a tap on the cover or the cancel button goes straight to hide(). Sheets must
// be held by a shared_ptr, since show() and hide() take a strong reference to themselves.
constexpr double kIconSize = 52;
constexpr double kIconTop = 16;

// One item: its icon (the pressed icon while highlighted) over its title; the whole cell takes the tap.
class ItemButton : public UIButton {
public:
    // The item must not be null, as its fields are read at once; the sheet's constructor drops
    // null items before any button is made. Without a pressed icon the normal one serves both
    // states.
    explicit ItemButton(std::shared_ptr<IDShareSheetItem> item)
        : UIButton(CGRectZero, UIButtonType::custom), item_(std::move(item)) {
        normal_ = UIImage::imageNamed(item_->icon);
        pressed_ = item_->iconHigh.empty() ? normal_ : UIImage::imageNamed(item_->iconHigh);
        icon_ = UIImageView::create(normal_);
        // Neither the icon nor the label takes touches, so a tap on them lands on the button.
        icon_->setUserInteractionEnabled(false);
        addSubview(icon_);
        label_ = UILabel::create();
        label_->setText(item_->title);
        label_->setFont(UIFont::systemFontOfSize(11));
        label_->setTextColor(UIColor::colorWithWhite(0.4, 1));
        label_->setTextAlignment(NSTextAlignment::center);
        label_->setNumberOfLines(2);
        label_->setUserInteractionEnabled(false);
        addSubview(label_);
    }
    const char* className() const override { return "IDShareSheetItemButton"; }
    const std::shared_ptr<IDShareSheetItem>& item() const { return item_; }
    const std::shared_ptr<UIImageView>& icon() const { return icon_; }
    const std::shared_ptr<UILabel>& label() const { return label_; }
    void layoutSubviews() override {
        UIButton::layoutSubviews();
        double w = bounds().size.width;
        // In a 76-point cell the icon starts at x = (76 - 52) / 2 = 12. The label starts at 16 +
        // 52 + 4 = 72, which leaves 34 points of a 106-point row; it grows past the cell if two
        // lines need more.
        icon_->setFrame(CGRectMake((w - kIconSize) / 2, kIconTop, kIconSize, kIconSize));
        // Two lines of the title fit under the icon ("保存到" over "手机").
        const double top = kIconTop + kIconSize + 4;
        label_->setFrame(
            CGRectMake(0, top, w, std::max(2 * std::ceil(label_->font().lineHeight()), bounds().size.height - top)));
    }

protected:
    void stateDidChange() override {
        UIButton::stateDidChange();
        icon_->setImage(isHighlighted() ? pressed_ : normal_);
    }

private:
    std::shared_ptr<IDShareSheetItem> item_;
    UIImagePtr normal_, pressed_;
    std::shared_ptr<UIImageView> icon_;
    std::shared_ptr<UILabel> label_;
};

} // namespace

IDShareSheetView::IDShareSheetView(std::vector<std::shared_ptr<IDShareSheetItem>> shareItems,
                                   std::vector<std::shared_ptr<IDShareSheetItem>> functionItems, std::string title) {
    setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    panel_ = UIView::create();
    addSubview(panel_);
    if (!title.empty()) {
        titleLabel_ = UILabel::create();
        titleLabel_->setText(title);
        titleLabel_->setFont(UIFont::systemFontOfSize(14));
        titleLabel_->setTextColor(UIColor::colorWithWhite(0.4, 1));
        titleLabel_->setTextAlignment(NSTextAlignment::center);
        panel_->addSubview(titleLabel_);
    }
    // Share items come before functions, which fixes the order of both rows_ and buttons_. Null
    // items are dropped here, and a list with nothing left gets no row and adds no height.
    for (auto* list : {&shareItems, &functionItems}) {
        std::vector<std::shared_ptr<IDShareSheetItem>> items;
        for (auto& item : *list)
            if (item)
                items.push_back(item);
        if (!items.empty())
            rows_.push_back(makeRow(items));
    }
    separator_ = UIView::create();
    separator_->setBackgroundColor(UIColor::colorWithWhite(0.93, 1));
    panel_->addSubview(separator_);
    cancel_ = UIButton::buttonWithType(UIButtonType::custom);
    cancel_->setTitle("取消", UIControlStateNormal);
    cancel_->setTitleColor(UIColor::colorWithWhite(0.2, 1), UIControlStateNormal);
    cancel_->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    cancel_->setBackgroundColor(UIColor::whiteColor());
    panel_->addSubview(cancel_);
    setTranslucentEnable(false);
}

std::shared_ptr<IDShareSheetView>
IDShareSheetView::shareViewWithShareItems(std::vector<std::shared_ptr<IDShareSheetItem>> shareItems,
                                          std::vector<std::shared_ptr<IDShareSheetItem>> functionItems,
                                          std::string titleS) {
    auto sheet = std::make_shared<IDShareSheetView>(std::move(shareItems), std::move(functionItems), std::move(titleS));
    // The sheet owns the button and the button owns this action, so a strong pointer here would
    // form a cycle and the sheet would not be freed.
    std::weak_ptr<IDShareSheetView> weak = sheet;
    sheet->cancel_->addAction(
        [weak](UIControl&) {
            if (auto s = weak.lock())
                s->hide();
        },
        UIControlEventTouchUpInside);
    return sheet;
}

std::shared_ptr<UIScrollView> IDShareSheetView::makeRow(const std::vector<std::shared_ptr<IDShareSheetItem>>& items) {
    auto row = UIScrollView::create();
    row->showsHorizontalScrollIndicator = false;
    row->alwaysBounceHorizontal = true;
    for (const auto& item : items) {
        auto button = std::make_shared<ItemButton>(item);
        // The sheet is reached through the button's ancestors, so the action keeps no pointer to it.
        button->addAction(
            [](UIControl& sender) {
                // The cast holds because this action is added to ItemButton objects alone. The
                // copied pointer keeps the item alive while the sheet handles it. The walk goes
                // from row to panel to sheet, and a button outside a sheet does nothing.
                auto chosen = static_cast<ItemButton&>(sender).item();
                for (UIView* v = sender.superviewPointer(); v; v = v->superviewPointer())
                    if (auto* sheet = dynamic_cast<IDShareSheetView*>(v)) {
                        sheet->choose(chosen);
                        return;
                    }
            },
            UIControlEventTouchUpInside);
        row->addSubview(button);
        buttons_.push_back(button);
    }
    panel_->addSubview(row);
    return row;
}

// Null items have no index: for the share items {a, null, b}, index 1 is the button of b.
std::shared_ptr<UIButton> IDShareSheetView::buttonAtIndex(std::size_t index) const {
    return index < buttons_.size() ? buttons_[index] : nullptr;
}

void IDShareSheetView::setTranslucentEnable(bool enable) {
    translucent_ = enable;
    panel_->setBackgroundColor(enable ? UIColor::colorWithWhite(1, 0.9) : UIColor::whiteColor());
}

// With a title and two rows this is 46 + 212 + 8 + 50 = 316, plus the bottom safe area; the 8 is
// the separator. layoutSubviews() stacks the same parts, so a change to one must be made in the
// other.
double IDShareSheetView::panelHeight() const {
    double h = (titleLabel_ ? kTitleHeight : 0) + kRowHeight * double(rows_.size()) + 8 + kCancelHeight;
    return h + safeAreaInsets().bottom;
}

void IDShareSheetView::layoutSubviews() {
    CGRect b = bounds();
    double h = panelHeight();
    // Unless the sheet is showing and not hiding, the panel's top sits at the bottom edge of the
    // sheet, just out of sight.
    panel_->setFrame(CGRectMake(0, showing_ && !hiding_ ? b.size.height - h : b.size.height, b.size.width, h));
    double y = 0;
    if (titleLabel_) {
        titleLabel_->setFrame(CGRectMake(0, 0, b.size.width, kTitleHeight));
        y = kTitleHeight;
    }
    for (const auto& row : rows_) {
        row->setFrame(CGRectMake(0, y, b.size.width, kRowHeight));
        double x = 8;
        for (const auto& sub : row->subviews()) {
            // Subviews of the row that are not item buttons are passed over, so they neither move
            // nor take up a cell.
            if (std::find(buttons_.begin(), buttons_.end(), sub) == buttons_.end())
                continue;
            sub->setFrame(CGRectMake(x, 0, kItemWidth, kRowHeight));
            x += kItemWidth;
        }
        // Five items make 8 + 5 * 76 + 8 = 396 points, and the row scrolls when the sheet is
        // narrower.
        row->setContentSize({x + 8, kRowHeight});
        y += kRowHeight;
    }
    separator_->setFrame(CGRectMake(0, y, b.size.width, 8));
    // The button's background reaches down through the safe area, while the bottom inset keeps its
    // title above it.
    cancel_->setFrame(CGRectMake(0, y + 8, b.size.width, kCancelHeight + safeAreaInsets().bottom));
    cancel_->setContentEdgeInsets(UIEdgeInsetsMake(0, 0, safeAreaInsets().bottom, 0));
}

void IDShareSheetView::show() {
    UIWindow* window = UIWindow::keyWindow();
    // showing_ stays true until the hide animation has ended, so a call during that animation does
    // nothing either.
    if (showing_ || !window)
        return;
    showing_ = true;
    hiding_ = false;
    setFrame(window->bounds());
    window->addSubview(strongSelf(this));
    setAlpha(0);
    layoutIfNeeded();
    UIView::animateWithDuration(kAnimationDuration, [this] {
        setAlpha(1);
        setNeedsLayout();
        layoutIfNeeded();
    });
}

void IDShareSheetView::hide() {
    if (!showing_ || hiding_)
        return;
    // Set before the animation, so that the layout inside it moves the panel out of sight.
    // showing_ is cleared in the completion.
    hiding_ = true;
    std::weak_ptr<IDShareSheetView> weak = strongSelf(this);
    UIView::animateWithDuration(
        kAnimationDuration,
        [this] {
            setAlpha(0);
            setNeedsLayout();
            layoutIfNeeded();
        },
        [weak](bool) {
            // The strong pointer keeps the sheet alive through removeFromSuperview(), which may
            // release the window's last reference. The flags and alpha are reset before the
            // callback, so the callback can call show() again. The callback runs from a copy, so
            // it may also replace itself.
            auto self = weak.lock();
            if (!self)
                return;
            self->removeFromSuperview();
            self->showing_ = false;
            self->hiding_ = false;
            self->setAlpha(1);
            if (auto block = self->disappear_)
                block();
        });
}

// The hiding_ test stops a second tap during the animation from running another action. The
// handler runs as soon as hide() returns and does not wait for the disappear callback.
void IDShareSheetView::choose(const std::shared_ptr<IDShareSheetItem>& item) {
    if (hiding_)
        return;
    auto handler = item->handler;
    hide();
    if (handler)
        handler();
}

void IDShareSheetView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    // A tap on the cover, above the panel.
    for (const auto& t : touches)
        if (t && !CGRectContainsPoint(panel_->frame(), t->locationInView(this))) {
            hide();
            return;
        }
    UIView::touchesEnded(touches, event);
}
