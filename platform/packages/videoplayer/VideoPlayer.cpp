/*
 * Plays a video by decoding on a thread of its own and showing pictures and sound from the main
 * thread. prepareToPlay() starts the decoder, which fills a bounded buffer under its mutex and
 * waits on `room` when that is full. On the main thread tick() takes out the pictures that are
 * due, hands sound to the output in chunks and posts progress. Time comes from an anchor position
 * plus the monotonic clock, and it stands still while paused or stalled. finish() ends playback
 * for good, and shutdown() stops and joins the thread.
 */
#include "packages/videoplayer/VideoPlayer.h"

#include "foundation/Clock.h"
#include "foundation/Contract.h"
#include "foundation/ExternalWork.h"
#include "foundation/Log.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSTimer.h"
#include "foundation/RunLoop.h"
#include "media/audio/AudioDevices.h"
#include "media/video/AVPlayer.h"
#include "media/video/FFmpegMedia.h"
#include "packages/videoplayer/VideoCacheFile.h"
#include "packages/videoplayer/VideoRangeLoader.h"

extern "C" {
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace {

constexpr double kTickInterval = 1.0 / 60;
constexpr int kSoundRate = 44100;
constexpr int kSoundChannels = 2;
constexpr double kSoundChunkSeconds = 1.0;
constexpr double kSoundLead = 1.2; // sound decoded ahead of the pictures, so a whole chunk can be handed out
// Bounds the pictures kept while waiting for sound. A 1920 x 1080 picture takes 8,294,400 bytes,
// so three stay below the limit and a fourth passes it.
constexpr std::size_t kMaxPictureBytes = 24u * 1024 * 1024;

std::atomic<std::size_t> livePlayers{0};

// Counts four bytes per pixel. The same sum is added when a picture is queued and subtracted when
// it is taken, so pictureBytes returns to zero with an empty queue.
std::size_t bytesOf(const UIImagePtr& image) {
    return image ? static_cast<std::size_t>(image->size().width * image->size().height * 4) : 0;
}
constexpr double kStallGap = 0.1; // a picture this late means the decoder is waiting for bytes
constexpr double kProgressPerSecond = 4;

// The demuxer's bytes, from the loader; remembers why a read failed (a broken-off stream, not the end).
class LoaderSource : public ffmedia::ByteSource {
public:
    explicit LoaderSource(std::shared_ptr<VideoRangeLoader> loader) : loader_(std::move(loader)) {}
    int read(std::int64_t offset, std::uint8_t* buffer, int size) override {
        auto got = loader_->read(offset, buffer, size);
        if (!got) {
            // FFmpeg gets just an error number, so the loader's message is kept here for run() to
            // report.
            error = got.error().message;
            return AVERROR(EIO);
        }
        return got.value();
    }
    std::int64_t length() override { return loader_->length(); }
    std::optional<std::string> error;

private:
    std::shared_ptr<VideoRangeLoader> loader_;
};

struct SwrDeleter {
    // swr_free wants the address of the pointer, which it sets to null; here that is the local
    // copy.
    void operator()(SwrContext* s) const { swr_free(&s); }
};

} // namespace

// The decoder thread and what it hands to the main thread, under `mutex`.
struct VideoPlayer::Decoder {
    struct Picture {
        double at; // played time: seconds since the start, growing across loops
        UIImagePtr image;
    };
    std::mutex mutex;
    std::condition_variable room;
    std::deque<Picture> pictures;
    std::size_t pictureBytes = 0;
    std::vector<std::int16_t> sound; // interleaved, kSoundRate x kSoundChannels
    double soundStart = -1;          // played time of sound[0]; -1 before any
    bool ended = false;
    std::optional<std::string> error;
    bool stop = false;
    std::optional<ExternalWork> filling; // held while the buffer is being filled

    std::shared_ptr<VideoRangeLoader> loader;
    std::thread thread;
    bool loop = false;
    int maxWidth = 0, maxHeight = 0;

    bool hasSound = false;
    std::weak_ptr<VideoPlayer> owner;

    void run();
    // Under `mutex`: the buffer has room: fewer pictures than kMaxBufferedPictures, or (with sound) less than
    // kSoundLead seconds of sound ahead of the next picture and fewer than kMaxPictureBytes of pictures.
    bool wantsMoreLocked() const {
        constexpr std::size_t least = kMaxBufferedPictures;
        if (pictures.size() < least)
            return true;
        if (!hasSound || pictureBytes >= kMaxPictureBytes)
            return false;
        const double soundEnd =
            soundStart < 0 ? 0 : soundStart + static_cast<double>(sound.size() / kSoundChannels) / kSoundRate;
        return soundEnd - pictures.front().at < kSoundLead;
    }
    // Lets the main thread look at once (the first picture, a stall's end, the end, a failure).
    void wakePlayer() {
        // The task holds the player weakly, so it neither keeps it alive nor touches one that is
        // gone by the time it runs.
        RunLoop::main().post([player = owner] {
            if (auto p = player.lock())
                p->tick();
        });
    }
    bool decodeAll(AVCodecContext* codec, const std::function<void(AVFrame*)>& take, AVFrame* frame);
    // Pictures already decoded stay queued: showDuePictures() reports the error once they have
    // been shown. The lock is released before the player is woken.
    void fail(std::string why) {
        {
            std::lock_guard lock(mutex);
            error = std::move(why);
            filling.reset();
        }
        wakePlayer();
    }
};

// Takes every frame the codec has ready, so that it can accept the next packet. EAGAIN (needs more
// input) and EOF (fully drained) are the normal ways out.
bool VideoPlayer::Decoder::decodeAll(AVCodecContext* codec, const std::function<void(AVFrame*)>& take, AVFrame* frame) {
    for (;;) {
        int rc = avcodec_receive_frame(codec, frame);
        if (rc != 0)
            return rc == AVERROR(EAGAIN) || rc == AVERROR_EOF;
        take(frame);
        av_frame_unref(frame);
    }
}

void VideoPlayer::Decoder::run() {
    auto source = std::make_shared<LoaderSource>(loader);
    auto opened = ffmedia::Demuxer::open(source);
    if (!opened) {
        // Bytes that are not a movie (an error page, an empty body) are not kept.
        if (loader->cache() && !loader->isCancelled())
            loader->cache()->discard();
        // The loader's own message goes first, as it names the cause behind the demuxer's failure.
        fail(source->error.value_or(opened.error().localizedFailureReason));
        return;
    }
    auto& demuxer = *opened.value();
    const int videoStream = demuxer.firstStream(AVMEDIA_TYPE_VIDEO);
    if (videoStream < 0) {
        fail("no picture");
        return;
    }
    auto video = ffmedia::StreamDecoder::open(demuxer, videoStream);
    if (!video) {
        fail(video.error().localizedFailureReason);
        return;
    }
    std::unique_ptr<ffmedia::StreamDecoder> soundCodec;
    const int soundStream = demuxer.firstStream(AVMEDIA_TYPE_AUDIO);
    // Sound is optional: without a sound stream, or with one that cannot be opened, the video
    // plays silently.
    if (soundStream >= 0)
        if (auto s = ffmedia::StreamDecoder::open(demuxer, soundStream))
            soundCodec = std::move(s.value());
    const CGAffineTransform transform = demuxer.transformOf(videoStream);
    const double duration = demuxer.durationOf(videoStream);
    const AVCodecParameters* par = demuxer.format()->streams[videoStream]->codecpar;
    CGSize size{static_cast<double>(par->width), static_cast<double>(par->height)};
    // A quarter turn has b at 1 or -1, so a stream stored as 1920 x 1080 is reported as 1080 x
    // 1920. A half turn has b at 0 and keeps the size.
    if (std::fabs(transform.b) > 0.5)
        std::swap(size.width, size.height);
    {
        // The main thread reads hasSound too, through wantsMoreLocked(), so it is set under the
        // lock.
        std::lock_guard lock(mutex);
        hasSound = soundCodec != nullptr;
    }
    RunLoop::main().post([player = owner, duration, size] {
        if (auto p = player.lock())
            p->didPrepare(duration, size);
    });

    std::unique_ptr<SwrContext, SwrDeleter> swr;
    ffmedia::PacketPtr packet(av_packet_alloc());
    ffmedia::FramePtr frame(av_frame_alloc());
    double loopBase = 0, lastPicture = 0, frameGap = 0.04;
    auto takePicture = [&](AVFrame* f) {
        const double at = loopBase + video.value()->seconds(f->best_effort_timestamp);
        auto image = ffmedia::imageFromFrame(f, &transform, maxWidth, maxHeight);
        if (!image)
            return;
        // Remembers the latest distance between pictures, kept within 0.005 to 1 second, for
        // placing the next round of a loop. Until there are two different times the 0.04 set above
        // stands.
        if (at > lastPicture)
            frameGap = std::clamp(at - lastPicture, 0.005, 1.0);
        lastPicture = at;
        bool wasEmpty = false;
        {
            // The picture was converted before this lock, so the main thread is not held up by
            // that work.
            std::lock_guard lock(mutex);
            wasEmpty = pictures.empty();
            pictureBytes += bytesOf(image);
            pictures.push_back({at, std::move(image)});
        }
        // A player waiting for pictures (the first one, or after a stall) goes on at once, not at its next tick.
        if (wasEmpty)
            wakePlayer();
    };
    auto takeSound = [&](AVFrame* f) {
        // Made at the first sound frame, whose layout, format and rate it needs. If it cannot be
        // made, that frame is dropped and the pictures go on.
        if (!swr) {
            AVChannelLayout out;
            av_channel_layout_default(&out, kSoundChannels);
            SwrContext* made = nullptr;
            swr_alloc_set_opts2(&made, &out, AV_SAMPLE_FMT_S16, kSoundRate, &f->ch_layout,
                                static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr);
            av_channel_layout_uninit(&out);
            if (!made || swr_init(made) < 0) {
                swr_free(&made);
                return;
            }
            swr.reset(made);
        }
        // An upper bound on the frames to come out. The buffer is sized for it and cut to the real
        // count afterwards.
        const int room = swr_get_out_samples(swr.get(), f->nb_samples);
        if (room <= 0)
            return;
        std::vector<std::int16_t> out(static_cast<std::size_t>(room) * kSoundChannels);
        auto* plane = reinterpret_cast<std::uint8_t*>(out.data());
        const int got =
            swr_convert(swr.get(), &plane, room, const_cast<const std::uint8_t**>(f->extended_data), f->nb_samples);
        if (got <= 0)
            return;
        out.resize(static_cast<std::size_t>(got) * kSoundChannels);
        std::lock_guard lock(mutex);
        // Only the first block sets the start. Later blocks are appended as its direct
        // continuation, and feedSound() moves soundStart forward as it takes samples out.
        if (soundStart < 0)
            soundStart = loopBase + soundCodec->seconds(f->best_effort_timestamp);
        sound.insert(sound.end(), out.begin(), out.end());
    };

    for (;;) {
        {
            std::unique_lock lock(mutex);
            // The marker is let go before waiting on a full buffer and taken again on waking,
            // unless the main thread has already done so when it made room.
            if (!wantsMoreLocked())
                filling.reset();
            room.wait(lock, [&] { return stop || wantsMoreLocked(); });
            // Leaving the loop also leaves this block and frees the lock, which the code after the
            // loop takes again.
            if (stop)
                break;
            if (!filling)
                filling.emplace();
        }
        demuxer.startBudget(); // each packet within the movie's time budget
        int rc = av_read_frame(demuxer.format(), packet.get());
        if (rc < 0) {
            // A negative result may be a broken read, a used-up time budget, a shutdown or the
            // real end, and they are told apart in that order. A cancelled loader is not reported
            // as a failure.
            if (source->error && !loader->isCancelled()) {
                fail(*source->error);
                return;
            }
            if (demuxer.overBudget() && !loader->isCancelled()) {
                fail("the movie takes too long to read");
                return;
            }
            if (loader->isCancelled())
                break;
            // The end: what the decoders still hold, then another round or the finish.
            avcodec_send_packet(video.value()->codec(), nullptr);
            decodeAll(video.value()->codec(), takePicture, frame.get());
            // Another round needs at least one picture later than this round's start. A movie
            // whose only picture is at 0 therefore ends instead of looping without progress.
            if (loop && lastPicture > loopBase) {
                // Keeps played time growing: with a duration of 10 and the last picture at 9.96
                // the next round starts at 10. Were the duration given as 9.5, it would start at
                // 9.96 plus the gap, still after the last picture.
                loopBase = std::max(loopBase + duration, lastPicture + frameGap);
                demuxer.startBudget();
                if (av_seek_frame(demuxer.format(), -1, 0, AVSEEK_FLAG_BACKWARD) < 0) {
                    fail("cannot start again");
                    return;
                }
                // The drained video codec takes no new packets until it is flushed, and neither
                // codec may carry state from before the seek.
                avcodec_flush_buffers(video.value()->codec());
                if (soundCodec)
                    avcodec_flush_buffers(soundCodec->codec());
                continue;
            }
            {
                std::lock_guard lock(mutex);
                ended = true;
                filling.reset();
            }
            wakePlayer();
            return;
        }
        if (loader->isCancelled()) {
            av_packet_unref(packet.get()); // a packet cut short by the shutdown is not decoded
            break;
        }
        if (packet->stream_index == videoStream) {
            avcodec_send_packet(video.value()->codec(), packet.get());
            decodeAll(video.value()->codec(), takePicture, frame.get());
        } else if (soundCodec && packet->stream_index == soundStream) {
            avcodec_send_packet(soundCodec->codec(), packet.get());
            decodeAll(soundCodec->codec(), takeSound, frame.get());
        }
        av_packet_unref(packet.get());
    }
    std::lock_guard lock(mutex);
    filling.reset();
}

// --- the player on the main thread ----------------------------------------------------------------------------------

struct VideoPlayer::Sound {
    std::unique_ptr<AudioOutputStream> stream;
    std::uint64_t chunk = 0;
    bool playing = false;
};

std::shared_ptr<VideoPlayer> VideoPlayer::create(const std::string& url, VideoPlayerOptions options) {
    QUILLORY_ASSERT_MAIN_THREAD();
    return std::shared_ptr<VideoPlayer>(new VideoPlayer(url, options));
}

VideoPlayer::VideoPlayer(std::string url, VideoPlayerOptions options)
    : url_(std::move(url)), options_(options), view_(std::make_shared<VideoPlayerView>()),
      sound_(std::make_unique<Sound>()) {
    // Counted here and taken back in the destructor, after shutdown(), so instanceCount() covers a
    // player until its thread has been joined.
    ++livePlayers;
    view_->setUserInteractionEnabled(false);
    setScalingMode(scalingMode_);
}

VideoPlayer::~VideoPlayer() {
    shutdown();
    --livePlayers;
}

std::size_t VideoPlayer::instanceCount() {
    return livePlayers;
}

void VideoPlayer::setScalingMode(VideoScalingMode mode) {
    scalingMode_ = mode;
    switch (mode) {
        case VideoScalingMode::aspectFill:
            view_->layer().setContentsGravity(AVLayerVideoGravityResizeAspectFill);
            break;
        case VideoScalingMode::fill:
            view_->layer().setContentsGravity(AVLayerVideoGravityResize);
            break;
        case VideoScalingMode::none:
            view_->layer().setContentsGravity("center");
            break;
        case VideoScalingMode::aspectFit:
            view_->layer().setContentsGravity(AVLayerVideoGravityResizeAspect);
            break;
    }
}

void VideoPlayer::prepareToPlay() {
    QUILLORY_ASSERT_MAIN_THREAD();
    // Does nothing while a decoder exists or after playback has finished, so calling it twice does
    // not start a second thread.
    if (decoder_ || finished_)
        return;
    std::shared_ptr<VideoCacheFile> cache;
    if (VideoRangeLoader::allowedAddress(url_) && !cacheFolder_.empty()) {
        // Trimming comes before opening, so it bounds what is already on disk and not what this
        // video is about to add. This video's own earlier entry may be removed as well when it is
        // not open.
        VideoCacheFile::trimFolder(cacheFolder_, options_.cacheLimitBytes);
        auto opened = VideoCacheFile::open(cacheFolder_, url_);
        if (opened)
            cache = opened.value();
        else
            LOG_WARN("video player: no cache ({}), reading from the network only", opened.error().message);
    }
    decoder_ = std::make_shared<Decoder>();
    decoder_->loader = std::make_shared<VideoRangeLoader>(url_, cache);
    decoder_->loop = loop_;
    decoder_->maxWidth = options_.maxPictureWidth;
    decoder_->maxHeight = options_.maxPictureHeight;
    stalled_ = true; // until the first picture
    // A refused address takes the same road as a decoding failure: no thread is started, and the
    // next tick finds the error and finishes. The caller thus hears of it by notification, after
    // this method has returned.
    if (!VideoRangeLoader::allowedAddress(url_)) {
        decoder_->owner = weak_from_this();
        decoder_->fail("address not allowed");
    } else {
        decoder_->filling.emplace();
        // Set before the thread starts, because run() copies it to reach the player from the main
        // loop.
        decoder_->owner = weak_from_this();
        // The thread gets a plain pointer, which holds only because shutdown() joins it before
        // letting go of the decoder.
        decoder_->thread = std::thread([decoder = decoder_.get()] { decoder->run(); });
    }
    startTimer();
}

void VideoPlayer::didPrepare(double duration, CGSize size) {
    // Posted from the decoder thread, so it may arrive after shutdown() has taken the decoder
    // away.
    if (!decoder_ || prepared_)
        return;
    duration_ = duration;
    naturalSize_ = size;
    prepared_ = true;
    NSNotificationCenter::defaultCenter().postNotificationName(VideoPlayerIsPreparedToPlayDidChangeNotification,
                                                               shared_from_this());
    setLoadState(VideoLoadStatePlayable);
    if (autoplay_ || wantsPlay_)
        play();
}

void VideoPlayer::play() {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (finished_)
        return;
    // Too early to start: the wish is remembered and didPrepare() carries it out. A pause() in
    // between withdraws it.
    if (!prepared_) {
        wantsPlay_ = true;
        return;
    }
    if (state_ == VideoPlaybackState::playing)
        return;
    // The clock is anchored anew, so the time spent paused does not count as played.
    anchorClock_ = Clock::monotonicNow();
    setState(VideoPlaybackState::playing);
}

void VideoPlayer::pause() {
    QUILLORY_ASSERT_MAIN_THREAD();
    wantsPlay_ = false;
    if (state_ != VideoPlaybackState::playing)
        return;
    // Read while the state is still playing, since position() gives the old anchor otherwise.
    // Anchored at 3.0 and played for 2.5 seconds, the video stops at 5.5 and goes on from there.
    anchorPosition_ = position();
    anchorClock_ = Clock::monotonicNow();
    stopSound();
    setState(VideoPlaybackState::paused);
}

void VideoPlayer::shutdown() {
    stopTimer();
    stopSound();
    // Moved out first, so the player has no decoder from here on and a second call finds nothing
    // to stop.
    if (auto decoder = std::move(decoder_)) {
        {
            std::lock_guard lock(decoder->mutex);
            decoder->stop = true;
        }
        decoder->room.notify_all();
        // Ends a read that waits for the network, which the stop flag alone would not reach. The
        // mutex is free again by the join, because the thread needs it to finish.
        decoder->loader->cancel();
        if (decoder->thread.joinable())
            decoder->thread.join();
        std::lock_guard lock(decoder->mutex);
        decoder->filling.reset();
    }
    // Set directly and without a notification: setState() calls shared_from_this(), which throws
    // when the destructor is already running.
    state_ = VideoPlaybackState::stopped;
}

// Played time, which keeps growing across loops like the times of the pictures. While stalled or
// not playing it is the anchor itself.
double VideoPlayer::position() const {
    if (state_ != VideoPlaybackState::playing || stalled_)
        return anchorPosition_;
    return anchorPosition_ + (Clock::monotonicNow() - anchorClock_);
}

double VideoPlayer::currentPlaybackTime() const {
    const double at = std::max(0.0, position());
    // Folds the rounds of a loop back into one: at 23.5 in a video of 10 seconds this is 3.5.
    return duration_ > 0 ? std::fmod(at, duration_) : at;
}

bool VideoPlayer::isDecoderFilling() const {
    if (!decoder_)
        return false;
    std::lock_guard lock(decoder_->mutex);
    return decoder_->filling.has_value();
}

int VideoPlayer::bufferedPictureCount() const {
    if (!decoder_)
        return 0;
    std::lock_guard lock(decoder_->mutex);
    return static_cast<int>(decoder_->pictures.size());
}

std::vector<std::pair<std::int64_t, std::int64_t>> VideoPlayer::requestedRanges() const {
    return decoder_ ? decoder_->loader->requested() : std::vector<std::pair<std::int64_t, std::int64_t>>{};
}

void VideoPlayer::setState(VideoPlaybackState state) {
    if (state_ == state)
        return;
    // Set before posting, so observers that ask the player see the new state.
    state_ = state;
    NSNotificationCenter::defaultCenter().postNotificationName(VideoPlayerPlaybackStateDidChangeNotification,
                                                               shared_from_this());
}

void VideoPlayer::setLoadState(unsigned state) {
    if (loadState_ == state)
        return;
    loadState_ = state;
    NSNotificationCenter::defaultCenter().postNotificationName(VideoPlayerLoadStateDidChangeNotification,
                                                               shared_from_this());
}

void VideoPlayer::finish(VideoFinishReason reason) {
    if (finished_)
        return;
    // Set first, so that an observer calling back into the player cannot finish it twice. From
    // here on play() and prepareToPlay() do nothing.
    finished_ = true;
    anchorPosition_ = position();
    stopTimer();
    stopSound();
    // Keeps the player alive through both notifications, in case an observer drops the last
    // reference to it.
    auto self = shared_from_this();
    setState(VideoPlaybackState::stopped);
    NSNotificationCenter::defaultCenter().postNotificationName(VideoPlayerPlaybackDidFinishNotification, self,
                                                               {{"reason", static_cast<int>(reason)}});
}

void VideoPlayer::startTimer() {
    if (timer_)
        return;
    // Weak, so the timer does not keep the player alive. It also runs before and between playing,
    // which lets the first picture appear without play().
    std::weak_ptr<VideoPlayer> weak = weak_from_this();
    timer_ = NSTimer::scheduledTimerWithTimeInterval(kTickInterval, true, [weak](NSTimer&) {
        if (auto self = weak.lock())
            self->tick();
    });
}

void VideoPlayer::stopTimer() {
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void VideoPlayer::tick() {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (!decoder_ || finished_)
        return;
    auto self = shared_from_this(); // a notification may let the owner drop the player
    showDuePictures(position());
    // Showing pictures may have finished or stalled the player, or an observer may have shut it
    // down. In the last case the decoder is gone, and the stopped state keeps feedSound() from
    // using it.
    if (finished_ || state_ != VideoPlaybackState::playing || stalled_)
        return;
    const double at = position();
    feedSound(at);
    postProgress(at, false);
}

void VideoPlayer::showDuePictures(double at) {
    UIImagePtr newest;
    std::int64_t taken = 0;
    bool empty = false, ended = false;
    std::optional<std::string> error;
    {
        std::lock_guard lock(decoder_->mutex);
        auto& pictures = decoder_->pictures;
        // Before the first picture the clock waits; the first one is shown as soon as it is there.
        const bool first = lastPictureAt_ < 0 && !pictures.empty();
        // Takes out all pictures that are due and shows only the newest: at 1.00, with pictures at
        // 0.92, 0.96, 1.00 and 1.04, three are taken and the one at 1.00 is shown. The tiny margin
        // absorbs rounding in the times.
        while (!pictures.empty() && (pictures.front().at <= at + 1e-9 || (first && taken == 0))) {
            newest = std::move(pictures.front().image);
            decoder_->pictureBytes -= bytesOf(newest);
            lastPictureAt_ = pictures.front().at;
            pictures.pop_front();
            ++taken;
        }
        // Marked as filling already here, under the same lock that made the room, so there is no
        // moment at which the buffer has room but looks idle.
        if (taken > 0 && !decoder_->ended && !decoder_->error && !decoder_->filling && decoder_->wantsMoreLocked())
            decoder_->filling.emplace();
        empty = pictures.empty();
        ended = decoder_->ended;
        error = decoder_->error;
    }
    if (taken > 0) {
        decoder_->room.notify_all();
        view_->layer().setContents(newest);
        shownPictures_ += taken;
    }
    // The error waits until the queue is empty, so what was decoded before the failure is still
    // shown.
    if (empty && error) {
        LOG_INFO("video {} stopped: {}", url_, *error);
        finish(VideoFinishReason::playbackError);
        return;
    }
    if (empty && ended) {
        // While paused the end is not announced; a tick after play() does it.
        if (state_ == VideoPlaybackState::playing && at >= lastPictureAt_)
            finish(VideoFinishReason::playbackEnded);
        return;
    }
    if (stalled_ && lastPictureAt_ >= 0 && (taken > 0 || !empty)) {
        // Pictures are there again: the clock goes on from the picture shown.
        stalled_ = false;
        // The clock does not go back: stalled at 5.12, a picture from 5.04 leaves it at 5.12. A
        // first picture at 0.5 moves it from 0 to 0.5.
        anchorPosition_ = std::max(anchorPosition_, lastPictureAt_);
        anchorClock_ = Clock::monotonicNow();
        setLoadState(VideoLoadStatePlayable | VideoLoadStatePlaythroughOK);
    } else if (!stalled_ && state_ == VideoPlaybackState::playing && empty && at > lastPictureAt_ + kStallGap) {
        anchorPosition_ = at;
        stalled_ = true;
        stopSound();
        setLoadState(VideoLoadStatePlayable | VideoLoadStateStalled);
    }
}

void VideoPlayer::feedSound(double at) {
    // One chunk plays at a time; its completion callback clears the flag, and a later tick sends
    // the next.
    if (sound_->playing)
        return;
    decoder_->room.notify_all(); // the sound dropped below may leave room
    auto pcm = std::make_shared<PcmAudio>();
    pcm->sampleRate = kSoundRate;
    pcm->channels = kSoundChannels;
    {
        std::lock_guard lock(decoder_->mutex);
        auto& samples = decoder_->sound;
        if (decoder_->soundStart < 0 || samples.empty())
            return;
        // Sound that is already late is dropped: the pictures lead.
        const auto skip = static_cast<std::int64_t>(std::floor((at - decoder_->soundStart) * kSoundRate));
        const auto frames = static_cast<std::int64_t>(samples.size() / kSoundChannels);
        if (skip > 0) {
            const auto drop = std::min(skip, frames);
            samples.erase(samples.begin(), samples.begin() + drop * kSoundChannels);
            decoder_->soundStart += static_cast<double>(drop) / kSoundRate;
        }
        const auto available = static_cast<std::int64_t>(samples.size() / kSoundChannels);
        const auto chunk = static_cast<std::int64_t>(kSoundChunkSeconds * kSoundRate);
        // Waits for at least 13,230 frames (0.3 seconds) so as not to play in tiny pieces. Once
        // the decoder has ended, whatever is left is played.
        if (available <= 0 || (available < chunk * 3 / 10 && !decoder_->ended))
            return;
        const auto take = std::min(available, chunk);
        pcm->samples.assign(samples.begin(), samples.begin() + take * kSoundChannels);
        samples.erase(samples.begin(), samples.begin() + take * kSoundChannels);
        decoder_->soundStart += static_cast<double>(take) / kSoundRate;
        if (!decoder_->ended && !decoder_->error && !decoder_->filling && decoder_->wantsMoreLocked())
            decoder_->filling.emplace();
    }
    decoder_->room.notify_all();
    // Opened after the lock is released, so the decoder can go on meanwhile. The samples have left
    // the buffer by now: if the output cannot be opened, this chunk is dropped and the pictures
    // continue.
    auto stream = AudioDevices::openOutput(pcm, "video");
    if (!stream)
        return;
    const std::uint64_t chunk = ++sound_->chunk;
    std::weak_ptr<VideoPlayer> weak = weak_from_this();
    sound_->stream = std::move(stream.value());
    if (!sound_->stream->play(0, [weak, chunk] {
            // The number ties the callback to its chunk: one that arrives after stopSound() or a
            // newer chunk changes nothing.
            if (auto self = weak.lock(); self && self->sound_->chunk == chunk)
                self->sound_->playing = false;
        })) {
        sound_->stream.reset();
        return;
    }
    sound_->playing = true;
    playedSoundFrames_ += static_cast<std::int64_t>(pcm->frameCount());
}

void VideoPlayer::stopSound() {
    if (!sound_)
        return;
    if (sound_->stream)
        sound_->stream->pause();
    sound_->stream.reset();
    sound_->playing = false;
    // Makes a callback still on its way from the stopped stream miss its number.
    ++sound_->chunk;
}

void VideoPlayer::postProgress(double at, bool force) {
    // Four slots a second: 1.30 falls in slot 5, and the next notification comes at 1.50. The slot
    // is taken from the unfolded time, so it goes on changing from one round of a loop to the
    // next.
    const auto slot = static_cast<long long>(std::floor(at * kProgressPerSecond));
    if (!force && slot == lastProgressSlot_)
        return;
    lastProgressSlot_ = slot;
    // The reported time is folded into one round and given in milliseconds: 12.3 in a video of 10
    // seconds is sent as 2300.
    const double within = duration_ > 0 ? std::fmod(std::max(0.0, at), duration_) : at;
    NSNotificationCenter::defaultCenter().postNotificationName(
        VideoPlayerPlayProgressNotification, shared_from_this(),
        {{"progress", std::llround(within * 1000)}, {"duration", std::llround(duration_ * 1000)}});
}
