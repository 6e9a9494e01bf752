// ATFileToolBarView: the received-file page's bottom bar in four states: 0 not downloaded (download button), 1
// downloading (progress bar, progress text and close button), 2 stopped ("恢复下载"), 3 downloaded ("用其他应用打开").
// A tap reports its operation code: download 0, close 1, "用其他应用打开" 2, forward 3 (the forward button is hidden in
// every state). Main thread only; the handler is copied when set.
#pragma once

#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UIProgressView.h"

#include <functional>

class ATFileToolBarView : public UIView {
public:
    static std::shared_ptr<ATFileToolBarView> create(CGRect frame);
    explicit ATFileToolBarView(CGRect frame);
    const char* className() const override { return "ATFileToolBarView"; }

    long barStatus() const { return barStatus_; }
    void setBarStatus(long status);
    void configProgress(double fraction, const std::string& formatedSize);
    // Enables or disables the download, "用其他应用打开" and forward buttons (not the close button).
    void setOperateEnable(bool enable);
    void setOperationHandle(std::function<void(long)> handle) { operationHandle_ = std::move(handle); }
    void layoutSubviews() override;

    std::shared_ptr<UIButton> downBtn, externalOpenBtn, transmitBtn, closeBtn;
    std::shared_ptr<UIProgressView> progressView;
    std::shared_ptr<UILabel> progressLabel;

private:
    void setupViews();
    void report(long code);
    long barStatus_ = 0;
    std::function<void(long)> operationHandle_;
};
