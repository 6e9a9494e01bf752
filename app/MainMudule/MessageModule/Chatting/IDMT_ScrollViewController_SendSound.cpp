// The send sound of a recorded voice message.
#include "MainMudule/MessageModule/Chatting/IDMT_ScrollViewController.h"

#include "foundation/NSBundle.h"
#include "media/audio/AudioServices.h"

void IDMT_ScrollViewController::registerVoice() {
    // Once a sound is held, further calls do nothing, so no second system sound is created.
    if (sendSound_)
        return;
    auto path = NSBundle::mainBundle().pathForResource("voice_messageSend_done", "wav", "sounds");
    if (!path)
        return;
    SystemSoundID id = 0;
    // On failure sendSound_ stays empty, playSendSound stays silent and a later call tries again.
    if (AudioServicesCreateSystemSoundID(*path, &id) != kAudioServicesNoError)
        return;
    // The deleter disposes the system sound when the last shared owner lets go, then frees the
    // number itself.
    sendSound_ = std::shared_ptr<const std::uint32_t>(new std::uint32_t(id), [](const std::uint32_t* sound) {
        AudioServicesDisposeSystemSoundID(*sound);
        delete sound;
    });
}

std::optional<std::uint32_t> IDMT_ScrollViewController::sendSoundID() const {
    if (!sendSound_)
        return std::nullopt;
    return *sendSound_;
}

void IDMT_ScrollViewController::playSendSound() {
    if (sendSound_)
        AudioServicesPlaySystemSound(*sendSound_);
}
