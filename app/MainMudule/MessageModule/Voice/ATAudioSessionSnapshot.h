// The audio-session settings a voice screen found before it changed them, so that it can put them back when its
// sound stops: the category, its options, and whether the session was active. Any thread.
#pragma once

#include "media/audio/AVAudioSession.h"

struct ATAudioSessionSnapshot {
    AVAudioSessionCategory category;
    unsigned options = 0;
    bool active = false;

    static ATAudioSessionSnapshot take();
    // Sets the category back; deactivates (notifying other audio) when the session was inactive before.
    void restore() const;
};
