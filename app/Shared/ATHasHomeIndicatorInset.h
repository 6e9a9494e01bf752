// Whether the phone has a home indicator: a phone whose application window (the key window, or a full-screen
// window when none is key yet) has a bottom safe-area inset above 0. Chooses tab bar and navigation heights.
// Main thread only.
#pragma once

bool ATHasHomeIndicatorInset();
