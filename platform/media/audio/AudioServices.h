// System sounds: short sounds registered once from a file and played fire-and-forget on the output device.
//
// A sound is decoded when it is registered (at most 30 s and 4 MB, as the platform's short sounds), so playing it
// never touches the disk. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

using SystemSoundID = std::uint32_t;
using OSStatus = std::int32_t;

inline constexpr OSStatus kAudioServicesNoError = 0;
inline constexpr OSStatus kAudioServicesBadSpecifierSizeError = -50; // the file is missing or does not decode

// Registers the sound in the file at `path`; *outSoundID is set only on success.
OSStatus AudioServicesCreateSystemSoundID(const std::string& path, SystemSoundID* outSoundID);
// Plays a registered sound from its start; an unknown id does nothing.
void AudioServicesPlaySystemSound(SystemSoundID soundID);
// Plays the sound and runs `completion` on the main run loop once it has played out; for an unknown id or a sound
// that cannot start, on the next run-loop turn.
void AudioServicesPlaySystemSoundWithCompletion(SystemSoundID soundID, std::function<void()> completion);
OSStatus AudioServicesDisposeSystemSoundID(SystemSoundID soundID);
// How many times each sound has been asked to play (tests and diagnostics).
std::uint32_t AudioServicesPlayCount(SystemSoundID soundID);
