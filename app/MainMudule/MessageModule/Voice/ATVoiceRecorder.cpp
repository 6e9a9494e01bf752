// The voice recorder's preparation, ticks, endings and session handling.
#include "MainMudule/MessageModule/Voice/ATVoiceRecorder.h"

#include "Classes/Manager/Message/ATVoiceDuration.h"
#include "Classes/Manager/Message/IDMessageUtility.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Shared/ATSafeTimer.h"
#include "foundation/Clock.h"
#include "foundation/MD5.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "media/audio/AVAudioSession.h"

#include <cassert>
#include <cmath>
#include <cstdio>

namespace {

// Takes one recording from the permission request to its outcome. startVoiceRecorder leads to
// recorderInit, which sets up the audio session on the serial queue and returns to the main thread
// in continuePreparation, where the file, the recorder and two repeating timers are made. Stop and
// cancel meet in endRecorder, which reports to the delegate and queues the session reset.
// recorderStatus_ ties the steps together, since an ending asked during the asynchronous set-up
// can only be noted there and carried out later. Blocks sent to another queue hold the recorder
// weakly and do nothing once it is gone.
const nlohmann::json& recordSettings() {
    static const nlohmann::json settings = {{AVFormatIDKey, kAudioFormatMPEG4AAC},
                                            {AVSampleRateKey, 16000.0},
                                            {AVLinearPCMBitDepthKey, 16},
                                            {AVNumberOfChannelsKey, 1}};
    return settings;
}

// Upper bound handed to the platform recorder itself. With the default limit of 60 seconds the
// count timer ends the recording well before it.
constexpr double kPlatformLimitSeconds = 160;

} // namespace

// The constructor is private, which rules out make_shared. Ownership by a shared_ptr is required,
// because the preparation uses shared_from_this and weak_from_this.
std::shared_ptr<ATVoiceRecorder> ATVoiceRecorder::create() {
    return std::shared_ptr<ATVoiceRecorder>(new ATVoiceRecorder());
}

ATVoiceRecorder::ATVoiceRecorder() : sessionQueue_(dispatch_queue_create("com.zorv.id.voiceRecorder.session")) {}

// The observer and the timers go first, so that no tick or interruption handler is left when the
// recorder is stopped.
ATVoiceRecorder::~ATVoiceRecorder() {
    NSNotificationCenter::defaultCenter().removeObserver(this);
    levelTimer_.reset();
    countTimer_.reset();
    if (recorder_)
        recorder_->stop();
}

// Zero or a negative value means "not set" and is replaced by 60 on the next read, so setting 0
// brings the default back.
std::int32_t ATVoiceRecorder::recordTimeMax() {
    if (recordTimeMax_ <= 0)
        recordTimeMax_ = 60;
    return recordTimeMax_;
}

bool ATVoiceRecorder::otherAudioPlaying() const {
    return AVAudioSession::sharedInstance().isOtherAudioPlaying();
}

void ATVoiceRecorder::startVoiceRecorder() {
    assert(RunLoop::isMainThread());
    // Only an answer that arrives before the request returns counts; a later one lands in a box nobody reads.
    auto answer = std::make_shared<int>(-1);
    AVAudioSession::sharedInstance().requestRecordPermission([answer](bool granted) { *answer = granted ? 1 : 0; });
    auto d = recorderDelegate();
    // With no answer yet the value is still -1, and the request is reported as a cancel, so that a
    // delegate which has already switched its look gets an outcome.
    if (*answer == 1)
        recorderInit();
    else if (*answer == 0) {
        if (d)
            d->voiceRecorderStopWithPermissionDenied();
    } else if (d) {
        d->voiceRecorderDidCancelRecord();
    }
}

void ATVoiceRecorder::recorderInit() {
    // A refused start leaves the status alone, since it belongs to the recording that is still in
    // progress.
    if (recorderStatus_ != 0) {
        if (auto d = recorderDelegate())
            d->voiceRecorderStartFailWithLastRunning();
        return;
    }
    recorderStatus_ = 1;
    if (otherAudioPlaying())
        shouldDeactivation_ = true;
    // Copied on the main thread, so that the block on the session queue does not read the member
    // from another thread.
    const bool activate = shouldDeactivation_;
    std::weak_ptr<ATVoiceRecorder> weak = weak_from_this();
    // The category is set before the activation, and the first step that fails skips the rest and
    // reports its error on the main thread.
    dispatch_async(sessionQueue_, [weak, activate] {
        auto& session = AVAudioSession::sharedInstance();
        auto fail = [weak](const AudioError& error) {
            dispatch_async(dispatch_get_main_queue(), [weak, error] {
                if (auto self = weak.lock())
                    self->voiceRecorderFailed(error);
            });
        };
        if (auto set = session.setCategory(AVAudioSessionCategoryPlayAndRecord, AVAudioSessionCategoryOptionDuckOthers);
            !set)
            return fail(set.error());
        if (activate)
            if (auto active = session.setActive(true); !active)
                return fail(active.error());
        dispatch_async(dispatch_get_main_queue(), [weak] {
            if (auto self = weak.lock())
                self->continuePreparation();
        });
    });
}

