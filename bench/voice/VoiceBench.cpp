// Voice codec speed: AAC encoding and decoding of a 60 s voice (16 kHz mono) against real time (goal: at least 50x
// faster), and the conversion to the recogniser's 16 kHz WAV against the ffmpeg command-line tool doing the same
// conversion of the same file (skipped, and said so, when the ffmpeg program is not installed).
#include "../support/BenchRatio.h"

#include "kits/aac_to_wav/aac_to_wav.h"
#include "media/audio/AACFileWriter.h"
#include "media/audio/AudioFileReader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// One synthetic minute of voice feeds every benchmark: the encoder takes its samples directly,
// while the decoder, the converter and the ffmpeg tool read the AAC file that the first call to
// encodedVoice writes. Work files share one temporary folder per process. main runs the benchmarks
// through a reporter, looks their times up by name, prints them as ratios and then removes the
// folder. This constant sets both the signal's length and the numerator of the real-time ratios,
// so the two cannot drift apart.
constexpr double kVoiceSeconds = 60;

// The folder is made once, on the first call; the process id in its name keeps two simultaneous
// runs apart.
std::string workPath(const std::string& name) {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("quillory-voice-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return (dir / name).string();
}

// A minute of "speech": a few tones with a syllable-like envelope.
PcmAudio voice() {
    PcmAudio pcm;
    const int frames = static_cast<int>(kVoiceSeconds * pcm.sampleRate);
    pcm.samples.reserve(frames);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / pcm.sampleRate;
        const double envelope = 0.5 + 0.5 * std::sin(2 * M_PI * 3 * t);
        // The weights add up to 0.5 and the envelope stays within 0 to 1, so no sample's size
        // passes 32767 * 0.5 = 16383 and the cast to 16 bits cannot overflow.
        const double v = 0.3 * std::sin(2 * M_PI * 220 * t) + 0.15 * std::sin(2 * M_PI * 660 * t + 1) +
                         0.05 * std::sin(2 * M_PI * 1800 * t);
        pcm.samples.push_back(static_cast<std::int16_t>(32767 * envelope * v));
    }
    return pcm;
}

// Callers fetch the path before their timing loop, so the encoding done by the first call is not
// measured.
const std::string& encodedVoice() {
    static const std::string path = [] {
        const std::string p = workPath("voice.aac");
        if (!AACFileWriter::writeFile(p, voice()))
            std::abort();
        return p;
    }();
    return path;
}

bool haveFfmpeg() {
    return std::system("command -v ffmpeg > /dev/null 2>&1") == 0;
}

void BM_EncodeAac60s(benchmark::State& state) {
    const PcmAudio pcm = voice();
    const std::string out = workPath("encoded.aac");
    for (auto _ : state)
        if (!AACFileWriter::writeFile(out, pcm))
            state.SkipWithError("encoding failed");
}
// UseRealTime appends "/real_time" to the reported name, and main's lookup has to spell that
// suffix too.
BENCHMARK(BM_EncodeAac60s)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeAac60s(benchmark::State& state) {
    const std::string& in = encodedVoice();
    for (auto _ : state) {
        auto pcm = AudioFileReader::decodeFile(in, 16000, 1);
        if (!pcm)
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(pcm);
    }
}
BENCHMARK(BM_DecodeAac60s)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AacToWav16k(benchmark::State& state) {
    const std::string& in = encodedVoice();
    const std::string out = workPath("ours.wav");
    for (auto _ : state)
        if (aac_to_wav(in.c_str(), out.c_str(), 16000, 1) != 0)
            state.SkipWithError("conversion failed");
}
BENCHMARK(BM_AacToWav16k)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FfmpegToolToWav16k(benchmark::State& state) {
    if (!haveFfmpeg()) {
        state.SkipWithError("the ffmpeg program is not installed (Debian package ffmpeg): no baseline");
        return;
    }
    // With -y each iteration overwrites the previous output instead of stopping to ask.
    const std::string command = "ffmpeg -loglevel error -y -i '" + encodedVoice() +
                                "' -ar 16000 -ac 1 -c:a pcm_s16le '" + workPath("tool.wav") + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("ffmpeg failed");
}
// Wall time matters here: the conversion runs in a child process, whose work is not in this
// process's own CPU time.
BENCHMARK(BM_FfmpegToolToWav16k)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double encode = reporter.secondsPerIteration("BM_EncodeAac60s/real_time");
    const double decode = reporter.secondsPerIteration("BM_DecodeAac60s/real_time");
    const double ours = reporter.secondsPerIteration("BM_AacToWav16k/real_time");
    const double tool = reporter.secondsPerIteration("BM_FfmpegToolToWav16k/real_time");
    // The test also keeps the division valid; 0.6 s per iteration prints 60 / 0.6 = 100x.
    if (encode > 0)
        std::printf("AAC encode of a 60 s voice: %.0fx real time (goal: 50x)\n", kVoiceSeconds / encode);
    if (decode > 0)
        std::printf("AAC decode of a 60 s voice: %.0fx real time (goal: 50x)\n", kVoiceSeconds / decode);
    // Above 1 means the in-process conversion is faster: 90 ms for the tool against 30 ms prints
    // 3.0x. The tool's time includes starting a shell and the program.
    if (ours > 0 && tool > 0)
        std::printf("conversion to 16 kHz WAV: %.1fx the speed of the ffmpeg program\n", tool / ours);
    else if (ours > 0)
        std::printf("conversion to 16 kHz WAV: %.1f ms; no ffmpeg program, so no baseline\n", ours * 1000);
    std::error_code ec;
    // No file "x" is made; the name only serves to reach the work folder as its parent. Passing an
    // error code keeps a failed removal from throwing.
    std::filesystem::remove_all(std::filesystem::path(workPath("x")).parent_path(), ec);
    benchmark::Shutdown();
    return 0;
}
