// The audio session's state and broadcasts.
#include "media/audio/AVAudioSession.h"

#include <cstdlib>

#include "foundation/Dispatch.h"
#include "foundation/NSNotificationCenter.h"
#include "media/audio/AudioDevices.h"

namespace {
// Queues the broadcast and returns before observers run. The block holds its own name and user
// info, so the caller's arguments may go away first.
void postOnMain(const std::string& name, nlohmann::json userInfo) {
    dispatch_async(dispatch_get_main_queue(), [name, userInfo = std::move(userInfo)] {
        NSNotificationCenter::defaultCenter().postNotificationName(name, nullptr, userInfo);
    });
}
} // namespace

AVAudioSession& AVAudioSession::sharedInstance() {
    static AVAudioSession* session = [] {
        auto* made = new AVAudioSession();
        // The member default is undetermined; the environment's answer replaces it inside the
        // static's initializer, which runs once, before a caller can see the session.
        made->permission_ = permissionFromEnvironment();
        return made;
    }();
    return *session;
}

AVAudioSessionRecordPermission AVAudioSession::permissionFromEnvironment() {
    const char* text = std::getenv("QUILLORY_MICROPHONE_PERMISSION");
    const std::string permission = text ? text : "granted";
    if (permission == "denied")
        return AVAudioSessionRecordPermission::denied;
    if (permission == "undetermined")
        return AVAudioSessionRecordPermission::undetermined;
    // An unset variable and every text other than the two above, a misspelled one included, count
    // as granted.
    return AVAudioSessionRecordPermission::granted;
}

std::string AVAudioSession::portFor(const AVAudioSessionCategory& category, unsigned options) {
    // DefaultToSpeaker is one bit of the mask: PlayAndRecord with options 9 (MixWithOthers 1 and
    // DefaultToSpeaker 8) gives the speaker, with options 1 the receiver.
    if (category == AVAudioSessionCategoryPlayAndRecord && !(options & AVAudioSessionCategoryOptionDefaultToSpeaker))
        return AVAudioSessionPortBuiltInReceiver;
    return AVAudioSessionPortBuiltInSpeaker;
}

AVAudioSessionCategory AVAudioSession::category() const {
    std::lock_guard lock(mutex_);
    return category_;
}

unsigned AVAudioSession::categoryOptions() const {
    std::lock_guard lock(mutex_);
    return options_;
}

Result<void, AudioError> AVAudioSession::setCategory(const AVAudioSessionCategory& category, unsigned options) {
    std::string before;
    std::string after;
    {
        std::lock_guard lock(mutex_);
        // A failure armed by failNextSetCategory is used up here and returned before anything is
        // stored, so category, history and route stay as they were.
        if (categoryFailure_) {
            AudioError error = *categoryFailure_;
            categoryFailure_.reset();
            return failure(std::move(error));
        }
        before = portFor(category_, options_);
        category_ = category;
        options_ = options;
        history_.push_back(category);
        after = portFor(category_, options_);
    }
    // The lock must be released by now: outputRouteDidChange makes playing file streams call
    // currentOutputPort, which takes mutex_ again, and a std::mutex already held by this thread
    // would deadlock. The new category is stored first, so those streams read the new port. Going
    // from Playback to Record keeps the speaker and posts nothing.
    if (before != after) {
        AudioDevices::outputRouteDidChange(after);
        postOnMain(AVAudioSessionRouteChangeNotification,
                   {{AVAudioSessionRouteChangeReasonKey, AVAudioSessionRouteChangeReasonCategoryChange}});
    }
    return {};
}

Result<void, AudioError> AVAudioSession::setActive(bool active, unsigned options) {
    std::lock_guard lock(mutex_);
    // Only an activation uses up the armed failure; setActive(false) leaves it waiting.
    if (active && activationFailure_) {
        AudioError error = *activationFailure_;
        activationFailure_.reset();
        return failure(std::move(error));
    }
    active_ = active;
    (void)options;
    return {};
}

bool AVAudioSession::isActive() const {
    std::lock_guard lock(mutex_);
    return active_;
}

bool AVAudioSession::isOtherAudioPlaying() const {
    std::lock_guard lock(mutex_);
    return otherAudioPlaying_;
}

std::string AVAudioSession::currentOutputPort() const {
    std::lock_guard lock(mutex_);
    return portFor(category_, options_);
}

AVAudioSessionRecordPermission AVAudioSession::recordPermission() const {
    std::lock_guard lock(mutex_);
    return permission_;
}

void AVAudioSession::requestRecordPermission(std::function<void(bool granted)> answer) {
    AVAudioSessionRecordPermission now;
    {
        std::lock_guard lock(mutex_);
        now = permission_;
        // The check and the queueing share one lock, so an answer given on another thread cannot
        // fall between them and leave this callback waiting.
        if (now == AVAudioSessionRecordPermission::undetermined) {
            pendingAnswers_.push_back(std::move(answer));
            return;
        }
    }
    // Called without the lock, so the callback may call back into the session.
    if (answer)
        answer(now == AVAudioSessionRecordPermission::granted);
}

void AVAudioSession::setRecordPermission(AVAudioSessionRecordPermission permission) {
    std::lock_guard lock(mutex_);
    permission_ = permission;
}

void AVAudioSession::answerPendingRecordPermission(bool granted) {
    std::vector<std::function<void(bool)>> waiting;
    {
        std::lock_guard lock(mutex_);
        permission_ = granted ? AVAudioSessionRecordPermission::granted : AVAudioSessionRecordPermission::denied;
        // Taking the whole list out runs each callback once, and a request made from inside a
        // callback finds the permission decided and is answered at once.
        waiting.swap(pendingAnswers_);
    }
    for (auto& answer : waiting)
        if (answer)
            answer(granted);
}

void AVAudioSession::setOtherAudioPlaying(bool playing) {
    std::lock_guard lock(mutex_);
    otherAudioPlaying_ = playing;
}

void AVAudioSession::failNextSetCategory(AudioError error) {
    std::lock_guard lock(mutex_);
    categoryFailure_ = std::move(error);
}

void AVAudioSession::failNextActivation(AudioError error) {
    std::lock_guard lock(mutex_);
    activationFailure_ = std::move(error);
}

void AVAudioSession::postInterruption(bool began) {
    // The end of an interruption does not reactivate the session; that takes another
    // setActive(true).
    if (began) {
        std::lock_guard lock(mutex_);
        active_ = false;
    }
    postOnMain(AVAudioSessionInterruptionNotification, {{AVAudioSessionInterruptionTypeKey, began ? 1 : 0}});
}

void AVAudioSession::postRouteChange(unsigned reason) {
    postOnMain(AVAudioSessionRouteChangeNotification, {{AVAudioSessionRouteChangeReasonKey, reason}});
}

std::vector<AVAudioSessionCategory> AVAudioSession::categoryHistory() const {
    std::lock_guard lock(mutex_);
    return history_;
}

void AVAudioSession::reset() {
    std::lock_guard lock(mutex_);
    category_ = AVAudioSessionCategorySoloAmbient;
    options_ = 0;
    active_ = false;
    otherAudioPlaying_ = false;
    permission_ = AVAudioSessionRecordPermission::undetermined;
    // Dropped without being run, so their requesters hear no answer.
    pendingAnswers_.clear();
    categoryFailure_.reset();
    activationFailure_.reset();
    history_.clear();
}
