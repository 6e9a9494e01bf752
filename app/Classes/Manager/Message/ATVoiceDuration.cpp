// Voice lengths through the audio reader's limits, rounded to whole seconds.
#include "Classes/Manager/Message/ATVoiceDuration.h"

#include "media/audio/AudioFileReader.h"

#include <cmath>

namespace {

// Peer voices: a minute of AAC is a few hundred kilobytes, so these limits leave room and stop nothing real.
const AudioDecodeLimits kPeerVoiceLimits{8u * 1024 * 1024, 600};

std::int32_t roundedSeconds(double d) {
    const auto n = static_cast<std::int32_t>(std::floor(d + 0.5));
    return n > 1 ? n : 1;
}

} // namespace

namespace ATVoiceDuration {

std::int32_t ofFile(const std::string& path) {
    auto duration = AudioFileReader::durationOfFile(path, kPeerVoiceLimits);
    return roundedSeconds(duration ? *duration : 0);
}

Result<std::int32_t, AudioError> ofPeerFile(const std::string& path) {
    auto duration = AudioFileReader::durationOfFile(path, kPeerVoiceLimits);
    if (!duration)
        return failure(duration.error());
    return roundedSeconds(*duration);
}

} // namespace ATVoiceDuration
