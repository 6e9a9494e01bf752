// AVAudioSession: the process-wide audio session, its category and options, activation, the output route that the
// category implies (earpiece or speaker), microphone permission, and the interruption and route-change broadcasts.
//
// The session holds state only; the streams of AudioDevices read the route from it. Permission, other apps' audio
// and interruptions are settable, since this machine has no other apps and no phone calls: tests and the desktop
// run decide them. Thread-safe (the recorder changes the category from a background queue). Broadcasts go through
// NSNotificationCenter::defaultCenter() on the main queue, posted asynchronously, so observers always run on the
// main thread.
#pragma once

#include "foundation/Result.h"
#include "media/audio/AudioTypes.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using AVAudioSessionCategory = std::string;
inline const AVAudioSessionCategory AVAudioSessionCategoryAmbient = "AVAudioSessionCategoryAmbient";
inline const AVAudioSessionCategory AVAudioSessionCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
inline const AVAudioSessionCategory AVAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";
inline const AVAudioSessionCategory AVAudioSessionCategoryRecord = "AVAudioSessionCategoryRecord";
inline const AVAudioSessionCategory AVAudioSessionCategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";

enum AVAudioSessionCategoryOptions : unsigned {
    AVAudioSessionCategoryOptionMixWithOthers = 1,
    AVAudioSessionCategoryOptionDuckOthers = 2,
    AVAudioSessionCategoryOptionAllowBluetooth = 4,
    AVAudioSessionCategoryOptionDefaultToSpeaker = 8,
};
enum AVAudioSessionSetActiveOptions : unsigned {
    AVAudioSessionSetActiveOptionNotifyOthersOnDeactivation = 1,
};
enum class AVAudioSessionRecordPermission { undetermined, denied, granted };

// Output ports.
inline const std::string AVAudioSessionPortBuiltInSpeaker = "Speaker";
inline const std::string AVAudioSessionPortBuiltInReceiver = "Receiver";

// Broadcasts and their user-info keys.
inline const std::string AVAudioSessionInterruptionNotification = "AVAudioSessionInterruptionNotification";
inline const std::string AVAudioSessionInterruptionTypeKey = "AVAudioSessionInterruptionTypeKey"; // 1 began, 0 ended
inline const std::string AVAudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";
inline const std::string AVAudioSessionRouteChangeReasonKey = "AVAudioSessionRouteChangeReasonKey";
enum AVAudioSessionRouteChangeReason : unsigned {
    AVAudioSessionRouteChangeReasonNewDeviceAvailable = 1,
    AVAudioSessionRouteChangeReasonOldDeviceUnavailable = 2,
    AVAudioSessionRouteChangeReasonCategoryChange = 3,
};

class AVAudioSession {
public:
    static AVAudioSession& sharedInstance();

    AVAudioSessionCategory category() const;
    unsigned categoryOptions() const;
    // Sets the category (options 0 for the form without options). Posts a route change when the output port moves.
    [[nodiscard]] Result<void, AudioError> setCategory(const AVAudioSessionCategory& category, unsigned options = 0);
    [[nodiscard]] Result<void, AudioError> setActive(bool active, unsigned options = 0);
    bool isActive() const;
    // Whether another app's audio plays now (settable below).
    bool isOtherAudioPlaying() const;
    // The port the category sends sound to: the earpiece for PlayAndRecord without DefaultToSpeaker, the speaker
    // for every other category.
    std::string currentOutputPort() const;

    // Starts as QUILLORY_MICROPHONE_PERMISSION says ("granted" when unset, "denied" or "undetermined"): the desktop
    // has no system prompt, so a person at it has granted the microphone, as the camera's permission is.
    AVAudioSessionRecordPermission recordPermission() const;
    static AVAudioSessionRecordPermission permissionFromEnvironment();
    // Granted or denied: `answer` runs at once, before this returns. Undetermined: the system asks the user; the
    // answer runs later, when answerPendingRecordPermission() is called, and decides the permission.
    void requestRecordPermission(std::function<void(bool granted)> answer);

    // --- settable state (tests, the desktop run) ---
    void setRecordPermission(AVAudioSessionRecordPermission permission);
    // The user's answer to a pending request: every waiting callback runs with it on the calling thread.
    void answerPendingRecordPermission(bool granted);
    void setOtherAudioPlaying(bool playing);
    // The next setCategory / setActive(true) call fails with this error and changes nothing.
    void failNextSetCategory(AudioError error);
    void failNextActivation(AudioError error);
    // Posts the interruption broadcast (type 1 when `began`, 0 otherwise); an interruption that begins also
    // deactivates the session.
    void postInterruption(bool began);
    // Posts a route change with the given reason (the microphone going away uses OldDeviceUnavailable).
    void postRouteChange(unsigned reason);
    // Every category set so far, oldest first, and a reset to the state at start (SoloAmbient, inactive, undetermined).
    std::vector<AVAudioSessionCategory> categoryHistory() const;
    void reset();

private:
    AVAudioSession() = default;
    static std::string portFor(const AVAudioSessionCategory& category, unsigned options);

    mutable std::mutex mutex_;
    AVAudioSessionCategory category_ = AVAudioSessionCategorySoloAmbient;
    unsigned options_ = 0;
    bool active_ = false;
    bool otherAudioPlaying_ = false;
    AVAudioSessionRecordPermission permission_ = AVAudioSessionRecordPermission::undetermined;
    std::vector<std::function<void(bool)>> pendingAnswers_;
    std::optional<AudioError> categoryFailure_;
    std::optional<AudioError> activationFailure_;
    std::vector<AVAudioSessionCategory> history_;
};
