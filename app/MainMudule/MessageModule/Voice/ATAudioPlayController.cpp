// The voice message player page.
#include "MainMudule/MessageModule/Voice/ATAudioPlayController.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Model/ATMessageItem.h"
#include "MainMudule/MessageModule/Voice/ATAudioPlayer.h"
#include "MainMudule/MessageModule/Voice/ATVoiceHooks.h"
#include "MainMudule/MessageModule/Voice/IDSlider.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/Clock.h"
#include "foundation/Dispatch.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSTimer.h"
#include "foundation/WeakSelf.h"
#include "media/audio/AVAudioSession.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/views/UITapGestureRecognizer.h"
#include "uikit/views/UIWindow.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

namespace {

// Seconds between two progress updates, which makes 50 a second while a voice plays.
constexpr double kProgressInterval = 0.02;
// Monotonic seconds far enough ahead that a parked timer never fires.
constexpr double kDistantFuture = 6.3e10;

// Returns null when the app has no key window. playAudio() shows its error here because the page
// itself is dismissed right after.
std::shared_ptr<UIView> applicationWindow() {
    UIWindow* window = UIApplication::sharedApplication().keyWindow();
    return window ? strongSelf(static_cast<UIView*>(window)) : nullptr;
}

} // namespace

ATAudioPlayController::ATAudioPlayController() {
    // This style keeps the presenting page on screen, so it shows through the half-transparent
    // backdrop.
    modalPresentationStyle = UIModalPresentationStyle::overFullScreen;
}

ATAudioPlayController::~ATAudioPlayController() {
    NSNotificationCenter::defaultCenter().removeObserver(this);
    invalidateCountTimer();
    if (audioPlayer_)
        audioPlayer_->clearDelegate();
    // The saved idle-timer setting is read in viewDidLoad(). Without this check, a page that was
    // never shown would write back a value it had not read.
    if (isViewLoaded())
        restoreIdleTimer();
}

void ATAudioPlayController::presentWithMessage(const ATMessageItem& message,
                                               const std::shared_ptr<UINavigationController>& navigation) {
    if (!navigation)
        return;
    // The duration stays 0 here; configTimeLabel() fills it in from the decoded audio.
    auto item = std::make_shared<ATAudioItem>();
    item->fileurl = message.fileurl;
    item->filepath = message.filepath();
    auto page = std::make_shared<ATAudioPlayController>();
    page->setAudio(item);
    navigation->presentViewController(page, false);
}

// ---- Loading ------------------------------------------------------------------------------------------------------

void ATAudioPlayController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // The conversation's player keeps the screen awake while it plays; it is stopped before the setting is read,
    // so that the page puts back the screen's own setting rather than that player's.
    ATAudioPlayer::stopAudio();
    preIdleTimerDisabled_ = UIApplication::sharedApplication().isIdleTimerDisabled();
    createUI();
    // The code below and the time methods use audio_ without a null check, so a page opened
    // without a voice gets an empty item.
    if (!audio_)
        audio_ = std::make_shared<ATAudioItem>();
    if (ATFileManagerHelper::existsItemAtPath(audio_->filepath)) {
        playAudio();
    } else {
        // A path that is set but has no file yet is kept as the download's target; an empty one is
        // derived from the URL.
        if (audio_->filepath.empty())
            audio_->filepath = downloadPathFor(audio_->fileurl);
        downloadVoice();
    }
    std::weak_ptr<ATAudioPlayController> weak = weakSelf(this);
    NSNotificationCenter::defaultCenter().addObserver(weak, UIApplicationDidEnterBackgroundNotification,
                                                      [weak](const NSNotification&) {
                                                          if (auto page = weak.lock())
                                                              page->didEnterBackgroundNoti();
                                                      });
}

std::string ATAudioPlayController::downloadPathFor(const std::string& fileurl) {
    // Keeps what follows the last slash: "x/y/12.aac" gives "12.aac", and a URL without a slash is
    // used whole. "x/y/" leaves an empty name, which becomes the current time in whole seconds.
    const auto slash = fileurl.rfind('/');
    std::string name = slash == std::string::npos ? fileurl : fileurl.substr(slash + 1);
    // A name that would climb out of the folder, or name the folder itself, is replaced like an empty one.
    if (name.empty() || name == "." || name == "..")
        name = std::to_string(static_cast<long long>(std::floor(Clock::wallTimeNow())));
    return ATFileManagerHelper::voiceDirectoryPathOfCurrentUser() + "/" + name;
}

