// The two audio backends: clock-driven file devices of our own, and SDL2 audio on the default devices.
#include "media/audio/AudioDevices.h"

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/NSBundle.h"
#include "foundation/RunLoop.h"
#include "media/audio/AVAudioSession.h"
#include "media/audio/AudioFileReader.h"
#include "media/audio/WavFile.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

std::mutex settingsMutex;
std::optional<AudioDeviceSettings> currentSettings;

// Whole frames that fit in the given time, 0 for zero or negative time. The small addend makes up
// for rounding in the product: 4409.9999999 counts as 4410 frames, not 4409.
std::size_t framesFor(double seconds, int rate) {
    return seconds <= 0 ? 0 : static_cast<std::size_t>(std::floor(seconds * rate + 1e-6));
}

// Resamples `pcm` to the given rate and channel count (a copy when nothing changes).
std::shared_ptr<const PcmAudio> converted(const std::shared_ptr<const PcmAudio>& pcm, int rate, int channels) {
    if (!pcm || (pcm->sampleRate == rate && pcm->channels == channels))
        return pcm;
    AudioDecodeLimits unlimited{std::size_t(1) << 40, 1e9};
    // AudioFileReader does the resampling and takes file bytes, so the samples are first wrapped
    // as a WAV in memory.
    auto decoded = AudioFileReader::decode(WavFile::encode(*pcm), rate, channels, unlimited);
    if (!decoded)
        return nullptr;
    return std::make_shared<const PcmAudio>(std::move(decoded).value());
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// File backend

class FileInputStream : public AudioInputStream {
public:
    // The source must already have the given rate and channel count, since read indexes it without
    // converting. The clock starts here, so audio counts from the moment of opening, not from the
    // first read.
    FileInputStream(std::shared_ptr<const PcmAudio> source, int rate, int channels, std::uint64_t generation)
        : source_(std::move(source)), rate_(rate), channels_(channels), generation_(generation),
          start_(Clock::monotonicNow()) {}

    void read(std::vector<std::int16_t>& out) override {
        FileMicrophone& mic = FileMicrophone::shared();
        std::lock_guard lock(mic.mutex_);
        // A stream from before a disconnect or reset has an older generation and appends nothing
        // more.
        if (mic.generation_ != generation_ || !mic.connected_ || mic.nothing_)
            return;
        // The amount owed comes from the time since opening, less what was delivered before, so
        // uneven reads neither lose nor repeat frames. At 8000 Hz, reads at 0.5 s and 0.75 s
        // append 4000 and then 2000 frames.
        const std::size_t due = framesFor(Clock::monotonicNow() - start_, rate_);
        const std::size_t have = source_ ? source_->frameCount() : 0;
        // Past the end of the source, or with no source at all, the frames are zeros, so a
        // recording keeps growing in silence.
        for (std::size_t frame = delivered_; frame < due; ++frame)
            for (int c = 0; c < channels_; ++c)
                out.push_back(frame < have ? source_->samples[frame * channels_ + c] : 0);
        delivered_ = std::max(delivered_, due);
    }

    bool isLost() const override {
        FileMicrophone& mic = FileMicrophone::shared();
        std::lock_guard lock(mic.mutex_);
        // The generation keeps an old stream lost even after reconnect. A connected microphone
        // that is set to deliver nothing does not count as lost.
        return mic.generation_ != generation_ || !mic.connected_;
    }

private:
    std::shared_ptr<const PcmAudio> source_;
    const int rate_;
    const int channels_;
    const std::uint64_t generation_;
    const double start_;
    std::size_t delivered_ = 0;
};

// Plays against the clock instead of a device: the position follows from the time since play, a
// main run-loop timer marks the end, and the audio played is logged in FileSpeaker as segments,
// split where the route changes. Methods ending in Locked need the speaker's lock held by the
// caller.
class FileOutputStream : public AudioOutputStream {
public:
    FileOutputStream(std::shared_ptr<const PcmAudio> pcm, std::string label)
        : pcm_(std::move(pcm)), label_(std::move(label)) {}

    ~FileOutputStream() override {
        // Destroying a playing stream logs what it played, takes its raw pointer out of the
        // speaker's list and drops the token, so the pending timer does not touch it.
        std::lock_guard lock(speaker().mutex_);
        stopLocked();
    }

    Result<void, AudioError> play(std::size_t from, std::function<void()> onEnd) override {
        std::lock_guard lock(speaker().mutex_);
        // Playing again first logs and ends the run in progress; that run's end callback is
        // dropped, not called.
        stopLocked();
        const std::size_t total = pcm_->frameCount();
        base_ = std::min(from, total);
        segmentStart_ = base_;
        start_ = Clock::monotonicNow();
        // The session's lock is taken here while the speaker's is held. Code that holds the
        // session's lock must therefore not ask for the speaker's.
        route_ = AVAudioSession::sharedInstance().currentOutputPort();
        playing_ = true;
        onEnd_ = std::move(onEnd);
        speaker().playing_.push_back(this);
        token_ = std::make_shared<int>(0);
        std::weak_ptr<int> alive = token_;
        // From frame 12000 of 48000 at 24000 Hz the end is due in 1.5 s.
        const double remaining = static_cast<double>(total - base_) / pcm_->sampleRate;
        // The timer is not cancelled; it holds a weak reference to this run's token instead.
        // pause, a new play and the destructor drop the token, and the timer then leaves the
        // stream alone.
        RunLoop::main().postAfter(remaining, [this, alive] {
            if (alive.lock())
                reachEnd();
        });
        return {};
    }

    void pause() override {
        std::lock_guard lock(speaker().mutex_);
        stopLocked();
    }

    std::size_t position() const override {
        std::lock_guard lock(speaker().mutex_);
        return positionLocked();
    }

    bool isPlaying() const override {
        std::lock_guard lock(speaker().mutex_);
        return playing_;
    }

    void setVolume(float) override {}

    // Under the speaker's lock: closes the running segment at the current position and opens one on the new route.
    void splitForRoute() {
        if (!playing_)
            return;
        // base_ and start_ stay as they are, so the position runs on and the end timer stays
        // right. The flush comes before route_ changes, since the finished segment belongs to the
        // old route.
        const std::size_t now = positionLocked();
        flushLocked(now);
        segmentStart_ = now;
        route_ = AVAudioSession::sharedInstance().currentOutputPort();
    }

private:
    static FileSpeaker& speaker() { return FileSpeaker::shared(); }

    std::size_t positionLocked() const {
        if (!playing_)
            return base_;
        return std::min(pcm_->frameCount(), base_ + framesFor(Clock::monotonicNow() - start_, pcm_->sampleRate));
    }

    void flushLocked(std::size_t end) {
        // No empty segment is logged when nothing has played since the last flush, as when two
        // route changes fall within one frame.
        if (end <= segmentStart_)
            return;
        PlayedSegment segment;
        segment.label = label_;
        segment.route = route_;
        segment.sampleRate = pcm_->sampleRate;
        segment.channels = pcm_->channels;
        const auto ch = static_cast<std::size_t>(pcm_->channels);
        // Frames become interleaved samples: with segmentStart_ 100 and end 300, stereo audio
        // copies samples 200 to 599.
        segment.samples.assign(pcm_->samples.begin() + static_cast<std::ptrdiff_t>(segmentStart_ * ch),
                               pcm_->samples.begin() + static_cast<std::ptrdiff_t>(end * ch));
        speaker().segments_.push_back(std::move(segment));
        segmentStart_ = end;
    }

    void stopLocked() {
        if (!playing_)
            return;
        // The position must be read while playing_ is still true; afterwards positionLocked
        // returns base_, the place where this run began.
        const std::size_t now = positionLocked();
        flushLocked(now);
        base_ = now;
        playing_ = false;
        token_.reset();
        onEnd_ = nullptr;
        auto& list = speaker().playing_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }

    void reachEnd() {
        std::function<void()> onEnd;
        {
            std::lock_guard lock(speaker().mutex_);
            if (!playing_)
                return;
            const std::size_t total = pcm_->frameCount();
            flushLocked(total);
            base_ = total;
            playing_ = false;
            token_.reset();
            // Taken out under the lock and called after its release, so the callback may play this
            // stream again or destroy it; no member is touched after the call.
            onEnd.swap(onEnd_);
            auto& list = speaker().playing_;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
        }
        if (onEnd)
            onEnd();
    }

    std::shared_ptr<const PcmAudio> pcm_;
    const std::string label_;
    // Guarded by the speaker's lock.
    bool playing_ = false;
    std::size_t base_ = 0;         // position when playing last started or stopped
    std::size_t segmentStart_ = 0; // first frame of the segment not yet logged
    double start_ = 0;
    std::string route_;
    std::function<void()> onEnd_;
    std::shared_ptr<int> token_; // a pending end whose token has gone does nothing
};

FileMicrophone& FileMicrophone::shared() {
    static FileMicrophone* mic = new FileMicrophone();
    return *mic;
}

Result<void, AudioError> FileMicrophone::setInputFile(const std::string& path) {
    auto bytes = AudioFileReader::readFile(path, std::size_t(1) << 30);
    if (!bytes)
        return failure(bytes.error());
    // A WAV keeps its own rate and channels, and openInput converts it for each stream. Anything
    // else is decoded to 48000 Hz mono. A failure leaves the earlier input in place.
    auto pcm = WavFile::decode(*bytes);
    if (!pcm) {
        auto decoded = AudioFileReader::decode(*bytes, 48000, 1, AudioDecodeLimits{std::size_t(1) << 30, 1e6});
        if (!decoded)
            return failure(decoded.error());
        setInput(std::move(decoded).value());
        return {};
    }
    setInput(std::move(pcm).value());
    return {};
}

void FileMicrophone::setInput(PcmAudio pcm) {
    std::lock_guard lock(mutex_);
    // Open streams keep the audio they were given; the new input is heard by streams opened from
    // now on.
    input_ = std::make_shared<const PcmAudio>(std::move(pcm));
}

void FileMicrophone::setSilent() {
    std::lock_guard lock(mutex_);
    // Streams opened without an input still deliver zeros at the clock's pace, so a recording gets
    // longer; setDeliversNothing holds back the samples themselves.
    input_.reset();
}

void FileMicrophone::setDeliversNothing(bool nothing) {
    std::lock_guard lock(mutex_);
    nothing_ = nothing;
}

void FileMicrophone::disconnect() {
    {
        std::lock_guard lock(mutex_);
        connected_ = false;
        // Makes open streams lost for good: reconnect does not restore the number, so their owners
        // have to open new ones.
        ++generation_;
    }
    AVAudioSession::sharedInstance().postRouteChange(AVAudioSessionRouteChangeReasonOldDeviceUnavailable);
}

void FileMicrophone::reconnect() {
    {
        std::lock_guard lock(mutex_);
        connected_ = true;
    }
    AVAudioSession::sharedInstance().postRouteChange(AVAudioSessionRouteChangeReasonNewDeviceAvailable);
}

void FileMicrophone::reset() {
    std::lock_guard lock(mutex_);
    input_.reset();
    nothing_ = false;
    connected_ = true;
    ++generation_;
}

FileSpeaker& FileSpeaker::shared() {
    static FileSpeaker* speaker = new FileSpeaker();
    return *speaker;
}

std::vector<PlayedSegment> FileSpeaker::segments() const {
    std::lock_guard lock(mutex_);
    return segments_;
}

void FileSpeaker::clear() {
    std::lock_guard lock(mutex_);
    // Playing streams stay listed, and the part they have not logged yet still arrives later.
    segments_.clear();
}

void FileSpeaker::routeChanged() {
    std::lock_guard lock(mutex_);
    for (FileOutputStream* stream : playing_)
        stream->splitForRoute();
}

// ---------------------------------------------------------------------------------------------------------------
// SDL backend

namespace {

std::mutex sdlMutex;
bool sdlReady = false;
std::atomic<bool> microphoneFallbackLogged{false}, speakerFallbackLogged{false};

void logOnce(std::atomic<bool>& logged, const std::string& line) {
    if (!logged.exchange(true))
        LOG_INFO("audio: {}", line);
}

Result<void, AudioError> ensureSdl(const std::string& driver) {
    std::lock_guard lock(sdlMutex);
    // The driver of the first successful start stays in use; a later call with another name
    // changes nothing. A failed start is not remembered, so the next call tries again.
    if (sdlReady)
        return {};
    // SDL reads the hint while it starts the audio subsystem, so it has to be set first.
    if (!driver.empty())
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return failure(makeAudioError(AudioErrorDevice, std::string("no audio driver: ") + SDL_GetError()));
    sdlReady = true;
    return {};
}

class SdlInputStream : public AudioInputStream {
public:
    static Result<std::unique_ptr<AudioInputStream>, AudioError> open(int rate, int channels) {
        auto stream = std::unique_ptr<SdlInputStream>(new SdlInputStream());
        SDL_AudioSpec want{};
        want.freq = rate;
        want.format = AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(channels);
        want.samples = 1024;
        want.callback = &SdlInputStream::callback;
        // The callback keeps this raw address. The stream lives on the heap, so passing on the
        // unique_ptr does not move it.
        want.userdata = stream.get();
        SDL_AudioSpec have{};
        // With no changes allowed, SDL converts to the requested format itself, so the format in
        // have needs no check. The device opens paused and captures only once it is unpaused
        // below.
        stream->device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
        if (stream->device_ == 0)
            return failure(makeAudioError(AudioErrorDevice, std::string("no microphone: ") + SDL_GetError()));
        SDL_PauseAudioDevice(stream->device_, 0);
        return std::unique_ptr<AudioInputStream>(std::move(stream));
    }
    ~SdlInputStream() override {
        if (device_)
            SDL_CloseAudioDevice(device_);
    }
    void read(std::vector<std::int16_t>& out) override {
        std::lock_guard lock(mutex_);
        out.insert(out.end(), buffer_.begin(), buffer_.end());
        buffer_.clear();
    }
    bool isLost() const override { return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED; }

private:
    SdlInputStream() = default;
    static void callback(void* self, Uint8* data, int length) {
        auto* me = static_cast<SdlInputStream*>(self);
        std::lock_guard lock(me->mutex_);
        const auto* samples = reinterpret_cast<const std::int16_t*>(data);
        // The length is in bytes: 1024 stereo frames arrive as 4096 bytes, which is 2048 samples.
        me->buffer_.insert(me->buffer_.end(), samples, samples + length / 2);
    }
    SDL_AudioDeviceID device_ = 0;
    std::mutex mutex_;
    std::vector<std::int16_t> buffer_;
};

// Feeds samples to SDL's audio thread. SDL holds the device lock while callback runs, so play and
// pause take that lock to change several fields as one step; position, playing state and volume
// are atomic and can be read without it.
class SdlOutputStream : public AudioOutputStream {
public:
    // False when the driver knows it has no playback device (a driver that cannot count them is trusted).
    static bool deviceAvailable() { return SDL_GetNumAudioDevices(0) != 0; }
    explicit SdlOutputStream(std::shared_ptr<const PcmAudio> pcm) : pcm_(std::move(pcm)) {}
    ~SdlOutputStream() override {
        if (device_)
            SDL_CloseAudioDevice(device_); // waits for a running callback
    }

    Result<void, AudioError> play(std::size_t from, std::function<void()> onEnd) override {
        // The device opens on the first play and stays open through pauses, so a failure to open
        // it shows up here and not in the constructor.
        if (!device_) {
            SDL_AudioSpec want{};
            want.freq = pcm_->sampleRate;
            want.format = AUDIO_S16SYS;
            want.channels = static_cast<Uint8>(pcm_->channels);
            want.samples = 1024;
            want.callback = &SdlOutputStream::callback;
            want.userdata = this;
            SDL_AudioSpec have{};
            device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (device_ == 0)
                return failure(makeAudioError(AudioErrorDevice, std::string("no speaker: ") + SDL_GetError()));
        }
        SDL_LockAudioDevice(device_);
        position_ = std::min(from, pcm_->frameCount());
        endPosted_ = false;
        // A new token also cancels an end that the previous run has posted but the main loop has
        // not run yet; otherwise that end would call the new callback too early.
        token_ = std::make_shared<int>(0);
        onEnd_ = std::move(onEnd);
        playing_ = true;
        SDL_UnlockAudioDevice(device_);
        SDL_PauseAudioDevice(device_, 0);
        return {};
    }
    void pause() override {
        if (!device_)
            return;
        SDL_PauseAudioDevice(device_, 1);
        SDL_LockAudioDevice(device_);
        playing_ = false;
        // The end may already be queued on the main loop; without the token it does nothing. The
        // position stays, so a caller can resume from it.
        token_.reset();
        SDL_UnlockAudioDevice(device_);
    }
    std::size_t position() const override { return position_.load(); }
    bool isPlaying() const override { return playing_.load(); }
    // With a factor of at most 1.0, the samples scaled in callback stay within 16 bits.
    void setVolume(float volume) override { volume_ = std::clamp(volume, 0.0f, 1.0f); }

private:
    static void callback(void* self, Uint8* data, int length) {
        auto* me = static_cast<SdlOutputStream*>(self);
        auto* out = reinterpret_cast<std::int16_t*>(data);
        const std::size_t want = static_cast<std::size_t>(length) / 2;
        const auto ch = static_cast<std::size_t>(me->pcm_->channels);
        const std::size_t total = me->pcm_->frameCount();
        std::size_t pos = me->position_.load();
        std::size_t i = 0;
        if (me->playing_) {
            const float volume = me->volume_.load();
            // i counts samples and pos counts frames. With 300 stereo frames left and room for
            // 2048 samples, the loop stops at i = 600 and the memset below clears the other 1448
            // samples, 2896 bytes. When not playing, i stays 0 and the whole buffer is silence.
            for (; i < want && pos < total; i += ch, ++pos)
                for (std::size_t c = 0; c < ch && i + c < want; ++c)
                    out[i + c] = static_cast<std::int16_t>(me->pcm_->samples[pos * ch + c] * volume);
            me->position_ = pos;
        }
        std::memset(out + i, 0, (want - i) * 2);
        // Reached once per run, when the last frame has been copied out. playing_ falls here, so
        // isPlaying reads false before the end callback runs.
        if (me->playing_ && pos >= total && !me->endPosted_) {
            me->endPosted_ = true;
            me->playing_ = false;
            std::weak_ptr<int> alive = me->token_;
            // The end callback belongs on the main thread. A stream destroyed, paused or restarted
            // in the meantime has dropped this token, so me is not touched.
            RunLoop::main().post([me, alive] {
                if (!alive.lock())
                    return;
                std::function<void()> onEnd;
                // Swapped out first, because the callback may call play, which stores a new
                // onEnd_, or destroy the stream.
                onEnd.swap(me->onEnd_);
                if (onEnd)
                    onEnd();
            });
        }
    }

    std::shared_ptr<const PcmAudio> pcm_;
    SDL_AudioDeviceID device_ = 0;
    std::atomic<std::size_t> position_{0};
    std::atomic<bool> playing_{false};
    std::atomic<float> volume_{1.0f};
    bool endPosted_ = false;      // under the device lock
    std::shared_ptr<int> token_;  // main thread; the callback only copies a weak reference under the device lock
    std::function<void()> onEnd_; // main thread
};

} // namespace

// ---------------------------------------------------------------------------------------------------------------

std::string AudioDevices::microphoneFallbackFile() {
    if (const char* path = std::getenv("QUILLORY_MICROPHONE_FILE"); path && *path)
        return path;
    return NSBundle::mainBundle().resourcePath() + "/sounds/microphone.wav";
}

Result<std::unique_ptr<AudioInputStream>, AudioError> AudioDevices::openFallbackInput(int sampleRate, int channels,
                                                                                      const AudioError& deviceError) {
    const std::string path = microphoneFallbackFile();
    auto pcm = AudioFileReader::decodeFile(path, sampleRate, channels, AudioDecodeLimits{});
    if (!pcm) {
        LOG_WARN("no microphone ({}) and no microphone file {}: {}", deviceError.localizedDescription, path,
                 pcm.error().localizedDescription);
        return failure(makeAudioError(AudioErrorDevice, kNoMicrophoneText));
    }
    logOnce(microphoneFallbackLogged,
            "no microphone (" + deviceError.localizedDescription + "): recording hears " + path);
    FileMicrophone& mic = FileMicrophone::shared();
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mic.mutex_);
        generation = mic.generation_;
    }
    // Carries FileMicrophone's current generation, so its disconnect and reset end this stream
    // like one of the file backend.
    return std::unique_ptr<AudioInputStream>(new FileInputStream(
        std::make_shared<const PcmAudio>(std::move(pcm).value()), sampleRate, channels, generation));
}

