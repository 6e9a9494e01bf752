// ATVideoPlayRefreshNavView: the header the feed page fades in at its top while the member pulls the feed down:
// "下拉刷新内容" across its bottom 44 pt and the picture "icon_video_loading" (which the page turns as the finger
// moves) 20 pt from the right; while refreshing, a white spinner in the picture's place instead. Its background
// stays clear. Main thread only.
#pragma once

#include "uikit/controls/UIActivityIndicatorView.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/UIView.h"

#include <memory>

class ATVideoPlayRefreshNavView : public UIView {
public:
    static std::shared_ptr<ATVideoPlayRefreshNavView> create(CGRect frame = CGRectZero);
    explicit ATVideoPlayRefreshNavView(CGRect frame) : UIView(frame) {}
    const char* className() const override { return "ATVideoPlayRefreshNavView"; }
    void layoutSubviews() override;

    // Refreshing: only the spinning spinner.
    void startAnimation();
    // Idle: the title and the picture, upright again.
    void stopAnimation();

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIImageView>& loadView() const { return loadView_; }
    const std::shared_ptr<UIActivityIndicatorView>& indicatorView() const { return indicatorView_; }

private:
    void commonInit();
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> loadView_;
    std::shared_ptr<UIActivityIndicatorView> indicatorView_;
};
