// Converting recorded AAC to the recogniser's 16 kHz mono WAV, and the failures that leave no file behind.
#include "kits/aac_to_wav/aac_to_wav.h"
#include "media/audio/AACFileWriter.h"
#include "media/audio/AudioFileReader.h"
#include "media/audio/WavFile.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {
PcmAudio stereoTone(double seconds, int rate) {
    PcmAudio pcm;
    pcm.sampleRate = rate;
    pcm.channels = 2;
    for (int i = 0; i < static_cast<int>(seconds * rate); ++i) {
        const auto v = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 300 * i / rate));
        pcm.samples.push_back(v);
        pcm.samples.push_back(v);
    }
    return pcm;
}
} // namespace

TEST(AacToWav, ConvertsToTheAskedRateAndChannels) {
    TestSandbox sandbox;
    ASSERT_TRUE(AACFileWriter::writeFile(sandbox.path("v.aac"), stereoTone(1.5, 44100)));
    ASSERT_EQ(aac_to_wav(sandbox.path("v.aac").c_str(), sandbox.path("v.wav").c_str(), 16000, 1), 0);
    auto bytes = AudioFileReader::readFile(sandbox.path("v.wav"), 1 << 22);
    ASSERT_TRUE(bytes);
    auto pcm = WavFile::decode(*bytes);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->sampleRate, 16000);
    EXPECT_EQ(pcm->channels, 1);
    EXPECT_NEAR(pcm->duration(), 1.5, 0.07);
}

TEST(AacToWav, FailuresLeaveNoOutput) {
    TestSandbox sandbox;
    std::ofstream(sandbox.path("junk.aac")) << "not audio";
    const std::string out = sandbox.path("out.wav");
    struct Case {
        std::string in;
        int rate;
        int channels;
        int result;
    } cases[] = {
        {sandbox.path("none.aac"), 16000, 1, -2},
        {sandbox.path("junk.aac"), 16000, 1, -3},
        {sandbox.path("junk.aac"), 0, 1, -1},
        {sandbox.path("junk.aac"), 16000, 3, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(aac_to_wav(c.in.c_str(), out.c_str(), c.rate, c.channels), c.result) << c.in;
        EXPECT_FALSE(std::ifstream(out).good());
    }
    EXPECT_EQ(aac_to_wav(nullptr, out.c_str(), 16000, 1), -1);
    ASSERT_TRUE(AACFileWriter::writeFile(sandbox.path("v.aac"), stereoTone(0.2, 16000)));
    EXPECT_EQ(aac_to_wav(sandbox.path("v.aac").c_str(), sandbox.path("no/such/dir/v.wav").c_str(), 16000, 1), -4);
}
