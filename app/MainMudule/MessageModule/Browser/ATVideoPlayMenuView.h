// ATVideoSlider and ATVideoPlayMenuView: the video page's control bar (104 points high): play / pause, the elapsed
// and total time ("%02d:%02d", minutes within the hour), a seek slider, close and more. The slider reports its
// drag to the bar, which turns the value into seconds of the video. Receivers are weak; main thread only.
#pragma once

#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UISlider.h"

// Receives a drag as a beginning, changes and an end. The value is a fraction of the track from 0
// to 1, not a time.
class ATVideoSliderDelegate {
public:
    virtual ~ATVideoSliderDelegate() = default;
    virtual void sliderValueDidBegin() = 0;
    virtual void sliderValueDidChanged(double value) = 0;
    virtual void sliderValueDidEnd() = 0;
};

// Wraps a UISlider and repeats its touch events to a weak delegate. Make it with create(): the
// constructor leaves slider_ null, and setValue, the enabling methods and layoutSubviews use it
// unchecked.
class ATVideoSlider : public UIView {
public:
    static std::shared_ptr<ATVideoSlider> create(CGRect frame);
    const char* className() const override { return "ATVideoSlider"; }
    std::weak_ptr<ATVideoSliderDelegate> delegate;
    double value() const { return value_; }
    void setValue(double value);
    bool sliderEnabel() const { return slider_->isUserInteractionEnabled(); }
    // Only blocks touches; setValue still moves the thumb while the slider is disabled.
    void setSliderEnabel(bool enabled) { slider_->setUserInteractionEnabled(enabled); }
    const std::shared_ptr<UISlider>& slider() const { return slider_; }
    void layoutSubviews() override { slider_->setFrame(bounds()); }
    explicit ATVideoSlider(CGRect frame) : UIView(frame) {}

private:
    // The last value given to setValue. A drag does not change it, so the thumb's position during
    // one has to be read from slider() or taken from the delegate call.
    double value_ = 0;
    std::shared_ptr<UISlider> slider_;
};

class ATVideoPlayMenuViewDelegate {
public:
    virtual ~ATVideoPlayMenuViewDelegate() = default;
    // `play` is the state after the tap: true when playing is now wanted.
    virtual void playMenuDidClickPlayBtn(bool play) = 0;
    virtual void playMenuSliderValueDidBegin() = 0;
    // Already scaled by the bar to seconds of the video; it is 0 as long as the total time is
    // unknown.
    virtual void playMenuDidPlayToTime(double seconds) = 0;
    virtual void playMenuSliderValueDidEnd() = 0;
    virtual void playMenuDidClickListBtn() = 0;
    virtual void playMenuDidClickCloseBtn() = 0;
    virtual void playMenuDidClickMoreBtn() = 0;
};

class ATVideoPlayMenuView : public UIView, public ATVideoSliderDelegate {
public:
    // Two rows of 50 with a gap of 4: play, times and slider above, close and more below from 54
    // on.
    static constexpr double kHeight = 104;
    static std::shared_ptr<ATVideoPlayMenuView> create();
    const char* className() const override { return "ATVideoPlayMenuView"; }
    // "%02d:%02d" of whole seconds: minutes within the hour, seconds.
    static std::string timeText(double seconds);

    std::weak_ptr<ATVideoPlayMenuViewDelegate> delegate;
    bool isPlayStatus() const { return isPlayStatus_; }
    // In seconds; 0 stands for a length not known yet or not usable.
    double totalTime() const { return totalTime_; }

    // Resets the bar for a new video and disables the slider. videoReadyPlayWithTotalTime enables
    // it again, so that call has to follow before the member can seek.
    void videoPreparing();
    void videoReadyPlayWithTotalTime(double seconds);
    void videoDidUpldateCurrentTime(double seconds);
    void videoStatusChanged(bool playing);

    const std::shared_ptr<ATVideoSlider>& slider() const { return slider_; }
    const std::shared_ptr<UIButton>& playBtn() const { return playBtn_; }
    const std::shared_ptr<UIButton>& closeBtn() const { return closeBtn_; }
    const std::shared_ptr<UIButton>& moreBtn() const { return moreBtn_; }
    const std::shared_ptr<UILabel>& currentTimeLabel() const { return currentTimeLabel_; }
    const std::shared_ptr<UILabel>& totalTimeLabel() const { return totalTimeLabel_; }

    void sliderValueDidBegin() override;
    void sliderValueDidChanged(double value) override;
    void sliderValueDidEnd() override;
    void layoutSubviews() override;

    // Public so that make_shared can reach it. It makes no subviews; create() adds them through
    // build().
    ATVideoPlayMenuView() : UIView(CGRectZero) {}

private:
    void build();
    void showPlayImage();

    // Changed by a tap as well as by the video... methods, so it holds the wanted state until the
    // player reports another.
    bool isPlayStatus_ = false;
    double totalTime_ = 0;
    std::shared_ptr<ATVideoSlider> slider_;
    std::shared_ptr<UIButton> playBtn_, closeBtn_, moreBtn_;
    std::shared_ptr<UILabel> currentTimeLabel_, totalTimeLabel_;
};
