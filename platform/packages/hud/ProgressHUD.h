// A heads-up overlay over a view: a rounded box (the bezel) in the middle holding a spinner, a determinate
// progress ring, a custom view or nothing, with a title line and a detail line under it. The HUD covers its
// view's bounds; while user interaction is on it takes the touches aimed at the view beneath.
//
// Showing: showHUDAddedTo adds a new HUD to the view and shows it (with a fade when animated). HUDForView finds
// the topmost HUD of a view that is not hiding yet. Hiding: hideAnimated fades out (kAnimationDuration on the
// clock) or goes at once, then removes the HUD from its view (removeFromSuperViewOnHide) and runs the
// completion block once. hideAnimated(animated, delay) keeps one pending hide on the HUD's own timer, which a
// later delayed hide replaces; delayed calls aimed at the view do not touch it.
//
// Main thread only. The view owns the HUD (as a subview).
#pragma once

#include "uikit/controls/UIActivityIndicatorView.h"
#include "uikit/controls/UILabel.h"

#include <functional>

enum class ProgressHUDMode { indeterminate, determinate, annularDeterminate, customView, text };
enum class ProgressHUDBackgroundStyle { solidColor, blur };

class ProgressHUD : public UIView {
public:
    explicit ProgressHUD(CGRect frame);
    const char* className() const override { return "ProgressHUD"; }
    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kDefaultMargin = 20;

    static std::shared_ptr<ProgressHUD> showHUDAddedTo(const std::shared_ptr<UIView>& view, bool animated);
    static std::shared_ptr<ProgressHUD> HUDForView(const UIView& view);
    // Hides the view's HUD; false when it has none.
    static bool hideHUDForView(const UIView& view, bool animated);
    // Every HUD of the view that is not hiding yet, bottom first.
    static std::vector<std::shared_ptr<ProgressHUD>> allHUDsForView(const UIView& view);

    void showAnimated(bool animated);
    void hideAnimated(bool animated);
    void hideAnimated(bool animated, double afterDelay);
    bool hasFinished() const { return finished_; }
    bool isHideScheduled() const { return hideGeneration_ != 0; }
    double scheduledHideDelay() const { return scheduledDelay_; }

    ProgressHUDMode mode() const { return mode_; }
    void setMode(ProgressHUDMode m);
    const std::shared_ptr<UILabel>& label() const { return label_; }
    const std::shared_ptr<UILabel>& detailsLabel() const { return detailsLabel_; }
    const std::shared_ptr<UIView>& bezelView() const { return bezel_; }
    ProgressHUDBackgroundStyle bezelStyle = ProgressHUDBackgroundStyle::blur;
    void setBezelColor(std::optional<UIColor> c);
    std::optional<UIColor> contentColor() const { return contentColor_; }
    void setContentColor(std::optional<UIColor> c);
    std::shared_ptr<UIView> customView() const { return customView_; }
    void setCustomView(std::shared_ptr<UIView> v);
    bool square = false;
    double margin = kDefaultMargin;
    CGSize minSize{0, 0};
    double progress = 0;
    bool removeFromSuperViewOnHide = true;
    std::function<void()> completionBlock;
    // The spinner in indeterminate mode (nullptr otherwise).
    std::shared_ptr<UIActivityIndicatorView> indicator() const;

    void layoutSubviews() override;

private:
    void refreshIndicator();
    void done();
    ProgressHUDMode mode_ = ProgressHUDMode::indeterminate;
    std::shared_ptr<UIView> bezel_;
    std::shared_ptr<UILabel> label_, detailsLabel_;
    std::shared_ptr<UIView> indicator_;
    std::shared_ptr<UIView> customView_;
    std::optional<UIColor> contentColor_;
    bool finished_ = false;
    std::uint64_t hideGeneration_ = 0;
    std::uint64_t nextGeneration_ = 1;
    double scheduledDelay_ = 0;
};