// The delegate hears voiceRecorderWillRecord before a file or recorder exists, so a start failure
// can still follow it. A stop asked during the session set-up does not prevent this method from
// running; it is honoured at the end.
void ATVoiceRecorder::continuePreparation() {
    if (auto d = recorderDelegate())
        d->voiceRecorderWillRecord();
    // A leftover recorder is removed with its timers and file before recordPath_ is pointed at the
    // new one.
    deleteRecorder();
    recordPath_ = getRecorderPath();
    auto made = AVAudioRecorder::initWithURL(recordPath_, recordSettings());
    if (!made)
        return voiceRecorderFailed(made.error());
    recorder_ = std::move(made).value();
    recorder_->setDelegate(shared_from_this());
    std::weak_ptr<ATVoiceRecorder> weak = weak_from_this();
    // Removed again in endRecorder and in the failure branch below, so that observers do not pile
    // up from one recording to the next.
    NSNotificationCenter::defaultCenter().addObserver(weak_from_this(), AVAudioSessionInterruptionNotification,
                                                      [weak](const NSNotification& n) {
                                                          if (auto self = weak.lock())
                                                              self->audioSessionWasInterrupted(n);
                                                      });
    recorder_->prepareToRecord();
    // The level timer reads the average power, which the platform measures only with metering
    // switched on.
    recorder_->setMeteringEnabled(true);
    if (!recorder_->recordForDuration(kPlatformLimitSeconds)) {
        // No microphone could be opened: nothing was recorded, so nothing is kept.
        const AudioError error = recorder_->lastError().value_or(makeAudioError(AudioErrorDevice, "no microphone"));
        // Takes back the set-up made above. The error was copied out first, because it comes from
        // the recorder that is released here.
        NSNotificationCenter::defaultCenter().removeObserver(this);
        recorder_->deleteRecording();
        recorder_.reset();
        return voiceRecorderFailed(error);
    }
    levelTimer_.reset();
    countTimer_.reset();
    // The common run loop modes keep both timers ticking while a touch is being tracked, which is
    // the normal case when the button is held down.
    levelTimer_ = ATSafeTimer::at_scheduledTimerWithTimeInterval(
        kLevelInterval, weak, &ATVoiceRecorder::didLevelTimerCallback, {}, true, NSRunLoopCommonModes);
    countTimer_ = ATSafeTimer::at_scheduledTimerWithTimeInterval(
        kCountInterval, weak, &ATVoiceRecorder::didCountTimerCallback, {}, true, NSRunLoopCommonModes);
    // Status 3 here means that a stop or cancel came during the preparation. This time endRecorder
    // finds 3 instead of 1 as the previous status and runs to its end. The recording has only just
    // started, so it counts as too short and its file is deleted.
    if (recorderStatus_ == 3)
        stopVoiceRecorder();
    else
        recorderStatus_ = 2;
}

std::string ATVoiceRecorder::getRecorderPath() const {
    return ATFileManagerHelper::voiceDirectoryPathOfCurrentUser() + "/" +
           IDMessageUtility::createHashName("MySound.aac");
}

// An empty path is accepted, as endRecorder passes one when there was no recorder. A failed
// removal is ignored.
void ATVoiceRecorder::deleteFileAt(const std::string& path) const {
    if (!path.empty() && NSFileManager::defaultManager().fileExistsAtPath(path))
        (void)NSFileManager::defaultManager().removeItemAtPath(path);
}

void ATVoiceRecorder::deleteRecorder() {
    levelTimer_.reset();
    countTimer_.reset();
    if (!recorder_)
        return;
    // Stopped before its file is deleted, and released last because the path is read from it.
    recorder_->stop();
    deleteFileAt(recorder_->url());
    recorder_.reset();
}

void ATVoiceRecorder::voiceRecorderFailed(const AudioError& error) {
    if (!RunLoop::isMainThread()) {
        std::weak_ptr<ATVoiceRecorder> weak = weak_from_this();
        dispatch_async(dispatch_get_main_queue(), [weak, error] {
            if (auto self = weak.lock())
                self->voiceRecorderFailed(error);
        });
        return;
    }
    // The delegate is told while the status is still non-zero, so a new start made from inside
    // this callback is refused as already running.
    if (auto d = recorderDelegate())
        d->voiceRecorderStartFailWithError(error);
    recorderStatus_ = 0;
}

void ATVoiceRecorder::didLevelTimerCallback() {
    if (!recorder_)
        return;
    recorder_->updateMeters();
    const double power = recorder_->averagePowerForChannel(0);
    // Maps decibels to a level between 0 and 1: 0 dB gives 1, and -40 dB gives 10 to the power
    // -0.6, about 0.25.
    const double level = std::pow(10.0, 0.015 * power);
    if (auto d = recorderDelegate())
        d->voiceRecorderPeakPowerForChannel(level);
}

