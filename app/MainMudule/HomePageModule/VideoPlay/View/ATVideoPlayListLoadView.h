// ATVideoPlayListLoadView: the feed's full-page cover while its first page loads ("161824" with a white spinner),
// and its error view when that load failed: the picture "pic_placeholder_noNet", "网络错误", "请检查网络连接后重试"
// and a "重试" button. A retry shows the spinner again, then runs didClickRetryBtnBlock when set.
//
// States: created (it looks like the error view until told otherwise), loading (beginLoading / startAnimation),
// failed (loadingFailed), finished (finishLoading: only the background). Main thread only.
#pragma once

#include "uikit/controls/UIActivityIndicatorView.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>

class ATVideoPlayListLoadView : public UIView {
public:
    static std::shared_ptr<ATVideoPlayListLoadView> create(CGRect frame = CGRectZero);
    explicit ATVideoPlayListLoadView(CGRect frame) : UIView(frame) {}
    const char* className() const override { return "ATVideoPlayListLoadView"; }
    void layoutSubviews() override;

    std::function<void()> didClickRetryBtnBlock;

    void beginLoading() { startAnimation(); }
    void startAnimation();
    void stopAnimation();
    void loadingFailed();
    void finishLoading();
    void didClickRetryBtn();

    const std::shared_ptr<UIActivityIndicatorView>& loadView() const { return loadView_; }
    const std::shared_ptr<UIImageView>& failView() const { return failView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& subTitleLabel() const { return subTitleLabel_; }
    const std::shared_ptr<UIButton>& retryBtn() const { return retryBtn_; }

private:
    void commonInit();
    void showFailure(bool shown);
    std::shared_ptr<UIActivityIndicatorView> loadView_;
    std::shared_ptr<UIImageView> failView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> subTitleLabel_;
    std::shared_ptr<UIButton> retryBtn_;
};
