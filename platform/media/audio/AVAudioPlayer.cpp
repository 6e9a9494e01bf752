// Playback of decoded files through an output stream.
#include "media/audio/AVAudioPlayer.h"

#include "foundation/NSNotificationCenter.h"
#include "media/audio/AVAudioSession.h"
#include "media/audio/AudioDevices.h"

#include <algorithm>
#include <cmath>

// Decoded audio is kept in memory as a whole and played through an output stream that is opened on
// first need and then kept. Both factories end in make, which passes a decoding error on or builds
// the player and subscribes it to session interruptions, reacting only to type 1. The position has
// two homes: the stream while it plays, position_ otherwise, so pausing, seeking and reaching the
// end each bring position_ up to date. Callbacks hold the player weakly and do nothing once it is
// gone.
Result<std::shared_ptr<AVAudioPlayer>, AudioError> AVAudioPlayer::make(Result<PcmAudio, AudioError> pcm,
                                                                       std::string label) {
    if (!pcm)
        return failure(pcm.error());
    auto player = std::shared_ptr<AVAudioPlayer>(new AVAudioPlayer(std::move(pcm).value(), std::move(label)));
    std::weak_ptr<AVAudioPlayer> weak = player;
    NSNotificationCenter::defaultCenter().addObserver(
        player, AVAudioSessionInterruptionNotification, [weak](const NSNotification& n) {
            auto self = weak.lock();
            if (self && n.userInfo.value(AVAudioSessionInterruptionTypeKey, 0) == 1)
                self->interruptionBegan();
        });
    return player;
}

Result<std::shared_ptr<AVAudioPlayer>, AudioError>
AVAudioPlayer::initWithContentsOfURL(const std::string& path, const AudioDecodeLimits& limits) {
    // The label is the part after the last slash: "/tmp/a.aac" gives "a.aac", and a path without a
    // slash is used whole.
    const auto slash = path.find_last_of('/');
    return make(AudioFileReader::decodeFile(path, kPlaybackRate, kPlaybackChannels, limits),
                slash == std::string::npos ? path : path.substr(slash + 1));
}

Result<std::shared_ptr<AVAudioPlayer>, AudioError> AVAudioPlayer::initWithData(const std::vector<std::uint8_t>& bytes,
                                                                               const AudioDecodeLimits& limits) {
    return make(AudioFileReader::decode(bytes, kPlaybackRate, kPlaybackChannels, limits), "data");
}

// The samples are shared and const, so an output stream can refer to them without a copy and
// nobody changes them during playback.
AVAudioPlayer::AVAudioPlayer(PcmAudio pcm, std::string label)
    : pcm_(std::make_shared<const PcmAudio>(std::move(pcm))), label_(std::move(label)) {}

AVAudioPlayer::~AVAudioPlayer() {
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

bool AVAudioPlayer::prepareToPlay() {
    if (stream_)
        return true;
    auto stream = AudioDevices::openOutput(pcm_, label_);
    if (!stream)
        return false;
    stream_ = std::move(stream).value();
    // setVolume may have been called before there was a stream; the remembered value is applied
    // here.
    stream_->setVolume(volume_);
    return true;
}

bool AVAudioPlayer::play() {
    if (isPlaying())
        return true;
    if (!prepareToPlay())
        return false;
    // The player owns the stream, so a strong pointer in a callback kept by that stream would keep
    // both alive for good.
    std::weak_ptr<AVAudioPlayer> weak = weak_from_this();
    auto started = stream_->play(position_, [weak] {
        if (auto self = weak.lock())
            self->didReachEnd();
    });
    return started.ok();
}

void AVAudioPlayer::pause() {
    if (!stream_)
        return;
    stream_->pause();
    // Read after the stream is paused, so that the stored frame is where the sound stopped; the
    // next play() starts from it.
    position_ = stream_->position();
}

void AVAudioPlayer::stop() {
    pause();
}

bool AVAudioPlayer::isPlaying() const {
    return stream_ && stream_->isPlaying();
}

double AVAudioPlayer::duration() const {
    return pcm_->duration();
}

double AVAudioPlayer::currentTime() const {
    const std::size_t frame = isPlaying() ? stream_->position() : position_;
    return static_cast<double>(frame) / pcm_->sampleRate;
}

void AVAudioPlayer::setCurrentTime(double seconds) {
    const double clamped = std::clamp(seconds, 0.0, duration());
    // Seconds become the nearest frame: 1.5 s at 44100 is frame 66150. The min below stops
    // rounding from going past the last frame.
    const auto frame = static_cast<std::size_t>(std::llround(clamped * pcm_->sampleRate));
    const bool wasPlaying = isPlaying();
    // The stream must be paused first, since play() returns at once while playing and would ignore
    // the new position.
    if (wasPlaying)
        stream_->pause();
    position_ = std::min(frame, pcm_->frameCount());
    if (wasPlaying)
        (void)play();
}

void AVAudioPlayer::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (stream_)
        stream_->setVolume(volume_);
}

void AVAudioPlayer::didReachEnd() {
    // Rewound before the delegate is told, so a stream started from the callback begins at frame
    // 0.
    position_ = 0;
    if (auto d = delegate())
        d->audioPlayerDidFinishPlaying(*this, true);
}

void AVAudioPlayer::interruptionBegan() {
    if (!isPlaying())
        return;
    // Pausing first means the delegate already finds the player stopped, with its position saved.
    // A player that was not playing reports nothing.
    pause();
    if (auto d = delegate())
        d->audioPlayerBeginInterruption(*this);
}