AudioDeviceSettings AudioDevices::settingsFromEnvironment() {
    AudioDeviceSettings s;
    if (const char* backend = std::getenv("QUILLORY_AUDIO_BACKEND"); backend && std::strcmp(backend, "file") == 0)
        s.backend = AudioBackend::file;
    if (const char* driver = std::getenv("QUILLORY_AUDIO_DRIVER"))
        s.sdlDriver = driver;
    return s;
}

void AudioDevices::configure(const AudioDeviceSettings& settings) {
    std::lock_guard lock(settingsMutex);
    currentSettings = settings;
}

AudioDeviceSettings AudioDevices::settings() {
    std::lock_guard lock(settingsMutex);
    // The environment is read here at most once, and not at all when configure came first.
    if (!currentSettings)
        currentSettings = settingsFromEnvironment();
    return *currentSettings;
}

void AudioDevices::useFileBackend() {
    configure(AudioDeviceSettings{AudioBackend::file, ""});
    // This removes the input as well, so setInput or setInputFile has to come after this call.
    FileMicrophone::shared().reset();
    FileSpeaker::shared().clear();
}

Result<std::unique_ptr<AudioInputStream>, AudioError> AudioDevices::openInput(int sampleRate, int channels) {
    if (sampleRate < 8000 || sampleRate > 96000 || channels < 1 || channels > 2)
        return failure(makeAudioError(AudioErrorBadArgument, "unsupported capture format"));
    const AudioDeviceSettings s = settings();
    if (s.backend == AudioBackend::sdl) {
        // Either failure, SDL not starting or the device not opening, leads to the fallback file.
        // The file backend below has no fallback: a disconnected microphone is an error.
        auto ready = ensureSdl(s.sdlDriver);
        auto opened = ready ? SdlInputStream::open(sampleRate, channels)
                            : Result<std::unique_ptr<AudioInputStream>, AudioError>(failure(ready.error()));
        if (opened)
            return opened;
        return openFallbackInput(sampleRate, channels, opened.error());
    }
    FileMicrophone& mic = FileMicrophone::shared();
    std::shared_ptr<const PcmAudio> source;
    std::uint64_t generation = 0;
    {
        // Source and generation are taken under one lock, and the conversion runs after it. If the
        // microphone is disconnected in between, the older generation makes the new stream lost
        // from the start.
        std::lock_guard lock(mic.mutex_);
        if (!mic.connected_)
            return failure(makeAudioError(AudioErrorDevice, "no microphone connected"));
        source = mic.input_;
        generation = mic.generation_;
    }
    return std::unique_ptr<AudioInputStream>(
        new FileInputStream(converted(source, sampleRate, channels), sampleRate, channels, generation));
}