void ATAudioPlayController::createUI() {
    auto root = view();
    root->setBackgroundColor(UIColor::clearColor());
    // The page owns these views and the views own their handlers, so the handlers hold the page
    // weakly; strong captures would form a cycle and keep the page alive.
    std::weak_ptr<ATAudioPlayController> weak = weakSelf(this);

    bgView_ = UIView::create(root->bounds());
    bgView_->setBackgroundColor(UIColor::colorWithWhite(0, 0.3));
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(sharedController(), [weak](UIGestureRecognizer&) {
        if (auto page = weak.lock())
            page->didTapBgView();
    });
    bgView_->addGestureRecognizer(tap);
    root->addSubview(bgView_);

    playerContainerView_ = UIImageView::create();
    playerContainerView_->setBackgroundColor(UIColor::whiteColor());
    playerContainerView_->setUserInteractionEnabled(true);
    // The bar stays hidden while a download runs; playAudio() reveals it.
    playerContainerView_->setHidden(true);
    root->addSubview(playerContainerView_);

    playerBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    playerBtn_->setImage(UIImage::imageNamed("btn_pause_voice"), UIControlStateNormal);
    playerBtn_->addTarget(
        sharedController(),
        [weak](UIControl&) {
            if (auto page = weak.lock())
                page->didClickPlayBtn();
        },
        UIControlEventTouchUpInside);
    playerContainerView_->addSubview(playerBtn_);

    auto timeLabel = [](NSTextAlignment alignment) {
        auto label = UILabel::create();
        label->setFont(UIFont::systemFontOfSize(13));
        label->setTextColor(UIColor_textDarkGrayColor());
        label->setTextAlignment(alignment);
        label->setNumberOfLines(0);
        return label;
    };
    currentTimeLabel_ = timeLabel(NSTextAlignment::right);
    totalTimeLabel_ = timeLabel(NSTextAlignment::left);
    playerContainerView_->addSubview(currentTimeLabel_);
    playerContainerView_->addSubview(totalTimeLabel_);

    sliderView_ = std::make_shared<IDSlider>();
    sliderView_->setSliderHeight(4);
    sliderView_->minimumValue = 0;
    sliderView_->maximumValue = 1;
    sliderView_->setThumbImage(UIImage::imageNamed("btn_slide_voice"), UIControlStateNormal);
    sliderView_->minimumTrackTintColor = UIColor_textGreenColor();
    sliderView_->maximumTrackTintColor = *UIColor_colorWithHexString("E5E5E5");
    sliderView_->addTarget(
        sharedController(),
        [weak](UIControl& sender) {
            if (auto page = weak.lock())
                page->sliderValueChanged(static_cast<UISlider&>(sender));
        },
        UIControlEventValueChanged);
    playerContainerView_->addSubview(sliderView_);
    layoutPlayerBar();
}

void ATAudioPlayController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    layoutPlayerBar();
}

void ATAudioPlayController::layoutPlayerBar() {
    // The backdrop is the first view createUI() makes, so its absence means there is nothing to
    // lay out yet.
    if (!bgView_)
        return;
    auto root = view();
    const CGRect bounds = root->bounds();
    const double width = bounds.size.width;
    bgView_->setFrame(bounds);
    // The bar is 80 high and ends 150 above the safe area's bottom. With a height of 812 and an
    // inset of 34, safeBottom is 778 and the bar runs from 548 to 628.
    const double safeBottom = bounds.size.height - root->safeAreaInsets().bottom;
    playerContainerView_->setFrame(CGRectMake(0, safeBottom - 150 - 80, width, 80));
    playerBtn_->setFrame(CGRectMake(20, 20, 40, 40));
    // Fits a label to its text, at most 80 wide, so the frames have to be set again when a text
    // changes.
    auto place = [](UILabel& label, double x) {
        const double fitted = std::min(80.0, label.sizeThatFits(CGSizeMake(80, 20)).width);
        label.setFrame(CGRectMake(x, 30, fitted, 20));
    };
    place(*currentTimeLabel_, 20 + 40 + 5);
    place(*totalTimeLabel_, width - 40);
    // On a width of 375 the slider starts at 110 and is 213 wide. It ends at 323, 12 points before
    // the total time at 335. The lower limit of 0 keeps a narrow view from giving a negative
    // width.
    sliderView_->setFrame(CGRectMake(20 + 40 + 50, 38, std::max(0.0, width - 52 - (20 + 40 + 50)), 4));
}

