// ATVoiceRecorderView: the hold-to-talk panel of the conversation's input bar (240 pt high): a round record button,
// the status line above it, a bin to its right and, while a recording runs, a dark shade with a title over the
// rest of the window.
//
// Two modes: hold to talk (a press of at least 0.1 s records; releasing sends; releasing within 30 pt of the bin's
// centre discards) and tap to record (a tap records, a second tap sends, a tap on the bin discards). The panel owns
// one ATVoiceRecorder, is its delegate, and reports to its host through five callbacks. States: 0 idle, 1 hold to
// talk, 2 tap to record; every recorder outcome returns to 0. From the moment the panel asks the recorder to end a
// recording until the outcome arrives, the panel ignores touches.
//
// A recording that fails to start after the begin callback also calls the fail callback, so that a host undoes
// what its begin callback set up (the idle timer, a placeholder row). Main thread only; made by create().
#pragma once

#include "MainMudule/MessageModule/Voice/ATVoiceRecorder.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>
#include <string>

class ATVoiceRecordStateView;
class UIImageView;
class UILabel;
class UILongPressGestureRecognizer;
class UIPanGestureRecognizer;
class UIGestureRecognizer;

class ATVoiceRecorderView : public UIView, public ATVoiceRecorderDelegate {
public:
    static constexpr double kPanelHeight = 240;

    static std::shared_ptr<ATVoiceRecorderView> create(CGRect frame = CGRectZero);
    const char* className() const override { return "ATVoiceRecorderView"; }
    ~ATVoiceRecorderView() override;

    std::function<void()> preparebeginRecordBlock;
    std::function<void()> beginRecordBlock;
    std::function<void(const std::string& path, std::int32_t seconds)> finishRecordBlock;
    std::function<void()> cancelRecordBlock;
    std::function<void()> failRecordBlock;

    void cancelRecordVoice();
    void finishRecordVoice();
    long voiceRecordState() const { return voiceRecordState_; }
    void setVoiceRecordState(long state) { voiceRecordState_ = state; }
    bool isTapping() const { return isTapping_; }
    const std::shared_ptr<ATVoiceRecorder>& voiceRecorder() const { return voiceRecorder_; }
    void viewStatusChangedWithEnd();

    // Views, for hosts and tests.
    const std::shared_ptr<UIImageView>& recordView() const { return recordView_; }
    const std::shared_ptr<UIImageView>& deleteLineView() const { return deleteLineView_; }
    const std::shared_ptr<UIImageView>& rubishView() const { return rubishView_; }
    const std::shared_ptr<UIImageView>& rubishCenterView() const { return rubishCenterView_; }
    const std::shared_ptr<UIImageView>& tapRubishView() const { return tapRubishView_; }
    const std::shared_ptr<ATVoiceRecordStateView>& stateView() const { return stateView_; }
    const std::shared_ptr<UIView>& hudShadowView() const { return hudShadowView_; }
    const std::shared_ptr<UILabel>& hudTitleLabel() const { return hudTitleLabel_; }
    const std::shared_ptr<UIPanGestureRecognizer>& panGesture() const { return panGesture_; }
    const std::string& recordImage() const { return recordImage_; }
    const std::string& rubishImage() const { return rubishImage_; }

    // Gesture handlers and look changes.
    void didTapRecordView();
    void didLongPressRecordView(UIGestureRecognizer& gesture);
    void didTapRubishView();
    void didPanGesture() {}
    void updateTappingState() { isTapping_ = false; }
    void viewStatusChangedWithNormalState();
    void viewStatusChangedWithRecordPrepareBegin();
    void viewStatusChangedWithRecordBegin();
    void viewStatusChangedWithPermissionDeny();
    void viewStatusChangedWithLongPressMove(CGPoint point);

    // ATVoiceRecorderDelegate
    void voiceRecorderStopWithPermissionDenied() override;
    void voiceRecorderWillRecord() override;
    void voiceRecorderStartFailWithError(const AudioError& error) override;
    void voiceRecorderStartFailWithLastRunning() override;
    void voiceRecorderDidVoiceDurationChanged(double seconds) override;
    void voiceRecorderPeakPowerForChannel(double level) override;
    void voiceRecorderFailWithRecordVoiceShort() override;
    void voiceRecorderDidFinishRecordWithPath(const std::string& path, std::int32_t duration) override;
    void voiceRecorderDidCancelRecord() override;

    void layoutSubviews() override;

private:
    void commonInit();
    std::shared_ptr<ATVoiceRecorderView> self();
    void setRubishLook(double side, bool dark);
    void showHUDShadow(bool show);
    void showErrorOnWindow(const std::string& text);
    CGPoint rubishCenter() const;

    long voiceRecordState_ = 0;
    bool isTapping_ = false;
    bool beganRecording_ = false; // the begin callback ran for the current attempt
    double rubishSide_ = 40;
    std::string recordImage_ = "icon_chat_record_gray_normal";
    std::string rubishImage_ = "icon_chat_audio_delete_whiteRound";
    std::shared_ptr<ATVoiceRecorder> voiceRecorder_;
    std::shared_ptr<UIImageView> recordView_;
    std::shared_ptr<UIImageView> deleteLineView_;
    std::shared_ptr<UIImageView> rubishView_;
    std::shared_ptr<UIImageView> rubishCenterView_;
    std::shared_ptr<UIImageView> tapRubishView_;
    std::shared_ptr<ATVoiceRecordStateView> stateView_;
    std::shared_ptr<UIView> hudShadowView_;
    std::shared_ptr<UILabel> hudTitleLabel_;
    std::shared_ptr<UILongPressGestureRecognizer> longPressGes_;
    std::shared_ptr<UIPanGestureRecognizer> panGesture_;
};
