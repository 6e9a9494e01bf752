// ATBothWorkAuthView: the real-name banner of the work-task pages: " 您还没有「实名认证」" after the banner's icon on the
// left, "去认证" and an orange chevron on the right, on white at 30 % over a rounded clear-bordered body. It has no
// taps of its own: a host adds a tap recogniser that runs its authClick (ATWorkTaskHelper::authClick).
// Main thread only.
#pragma once

#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/UIView.h"

#include <memory>

class ATBothWorkAuthView : public UIView {
public:
    explicit ATBothWorkAuthView(CGRect frame = CGRectZero);
    const char* className() const override { return "ATBothWorkAuthView"; }
    void layoutSubviews() override;

    const std::shared_ptr<UILabel>& noticeLabel() const { return notice_; }
    const std::shared_ptr<UILabel>& actionLabel() const { return action_; }

private:
    void commonInit();
    std::shared_ptr<UIImageView> icon_, arrow_;
    std::shared_ptr<UILabel> notice_, action_;
};