// ---- Download -----------------------------------------------------------------------------------------------------

void ATAudioPlayController::downloadVoice() {
    (void)at_showActivityMessage(view(), std::string("正在下载"));
    std::weak_ptr<ATAudioPlayController> weak = weakSelf(this);
    // The user may close the page during the download, so the callback holds it weakly and does
    // nothing once it is gone. On failure the page stays open with the message, and a tap on the
    // backdrop closes it.
    ATVoiceHooks::downloadVoice()(audio_->fileurl, audio_->filepath, [weak](bool success) {
        auto page = weak.lock();
        if (!page)
            return;
        if (success) {
            (void)at_hideHUD(page->view());
            page->playAudio();
        } else {
            at_showError(page->view(), std::string("语音下载失败，请稍后重试"), 1.2);
        }
    });
}

// ---- Playing ------------------------------------------------------------------------------------------------------

void ATAudioPlayController::releasePlayer() {
    if (!audioPlayer_)
        return;
    // The delegate is cleared before the player is let go, so a player still held elsewhere no
    // longer reports to this page.
    if (audioPlayer_->isPlaying())
        audioPlayer_->stop();
    audioPlayer_->clearDelegate();
    audioPlayer_.reset();
}

void ATAudioPlayController::playAudio() {
    playerContainerView_->setHidden(false);
    // The conversation's player and this page's previous one are stopped before the session and
    // the idle timer are set, so that their shutdown cannot undo the settings made for the new
    // playback.
    ATAudioPlayer::stopAudio();
    releasePlayer();
    configAudioSessionCategoryWithPlaying(true);
    UIApplication::sharedApplication().setIdleTimerDisabled(true);

    const AudioDecodeLimits limits;
    auto bytes = AudioFileReader::readFile(audio_->filepath, limits.maxBytes);
    // A file that could not be read and data that could not be decoded end in the same kind of
    // result, so one check below handles both.
    auto made = bytes ? AVAudioPlayer::initWithData(*bytes, limits)
                      : Result<std::shared_ptr<AVAudioPlayer>, AudioError>(failure(bytes.error()));
    if (!made) {
        at_showError(applicationWindow(), std::string("播放失败"), 1.2);
        didTapBgView();
        return;
    }
    audioPlayer_ = made.value();
    audioPlayer_->setVolume(1.0f);
    // This shared_ptr shares ownership with the page but points at its delegate base, so the
    // player gets the right interface without a second owner count.
    audioPlayer_->setDelegate(std::shared_ptr<AVAudioPlayerDelegate>(sharedController(), this));
    (void)audioPlayer_->play();
    configTimeLabel();
    startCountTimer();
}

void ATAudioPlayController::invalidateCountTimer() {
    // countTimer_ is a weak reference, so dropping it does not stop the timer; it has to be
    // invalidated first.
    if (auto timer = countTimer_.lock())
        timer->invalidate();
    countTimer_.reset();
}

void ATAudioPlayController::startCountTimer() {
    // The previous timer ends first, so repeated starts do not leave two timers updating the bar.
    invalidateCountTimer();
    countTimer_ = NSTimer::scheduledTimerWithTimeInterval(kProgressInterval, strongSelf(this),
                                                          &ATAudioPlayController::updateProgress, {}, true);
}

std::shared_ptr<NSTimer> ATAudioPlayController::countTimer() const {
    auto timer = countTimer_.lock();
    // An invalidated timer counts as none even while something still holds it. replayAudio()
    // relies on this to choose between waking the timer and making a new one.
    return timer && timer->isValid() ? timer : nullptr;
}

