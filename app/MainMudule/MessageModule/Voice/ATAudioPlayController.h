// ATAudioPlayController: a page that plays one voice message over the dimmed conversation, with a play / pause
// button, the elapsed and total time and a scrubbing slider. The opener sets `audio` (its filepath and fileurl) and
// presents the page over the full screen without animation. A voice that is not on the device is downloaded first
// (through ATVoiceHooks::downloadVoice) into the path given, or into the signed-in user's voice folder. A tap on the
// dimmed area closes the page.
//
// Sound: the page stops the conversation's voice player, then plays on the speaker with the Playback category and
// keeps the screen awake; pausing, the end of the voice and the page's disappearance set SoloAmbient, deactivate
// the session (notifying other audio) and put the idle timer back as the page found it. At the end the player is
// kept at time 0, so the button replays from the start. An interruption leaves the page paused (play image, timer
// stopped); the next tap resumes with a fresh progress timer.
//
// Progress and seeking use the voice's length in whole seconds (the total label's figure); a voice shorter than one
// second uses its exact length instead, so no step divides by a zero length.
//
// Main thread only (the last session deactivation runs on a global queue). The page owns its player; the progress
// timer is owned by the run loop and refers to the page weakly.
#pragma once

#include "MainMudule/MessageModule/Voice/ATAudioItem.h"
#include "media/audio/AVAudioPlayer.h"
#include "uikit/controllers/UIViewController.h"

#include <memory>
#include <string>

struct ATMessageItem;
class IDSlider;
class UINavigationController;
class NSTimer;
class UIButton;
class UIImageView;
class UILabel;
class UISlider;

class ATAudioPlayController : public UIViewController, public AVAudioPlayerDelegate {
public:
    ATAudioPlayController();
    ~ATAudioPlayController() override;
    const char* className() const override { return "ATAudioPlayController"; }

    // What a double tap on a voice message opens: a page for an item holding the message's fileurl and filepath,
    // presented by `navigation` without animation (the conversation's pages hook).
    static void presentWithMessage(const ATMessageItem& message,
                                   const std::shared_ptr<UINavigationController>& navigation);

    void setAudio(std::shared_ptr<ATAudioItem> audio) { audio_ = std::move(audio); }
    const std::shared_ptr<ATAudioItem>& audio() const { return audio_; }

    // Views and state, for the page's owner and tests.
    bool preIdleTimerDisabled() const { return preIdleTimerDisabled_; }
    const std::shared_ptr<UIView>& bgView() const { return bgView_; }
    const std::shared_ptr<UIImageView>& playerContainerView() const { return playerContainerView_; }
    const std::shared_ptr<UIButton>& playerBtn() const { return playerBtn_; }
    const std::shared_ptr<UILabel>& currentTimeLabel() const { return currentTimeLabel_; }
    const std::shared_ptr<UILabel>& totalTimeLabel() const { return totalTimeLabel_; }
    const std::shared_ptr<IDSlider>& sliderView() const { return sliderView_; }
    const std::shared_ptr<AVAudioPlayer>& audioPlayer() const { return audioPlayer_; }
    // The progress timer while it is valid.
    std::shared_ptr<NSTimer> countTimer() const;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;

    void createUI();
    void downloadVoice();
    void playAudio();
    void pauseAudio();
    void replayAudio();
    void stopAudio();
    void configTimeLabel();
    // Whole seconds as the page shows them: "00:05", "01:05", "10:00", "60:00", "1小时".
    static std::string calculateTime(long seconds);
    void updateProgress();
    // YES shows "btn_play_voice", NO "btn_pause_voice".
    void configPlayBtnStateWithPause(bool pause);
    void configAudioSessionCategoryWithPlaying(bool playing);
    void didClickPlayBtn();
    void sliderValueChanged(UISlider& slider);
    void didTapBgView();
    void didEnterBackgroundNoti();

    void audioPlayerBeginInterruption(AVAudioPlayer&) override;
    void audioPlayerDidFinishPlaying(AVAudioPlayer&, bool successfully) override;

private:
    // The local path a voice without one is saved to: the user's voice folder and the address's last part.
    static std::string downloadPathFor(const std::string& fileurl);
    // The length progress and seeking divide by (see the header's note); 0 only without a player.
    double progressDuration() const;
    void startCountTimer();
    void invalidateCountTimer();
    void moveCountTimer(double fireDate);
    void restoreIdleTimer() const;
    void releasePlayer();
    void layoutPlayerBar();

    bool preIdleTimerDisabled_ = false;
    std::shared_ptr<ATAudioItem> audio_;
    std::shared_ptr<UIView> bgView_;
    std::shared_ptr<UIImageView> playerContainerView_;
    std::shared_ptr<UIButton> playerBtn_;
    std::shared_ptr<UILabel> currentTimeLabel_;
    std::shared_ptr<UILabel> totalTimeLabel_;
    std::shared_ptr<IDSlider> sliderView_;
    std::shared_ptr<AVAudioPlayer> audioPlayer_;
    std::weak_ptr<NSTimer> countTimer_;
};
