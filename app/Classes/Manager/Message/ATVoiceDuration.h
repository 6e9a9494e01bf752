// ATVoiceDuration: the length of a voice file in whole seconds, as a voice message shows it.
//
// A file is read through the audio reader's size and duration limits for a peer's voice; the seconds are rounded and
// at least 1. The recorder and the voice downloads of the messaging core ask here, so a sent and a received voice
// count alike. Pure functions over the file; any thread.
#pragma once

#include "foundation/Result.h"
#include "media/audio/AudioTypes.h"

#include <cstdint>
#include <string>

namespace ATVoiceDuration {

// The file's length in whole seconds (rounded), at least 1; a missing or undecodable file gives 1.
std::int32_t ofFile(const std::string& path);
// The same, with an error when the file does not decode or is over the limits, so that the caller can fail the item
// the file belongs to.
[[nodiscard]] Result<std::int32_t, AudioError> ofPeerFile(const std::string& path);

} // namespace ATVoiceDuration
