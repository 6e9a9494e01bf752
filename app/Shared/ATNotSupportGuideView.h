// The guide shown for a received archive that cannot be previewed: a notice, two buttons suggesting outside apps
// (tags 0 and 1), the steps to hand the file to another app and a picture of them, stacked by constraints with
// 15-point margins. The view only reports which suggestion was tapped.
//
// Main thread only. Make it with create().
#pragma once

#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"

#include <functional>
#include <memory>

class ATNotSupportGuideView : public UIView {
public:
    explicit ATNotSupportGuideView(CGRect frame = CGRectZero);
    static std::shared_ptr<ATNotSupportGuideView> create(CGRect frame = CGRectZero);
    const char* className() const override { return "ATNotSupportGuideView"; }

    // Called with the tapped suggestion's tag; none by default.
    const std::function<void(long)>& jumpAppsoreHandle() const { return handle_; }
    void setJumpAppsoreHandle(std::function<void(long)> handle) { handle_ = std::move(handle); }
    void appBtnClicked(UIButton& button);

    const std::shared_ptr<UILabel>& noticeLabel() const { return notice_; }
    const std::shared_ptr<UIButton>& leftButton() const { return left_; }
    const std::shared_ptr<UIButton>& rightButton() const { return right_; }
    const std::shared_ptr<UILabel>& stepsLabel() const { return steps_; }
    const std::shared_ptr<UIImageView>& guideImageView() const { return guide_; }

private:
    void setupViews();

    std::function<void(long)> handle_;
    std::shared_ptr<UILabel> notice_, steps_;
    std::shared_ptr<UIButton> left_, right_;
    std::shared_ptr<UIImageView> guide_;
};
