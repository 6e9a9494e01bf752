// The rounded red-on-pink bar the chat list lays over its top edge while the network is unreachable: a warning
// icon and "当前网络不可用，请检查你的网络设置". The caller chooses the frame. Main thread only.
#pragma once

#include "uikit/controls/UILabel.h"

class ATNoNetworkTipView : public UIView {
public:
    static std::shared_ptr<ATNoNetworkTipView> initWithFrame(CGRect frame);
    explicit ATNoNetworkTipView(CGRect frame) : UIView(frame) {}
    const char* className() const override { return "ATNoNetworkTipView"; }
    std::shared_ptr<UILabel> tipLabel() const { return tipLabel_.lock(); }

private:
    void build();
    std::weak_ptr<UILabel> tipLabel_;
};
