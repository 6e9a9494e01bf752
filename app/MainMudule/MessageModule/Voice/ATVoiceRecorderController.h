// ATVoiceRecorderController: a stand-alone page that shows the hold-to-talk panel at the bottom of the screen over
// the page below it, passes the panel's five callbacks on, keeps the screen awake while a recording runs (and puts
// the idle timer back as it found it), and closes when the area above the panel is touched. Style 1 dims that area
// and adds three decoration images over the panel's top edge.
//
// Presented over the full screen. Main thread only.
#pragma once

#include "uikit/controllers/UIViewController.h"

#include <functional>
#include <memory>
#include <string>

class ATVoiceRecorderView;

class ATVoiceRecorderController : public UIViewController {
public:
    ATVoiceRecorderController();
    ~ATVoiceRecorderController() override;
    const char* className() const override { return "ATVoiceRecorderController"; }

    std::function<void()> preparebeginRecordBlock;
    std::function<void()> beginRecordBlock;
    std::function<void(const std::string& path, std::int32_t seconds)> finishRecordBlock;
    std::function<void()> cancelRecordBlock;
    std::function<void()> failRecordBlock;
    unsigned recorderVCType = 0;

    std::shared_ptr<UIView> backGroudView();
    std::shared_ptr<ATVoiceRecorderView> voiceRecordView();
    bool preIdleTimerDisabled() const { return preIdleTimerDisabled_; }
    void didHideVoiceRecorderView();

    void viewDidLoad() override;

private:
    void createUI();
    void restoreIdleTimer() const;
    bool preIdleTimerDisabled_ = false;
    std::shared_ptr<UIView> backGroudView_;
    std::shared_ptr<ATVoiceRecorderView> voiceRecordView_;
};
