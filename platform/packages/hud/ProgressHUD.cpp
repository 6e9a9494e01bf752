// HUD showing, hiding on its own timer, and the layout of the box.
#include "packages/hud/ProgressHUD.h"

#include "foundation/RunLoop.h"
#include "uikit/views/UIViewAnimation.h"

#include <algorithm>

namespace {
// Runs a HUD from showing to removal and lays out its box. Both hide paths end in done(), which
// detaches the view and hands over the completion block; finished_ is set as soon as a hide
// starts, so a fading HUD already counts as gone for the lookups. A delayed hide is a main-loop
// timer that acts only while hideGeneration_ still holds its number. Mode, custom view and colour
// changes feed one indicator slot, and layoutSubviews stacks that slot and the two labels,
// kPadding points apart.
constexpr double kPadding = 4;
}

ProgressHUD::ProgressHUD(CGRect frame) : UIView(frame) {
    setOpaque(false);
    setBackgroundColor(UIColor::clearColor());
    bezel_ = UIView::create();
    bezel_->setBackgroundColor(UIColor::colorWithWhite(0.8, 0.6));
    bezel_->layer().setCornerRadius(5);
    bezel_->setClipsToBounds(true);
    addSubview(bezel_);
    label_ = UILabel::create();
    label_->setFont(UIFont::boldSystemFontOfSize(16));
    label_->setTextAlignment(NSTextAlignment::center);
    label_->setNumberOfLines(0);
    detailsLabel_ = UILabel::create();
    detailsLabel_->setFont(UIFont::boldSystemFontOfSize(12));
    detailsLabel_->setTextAlignment(NSTextAlignment::center);
    detailsLabel_->setNumberOfLines(0);
    bezel_->addSubview(label_);
    bezel_->addSubview(detailsLabel_);
    // The labels must exist by now, since this call dereferences them. There is no indicator yet,
    // so the stored colour reaches the spinner through refreshIndicator.
    setContentColor(UIColor::colorWithWhite(0, 0.7));
    refreshIndicator();
}

std::shared_ptr<ProgressHUD> ProgressHUD::showHUDAddedTo(const std::shared_ptr<UIView>& view, bool animated) {
    if (!view)
        return nullptr;
    auto hud = std::make_shared<ProgressHUD>(view->bounds());
    view->addSubview(hud);
    hud->showAnimated(animated);
    return hud;
}

// Follows subview order, so the last entry is the frontmost. HUDs that are fading out are skipped,
// which lets a second hide reach the next HUD instead of the one already leaving.
std::vector<std::shared_ptr<ProgressHUD>> ProgressHUD::allHUDsForView(const UIView& view) {
    std::vector<std::shared_ptr<ProgressHUD>> out;
    for (const auto& s : view.subviews())
        if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(s); hud && !hud->finished_)
            out.push_back(hud);
    return out;
}

std::shared_ptr<ProgressHUD> ProgressHUD::HUDForView(const UIView& view) {
    auto all = allHUDsForView(view);
    return all.empty() ? nullptr : all.back();
}

bool ProgressHUD::hideHUDForView(const UIView& view, bool animated) {
    auto hud = HUDForView(view);
    if (!hud)
        return false;
    // Overrides whatever the HUD was set to: hiding by way of the view also detaches it.
    hud->removeFromSuperViewOnHide = true;
    hud->hideAnimated(animated);
    return true;
}

void ProgressHUD::showAnimated(bool animated) {
    finished_ = false;
    // Zero matches no timer, so a delayed hide left from an earlier showing cannot close this one.
    hideGeneration_ = 0;
    if (animated) {
        setAlpha(0);
        UIView::animateWithDuration(kAnimationDuration, [this] { setAlpha(1); });
    } else {
        setAlpha(1);
    }
}

void ProgressHUD::hideAnimated(bool animated) {
    // Cleared before the early return, so that isHideScheduled() turns false and a waiting timer
    // finds no match.
    hideGeneration_ = 0;
    if (finished_)
        return;
    finished_ = true;
    if (!animated)
        return done();
    // The completion holds the HUD weakly: if the HUD is freed during the fade, done() is not run.
    std::weak_ptr<UIView> weak = strongSelf(this);
    UIView::animateWithDuration(
        kAnimationDuration, [this] { setAlpha(0); },
        [weak](bool) {
            if (auto hud = std::static_pointer_cast<ProgressHUD>(weak.lock()))
                hud->done();
        });
}

void ProgressHUD::hideAnimated(bool animated, double afterDelay) {
    if (finished_)
        return;
    // Numbers start at 1 and are not reused. If hides 1 and 2 are both waiting, hideGeneration_ is
    // 2, so timer 1 does nothing when it fires and timer 2 hides.
    std::uint64_t generation = nextGeneration_++;
    hideGeneration_ = generation;
    scheduledDelay_ = afterDelay;
    std::weak_ptr<UIView> weak = strongSelf(this);
    RunLoop::main().postAfter(afterDelay, [weak, generation, animated] {
        auto hud = std::static_pointer_cast<ProgressHUD>(weak.lock());
        if (hud && hud->hideGeneration_ == generation)
            hud->hideAnimated(animated);
    });
}

