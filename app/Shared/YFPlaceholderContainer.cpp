// The placeholder container.
#include "Shared/YFPlaceholderContainer.h"

#include "uikit/views/ConstraintMaker.h"
#include "uikit/views/UIScrollView.h"

// Builds a white cover whose content view and tap recogniser are made on first use, so most paths
// go through contentView() or tapGesture() instead of the fields. A caller hands over a
// placeholder and the insets, then calls setupConstraints() to position them; adding the container
// to a parent sizes it and reveals the content. prepareForReuse() takes the placeholder and
// constraints away again but keeps the insets and the tap handler.
YFPlaceholderContainer::YFPlaceholderContainer(CGRect frame) : UIView(frame) {
    setBackgroundColor(UIColor::whiteColor());
}

const std::shared_ptr<UIView>& YFPlaceholderContainer::contentView() {
    if (!content_) {
        content_ = UIView::create();
        content_->setBackgroundColor(UIColor::clearColor());
        content_->setUserInteractionEnabled(true);
        // Content made before the container has a parent starts transparent; didMoveToSuperview()
        // turns it opaque.
        content_->setAlpha(superview() ? 1 : 0);
        content_->setTranslatesAutoresizingMaskIntoConstraints(false);
        addSubview(content_);
    }
    return content_;
}

void YFPlaceholderContainer::setPlaceHolderView(std::shared_ptr<UIView> view) {
    // Null is ignored and the current placeholder stays; prepareForReuse() is the way to clear it.
    if (!view)
        return;
    if (placeholder_)
        placeholder_->removeFromSuperview();
    placeholder_ = std::move(view);
    // Leaves the position entirely to the constraints from setupConstraints(); constraints derived
    // from the frame would conflict with them.
    placeholder_->setTranslatesAutoresizingMaskIntoConstraints(false);
    contentView()->addSubview(placeholder_);
}

const std::shared_ptr<UITapGestureRecognizer>& YFPlaceholderContainer::tapGesture() {
    if (!tap_) {
        tap_ = std::make_shared<UITapGestureRecognizer>();
        // The container owns the recogniser, so it outlives every call of its action.
        tap_->addAction([this](UIGestureRecognizer&) { yf_placeholderContainerTaped(); });
        // Stays off until a handler is stored, so a container without one does not react to taps.
        tap_->setEnabled(false);
        addGestureRecognizer(tap_);
    }
    return tap_;
}

void YFPlaceholderContainer::setYf_containerTapHandle(std::function<void()> handler) {
    handler_ = std::move(handler);
    // An empty handler switches the recogniser off again.
    tapGesture()->setEnabled(handler_ != nullptr);
}

void YFPlaceholderContainer::yf_placeholderContainerTaped() {
    if (handler_)
        handler_();
}

void YFPlaceholderContainer::removeAllConstraints() {
    // Each list is copied first, so deactivating constraints cannot change the sequence being
    // walked.
    NSLayoutConstraint::deactivateConstraints(std::vector<std::shared_ptr<NSLayoutConstraint>>(constraints()));
    NSLayoutConstraint::deactivateConstraints(
        std::vector<std::shared_ptr<NSLayoutConstraint>>(contentView()->constraints()));
    if (placeholder_)
        NSLayoutConstraint::deactivateConstraints(
            std::vector<std::shared_ptr<NSLayoutConstraint>>(placeholder_->constraints()));
}

void YFPlaceholderContainer::prepareForReuse() {
    // Iterates over a copy because removeFromSuperview() alters the content view's own list.
    for (auto& s : std::vector<std::shared_ptr<UIView>>(contentView()->subviews()))
        s->removeFromSuperview();
    placeholder_.reset();
    removeAllConstraints();
}

// Reads the insets as they are now; setContentEdgeInsets() only stores them, so a later change has
// no effect until the constraints are set up again.
void YFPlaceholderContainer::setupConstraints() {
    auto self = strongSelf(this);
    auto content = contentView();
    content->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(self).offset(insets_.top);
        make.left().equalTo(self).offset(insets_.left);
        // Offsets are added to the container's edge, so bottom and right are negated to move
        // inward: an inset of 10 puts the content's bottom 10 points above the container's.
        make.bottom().equalTo(self).offset(-insets_.bottom);
        make.right().equalTo(self).offset(-insets_.right);
    });
    if (placeholder_)
        placeholder_->mas_makeConstraints([&](ConstraintMaker& make) {
            make.centerX().equalTo(content);
            make.centerY().equalTo(content);
        });
}

void YFPlaceholderContainer::didMoveToSuperview() {
    UIView::didMoveToSuperview();
    // Also reached on removal, when there is no parent; the frame and alpha then stay as they
    // were.
    auto parent = superview();
    if (!parent)
        return;
    // The view's size from the top of its content (a scroll view's content starts at 0, 0 too).
    setFrame(CGRectMake(0, 0, parent->bounds().size.width, parent->bounds().size.height));
    contentView()->setAlpha(1);
}
