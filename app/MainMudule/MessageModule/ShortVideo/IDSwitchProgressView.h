// IDSwitchProgressView: the camera page's round record button: a grey disc with a white inner disc and a green
// progress ring. A tap and a long press are passed to the delegate as they are; the press also grows the button and
// shrinks the inner disc while it lasts. Main thread only; made by create().
#pragma once

#include "uikit/drawing/CAShapeLayer.h"
#include "uikit/views/UIView.h"

#include <memory>

class IDSwitchProgressView;
class UIGestureRecognizer;
class UILongPressGestureRecognizer;
class UITapGestureRecognizer;

class IDSwitchProgressViewDelegate {
public:
    virtual ~IDSwitchProgressViewDelegate() = default;
    virtual void switchProgressViewGestureRecognizer(IDSwitchProgressView& view, UIGestureRecognizer& recognizer) = 0;
};

class IDSwitchProgressView : public UIView {
public:
    static std::shared_ptr<IDSwitchProgressView> create();
    const char* className() const override { return "IDSwitchProgressView"; }
    std::weak_ptr<IDSwitchProgressViewDelegate> delegate;

    // The ring jumps to `progress` (0 to 1), without animation.
    void setCurrentProgress(double progress);
    double progress() const { return progress_; }
    void longPress(UIGestureRecognizer& recognizer);
    void tapAction(UIGestureRecognizer& recognizer);
    void layoutSubviews() override;

    const std::shared_ptr<UIView>& topView() const { return topView_; }
    const std::shared_ptr<CAShapeLayer>& progressLayer() const { return progressLayer_; }

private:
    IDSwitchProgressView() = default;
    void setup();
    std::shared_ptr<UIView> topView_;
    std::shared_ptr<CAShapeLayer> progressLayer_;
    double progress_ = 0;
};
