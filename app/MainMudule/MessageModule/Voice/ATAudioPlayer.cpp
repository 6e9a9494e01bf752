// The voice player's queue, session, proximity and banner.
#include "MainMudule/MessageModule/Voice/ATAudioPlayer.h"

#include "MainMudule/MessageModule/Voice/ATVoiceHooks.h"
#include "MainMudule/MessageModule/Voice/ATVoicePlayModeRemindView.h"
#include "foundation/NSBundle.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/RunLoop.h"
#include "media/audio/ProximitySensor.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UIViewController.h"

#include <cassert>

namespace {
// Plays queued voice items through one AVAudioPlayer at a time. The static entry points attach the
// callback and hand over to the single instance, whose play methods drop the old run before
// beginRun sets the session and proximity sensor and calls startPlayAudio. After that the player's
// finish callback drives the queue: it reports the item and schedules startPlayAudio again, until
// an empty queue leads to stopAudioNow, which undoes the setup. step_ ties a scheduled step to the
// run that made it, and sessionBefore_ marks a run not yet wound down.
std::shared_ptr<ATAudioPlayer>& instance() {
    static auto* player = new std::shared_ptr<ATAudioPlayer>();
    return *player;
}
bool earpieceMode() {
    return NSUserDefaults::standardUserDefaults().boolForKey(ATUserDefaultsOfAudioPlayState);
}
} // namespace

std::shared_ptr<ATAudioPlayer> ATAudioPlayer::sharedPlayer() {
    assert(RunLoop::isMainThread());
    auto& player = instance();
    if (!player) {
        player = std::shared_ptr<ATAudioPlayer>(new ATAudioPlayer());
        player->registerSystemSound();
    }
    return player;
}

void ATAudioPlayer::resetForTesting() {
    auto& player = instance();
    if (player) {
        player->releasePlayer();
        player->configProximityMonitoringEnable(false);
    }
    player.reset();
}

void ATAudioPlayer::playAudioWithAudio(const std::shared_ptr<ATAudioItem>& audio, ATAudioCallback callbackHandle) {
    if (!audio)
        return;
    audio->callbackHandle = std::move(callbackHandle);
    sharedPlayer()->playAudio(audio);
}

void ATAudioPlayer::playAudiosWithList(const std::vector<std::shared_ptr<ATAudioItem>>& list,
                                       ATAudioCallback callbackHandle) {
    // Every item holds its own copy of the callback. Null entries are skipped here and again when
    // the queue is filled.
    for (const auto& item : list)
        if (item)
            item->callbackHandle = callbackHandle;
    sharedPlayer()->playAudiosWithList(list);
}

void ATAudioPlayer::stopAudio() {
    sharedPlayer()->stopAudioNow();
}

void ATAudioPlayer::setupProximityMonitoringEnable(bool enable) {
    sharedPlayer()->configProximityMonitoringEnable(enable);
}

std::optional<std::string> ATAudioPlayer::audioPlayerCurrentID() {
    auto& current = sharedPlayer()->currentAudio_;
    if (!current)
        return std::nullopt;
    return current->guid;
}

// When the sound is missing or cannot be registered, doneSound_ stays empty and the finish handler
// goes on to the next item without a sound.
void ATAudioPlayer::registerSystemSound() {
    auto path = NSBundle::mainBundle().pathForResource("voice_voicePlay_done", "wav", "sounds");
    if (!path || path->empty())
        return;
    SystemSoundID id = 0;
    if (AudioServicesCreateSystemSoundID(*path, &id) == kAudioServicesNoError)
        doneSound_ = id;
}

void ATAudioPlayer::releasePlayer() {
    if (!player_)
        return;
    if (player_->isPlaying())
        player_->stop();
    player_->clearDelegate();
    player_.reset();
}

// The current item is cleared before its callback runs, so a stop made inside the callback finds
// nothing to report a second time. The false flag says this is not the end, as a new request
// follows.
void ATAudioPlayer::replaceCurrent() {
    if (auto current = currentAudio_) {
        currentAudio_.reset();
        ATAudioItemReport(current, false, 2);
    }
}

void ATAudioPlayer::beginRun() {
    ++step_;
    // Taken only once per run. A request that replaces a playing one keeps the first snapshot,
    // because a second would record the category this player itself has set.
    if (!sessionBefore_)
        sessionBefore_ = ATAudioSessionSnapshot::take();
    configAudioSessionCategoryWithPlaying(true);
    configProximityMonitoringEnable(true);
    startPlayAudio();
}

void ATAudioPlayer::playAudio(const std::shared_ptr<ATAudioItem>& audio) {
    releasePlayer();
    dataList_.clear();
    replaceCurrent();
    dataList_.push_back(audio);
    beginRun();
    UIApplication::sharedApplication().setIdleTimerDisabled(true);
}

void ATAudioPlayer::playAudiosWithList(const std::vector<std::shared_ptr<ATAudioItem>>& list) {
    releasePlayer();
    replaceCurrent();
    dataList_.clear();
    for (const auto& item : list)
        if (item)
            dataList_.push_back(item);
    beginRun();
}

