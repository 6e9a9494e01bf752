// Taking and restoring session settings.
#include "MainMudule/MessageModule/Voice/ATAudioSessionSnapshot.h"

// Copies the shared session's settings into a value and later writes them back.
ATAudioSessionSnapshot ATAudioSessionSnapshot::take() {
    auto& session = AVAudioSession::sharedInstance();
    return ATAudioSessionSnapshot{session.category(), session.categoryOptions(), session.isActive()};
}

void ATAudioSessionSnapshot::restore() const {
    auto& session = AVAudioSession::sharedInstance();
    (void)session.setCategory(category, options);
    // A session that was active gets only its category and options back, with no activation call
    // here.
    if (!active)
        (void)session.setActive(false, AVAudioSessionSetActiveOptionNotifyOthersOnDeactivation);
}
