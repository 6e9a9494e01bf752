// The system volume.
#include "uikit/controls/MPVolumeView.h"

#include "foundation/NSNotificationCenter.h"

#include <algorithm>

// Holds one process-wide volume level and announces each setting, with its reason, through the
// default notification center.
SystemVolume& SystemVolume::shared() {
    static SystemVolume volume;
    return volume;
}

void SystemVolume::setVolume(double volume, const std::string& reason) {
    // Stored before the post, so observers reading volume() see the clamped level: 1.2 becomes
    // 1.0.
    volume_ = std::clamp(volume, 0.0, 1.0);
    NSNotificationCenter::defaultCenter().postNotificationName(
        AVSystemController_SystemVolumeDidChangeNotification, nullptr,
        {{AVSystemController_AudioVolumeNotificationParameter, volume_},
         {AVSystemController_AudioVolumeChangeReasonNotificationParameter, reason}});
}
