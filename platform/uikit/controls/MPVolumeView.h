// The system volume: the level the hardware volume keys change, as the phone's audio system controller posts it,
// and the system volume view whose presence keeps the system's own volume display away.
//
// SystemVolume::shared() holds the level (0 to 1, 0.5 at first). setVolume posts
// "AVSystemController_SystemVolumeDidChangeNotification" (no object) with the user info
// {"AVSystemController_AudioVolumeNotificationParameter": level,
//  "AVSystemController_AudioVolumeChangeReasonNotificationParameter": reason}; the volume keys (the desktop window's
// Page Up and Page Down) step it by 1/16 with the reason "ExplicitVolumeChange". Tests post the notice themselves
// for other reasons. Main thread only.
#pragma once

#include "uikit/views/UIView.h"

#include <string>

inline constexpr const char* AVSystemController_SystemVolumeDidChangeNotification =
    "AVSystemController_SystemVolumeDidChangeNotification";
inline constexpr const char* AVSystemController_AudioVolumeNotificationParameter =
    "AVSystemController_AudioVolumeNotificationParameter";
inline constexpr const char* AVSystemController_AudioVolumeChangeReasonNotificationParameter =
    "AVSystemController_AudioVolumeChangeReasonNotificationParameter";
inline constexpr const char* kExplicitVolumeChange = "ExplicitVolumeChange";

class SystemVolume {
public:
    static constexpr double kStep = 1.0 / 16;
    static SystemVolume& shared();
    double volume() const { return volume_; }
    // Clamps to 0..1 and posts the change (also when the level stays, as at either end).
    void setVolume(double volume, const std::string& reason = kExplicitVolumeChange);
    void stepUp() { setVolume(volume_ + kStep); }
    void stepDown() { setVolume(volume_ - kStep); }

private:
    double volume_ = 0.5;
};

// The system volume view: shows nothing of its own here; a page adds one (off screen) so that volume changes are
// its to show.
class MPVolumeView : public UIView {
public:
    using UIView::UIView;
    const char* className() const override { return "MPVolumeView"; }
};