void ATAudioPlayController::moveCountTimer(double fireDate) {
    // Pausing moves the next firing far ahead and resuming moves it to now, so one timer serves
    // many pauses. Without a valid timer nothing happens.
    if (auto timer = countTimer())
        timer->setFireDate(fireDate);
}

void ATAudioPlayController::pauseAudio() {
    configPlayBtnStateWithPause(true);
    // The player pauses before the audio session is deactivated further down, as a session with
    // running audio refuses to be deactivated.
    if (audioPlayer_)
        audioPlayer_->pause();
    moveCountTimer(kDistantFuture);
    configAudioSessionCategoryWithPlaying(false);
    restoreIdleTimer();
}

void ATAudioPlayController::replayAudio() {
    configPlayBtnStateWithPause(false);
    if (audioPlayer_)
        (void)audioPlayer_->play();
    if (countTimer())
        moveCountTimer(Clock::monotonicNow());
    else
        startCountTimer(); // after an interruption, which ended the timer
    configAudioSessionCategoryWithPlaying(true);
    UIApplication::sharedApplication().setIdleTimerDisabled(true);
}

void ATAudioPlayController::stopAudio() {
    if (audioPlayer_) {
        audioPlayer_->stop();
        // stop() leaves an AVAudioPlayer at its current position, so the rewind is explicit; the
        // next tap then starts from the beginning.
        audioPlayer_->setCurrentTime(0);
    }
    moveCountTimer(kDistantFuture);
    configAudioSessionCategoryWithPlaying(false);
    restoreIdleTimer();
    currentTimeLabel_->setText("00:00");
    // updateProgress() moves the slider forward but not back, so a replay needs it set to 0 here.
    sliderView_->setValue(0);
    configPlayBtnStateWithPause(true);
}

void ATAudioPlayController::restoreIdleTimer() const {
    UIApplication::sharedApplication().setIdleTimerDisabled(preIdleTimerDisabled_);
}

void ATAudioPlayController::configAudioSessionCategoryWithPlaying(bool playing) {
    auto& session = AVAudioSession::sharedInstance();
    // The playback category sounds even with the silent switch on. Afterwards the session returns
    // to solo ambient and is released, with a notice that lets other apps resume their audio.
    if (playing) {
        (void)session.setCategory(AVAudioSessionCategoryPlayback);
        return;
    }
    (void)session.setCategory(AVAudioSessionCategorySoloAmbient);
    (void)session.setActive(false, AVAudioSessionSetActiveOptionNotifyOthersOnDeactivation);
}

void ATAudioPlayController::configPlayBtnStateWithPause(bool pause) {
    playerBtn_->setImage(UIImage::imageNamed(pause ? "btn_play_voice" : "btn_pause_voice"), UIControlStateNormal);
}

// ---- Time and progress --------------------------------------------------------------------------------------------

std::string ATAudioPlayController::calculateTime(long s) {
    // Examples: 59 gives "00:59", 75 gives "01:15", 605 gives "10:05" and 3600 still gives
    // "60:00". From 3601 on, whole hours are shown and the rest is dropped, so 7300 gives "2小时".
    if (s >= 3601)
        return std::to_string(s / 3600) + "小时";
    std::string minutes;
    if (s < -59 || s > 59)
        minutes = s <= 599 ? "0" + std::to_string(s / 60) : std::to_string(s / 60);
    const long rest = s % 60;
    const std::string seconds = rest == 0                ? "00"
                                : rest >= 1 && rest <= 9 ? "0" + std::to_string(rest)
                                                         : std::to_string(rest);
    return minutes.empty() ? "00:" + seconds : minutes + ":" + seconds;
}

void ATAudioPlayController::configTimeLabel() {
    if (!audioPlayer_)
        return;
    // The total is written once, while its label is empty. The length is cut to whole seconds, so
    // 12.7 is stored as 12 and shown as "00:12".
    if (totalTimeLabel_->text().empty()) {
        audio_->duration = std::trunc(audioPlayer_->duration());
        totalTimeLabel_->setText(calculateTime(static_cast<long>(audio_->duration)));
    }
    currentTimeLabel_->setText(calculateTime(static_cast<long>(audioPlayer_->currentTime())));
    // The labels are as wide as their texts, so new texts need a new layout.
    layoutPlayerBar();
}