void ATVoiceRecorder::didCountTimerCallback() {
    // This call can itself cancel a runaway recording. It then returns 0, and the check below ends
    // the tick.
    const std::int32_t t = voiceRecordTime();
    if (t <= 0)
        return;
    // The time is rounded, so with a limit of 60 the stop comes at the first tick after 59.5
    // seconds.
    if (t >= recordTimeMax()) {
        stopVoiceRecorder();
        return;
    }
    if (auto d = recorderDelegate())
        d->voiceRecorderDidVoiceDurationChanged(t);
}

std::int32_t ATVoiceRecorder::voiceRecordTime() {
    const double c = recorder_ ? recorder_->currentTime() : 0;
    // A clock beyond ten times the limit, 600 seconds by default, is treated as broken. The cancel
    // does not read the time again, so there is no recursion; the delegate hears the cancel first
    // and the error second.
    if (c > 10.0 * recordTimeMax()) {
        const AudioError error{kErrorDomain, -1, kRunawayDescription};
        cancelVoiceRecorder();
        voiceRecorderFailed(error);
        return recorder_ ? static_cast<std::int32_t>(recorder_->currentTime()) : 0;
    }
    // Rounds to the nearest second with an exact half going down: 2.5 gives 2 and 2.6 gives 3. A
    // recording of 0.6 seconds therefore counts as 1 and is long enough to be delivered.
    const double whole = std::floor(c);
    return static_cast<std::int32_t>(whole) + (c - whole > 0.5 ? 1 : 0);
}

// Stop (deliver) and Cancel (discard) share their first steps; an ending asked while preparing only marks it.
void ATVoiceRecorder::endRecorder(bool deliver) {
    // The old status is kept because it decides what happens next: with 1 there is nothing to stop
    // yet. With 0 the method runs through without a recorder, and the delegate still gets an
    // answer, too short for a stop and cancelled for a cancel.
    const unsigned previous = recorderStatus_;
    recorderStatus_ = 3;
    if (previous == 1)
        return;
    NSNotificationCenter::defaultCenter().removeObserver(this);
    levelTimer_.reset();
    countTimer_.reset();
    // Read before the recorder is stopped, because its current time is meaningful only while it
    // records.
    const std::int32_t seconds = deliver ? voiceRecordTime() : 0;
    if (recorderStatus_ != 3)
        return; // the runaway guard inside voiceRecordTime has already cancelled and reported
    std::string file;
    if (recorder_) {
        file = recorder_->url();
        recorder_->stop();
        recorder_.reset();
    }
    auto d = recorderDelegate();
    if (deliver && seconds >= 1) {
        if (d)
            d->voiceRecorderDidFinishRecordWithPath(recordPath_, seconds);
    } else {
        // A recording that is not delivered leaves no file behind.
        deleteFileAt(file);
        if (d) {
            if (deliver)
                d->voiceRecorderFailWithRecordVoiceShort();
            else
                d->voiceRecorderDidCancelRecord();
        }
    }
    // Set after the outcome callback, so the delegate cannot start the next recording from inside
    // it.
    recorderStatus_ = 0;
    resetAudioSession(deliver);
}

void ATVoiceRecorder::stopVoiceRecorder() {
    endRecorder(true);
}

void ATVoiceRecorder::cancelVoiceRecorder() {
    endRecorder(false);
}

void ATVoiceRecorder::resetAudioSession(bool withOptions) {
    const bool deactivate = shouldDeactivation_;
    // The same serial queue as the preparation: a reset queued here runs before any later preparation's set-up.
    dispatch_async(sessionQueue_, [withOptions, deactivate] {
        auto& session = AVAudioSession::sharedInstance();
        (void)session.setCategory(AVAudioSessionCategoryAmbient,
                                  withOptions ? AVAudioSessionCategoryOptionDuckOthers : 0u);
        // Activation is undone only if other audio was found playing, and the option tells the
        // other apps that they may resume.
        if (deactivate)
            (void)session.setActive(false, AVAudioSessionSetActiveOptionNotifyOthersOnDeactivation);
    });
}

void ATVoiceRecorder::audioSessionWasInterrupted(const NSNotification& n) {
    // A notification without a type counts as 0 and is ignored. Stopping rather than cancelling
    // keeps what was said so far, if it is long enough.
    if (n.userInfo.value(AVAudioSessionInterruptionTypeKey, 0) == 1 && recorder_)
        stopVoiceRecorder();
}

void ATVoiceRecorder::audioRecorderDidFinishRecording(AVAudioRecorder& recorder, bool successfully) {
    // endRecorder sets status 3 before it stops the recorder, so the finish callback of a normal
    // ending does not start a second one. The pointer comparison ignores a recorder that has been
    // replaced.
    if (!successfully && recorder_.get() == &recorder && recorderStatus_ == 2)
        stopVoiceRecorder();
}

std::int32_t ATVoiceRecorder::audioDurationWithFilepath(const std::string& path) {
    return ATVoiceDuration::ofFile(path);
}

Result<std::int32_t, AudioError> ATVoiceRecorder::audioDurationOfPeerFile(const std::string& path) {
    return ATVoiceDuration::ofPeerFile(path);
}
