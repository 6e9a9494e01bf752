// Recording: pull from the input stream, meter, encode.
#include "media/audio/AVAudioRecorder.h"

#include "foundation/RunLoop.h"
#include "media/audio/AACFileWriter.h"
#include "media/audio/AudioDevices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Records by pulling: no timer runs here, and audio moves only when pump is called, which
// currentTime, updateMeters and stop each do. One pump reads the waiting samples, cuts them to the
// time limit, adds them to the meter sums and hands them to the AAC writer. A recording ends
// through stop, or by itself at the limit, on a lost input or on a write error; only the second
// way posts the finished callback. The writer exists from prepareToRecord until the recording
// ends.
double decibels(double amplitude) {
    // log10 of zero is minus infinity, so silence gets the floor value directly.
    if (amplitude <= 0)
        return -160;
    // Full scale is 0 dB: an amplitude of 0.5 gives about -6.02, and 1e-9 would give -180 and is
    // raised to -160.
    return std::clamp(20.0 * std::log10(amplitude), -160.0, 0.0);
}
} // namespace

Result<std::shared_ptr<AVAudioRecorder>, AudioError> AVAudioRecorder::initWithURL(const std::string& path,
                                                                                  const nlohmann::json& settings) {
    if (path.empty())
        return failure(makeAudioError(AudioErrorBadArgument, "no file to record to"));
    // Fetched as JSON, not as a number, so that a value of another type is refused by the check
    // below and does not throw in the conversion.
    const auto format = settings.value(AVFormatIDKey, nlohmann::json(kAudioFormatMPEG4AAC));
    const double rate = settings.value(AVSampleRateKey, 44100.0);
    const int channels = settings.value(AVNumberOfChannelsKey, 1);
    if (!format.is_number_unsigned() || format.get<std::uint32_t>() != kAudioFormatMPEG4AAC)
        return failure(makeAudioError(AudioErrorBadArgument, "only AAC recording is offered"));
    if (rate < 8000 || rate > 48000 || channels < 1 || channels > 2)
        return failure(makeAudioError(AudioErrorBadArgument, "unsupported recording rate or channel count"));
    // No file or device is touched yet. A fractional rate is cut to a whole number: 22050.7
    // becomes 22050.
    return std::shared_ptr<AVAudioRecorder>(new AVAudioRecorder(path, static_cast<int>(rate), channels));
}

AVAudioRecorder::AVAudioRecorder(std::string path, int rate, int channels)
    : path_(std::move(path)), rate_(rate), channels_(channels) {}

AVAudioRecorder::~AVAudioRecorder() {
    // Finishing pads and encodes the writer's last partial frame, which its destructor alone would
    // drop. Input not yet pumped is not fetched.
    if (writer_)
        (void)writer_->finish();
}

bool AVAudioRecorder::prepareToRecord() {
    if (writer_)
        return true;
    // Opening empties an existing file, so preparing again after a recording has ended starts the
    // file over.
    auto writer = AACFileWriter::open(path_, rate_, channels_);
    if (!writer) {
        lastError_ = writer.error();
        return false;
    }
    writer_ = std::move(writer).value();
    return true;
}

bool AVAudioRecorder::record() {
    if (recording_)
        return true;
    // The file comes before the input: if no input opens, the prepared writer stays and the next
    // attempt uses it again.
    if (!prepareToRecord())
        return false;
    auto input = AudioDevices::openInput(rate_, channels_);
    if (!input) {
        lastError_ = input.error();
        return false;
    }
    input_ = std::move(input).value();
    recording_ = true;
    return true;
}

bool AVAudioRecorder::recordForDuration(double seconds) {
    // Zero stands for no limit, which is how pump reads it.
    limitSeconds_ = seconds > 0 ? seconds : 0;
    return record();
}

void AVAudioRecorder::pump() {
    if (!recording_ || !input_)
        return;
    std::vector<std::int16_t> samples;
    input_->read(samples);
    if (limitSeconds_ > 0) {
        const auto limitFrames = static_cast<std::uint64_t>(limitSeconds_ * rate_);
        // Room counts frames, samples count all channels: 2 s at 44100 is 88200 frames, so after
        // 88000 frames 200 are left, or 400 stereo samples. Anything beyond that is thrown away
        // and not metered.
        const std::uint64_t room = limitFrames > frames_ ? limitFrames - frames_ : 0;
        samples.resize(std::min<std::size_t>(samples.size(), room * channels_));
    }
    // The channels are metered together, and the sums grow over several pumps until updateMeters
    // clears them.
    for (std::int16_t s : samples) {
        const double v = s / 32768.0;
        sumSquares_ += v * v;
        meterPeak_ = std::max(meterPeak_, std::fabs(v));
    }
    meterSamples_ += samples.size();
    frames_ += samples.size() / channels_;
    if (writer_ && !samples.empty()) {
        if (auto written = writer_->write(samples.data(), samples.size()); !written) {
            if (auto d = delegate())
                d->audioRecorderEncodeErrorDidOccur(*this, written.error());
            finishOnItsOwn(false);
            return;
        }
    }
    // The limit is tested first, so a recording that reached its full length counts as successful
    // even if the input was lost in the same pump.
    if (limitSeconds_ > 0 && frames_ >= static_cast<std::uint64_t>(limitSeconds_ * rate_))
        finishOnItsOwn(true);
    else if (input_->isLost())
        finishOnItsOwn(false);
}

// Ends a recording that stopped without stop(): the file is closed at once, the delegate hears it next turn.
// currentTime keeps the recorded length until stop().
void AVAudioRecorder::finishOnItsOwn(bool successfully) {
    recording_ = false;
    input_.reset();
    if (writer_) {
        (void)writer_->finish();
        writer_.reset();
    }
    std::weak_ptr<AVAudioRecorder> weak = weak_from_this();
    // pump may be running inside a call such as currentTime(), so the callback is posted and does
    // not run within it. If the recorder is gone by then, nothing is reported.
    RunLoop::main().post([weak, successfully] {
        if (auto self = weak.lock())
            if (auto d = self->delegate())
                d->audioRecorderDidFinishRecording(*self, successfully);
    });
}

void AVAudioRecorder::stop() {
    // Fetches the audio that arrived since the last pump, which would be lost once the input is
    // released.
    pump();
    recording_ = false;
    input_.reset();
    if (writer_) {
        (void)writer_->finish();
        writer_.reset();
    }
    frames_ = 0;
}

bool AVAudioRecorder::deleteRecording() {
    // Closes the file before it is removed, as the writer would otherwise still be writing to it.
    stop();
    return std::remove(path_.c_str()) == 0;
}

double AVAudioRecorder::currentTime() {
    pump();
    return static_cast<double>(frames_) / rate_;
}

void AVAudioRecorder::updateMeters() {
    pump();
    if (meterSamples_ == 0) {
        averagePower_ = -160;
        peakPower_ = -160;
    } else {
        // The average is the root mean square since the last update: samples all at 16384 have v =
        // 0.5 and give about -6.02 dB, the same as their peak.
        averagePower_ = decibels(std::sqrt(sumSquares_ / static_cast<double>(meterSamples_)));
        peakPower_ = decibels(meterPeak_);
    }
    sumSquares_ = 0;
    meterSamples_ = 0;
    meterPeak_ = 0;
}

// The channel number is ignored because there is one meter for all channels. With metering off the
// floor value is returned, although the sums are still gathered.
double AVAudioRecorder::averagePowerForChannel(int) const {
    return metering_ ? averagePower_ : -160;
}
double AVAudioRecorder::peakPowerForChannel(int) const {
    return metering_ ? peakPower_ : -160;
}
