// AVAudioPlayer: plays one audio file or block of file bytes through AudioDevices.
//
// Creation decodes the whole file through AudioFileReader, with its size and duration limits, so bytes that do not
// decode fail here and never reach a device. A player that reaches its end reports audioPlayerDidFinishPlaying on
// the main run loop and rewinds to 0. An interruption that begins (AVAudioSessionInterruptionNotification) pauses a
// playing player and reports audioPlayerBeginInterruption.
//
// Main thread only. Made by a factory that returns the owner; the delegate is held weakly.
#pragma once

#include "foundation/Result.h"
#include "media/audio/AudioFileReader.h"
#include "media/audio/AudioTypes.h"

#include <memory>
#include <string>
#include <vector>

class AudioOutputStream;
class AVAudioPlayer;

class AVAudioPlayerDelegate {
public:
    virtual ~AVAudioPlayerDelegate() = default;
    virtual void audioPlayerDidFinishPlaying(AVAudioPlayer&, bool /*successfully*/) {}
    virtual void audioPlayerBeginInterruption(AVAudioPlayer&) {}
};

class AVAudioPlayer : public std::enable_shared_from_this<AVAudioPlayer> {
public:
    // The rate and channel count every player decodes to.
    static constexpr int kPlaybackRate = 44100;
    static constexpr int kPlaybackChannels = 1;

    [[nodiscard]] static Result<std::shared_ptr<AVAudioPlayer>, AudioError>
    initWithContentsOfURL(const std::string& path, const AudioDecodeLimits& limits = {});
    [[nodiscard]] static Result<std::shared_ptr<AVAudioPlayer>, AudioError>
    initWithData(const std::vector<std::uint8_t>& bytes, const AudioDecodeLimits& limits = {});
    ~AVAudioPlayer();
    AVAudioPlayer(const AVAudioPlayer&) = delete;
    AVAudioPlayer& operator=(const AVAudioPlayer&) = delete;

    std::shared_ptr<AVAudioPlayerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<AVAudioPlayerDelegate>& delegate) { delegate_ = delegate; }
    void clearDelegate() { delegate_.reset(); }

    // Opens the output device; false when none can be opened.
    bool prepareToPlay();
    // Starts or resumes at currentTime; false when no device can be opened.
    bool play();
    void pause();
    // Stops playing; currentTime stays where it was.
    void stop();
    bool isPlaying() const;

    double duration() const;
    double currentTime() const;
    // Moves the position (clamped to 0..duration); a playing player goes on from there.
    void setCurrentTime(double seconds);
    float volume() const { return volume_; }
    void setVolume(float volume);

    // A name for the sound in logs and in the file speaker (the file name, or "data").
    const std::string& label() const { return label_; }

private:
    AVAudioPlayer(PcmAudio pcm, std::string label);
    static Result<std::shared_ptr<AVAudioPlayer>, AudioError> make(Result<PcmAudio, AudioError> pcm, std::string label);
    void didReachEnd();
    void interruptionBegan();

    std::shared_ptr<const PcmAudio> pcm_;
    std::string label_;
    std::weak_ptr<AVAudioPlayerDelegate> delegate_;
    std::unique_ptr<AudioOutputStream> stream_;
    std::size_t position_ = 0; // while not playing
    float volume_ = 1.0f;
};
