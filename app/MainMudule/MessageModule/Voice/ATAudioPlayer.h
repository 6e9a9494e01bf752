// ATAudioPlayer: the process-wide voice player of the conversation. It plays one voice or a run of voices in order,
// reports each item through its callback, plays the completion sound after each item, follows the proximity
// sensor between earpiece and speaker in speaker mode, and keeps the screen awake while a single voice plays.
//
// A run: a play request -> each item: started (0), then done (1) -> the completion sound -> when that sound has
// played out, the next item; a file that does not open reports failed (3) and the next item follows at once. Stop
// (or an interruption, or the end of the queue) reports (YES, 2) for the current item and ends the run. A new
// request supersedes whatever step of the previous run was pending. The audio-session settings found when a run
// started are put back when it stops.
//
// Main thread only; the single instance lives for the process.
#pragma once

#include "MainMudule/MessageModule/Voice/ATAudioItem.h"
#include "MainMudule/MessageModule/Voice/ATAudioSessionSnapshot.h"
#include "media/audio/AVAudioPlayer.h"
#include "media/audio/AudioServices.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline const std::string ATUserDefaultsOfAudioPlayState = "ATUserDefaultsOfAudioPlayState";

class ATAudioPlayer : public AVAudioPlayerDelegate, public std::enable_shared_from_this<ATAudioPlayer> {
public:
    static std::shared_ptr<ATAudioPlayer> sharedPlayer();
    static void playAudioWithAudio(const std::shared_ptr<ATAudioItem>& audio, ATAudioCallback callbackHandle);
    static void playAudiosWithList(const std::vector<std::shared_ptr<ATAudioItem>>& list,
                                   ATAudioCallback callbackHandle);
    static void stopAudio();
    static void setupProximityMonitoringEnable(bool enable);
    static std::optional<std::string> audioPlayerCurrentID();

    void playAudio(const std::shared_ptr<ATAudioItem>& audio);
    void playAudiosWithList(const std::vector<std::shared_ptr<ATAudioItem>>& list);
    void stopAudioNow();
    void startPlayAudio();
    void configAudioSessionCategoryWithPlaying(bool playing);
    void configProximityMonitoringEnable(bool enable);
    void deviceProximityStateDidChange();
    void registerSystemSound();

    void audioPlayerBeginInterruption(AVAudioPlayer&) override;
    void audioPlayerDidFinishPlaying(AVAudioPlayer&, bool successfully) override;

    // State, for the conversation screen and tests.
    const std::shared_ptr<ATAudioItem>& currentAudio() const { return currentAudio_; }
    const std::deque<std::shared_ptr<ATAudioItem>>& dataList() const { return dataList_; }
    const std::shared_ptr<AVAudioPlayer>& player() const { return player_; }
    std::optional<SystemSoundID> doneSound() const { return doneSound_; }

    // Drops every state of the single instance (tests between cases).
    static void resetForTesting();

private:
    ATAudioPlayer() = default;
    void releasePlayer();
    void replaceCurrent();
    void beginRun();

    std::shared_ptr<AVAudioPlayer> player_;
    std::shared_ptr<ATAudioItem> currentAudio_;
    std::deque<std::shared_ptr<ATAudioItem>> dataList_;
    std::optional<SystemSoundID> doneSound_;
    std::optional<ATAudioSessionSnapshot> sessionBefore_; // held from a run's first request until its stop
    std::uint64_t step_ = 0; // bumped by every request and stop: a pending next-item step of an older value is dropped
    bool proximityObserved_ = false;
};
