// AVAudioRecorder: records the microphone (AudioDevices) into an AAC file, with input metering and an optional
// length limit.
//
// The recorder pulls: every call that reads its state (currentTime, updateMeters, stop) first takes the samples the
// device delivered since the last call and encodes them, so the file grows while the owner's timers read the level
// and the length. Its length is the audio actually captured, so a microphone that delivers nothing records 0 s.
// When the length limit is reached or the device goes away, recording ends by itself: the file is closed and the
// delegate hears audioRecorderDidFinishRecording (successfully NO for a lost device) on a later run-loop turn.
//
// Main thread only. Made by initWithURL, which returns the owner; the delegate is held weakly.
#pragma once

#include "foundation/Result.h"
#include "media/audio/AudioTypes.h"

#include <nlohmann/json.hpp>

#include <optional>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AACFileWriter;
class AudioInputStream;
class AVAudioRecorder;

// Setting keys and the one format the recorder writes.
inline const std::string AVFormatIDKey = "AVFormatIDKey";
inline const std::string AVSampleRateKey = "AVSampleRateKey";
inline const std::string AVLinearPCMBitDepthKey = "AVLinearPCMBitDepthKey";
inline const std::string AVNumberOfChannelsKey = "AVNumberOfChannelsKey";
inline constexpr std::uint32_t kAudioFormatMPEG4AAC = 0x61616320; // "aac "

class AVAudioRecorderDelegate {
public:
    virtual ~AVAudioRecorderDelegate() = default;
    virtual void audioRecorderDidFinishRecording(AVAudioRecorder&, bool /*successfully*/) {}
    virtual void audioRecorderEncodeErrorDidOccur(AVAudioRecorder&, const AudioError&) {}
};

class AVAudioRecorder : public std::enable_shared_from_this<AVAudioRecorder> {
public:
    // Checks the settings (AAC, 8000 to 48000 Hz, 1 or 2 channels) and the path; the file is made by
    // prepareToRecord or record.
    [[nodiscard]] static Result<std::shared_ptr<AVAudioRecorder>, AudioError>
    initWithURL(const std::string& path, const nlohmann::json& settings);
    ~AVAudioRecorder();
    AVAudioRecorder(const AVAudioRecorder&) = delete;
    AVAudioRecorder& operator=(const AVAudioRecorder&) = delete;

    const std::string& url() const { return path_; }
    std::shared_ptr<AVAudioRecorderDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<AVAudioRecorderDelegate>& delegate) { delegate_ = delegate; }

    // Creates the file; false when it cannot be written.
    bool prepareToRecord();
    // Opens the microphone and starts; false when the file or the device cannot be opened.
    bool record();
    bool recordForDuration(double seconds);
    // Ends the recording and closes the file. currentTime reads 0 afterwards.
    void stop();
    // Stops if needed and removes the file.
    bool deleteRecording();
    bool isRecording() const { return recording_; }
    // The length recorded so far, in seconds.
    double currentTime();

    bool isMeteringEnabled() const { return metering_; }
    void setMeteringEnabled(bool enabled) { metering_ = enabled; }
    // Measures the samples that arrived since the last update.
    void updateMeters();
    // Decibels relative to full scale, from -160 (silence or no samples) to 0, as of the last updateMeters.
    double averagePowerForChannel(int channel) const;
    double peakPowerForChannel(int channel) const;

    // The last failure of prepareToRecord or record.
    const std::optional<AudioError>& lastError() const { return lastError_; }

private:
    AVAudioRecorder(std::string path, int rate, int channels);
    void pump();
    void finishOnItsOwn(bool successfully);

    const std::string path_;
    const int rate_;
    const int channels_;
    std::weak_ptr<AVAudioRecorderDelegate> delegate_;
    std::unique_ptr<AACFileWriter> writer_;
    std::unique_ptr<AudioInputStream> input_;
    bool recording_ = false;
    bool metering_ = false;
    double limitSeconds_ = 0; // 0: none
    std::uint64_t frames_ = 0;
    double sumSquares_ = 0; // since the last updateMeters
    std::uint64_t meterSamples_ = 0;
    double meterPeak_ = 0;
    double averagePower_ = -160;
    double peakPower_ = -160;
    std::optional<AudioError> lastError_;
};