Result<std::unique_ptr<AudioOutputStream>, AudioError> AudioDevices::openOutput(std::shared_ptr<const PcmAudio> pcm,
                                                                                const std::string& label) {
    // FileOutputStream divides by the sample rate, so zero has to be refused here.
    if (!pcm || pcm->sampleRate <= 0 || pcm->channels < 1 || pcm->channels > 2)
        return failure(makeAudioError(AudioErrorBadArgument, "nothing to play"));
    const AudioDeviceSettings s = settings();
    if (s.backend == AudioBackend::sdl) {
        auto ready = ensureSdl(s.sdlDriver);
        if (ready && SdlOutputStream::deviceAvailable())
            return std::unique_ptr<AudioOutputStream>(new SdlOutputStream(std::move(pcm)));
        // No speaker (a server, a virtual machine): the sound plays to the file speaker on the clock, so a player
        // still reaches its end.
        logOnce(speakerFallbackLogged, "no speaker (" +
                                           (ready ? std::string(SDL_GetError()) : ready.error().localizedDescription) +
                                           "): sounds play silently");
        return std::unique_ptr<AudioOutputStream>(new FileOutputStream(std::move(pcm), label));
    }
    return std::unique_ptr<AudioOutputStream>(new FileOutputStream(std::move(pcm), label));
}

void AudioDevices::outputRouteDidChange(const std::string&) {
    // The port argument is unused: playing file streams read the route from the session, which
    // must have stored the new category already. SDL streams are not in the speaker's list and
    // play on unchanged.
    FileSpeaker::shared().routeChanged();
}