double ATAudioPlayController::progressDuration() const {
    // A voice shorter than a second has a stored duration of 0 after the cut, which would leave
    // the progress without a length; the player's exact length is used instead.
    if (audio_->duration >= 1 || !audioPlayer_)
        return audio_->duration;
    return audioPlayer_->duration();
}

void ATAudioPlayController::updateProgress() {
    if (!audioPlayer_)
        return;
    const double length = progressDuration();
    if (length > 0) {
        const double p = audioPlayer_->currentTime() / length;
        // The slider follows the sound forward only, so a late update does not pull the thumb back
        // from where the user dragged it. At 3 seconds of 12 the value is 0.25.
        if (p > sliderView_->value())
            sliderView_->setValue(static_cast<float>(p), true);
    }
    configTimeLabel();
}

void ATAudioPlayController::sliderValueChanged(UISlider& slider) {
    // There is nothing to seek without a player, and a maximum of 0 would be a division by zero.
    if (!audioPlayer_ || slider.maximumValue <= 0)
        return;
    const double length = progressDuration();
    const double t = length * slider.value() / slider.maximumValue;
    // A drag stops one second before the end, so a bit of sound is left to play. With a length of
    // 12, the middle gives 6, while 0.95 gives 11.4 and is held at 11. A voice shorter than a
    // second goes back to 0.
    audioPlayer_->setCurrentTime(t >= length - 1 ? std::max(0.0, length - 1) : t);
    configTimeLabel();
}

// ---- Events -------------------------------------------------------------------------------------------------------

void ATAudioPlayController::didClickPlayBtn() {
    // With no player the file is read and decoded again, and the button is set to its pause image,
    // since playAudio() does not touch it.
    if (!audioPlayer_) {
        playAudio();
        configPlayBtnStateWithPause(false);
        return;
    }
    // The second branch covers a paused, a finished and an interrupted voice alike: each resumes
    // from the position its player was left at.
    if (audioPlayer_->isPlaying())
        pauseAudio();
    else
        replayAudio();
}

void ATAudioPlayController::didTapBgView() {
    // This stops the conversation's player; the page's own one is released in viewDidDisappear(),
    // which follows the dismissal.
    ATAudioPlayer::stopAudio();
    dismissViewControllerAnimated(false);
}

void ATAudioPlayController::didEnterBackgroundNoti() {
    // A voice paused here keeps its position and waits for a tap; returning to the app does not
    // resume it.
    if (audioPlayer_ && audioPlayer_->isPlaying())
        pauseAudio();
}

void ATAudioPlayController::audioPlayerBeginInterruption(AVAudioPlayer&) {
    if (!audioPlayer_)
        return;
    // The player has paused itself by now; the page stops with it and shows that a tap resumes.
    audioPlayer_->stop();
    // The timer is ended here, not parked as in pauseAudio(), so replayAudio() finds none and
    // starts a new one.
    invalidateCountTimer();
    configPlayBtnStateWithPause(true);
    configAudioSessionCategoryWithPlaying(false);
    restoreIdleTimer();
}

void ATAudioPlayController::audioPlayerDidFinishPlaying(AVAudioPlayer&, bool) {
    // The player is rewound but kept, so another tap plays the voice again without reading the
    // file.
    stopAudio();
}

void ATAudioPlayController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    // Without a player there is no playback to undo here; the destructor still restores the idle
    // timer.
    if (!audioPlayer_)
        return;
    restoreIdleTimer();
    releasePlayer();
    invalidateCountTimer();
    // Deactivating the session can block for a while, so it runs off the main thread. The block
    // captures nothing and does not depend on the page still existing.
    dispatch_async(dispatch_get_global_queue(0), [] {
        auto& session = AVAudioSession::sharedInstance();
        (void)session.setCategory(AVAudioSessionCategorySoloAmbient);
        (void)session.setActive(false, AVAudioSessionSetActiveOptionNotifyOthersOnDeactivation);
    });
}