void ATAudioPlayer::configAudioSessionCategoryWithPlaying(bool playing) {
    auto& session = AVAudioSession::sharedInstance();
    if (playing) {
        (void)session.setCategory(earpieceMode() ? AVAudioSessionCategoryPlayAndRecord
                                                 : AVAudioSessionCategoryPlayback);
        return;
    }
    // Without a snapshot there is nothing to put back, so the session falls to SoloAmbient and is
    // deactivated.
    if (sessionBefore_) {
        sessionBefore_->restore();
        sessionBefore_.reset();
    } else {
        (void)session.setCategory(AVAudioSessionCategorySoloAmbient);
        (void)session.setActive(false, AVAudioSessionSetActiveOptionNotifyOthersOnDeactivation);
    }
}

void ATAudioPlayer::configProximityMonitoringEnable(bool enable) {
    ProximitySensor::shared().setProximityMonitoringEnabled(enable);
    auto& center = NSNotificationCenter::defaultCenter();
    // The flag keeps repeated calls to a single observer, so one sensor change is handled once.
    if (enable && !proximityObserved_) {
        std::weak_ptr<ATAudioPlayer> weak = weak_from_this();
        center.addObserver(weak_from_this(), UIDeviceProximityStateDidChangeNotification,
                           [weak](const NSNotification&) {
                               if (auto self = weak.lock())
                                   self->deviceProximityStateDidChange();
                           });
        proximityObserved_ = true;
    } else if (!enable && proximityObserved_) {
        center.removeObserver(this, UIDeviceProximityStateDidChangeNotification);
        proximityObserved_ = false;
    }
}

void ATAudioPlayer::startPlayAudio() {
    // Loops until a file opens or the queue is empty. With A unreadable, then B and C good: A
    // reports 3, the loop takes B, and B reports 0 with a false last flag because C is still
    // queued.
    while (true) {
        if (dataList_.empty()) {
            stopAudioNow();
            return;
        }
        currentAudio_ = dataList_.front();
        dataList_.pop_front();
        auto opened = AVAudioPlayer::initWithContentsOfURL(currentAudio_->filepath);
        if (opened) {
            player_ = std::move(opened).value();
            player_->setVolume(1.0f);
            player_->setDelegate(shared_from_this());
            player_->prepareToPlay();
            // The callback below may stop the player or start another run, so the item is held
            // locally and playback begins only if it is still the current one.
            auto item = currentAudio_;
            ATAudioItemReport(item, dataList_.empty(), 0);
            if (currentAudio_ == item && player_)
                player_->play();
            return;
        }
        ATAudioItemReport(currentAudio_, dataList_.empty(), 3);
    }
}

// Between items currentAudio_ is empty, so audioPlayerCurrentID gives no value while the
// completion sound plays.
void ATAudioPlayer::audioPlayerDidFinishPlaying(AVAudioPlayer&, bool) {
    auto item = currentAudio_;
    ATAudioItemReport(item, dataList_.empty(), 1);
    currentAudio_.reset();
    // The pending step carries this number. If it is 4 and a stop or new request raises step_ to
    // 5, the late completion sees the mismatch and does nothing.
    const std::uint64_t step = ++step_;
    std::weak_ptr<ATAudioPlayer> weak = weak_from_this();
    // The next item starts when the completion sound has played out, so the two never overlap.
    auto next = [weak, step] {
        auto self = weak.lock();
        if (self && self->step_ == step)
            self->startPlayAudio();
    };
    // Without a sound the next step is posted rather than called, so the finished player is not
    // replaced while its own delegate call is still running.
    if (doneSound_)
        AudioServicesPlaySystemSoundWithCompletion(*doneSound_, next);
    else
        RunLoop::main().post(next);
}

void ATAudioPlayer::audioPlayerBeginInterruption(AVAudioPlayer&) {
    stopAudioNow();
}

void ATAudioPlayer::stopAudioNow() {
    // Cancels a next-item step still waiting for the completion sound.
    ++step_;
    if (auto current = currentAudio_) {
        currentAudio_.reset();
        ATAudioItemReport(current, true, 2);
    }
    dataList_.clear();
    // A run that started (even one whose every file failed to open) is wound down; an idle player stays as it is.
    if (!player_ && !sessionBefore_)
        return;
    releasePlayer();
    configProximityMonitoringEnable(false);
    configAudioSessionCategoryWithPlaying(false);
    UIApplication::sharedApplication().setIdleTimerDisabled(false);
}

void ATAudioPlayer::deviceProximityStateDidChange() {
    // In earpiece mode the run already uses PlayAndRecord, so the sensor has nothing to switch.
    if (!ProximitySensor::shared().isProximityMonitoringEnabled() || earpieceMode())
        return;
    auto& session = AVAudioSession::sharedInstance();
    // Near the ear, PlayAndRecord moves the sound to the earpiece. Moving away returns it to the
    // speaker and shows the banner.
    if (ProximitySensor::shared().proximityState()) {
        (void)session.setCategory(AVAudioSessionCategoryPlayAndRecord);
        return;
    }
    (void)session.setCategory(AVAudioSessionCategoryPlayback);
    auto banner =
        ATVoicePlayModeRemindView::initWithImage("icon_audioPlay_status_playback_mode", "已从听筒切换回扬声器播放");
    if (auto page = ATVoiceHooks::topDisplayController()())
        banner->showWithSuperView(page->view(), 2);
}
