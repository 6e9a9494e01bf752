// The full-size white container that holds a placeholder over a view: a content view inset by the container's
// edge insets, the placeholder centred in it, and a tap recogniser that runs the container's handler (switched
// on only while there is one). Sized to its view's bounds when first added. Main thread only.
#pragma once

#include "uikit/views/UITapGestureRecognizer.h"
#include "uikit/views/UIView.h"

#include <functional>

class YFPlaceholderContainer : public UIView {
public:
    explicit YFPlaceholderContainer(CGRect frame = CGRectZero);
    const char* className() const override { return "YFPlaceholderContainer"; }

    const std::shared_ptr<UIView>& contentView();
    std::shared_ptr<UIView> placeHolderView() const { return placeholder_; }
    void setPlaceHolderView(std::shared_ptr<UIView> view);
    UIEdgeInsets contentEdgeInsets() const { return insets_; }
    void setContentEdgeInsets(UIEdgeInsets i) { insets_ = i; }
    const std::shared_ptr<UITapGestureRecognizer>& tapGesture();
    void setYf_containerTapHandle(std::function<void()> handler);
    const std::function<void()>& yf_containerTapHandle() const { return handler_; }
    void yf_placeholderContainerTaped();

    // Empties the content view and removes the container's and the content view's constraints.
    void prepareForReuse();
    void removeAllConstraints();
    void setupConstraints();

    void didMoveToSuperview() override;

private:
    std::shared_ptr<UIView> content_;
    std::shared_ptr<UIView> placeholder_;
    UIEdgeInsets insets_;
    std::shared_ptr<UITapGestureRecognizer> tap_;
    std::function<void()> handler_;
};
