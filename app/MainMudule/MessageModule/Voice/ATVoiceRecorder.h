// ATVoiceRecorder: records one voice message at a time from the microphone into an AAC file (16 kHz, mono) in the
// signed-in user's voice folder, reports the running length and the input level, caps the length, and tells one
// delegate how each recording ended.
//
// States (recorderStatus): 0 idle -> 1 preparing (startVoiceRecorder, once permission is granted) -> 2 recording
// (end of the preparation) -> 3 stopping (stopVoiceRecorder / cancelVoiceRecorder) -> 0 (the outcome callback).
// A failure in any state goes back to 0. A stop or cancel asked while preparing is finished by the preparation.
//
// The audio session is configured on one serial queue of the recorder's own, both when a recording is prepared
// and when the session is reset after it, so a reset can never land after the next recording has started. Files of
// recordings that are not delivered (cancelled, too short, failed) are deleted at once.
//
// Main thread: every instance operation is called there and every callback is made there. Made by create(), which
// returns the owner; the delegate is held weakly.
#pragma once

#include "foundation/Dispatch.h"
#include "media/audio/AVAudioRecorder.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ATSafeTimer;
struct NSNotification;

class ATVoiceRecorderDelegate {
public:
    virtual ~ATVoiceRecorderDelegate() = default;
    virtual void voiceRecorderStopWithPermissionDenied() {}
    virtual void voiceRecorderWillRecord() {}
    virtual void voiceRecorderStartFailWithError(const AudioError&) {}
    virtual void voiceRecorderStartFailWithLastRunning() {}
    virtual void voiceRecorderDidVoiceDurationChanged(double) {}
    virtual void voiceRecorderPeakPowerForChannel(double) {}
    virtual void voiceRecorderFailWithRecordVoiceShort() {}
    virtual void voiceRecorderDidFinishRecordWithPath(const std::string& /*path*/, std::int32_t /*duration*/) {}
    virtual void voiceRecorderDidCancelRecord() {}
};

class ATVoiceRecorder : public AVAudioRecorderDelegate, public std::enable_shared_from_this<ATVoiceRecorder> {
public:
    static constexpr double kLevelInterval = 0.05; // 20 level reports a second
    static constexpr double kCountInterval = 0.1;
    inline static const std::string kErrorDomain = "com.zorv.id.voiceRecorder";
    inline static const std::string kRunawayDescription = "录音出现错误,请重试";

    static std::shared_ptr<ATVoiceRecorder> create();
    ~ATVoiceRecorder() override;

    void startVoiceRecorder();
    void stopVoiceRecorder();
    void cancelVoiceRecorder();
    bool otherAudioPlaying() const;
    std::int32_t voiceRecordTime();

    std::int32_t recordTimeMax();
    void setRecordTimeMax(std::int32_t seconds) { recordTimeMax_ = seconds; }
    std::shared_ptr<ATVoiceRecorderDelegate> recorderDelegate() const { return recorderDelegate_.lock(); }
    void setRecorderDelegate(const std::shared_ptr<ATVoiceRecorderDelegate>& d) { recorderDelegate_ = d; }
    const std::string& recordPath() const { return recordPath_; }
    unsigned recorderStatus() const { return recorderStatus_; }
    bool shouldDeactivation() const { return shouldDeactivation_; }
    // The timer handles (null while no recording runs).
    const std::shared_ptr<ATSafeTimer>& levelTimer() const { return levelTimer_; }
    const std::shared_ptr<ATSafeTimer>& countTimer() const { return countTimer_; }

    // A voice file's length in whole seconds (rounded), at least 1; a missing or undecodable file gives 1
    // (ATVoiceDuration, which the messaging core's downloads use too). Any thread.
    static std::int32_t audioDurationWithFilepath(const std::string& path);
    // The same for a file that came from a peer, through the reader's size and duration limits; an error when it
    // does not decode, so that the caller can fail that item. Any thread.
    [[nodiscard]] static Result<std::int32_t, AudioError> audioDurationOfPeerFile(const std::string& path);

    // The recorder's callbacks: a recording that ends by itself (its device went away) is stopped and delivered.
    void audioRecorderDidFinishRecording(AVAudioRecorder&, bool successfully) override;

private:
    ATVoiceRecorder();
    void recorderInit();
    void continuePreparation();
    std::string getRecorderPath() const;
    void deleteRecorder();
    void voiceRecorderFailed(const AudioError& error);
    void didLevelTimerCallback();
    void didCountTimerCallback();
    void audioSessionWasInterrupted(const NSNotification& n);
    void endRecorder(bool deliver);
    void resetAudioSession(bool withOptions);
    void deleteFileAt(const std::string& path) const;

    std::weak_ptr<ATVoiceRecorderDelegate> recorderDelegate_;
    std::string recordPath_;
    std::shared_ptr<AVAudioRecorder> recorder_;
    std::shared_ptr<ATSafeTimer> levelTimer_;
    std::shared_ptr<ATSafeTimer> countTimer_;
    unsigned recorderStatus_ = 0;
    std::int32_t recordTimeMax_ = 0;
    bool shouldDeactivation_ = false;
    dispatch_queue_t sessionQueue_;
};