void ProgressHUD::done() {
    // Removal may drop the last owning reference; this one keeps the members below valid until the
    // block has run.
    auto keep = strongSelf(this);
    if (removeFromSuperViewOnHide)
        removeFromSuperview();
    if (auto completion = std::move(completionBlock)) {
        // Emptied before the call, so the block runs once and may itself set a new completionBlock
        // without losing it.
        completionBlock = nullptr;
        completion();
    }
}

void ProgressHUD::setMode(ProgressHUDMode m) {
    if (m == mode_)
        return;
    mode_ = m;
    refreshIndicator();
}

void ProgressHUD::setBezelColor(std::optional<UIColor> c) {
    bezel_->setBackgroundColor(c);
}

// An empty colour is stored but leaves the present colours alone; it matters for the next spinner,
// which then keeps its own default.
void ProgressHUD::setContentColor(std::optional<UIColor> c) {
    contentColor_ = c;
    if (c) {
        label_->setTextColor(*c);
        detailsLabel_->setTextColor(*c);
        if (auto spinner = indicator())
            spinner->setColor(*c);
    }
}

void ProgressHUD::setCustomView(std::shared_ptr<UIView> v) {
    customView_ = std::move(v);
    refreshIndicator();
}

std::shared_ptr<UIActivityIndicatorView> ProgressHUD::indicator() const {
    return std::dynamic_pointer_cast<UIActivityIndicatorView>(indicator_);
}

// Drops the old indicator and builds the one for mode_. Text mode, or custom mode without a view,
// leaves the slot empty, and layout then gives it no room.
void ProgressHUD::refreshIndicator() {
    if (indicator_)
        indicator_->removeFromSuperview();
    indicator_.reset();
    switch (mode_) {
        case ProgressHUDMode::indeterminate: {
            auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::whiteLarge);
            if (contentColor_)
                spinner->setColor(*contentColor_);
            spinner->startAnimating();
            indicator_ = spinner;
            break;
        }
        case ProgressHUDMode::determinate:
        case ProgressHUDMode::annularDeterminate:
            indicator_ = UIView::create(CGRectMake(0, 0, 37, 37));
            break;
        case ProgressHUDMode::customView:
            indicator_ = customView_;
            break;
        case ProgressHUDMode::text:
            break;
    }
    if (indicator_)
        bezel_->addSubview(indicator_);
    setNeedsLayout();
}

void ProgressHUD::layoutSubviews() {
    if (auto parent = superview())
        setFrame(parent->bounds());
    CGRect b = bounds();
    // Text may use the width less four margins: two inside the box and two outside. With a width
    // of 320 and a margin of 20, text gets 240 and its box at most 280, unless the indicator or
    // minSize is wider.
    double maxWidth = std::max(0.0, b.size.width - 4 * margin);
    auto sizeOf = [&](const std::shared_ptr<UIView>& v) -> CGSize {
        if (!v || v->isHidden())
            return {0, 0};
        CGSize s = v->intrinsicContentSize();
        // A negative side means the view has no natural size, so its frame decides, as for the
        // plain 37 by 37 view of the determinate modes.
        if (s.width < 0 || s.height < 0)
            s = v->frame().size;
        return s;
    };
    CGSize ind = sizeOf(indicator_);
    auto labelSize = [&](const std::shared_ptr<UILabel>& l) -> CGSize {
        if (l->attributedText().length() == 0)
            return {0, 0};
        CGSize s = l->sizeThatFits({maxWidth, 1e6});
        return {std::min(s.width, maxWidth), s.height};
    };
    CGSize title = labelSize(label_), detail = labelSize(detailsLabel_);
    std::vector<CGSize> parts;
    for (CGSize s : {ind, title, detail})
        if (s.width > 0 || s.height > 0)
            parts.push_back(s);
    double w = 0, h = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        w = std::max(w, parts[i].width);
        h += parts[i].height + (i ? kPadding : 0);
    }
    // A 37 by 37 spinner over a 100 by 20 title gives 100 by 61, with margins of 20 it becomes 140
    // by 101, and square makes it 140 by 140.
    w += 2 * margin;
    h += 2 * margin;
    if (square)
        w = h = std::max(w, h);
    w = std::max(w, minSize.width);
    h = std::max(h, minSize.height);
    bezel_->setFrame(CGRectMake((b.size.width - w) / 2, (b.size.height - h) / 2, w, h));
    double contentHeight = h - 2 * margin;
    double used = 0;
    for (std::size_t i = 0; i < parts.size(); ++i)
        used += parts[i].height + (i ? kPadding : 0);
    // Centres the stack when square or minSize made the box taller. In the 140 by 140 example, 100
    // points are free for 61 of content, so y starts at 20 + 19.5 = 39.5.
    double y = margin + (contentHeight - used) / 2;
    auto place = [&](const std::shared_ptr<UIView>& v, CGSize s) {
        if (!v)
            return;
        if (s.width == 0 && s.height == 0) {
            v->setFrame(CGRectZero);
            return;
        }
        v->setFrame(CGRectMake((w - s.width) / 2, y, s.width, s.height));
        // y moves on only past parts that have a size, so the order of the calls below is the
        // order from top to bottom.
        y += s.height + kPadding;
    };
    place(indicator_, ind);
    place(label_, title);
    place(detailsLabel_, detail);
}
