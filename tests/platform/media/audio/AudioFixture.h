// Shared set-up for the audio tests: a sandbox, a manual clock, the file backend and a fresh audio session, plus
// generated tones.
#pragma once

#include "media/audio/AVAudioSession.h"
#include "media/audio/AudioDevices.h"
#include "media/audio/AudioTypes.h"
#include "media/audio/ProximitySensor.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// A sine of `seconds` at `hz`, amplitude `level` of full scale.
inline PcmAudio sineTone(double seconds, int rate = 16000, double hz = 440, double level = 0.5, int channels = 1) {
    PcmAudio pcm;
    pcm.sampleRate = rate;
    pcm.channels = channels;
    const auto frames = static_cast<std::size_t>(seconds * rate);
    pcm.samples.reserve(frames * channels);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(std::lround(level * 32767 * std::sin(2 * M_PI * hz * i / rate)));
        for (int c = 0; c < channels; ++c)
            pcm.samples.push_back(v);
    }
    return pcm;
}

// Root mean square of the samples, as a fraction of full scale.
inline double rmsOf(const std::vector<std::int16_t>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, samples.size());
    if (to <= from)
        return 0;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += (samples[i] / 32768.0) * (samples[i] / 32768.0);
    return std::sqrt(sum / static_cast<double>(to - from));
}

struct AudioFixture : ::testing::Test {
    TestSandbox sandbox;
    TestClock clock;
    AudioFixture() {
        AudioDevices::useFileBackend();
        AVAudioSession::sharedInstance().reset();
        ProximitySensor::shared().reset();
    }
    ~AudioFixture() override {
        AVAudioSession::sharedInstance().reset();
        FileMicrophone::shared().reset();
        FileSpeaker::shared().clear();
    }
    std::string path(const std::string& name) const { return sandbox.path(name); }
};
