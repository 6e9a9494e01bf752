// ATVoiceRecordStateView: the status line above the record button: the hint, a spinner while the audio is being
// prepared, the input level picture and the running time while recording, and the cancel hint.
//
// Status: 0 idle, 1 preparing, 2 recording, 3 cancel hint; other values are stored and change nothing. Sizes are
// laid out around the view's centre. Main thread only.
#pragma once

#include "uikit/views/UIView.h"

#include <cstdint>
#include <memory>
#include <string>

class UIActivityIndicatorView;
class UIImageView;
class UILabel;

class ATVoiceRecordStateView : public UIView {
public:
    static std::shared_ptr<ATVoiceRecordStateView> create();
    const char* className() const override { return "ATVoiceRecordStateView"; }

    void updateVoiceRecorderViewStatus(unsigned status);
    unsigned voiceRecorderViewStatus() const { return viewStatus_; }
    void updateVoiceRecorderViewDuration(std::int32_t seconds);
    void updateVoiceRecorderViewPeakPowerForChannel(double level);

    // The level picture's name for a level: icon_chat_recorder_volume followed by a band digit.
    static std::string levelImageName(double level);

    const std::shared_ptr<UILabel>& stateLabel() const { return stateLabel_; }
    std::shared_ptr<UIImageView> levelView();
    std::shared_ptr<UILabel> durationLabel();
    std::shared_ptr<UIActivityIndicatorView> indicatorView();
    const std::shared_ptr<UILabel>& cancelLabel() const { return cancelLabel_; }
    const std::string& levelImage() const { return levelImage_; }

    void layoutSubviews() override;

private:
    void commonInit();
    unsigned viewStatus_ = 0;
    bool preparingOffset_ = false;
    std::string levelImage_ = "icon_chat_recorder_volume1";
    std::shared_ptr<UILabel> stateLabel_;
    std::shared_ptr<UIImageView> levelView_;
    std::shared_ptr<UILabel> durationLabel_;
    std::shared_ptr<UIActivityIndicatorView> indicatorView_;
    std::shared_ptr<UILabel> cancelLabel_;
};
