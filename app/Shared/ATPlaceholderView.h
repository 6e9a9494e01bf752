// The empty-state placeholder: a picture, a text and, for some kinds, a reload button, stacked and centred; the
// view takes its size from its content. Kinds 0 to 8 (loading, no data, no search results, no recommendation,
// no inviter, no message, no network, no coupon, empty favourites) set picture, text, colour and button; any
// other kind keeps the look the view is built with. Kind 0 runs its loading frames while it is in a view.
// Main thread only.
#pragma once

#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/NSLayoutConstraint.h"

#include <functional>
#include <optional>

class ATPlaceholderView : public UIView {
public:
    explicit ATPlaceholderView(CGRect frame = CGRectZero);
    // Builds the view (needs its shared self for the constraints).
    static std::shared_ptr<ATPlaceholderView> create(CGRect frame = CGRectZero);
    static std::shared_ptr<ATPlaceholderView> placeholderWithType(long type, const std::optional<std::string>& title,
                                                                  std::function<void()> expandHandle);
    static std::shared_ptr<ATPlaceholderView> placeholderWithType(long type, const std::optional<std::string>& title) {
        return placeholderWithType(type, title, nullptr);
    }
    static std::shared_ptr<ATPlaceholderView> placeholderWithType(long type, std::function<void()> expandHandle) {
        return placeholderWithType(type, std::nullopt, std::move(expandHandle));
    }
    const char* className() const override { return "ATPlaceholderView"; }

    long type() const { return type_; }
    void setType(long type);
    std::function<void()> expandTapHandler;
    void expandBtnClicked();

    std::shared_ptr<UIImageView> indicatorView() const { return indicator_.lock(); }
    std::shared_ptr<UILabel> titleLabel() const { return title_.lock(); }
    std::shared_ptr<UIButton> expandBtn() const { return button_.lock(); }
    std::shared_ptr<UIImageView> animationView() const { return animation_.lock(); }
    // The name of the picture shown (for tests: images are placeholders when a resource is missing).
    const std::string& pictureName() const { return pictureName_; }

    void didMoveToSuperview() override;

private:
    void build();
    void setPicture(const std::string& name);
    void loadLoadingFrames();

    long type_ = -1;
    std::string pictureName_;
    std::weak_ptr<UIImageView> indicator_;
    std::weak_ptr<UILabel> title_;
    std::weak_ptr<UIButton> button_;
    std::weak_ptr<UIImageView> animation_;
    std::shared_ptr<NSLayoutConstraint> expandTopContraint;
    std::shared_ptr<NSLayoutConstraint> animationTopContraint;
};
