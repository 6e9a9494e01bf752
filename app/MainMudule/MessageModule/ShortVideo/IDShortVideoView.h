// IDShortVideoView: the controls the camera page lays over the live picture: swap camera, back, the record button
// (IDSwitchProgressView), retake and confirm, the tip text, the focus frame, and the tap-to-focus and pinch-to-zoom
// gestures. It decides nothing: touches become action codes, zoom factors (1 to 8) and focus points for its delegate,
// and it shows the state the page tells it to.
//
// A tap on the record button sends 2 (take a photo); a long press sends 3 when it begins and 4 when it ends or is
// cancelled (in photo-only mode neither); dragging the finger above the button's top edge during the press zooms
// in (4 more at the top of the view). Main thread only; made by create().
#pragma once

#include "MainMudule/MessageModule/ShortVideo/IDSwitchProgressView.h"
#include "uikit/views/UIGestureRecognizer.h"
#include "uikit/views/UIView.h"

#include <memory>
#include <optional>

class IDShortVideoView;
class UIButton;
class UIImageView;
class UILabel;
class UIPinchGestureRecognizer;
class UITapGestureRecognizer;

// The action codes of the camera view.
enum IDShortVideoViewAction : long {
    IDShortVideoViewActionBack = 0,
    IDShortVideoViewActionSwapCamera = 1,
    IDShortVideoViewActionTakePhoto = 2,
    IDShortVideoViewActionStartRecording = 3,
    IDShortVideoViewActionStopRecording = 4,
    IDShortVideoViewActionRetake = 5,
    IDShortVideoViewActionConfirm = 6,
};

class IDShortVideoViewDelegate {
public:
    virtual ~IDShortVideoViewDelegate() = default;
    virtual void shortVideoViewAction(IDShortVideoView& view, long action) = 0;
    virtual void shortVideoViewZoomLens(IDShortVideoView&, double) {}
    virtual void shortVideoViewFocusAtPoint(IDShortVideoView&, CGPoint) {}
};

class IDShortVideoView : public UIView, public IDSwitchProgressViewDelegate, public UIGestureRecognizerDelegate {
public:
    static std::shared_ptr<IDShortVideoView> create(CGRect frame = CGRectZero);
    const char* className() const override { return "IDShortVideoView"; }
    std::weak_ptr<IDShortVideoViewDelegate> delegate;

    bool onlyTakePhoto() const { return onlyTakePhoto_; }
    void setOnlyTakePhoto(bool onlyTakePhoto);
    void setCurrentProgress(double progress);
    void showConfirmView(bool show);
    void showFocusImageAtPoint(CGPoint point);
    void tipLabelAnimation();
    // Turns the camera icon for a device orientation (1 to 4; others: upright).
    void cameraImageRotateToOrientation(long orientation);

    // Button and gesture targets.
    void swapAction();
    void backAction();
    void revokeAction();
    void confirmAction();
    void tapHandle(UIGestureRecognizer& recognizer);
    void pinchHandle(UIGestureRecognizer& recognizer);
    void switchProgressViewGestureRecognizer(IDSwitchProgressView& view, UIGestureRecognizer& recognizer) override;
    std::optional<bool> gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;

    void layoutSubviews() override;

    // Views and zoom state, for the page and tests.
    const std::shared_ptr<UIButton>& swapBtn() const { return swapBtn_; }
    const std::shared_ptr<UIImageView>& cameraView() const { return cameraView_; }
    const std::shared_ptr<UIButton>& backBtn() const { return backBtn_; }
    const std::shared_ptr<UILabel>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<IDSwitchProgressView>& controlView() const { return controlView_; }
    const std::shared_ptr<UIButton>& revokeBtn() const { return revokeBtn_; }
    const std::shared_ptr<UIButton>& confirmBtn() const { return confirmBtn_; }
    std::shared_ptr<UIImageView> focusImageView();
    const std::shared_ptr<UIView>& gestureView() const { return gestureView_; }
    bool isShowFocus() const { return isShowFocus_; }
    double effectiveScale() const { return effectiveScale_; }
    double beginGestureScale() const { return beginGestureScale_; }
    double preScaleNum() const { return preScaleNum_; }

private:
    IDShortVideoView() = default;
    void setup();
    void send(long action);
    void reportZoom();
    void dragZoom(UIGestureRecognizer& recognizer);
    bool onlyTakePhoto_ = false;
    bool isShowFocus_ = false;
    bool confirmLayout_ = false; // retake and confirm at their confirm-step places
    std::shared_ptr<UIButton> swapBtn_;
    std::shared_ptr<UIImageView> cameraView_;
    std::shared_ptr<UIButton> backBtn_;
    std::shared_ptr<UILabel> tipLabel_;
    std::shared_ptr<IDSwitchProgressView> controlView_;
    std::shared_ptr<UIButton> revokeBtn_;
    std::shared_ptr<UIButton> confirmBtn_;
    std::shared_ptr<UIImageView> focusImageView_;
    std::shared_ptr<UIView> gestureView_;
    std::shared_ptr<UIPinchGestureRecognizer> pinch_;
    double preScaleNum_ = 1;
    double beginGestureScale_ = 1;
    double effectiveScale_ = 1;
};
