// ATVideoPlayLongPressView: the sheet of a long press on the feed: the page dimmed (black at alpha 0.5) with one
// "不感兴趣" button that rises 100 pt into place while it fades in (showAnimation). A tap on the dimmed area runs
// didTapLongPressViewBlock, the button runs didClickUnLikeBtnBlock; either only when set. The sheet does nothing
// else by itself. Main thread only.
#pragma once

#include "Shared/ATVerticalButton.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>

class ATVideoPlayLongPressView : public UIView {
public:
    static std::shared_ptr<ATVideoPlayLongPressView> create(CGRect frame = CGRectZero);
    explicit ATVideoPlayLongPressView(CGRect frame) : UIView(frame) {}
    const char* className() const override { return "ATVideoPlayLongPressView"; }

    std::function<void()> didClickUnLikeBtnBlock;
    std::function<void()> didTapLongPressViewBlock;

    void showAnimation();

    const std::shared_ptr<UIView>& containerView() const { return containerView_; }
    const std::shared_ptr<ATVerticalButton>& unlikeBtn() const { return unlikeBtn_; }

private:
    void commonInit();
    std::shared_ptr<UIView> containerView_;
    std::shared_ptr<ATVerticalButton> unlikeBtn_;
};
