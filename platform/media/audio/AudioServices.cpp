// The registry of system sounds.
#include "media/audio/AudioServices.h"

#include "media/audio/AVAudioPlayer.h"
#include "media/audio/AudioDevices.h"
#include "media/audio/AudioFileReader.h"

#include "foundation/RunLoop.h"

#include <list>
#include <map>
#include <memory>

namespace {

// The samples are shared with the streams that play them, so disposing of a sound does not take
// them from a stream already running.
struct Sound {
    std::shared_ptr<const PcmAudio> pcm;
    std::string label;
    std::uint32_t plays = 0;
};

struct Registry {
    std::map<SystemSoundID, Sound> sounds;
    std::list<std::unique_ptr<AudioOutputStream>> playing;
    SystemSoundID next = 4096;
};

// Never destroyed, so calls made while the program exits still find it.
Registry& registry() {
    static Registry* r = new Registry();
    return *r;
}

} // namespace

OSStatus AudioServicesCreateSystemSoundID(const std::string& path, SystemSoundID* outSoundID) {
    if (!outSoundID)
        return kAudioServicesBadSpecifierSizeError;
    // System sounds are limited to 4 MiB and 30 seconds. Any decoding failure gives the same
    // status, and *outSoundID is then left unwritten.
    auto pcm = AudioFileReader::decodeFile(path, AVAudioPlayer::kPlaybackRate, AVAudioPlayer::kPlaybackChannels,
                                           AudioDecodeLimits{4u * 1024 * 1024, 30});
    if (!pcm)
        return kAudioServicesBadSpecifierSizeError;
    Registry& r = registry();
    const SystemSoundID id = r.next++;
    // "/a/ding.wav" has its last slash at 2, so the label is "system sound ding.wav".
    const auto slash = path.find_last_of('/');
    r.sounds[id] = Sound{std::make_shared<const PcmAudio>(std::move(pcm).value()),
                         "system sound " + (slash == std::string::npos ? path : path.substr(slash + 1)), 0};
    *outSoundID = id;
    return kAudioServicesNoError;
}

void AudioServicesPlaySystemSound(SystemSoundID soundID) {
    AudioServicesPlaySystemSoundWithCompletion(soundID, nullptr);
}

void AudioServicesPlaySystemSoundWithCompletion(SystemSoundID soundID, std::function<void()> completion) {
    Registry& r = registry();
    // Where nothing can play, the completion still runs, but posted to the main run loop and never
    // inside this call.
    auto later = [&completion] {
        if (completion)
            RunLoop::main().post(std::move(completion));
    };
    auto found = r.sounds.find(soundID);
    if (found == r.sounds.end())
        return later();
    // Counted before the device opens, so a play that fails to start counts too.
    ++found->second.plays;
    auto stream = AudioDevices::openOutput(found->second.pcm, found->second.label);
    if (!stream)
        return later();
    r.playing.push_back(std::move(stream).value());
    // List iterators survive changes to other elements, so this one still fits the erase below.
    auto at = std::prev(r.playing.end());
    AudioOutputStream* raw = at->get();
    // The stream is dropped from the list when it ends; a sound that cannot start is dropped at once.
    auto started = raw->play(0, [raw, completion] {
        auto& list = registry().playing;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == raw) {
                list.erase(it);
                break;
            }
        if (completion)
            completion();
    });
    // The callback captured its own copy of the completion, so later() still has one to post.
    if (!started) {
        r.playing.erase(at);
        later();
    }
}

OSStatus AudioServicesDisposeSystemSoundID(SystemSoundID soundID) {
    registry().sounds.erase(soundID);
    return kAudioServicesNoError;
}

// Disposing of a sound discards its count, so its id then gives 0.
std::uint32_t AudioServicesPlayCount(SystemSoundID soundID) {
    auto& sounds = registry().sounds;
    auto found = sounds.find(soundID);
    return found == sounds.end() ? 0 : found->second.plays;
}
