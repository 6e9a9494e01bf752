// AudioDevices: where sound comes from and goes to. Two backends, chosen explicitly:
//
// - sdl: the machine's default capture and playback devices through SDL2 audio. The SDL driver is a setting too
//   (QUILLORY_AUDIO_DRIVER: "pulseaudio", "alsa", "disk", "dummy"...; empty lets SDL choose), so a machine without
//   a sound card fails to open a device at once instead of waiting for one.
//   Where the machine has no capture device (a server, a virtual machine), the microphone hears a sound file
//   instead, in real time: QUILLORY_MICROPHONE_FILE, else the bundle's "sounds/microphone.wav"; with neither a
//   device nor a readable file, opening fails with kNoMicrophoneText. Where it has no playback device, sounds play
//   to the file speaker (silently, on the clock), so a player still reaches its end. Each fallback logs once.
// - file: devices of our own that need no sound card. The microphone hears a file (FileMicrophone) and the speaker
//   collects what is played, with the route it went to (FileSpeaker). Both run on the process clock: a stream
//   delivers or consumes exactly (clock time elapsed x rate) frames, so under a ManualClock a recording or a playback
//   lasts exactly as long as the test moves the clock.
//
// The backend comes from QUILLORY_AUDIO_BACKEND ("file" or "sdl"; "sdl" when unset) at first use, or from
// configure(). Streams are made on the main thread and used there; SDL's callbacks run on SDL's audio thread and only
// touch the stream's own locked buffers.
#pragma once

#include "foundation/Result.h"
#include "media/audio/AudioTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

enum class AudioBackend { file, sdl };

// What a failed microphone says when the machine has neither a capture device nor a microphone file.
inline constexpr const char* kNoMicrophoneText = "没有可用的麦克风，也没有可代替的声音文件";

struct AudioDeviceSettings {
    AudioBackend backend = AudioBackend::sdl;
    std::string sdlDriver; // empty: SDL's own choice
};

// One open capture: samples arrive while it lives.
class AudioInputStream {
public:
    virtual ~AudioInputStream() = default;
    // Appends to `out` the interleaved samples that arrived since the last call.
    virtual void read(std::vector<std::int16_t>& out) = 0;
    // The device went away; nothing more will arrive.
    virtual bool isLost() const = 0;
};

// One sound being played from a block of samples that the stream shares.
class AudioOutputStream {
public:
    virtual ~AudioOutputStream() = default;
    // Plays from frame `from` on. `onEnd` runs once, on the main run loop, when the last frame has played (not after
    // pause() or the stream's destruction).
    [[nodiscard]] virtual Result<void, AudioError> play(std::size_t from, std::function<void()> onEnd) = 0;
    // Stops where it is; position() stays where it stopped.
    virtual void pause() = 0;
    virtual std::size_t position() const = 0;
    virtual bool isPlaying() const = 0;
    virtual void setVolume(float volume) = 0;
};

class AudioDevices {
public:
    AudioDevices() = delete;

    static AudioDeviceSettings settingsFromEnvironment();
    static void configure(const AudioDeviceSettings& settings);
    static AudioDeviceSettings settings();
    // Shorthand for tests: the file backend with a silent, connected microphone and an empty speaker log.
    static void useFileBackend();

    // Opens the microphone at `sampleRate` x `channels` and starts capturing.
    [[nodiscard]] static Result<std::unique_ptr<AudioInputStream>, AudioError> openInput(int sampleRate, int channels);
    // A stream over `pcm` (not yet playing). `label` names the sound in the file speaker's log.
    [[nodiscard]] static Result<std::unique_ptr<AudioOutputStream>, AudioError>
    openOutput(std::shared_ptr<const PcmAudio> pcm, const std::string& label);

    // The session's output port changed (called by AVAudioSession): the file speaker starts new log segments.
    static void outputRouteDidChange(const std::string& port);

    // The sound file the SDL backend's microphone hears where there is no capture device.
    static std::string microphoneFallbackFile();

private:
    static Result<std::unique_ptr<AudioInputStream>, AudioError> openFallbackInput(int sampleRate, int channels,
                                                                                   const AudioError& deviceError);
};

// The file backend's microphone. By default it is connected and hears silence.
class FileMicrophone {
public:
    static FileMicrophone& shared();
    // From now on, streams that open hear this file (any format the reader decodes, resampled to the stream's
    // rate), then silence after its end.
    [[nodiscard]] Result<void, AudioError> setInputFile(const std::string& path);
    void setInput(PcmAudio pcm);
    void setSilent();
    // A connected microphone that delivers no samples at all.
    void setDeliversNothing(bool nothing);
    // The device goes away: open streams report isLost(), new ones fail to open. reconnect() brings it back.
    void disconnect();
    void reconnect();
    void reset();

private:
    friend class AudioDevices;
    friend class FileInputStream;
    FileMicrophone() = default;
    mutable std::mutex mutex_;
    std::shared_ptr<const PcmAudio> input_;
    bool nothing_ = false;
    bool connected_ = true;
    std::uint64_t generation_ = 0; // bumped by disconnect(): streams of an earlier generation are lost
};

// What the file backend's speaker played: one segment per continuous stretch of one sound on one route.
struct PlayedSegment {
    std::string label;
    std::string route;
    int sampleRate = 0;
    int channels = 1;
    std::vector<std::int16_t> samples;
    double duration() const {
        return sampleRate > 0 && channels > 0 ? static_cast<double>(samples.size()) / channels / sampleRate : 0;
    }
};

class FileSpeaker {
public:
    static FileSpeaker& shared();
    // Segments finished so far (a sound still playing appears once it pauses, ends, or the route changes).
    std::vector<PlayedSegment> segments() const;
    void clear();

private:
    friend class FileOutputStream;
    friend class AudioDevices;
    FileSpeaker() = default;
    void routeChanged();
    mutable std::mutex mutex_;
    std::vector<PlayedSegment> segments_;
    std::vector<class FileOutputStream*> playing_;
};
