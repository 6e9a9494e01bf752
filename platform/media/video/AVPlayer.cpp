/*
 * Plays a media file on the main thread: an item opens and decodes the file, a player keeps the
 * time, and layers show the pictures. The item loads on a global queue and posts its results to
 * the main run loop, where its status change makes the player start. The position is not counted
 * up but computed from an anchor, the monotonic clock and the rate, so late ticks cause no drift.
 * While playing, a timer moves the picture, the periodic observers and the end check to that
 * position; sound plays on its own stream, restarted from the position after seeks and rate
 * changes.
 */
#include "media/video/AVPlayer.h"

#include "foundation/Clock.h"
#include "foundation/Contract.h"
#include "foundation/Log.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSTimer.h"
#include "media/audio/AudioDevices.h"
#include "media/audio/AudioFileReader.h"
#include "media/video/FFmpegMedia.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTickInterval = 1.0 / 60;
constexpr int kSoundRate = 44100;
constexpr int kSoundChannels = 2;

} // namespace

// --- observers ----------------------------------------------------------------------------------------------------

void KeyObservers::add(std::weak_ptr<const void> owner, std::string key, Block block) {
    // The plain address is kept beside the weak pointer so that remove() can match an owner
    // already being destroyed, whose weak pointer no longer locks.
    const void* k = owner.lock().get();
    entries_.push_back(Entry{std::move(owner), k, std::move(key), std::move(block)});
}

void KeyObservers::remove(const void* owner) {
    std::erase_if(entries_, [owner](const Entry& e) { return e.ownerKey == owner; });
}

void KeyObservers::changed(const std::string& key) {
    std::erase_if(entries_, [](const Entry& e) { return e.owner.expired(); });
    // Observers added by a block are first called at the next change, and one removed by an
    // earlier block is still called in this round if its owner lives.
    auto copy = entries_; // a block may add or remove observers
    for (const auto& e : copy) {
        if (e.key != key)
            continue;
        // Holds the owner for the length of the call, since a block may release the last other
        // reference to it.
        if (auto keep = e.owner.lock())
            e.block();
    }
}

// Expired entries stay in the list until the next change, so they are left out of the count here.
std::size_t KeyObservers::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.owner.expired(); }));
}

// --- item ---------------------------------------------------------------------------------------------------------

struct AVPlayerItem::Loaded {
    std::unique_ptr<ffmedia::Demuxer> demuxer;
    // Null when the file has no picture or its decoder cannot be opened. It is opened on the
    // demuxer and declared after it, so it is destroyed first.
    std::unique_ptr<ffmedia::StreamDecoder> decoder;
    CGAffineTransform transform = CGAffineTransformIdentity;
    std::shared_ptr<const PcmAudio> sound;
    double duration = 0;
    CGSize displaySize{0, 0};
    ffmedia::FramePtr frame{av_frame_alloc()}; // decoded, not shown yet
    bool pending = false;
    double pendingAt = 0;
};

std::shared_ptr<AVPlayerItem> AVPlayerItem::playerItemWithURL(const std::string& url) {
    std::shared_ptr<AVPlayerItem> item(new AVPlayerItem);
    item->url_ = url;
    // Called here and not in the constructor, because weak_from_this() is empty until a shared_ptr
    // owns the item.
    item->load();
    return item;
}

std::shared_ptr<AVPlayerItem> AVPlayerItem::playerItemWithAsset(AVURLAssetRef asset) {
    if (!asset)
        return nullptr;
    std::shared_ptr<AVPlayerItem> item(new AVPlayerItem);
    item->url_ = asset->URL();
    item->asset_ = std::move(asset);
    item->load();
    return item;
}

AVPlayerItem::~AVPlayerItem() = default;

void AVPlayerItem::load() {
    // The queued work takes copies and a weak link: it does not keep a dropped item alive, and it
    // touches the item itself only back on the main run loop.
    std::weak_ptr<AVPlayerItem> weak = weak_from_this();
    auto url = url_;
    auto known = asset_;
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT), [weak, url, known] {
        auto loaded = std::make_shared<Loaded>();
        auto asset = known ? known : AVURLAsset::URLAssetWithURL(url);
        std::optional<MediaError> error = asset->error();
        if (!error) {
            auto d = ffmedia::Demuxer::open(url);
            if (!d) {
                error = d.error();
            } else {
                loaded->demuxer = std::move(d.value());
                int v = loaded->demuxer->firstStream(AVMEDIA_TYPE_VIDEO);
                if (v >= 0) {
                    auto dec = ffmedia::StreamDecoder::open(*loaded->demuxer, v);
                    if (dec)
                        loaded->decoder = std::move(dec.value());
                    loaded->transform = loaded->demuxer->transformOf(v);
                }
                loaded->duration = CMTimeGetSeconds(asset->duration());
                if (auto tracks = asset->tracksWithMediaType(AVMediaTypeVideo); !tracks.empty())
                    loaded->displaySize = AVAssetTrackDisplaySize(*tracks.front());
            }
        }
        // The picture is ready first; the sound (decoded whole) follows and joins a playing player.
        auto where = ffmedia::locate(url);
        // Sound is decoded from local files only; a remote item plays its picture silently.
        const bool sound = !error && where && !where->remote && !asset->tracksWithMediaType(AVMediaTypeAudio).empty();
        if (sound) {
            const std::string path = where->target;
            dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT), [weak, path] {
                AudioDecodeLimits limits{512u * 1024 * 1024, 3600};
                auto pcm = AudioFileReader::decodeFile(path, kSoundRate, kSoundChannels, limits);
                // A sound track that cannot be decoded leaves the item without sound but does not
                // fail it.
                if (!pcm)
                    return;
                auto decoded = std::make_shared<const PcmAudio>(std::move(pcm.value()));
                RunLoop::main().post([weak, decoded] {
                    if (auto self = weak.lock(); self && self->loaded_)
                        self->loaded_->sound = decoded;
                });
            });
        }
        // On an error loaded_ stays null, so the duration is invalid, there are no loaded ranges
        // and no picture is shown.
        RunLoop::main().post([weak, asset, loaded, error] {
            auto self = weak.lock();
            if (!self)
                return;
            self->asset_ = asset;
            if (error) {
                self->error_ = error;
                self->status_ = AVPlayerItemStatus::failed;
                self->observers_.changed("status");
                return;
            }
            self->didLoad(loaded);
        });
    });
}

void AVPlayerItem::didLoad(std::shared_ptr<Loaded> loaded) {
    loaded_ = std::move(loaded);
    presentationSize_ = loaded_->displaySize;
    status_ = AVPlayerItemStatus::readyToPlay;
    // Position, size and first picture are set before the observers run, and "status" is announced
    // last. A seek made before loading has already left its target in position_.
    showPictureAt(position_);
    for (const char* key : {"loadedTimeRanges", "playbackBufferEmpty", "playbackLikelyToKeepUp", "status"})
        observers_.changed(key);
}

CMTime AVPlayerItem::duration() const {
    // The timescale is 600 units per second, so 2.5 s becomes 1500/600.
    return loaded_ ? CMTimeMakeWithSeconds(loaded_->duration, 600) : kCMTimeInvalid;
}

CMTime AVPlayerItem::currentTime() const {
    return CMTimeMakeWithSeconds(position_, 600);
}

bool AVPlayerItem::isSoundReady() const {
    return loaded_ && loaded_->sound;
}

double AVPlayerItem::seconds() const {
    return loaded_ ? loaded_->duration : 0;
}

std::vector<CMTimeRange> AVPlayerItem::loadedTimeRanges() const {
    if (!loaded_)
        return {};
    // Once the item has loaded, the whole duration counts as available in one range.
    return {CMTimeRange{kCMTimeZero, duration()}};
}

void AVPlayerItem::addObserver(std::weak_ptr<const void> owner, const std::string& key, KeyObservers::Block block) {
    QUILLORY_ASSERT_MAIN_THREAD();
    observers_.add(std::move(owner), key, std::move(block));
}

void AVPlayerItem::removeObserver(const void* owner) {
    observers_.remove(owner);
}

bool AVPlayerItem::showPictureAt(double t) {
    if (!loaded_ || !loaded_->decoder)
        return false;
    constexpr double kEpsilon = 1e-6;
    auto& l = *loaded_;
    // Compared with the shown frame's time, not the last t: going back from 1.03 to 1.01 needs no
    // seek while the frame of 1.00 is shown. A pictureTime_ of -1 means no picture yet.
    bool backwards = pictureTime_ >= 0 && t + kEpsilon < pictureTime_;
    // Seeks only when the pending frame lies more than 2 s behind. With t = 5, a frame pending at
    // 1.0 causes a seek, while one at 4.0 is decoded through.
    bool farAhead = l.pending && l.pendingAt + 2.0 < t;
    if (backwards || farAhead) {
        l.decoder->seek(t);
        l.pending = false;
        pictureTime_ = -1;
    }
    // The newest frame at or before t (after a seek, the first frame stands for earlier times too); the first frame
    // past t stays pending until the clock reaches it.
    ffmedia::FramePtr show(av_frame_alloc());
    double showAt = -1;
    for (;;) {
        if (!l.pending) {
            // When no more frames come, the newest one found so far is still shown.
            if (!l.decoder->next(l.frame.get()))
                break;
            l.pending = true;
            l.pendingAt = l.decoder->seconds(l.frame->best_effort_timestamp);
        }
        bool due = l.pendingAt <= t + kEpsilon;
        // A frame that is not due is taken only if nothing has been shown and nothing was found in
        // this call.
        if (!due && !(showAt < 0 && pictureTime_ < 0))
            break;
        // av_frame_move_ref() overwrites its target without releasing it, so the skipped frame has
        // to be released first. The move leaves l.frame blank for the next decode.
        av_frame_unref(show.get());
        av_frame_move_ref(show.get(), l.frame.get());
        showAt = l.pendingAt;
        l.pending = false;
        if (!due)
            break;
    }
    if (showAt < 0)
        return false;
    // Converted after the loop, so frames that were skipped to catch up cost only their decoding.
    image_ = ffmedia::imageFromFrame(show.get(), &l.transform);
    pictureTime_ = showAt;
    return true;
}

// --- player -------------------------------------------------------------------------------------------------------

struct AVPlayer::Sound {
    std::unique_ptr<AudioOutputStream> stream;
    // Only compared, to tell whether the stream was opened for the current item.
    const AVPlayerItem* item = nullptr;
};

std::shared_ptr<AVPlayer> AVPlayer::player() {
    return std::shared_ptr<AVPlayer>(new AVPlayer);
}

std::shared_ptr<AVPlayer> AVPlayer::playerWithURL(const std::string& url) {
    return playerWithPlayerItem(AVPlayerItem::playerItemWithURL(url));
}

std::shared_ptr<AVPlayer> AVPlayer::playerWithPlayerItem(AVPlayerItemRef item) {
    auto p = player();
    p->replaceCurrentItemWithPlayerItem(std::move(item));
    return p;
}

AVPlayer::~AVPlayer() {
    // The timer is also registered with the run loop, so dropping the reference here would not
    // stop it.
    if (timer_)
        timer_->invalidate();
}

void AVPlayer::replaceCurrentItemWithPlayerItem(AVPlayerItemRef item) {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (item == item_)
        return;
    stopSound();
    if (item_)
        item_->removeObserver(this);
    // Makes completions of seeks on the former item report false.
    ++seekGeneration_;
    item_ = std::move(item);
    atEnd_ = false;
    // The rate is left as it is, so a playing player goes on with the new item from 0.
    anchor(0);
    if (item_) {
        item_->position_ = 0;
        std::weak_ptr<AVPlayer> weak = weak_from_this();
        // The item stores this block, so a strong reference to the item in it would be a cycle.
        // The address is only compared, to ignore an item that is no longer current.
        AVPlayerItem* raw = item_.get();
        item_->addObserver(weak_from_this(), "status", [weak, raw] {
            if (auto self = weak.lock())
                if (self->item_.get() == raw)
                    self->itemBecameReady(*raw);
        });
        // An item that is already loaded will not announce its status again.
        if (item_->status() == AVPlayerItemStatus::readyToPlay)
            showPicture();
    }
    for (auto* layer : layers_)
        layer->showImage(item_ ? item_->currentImage() : nullptr);
    updateTimer();
    observers_.changed("currentItem");
    observers_.changed("timeControlStatus");
}

void AVPlayer::itemBecameReady(AVPlayerItem& item) {
    if (item.status() == AVPlayerItemStatus::readyToPlay) {
        // Restarts the clock at the item's position. Otherwise loading time would count as played
        // time: play at 0 with 3 s of loading would begin at 3.0.
        anchor(item.position_);
        showPicture();
        // The item has usually decoded this picture while loading, so showPicture() finds nothing
        // new and passes nothing on; the layers are given the image directly.
        for (auto* layer : layers_)
            layer->showImage(item.currentImage());
        updateSound();
    }
    updateTimer();
    observers_.changed("status");
    observers_.changed("timeControlStatus");
}

AVPlayerStatus AVPlayer::status() const {
    return AVPlayerStatus::readyToPlay;
}

// An anchor of 10 s set 2 s ago at rate 1.5 gives 13 s, cut to 12 for an item of 12 s. While
// paused, loading or at the end, the anchor itself is the position.
double AVPlayer::position() const {
    double p = anchorPosition_;
    bool moving = rate_ > 0 && !atEnd_ && item_ && item_->status() == AVPlayerItemStatus::readyToPlay;
    if (moving)
        p += (Clock::monotonicNow() - anchorClock_) * rate_;
    if (item_ && item_->loaded_)
        p = std::min(p, item_->seconds());
    return std::max(0.0, p);
}

// Position and clock reading belong together: setting one without the other would shift the time
// by what has passed since the last anchor.
void AVPlayer::anchor(double p) {
    anchorPosition_ = p;
    anchorClock_ = Clock::monotonicNow();
}

CMTime AVPlayer::currentTime() const {
    return CMTimeMakeWithSeconds(position(), 600);
}

AVPlayerTimeControlStatus AVPlayer::timeControlStatus() const {
    if (rate_ <= 0 || !item_)
        return AVPlayerTimeControlStatus::paused;
    // An item that is still loading and one that failed both count as waiting here.
    if (item_->status() != AVPlayerItemStatus::readyToPlay)
        return AVPlayerTimeControlStatus::waitingToPlayAtSpecifiedRate;
    return AVPlayerTimeControlStatus::playing;
}

void AVPlayer::setRate(float rate) {
    QUILLORY_ASSERT_MAIN_THREAD();
    // Written as a negation so that NaN becomes 0 as well as negative rates.
    if (!(rate >= 0))
        rate = 0;
    if (rate == rate_)
        return;
    // Has to come before the new rate is stored. After 4 s at rate 1, a switch to 2 would
    // otherwise count those seconds twice and jump to 8.
    anchor(position());
    rate_ = rate;
    if (item_)
        item_->position_ = anchorPosition_;
    updateSound();
    updateTimer();
    observers_.changed("rate");
    observers_.changed("timeControlStatus");
}

void AVPlayer::seekToTime(CMTime time, std::function<void(bool)> completion) {
    seekToTime(time, kCMTimePositiveInfinity, kCMTimePositiveInfinity, std::move(completion));
}

// The two tolerances are unnamed and unused, so both overloads seek alike.
void AVPlayer::seekToTime(CMTime time, CMTime, CMTime, std::function<void(bool)> completion) {
    QUILLORY_ASSERT_MAIN_THREAD();
    // With 0.0 as the first argument std::max also turns NaN into 0. The upper bound below needs a
    // loaded item; before that, position() applies it once the duration is known.
    double to = std::max(0.0, CMTimeGetSeconds(time));
    if (item_ && item_->loaded_)
        to = std::min(to, item_->seconds());
    // Each seek takes a new number, and its completion reports true only if that is still the
    // latest. Of two seeks in a row, the first one's completion gets false.
    std::uint64_t generation = ++seekGeneration_;
    atEnd_ = false;
    anchor(to);
    if (item_)
        item_->position_ = to;
    showPicture();
    updateSound();
    updateTimer();
    // Forced, so observers hear of a seek even if it stays within the same interval.
    firePeriodic(true);
    if (!completion)
        return;
    std::weak_ptr<AVPlayer> weak = weak_from_this();
    RunLoop::main().post([weak, generation, completion = std::move(completion)] {
        auto self = weak.lock();
        completion(self && self->seekGeneration_ == generation);
    });
}

void AVPlayer::setMuted(bool muted) {
    muted_ = muted;
    if (sound_ && sound_->stream)
        sound_->stream->setVolume(muted_ ? 0 : volume_);
}

void AVPlayer::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // Applies the new volume through the mute state, so a muted player stays silent and remembers
    // the volume for later.
    setMuted(muted_);
}

std::uint64_t AVPlayer::addPeriodicTimeObserverForInterval(CMTime interval, dispatch_queue_t queue,
                                                           std::function<void(CMTime)> block) {
    QUILLORY_ASSERT_MAIN_THREAD();
    double seconds = CMTimeGetSeconds(interval);
    // The negated test also refuses a NaN interval. A return of 0 means that no observer was
    // added.
    if (!(seconds > 0) || !block)
        return 0;
    std::uint64_t token = nextToken_++;
    // A last slot of -1 matches no real slot, so the first tick fires at once.
    periodic_.push_back(Periodic{token, seconds, queue ? queue : dispatch_get_main_queue(), std::move(block), -1});
    return token;
}

// A call that is already on its queue still runs after this.
void AVPlayer::removeTimeObserver(std::uint64_t token) {
    std::erase_if(periodic_, [token](const Periodic& p) { return p.token == token; });
}

void AVPlayer::addObserver(std::weak_ptr<const void> owner, const std::string& key, KeyObservers::Block block) {
    QUILLORY_ASSERT_MAIN_THREAD();
    observers_.add(std::move(owner), key, std::move(block));
}

void AVPlayer::removeObserver(const void* owner) {
    observers_.remove(owner);
}

void AVPlayer::updateTimer() {
    // To be called after each change of the rate, the end flag or the item; it starts or stops the
    // timer to match, and repeated calls do no harm.
    bool want = rate_ > 0 && !atEnd_ && item_ && item_->status() == AVPlayerItemStatus::readyToPlay;
    if (want && !timer_) {
        std::weak_ptr<AVPlayer> weak = weak_from_this();
        timer_ = NSTimer::timerWithTimeInterval(kTickInterval, true, [weak](NSTimer&) {
            if (auto self = weak.lock())
                self->tick();
        });
        RunLoop::main().addTimer(timer_, NSRunLoopCommonModes);
    } else if (!want && timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

void AVPlayer::stopSound() {
    if (sound_ && sound_->stream)
        sound_->stream->pause();
    sound_.reset();
}

void AVPlayer::updateSound() {
    bool want = rate_ > 0 && !atEnd_ && item_ && item_->loaded_ && item_->loaded_->sound;
    // The stream is only paused and kept, so resuming the same item need not open the output
    // again.
    if (!want) {
        if (sound_ && sound_->stream)
            sound_->stream->pause();
        return;
    }
    if (!sound_ || sound_->item != item_.get()) {
        stopSound();
        auto opened = AudioDevices::openOutput(item_->loaded_->sound, item_->url_);
        if (!opened) {
            // A missing sound output does not stop the picture, whose time comes from the clock
            // and not from the stream.
            LOG_WARN("player: no sound output ({})", opened.error().localizedDescription);
            return;
        }
        sound_ = std::make_unique<Sound>();
        sound_->stream = std::move(opened.value());
        sound_->item = item_.get();
    }
    sound_->stream->pause();
    sound_->stream->setVolume(muted_ ? 0 : volume_);
    // Seconds become a frame index: 2.5 s at 44,100 Hz is frame 110,250. Past the end of a sound
    // track shorter than the picture, nothing is played.
    auto from = static_cast<std::size_t>(position() * item_->loaded_->sound->sampleRate);
    if (from < item_->loaded_->sound->frameCount())
        (void)sound_->stream->play(from, [] {});
}

void AVPlayer::showPicture() {
    if (!item_)
        return;
    if (item_->showPictureAt(position()))
        for (auto* layer : layers_)
            layer->showImage(item_->currentImage());
}

void AVPlayer::firePeriodic(bool force) {
    double p = position();
    CMTime now = CMTimeMakeWithSeconds(p, 600);
    for (auto& o : periodic_) {
        // Observers fire when the position enters another interval: with 0.5 s, 1.26 and 1.27 are
        // both in slot 2, and 1.5 opens slot 3. The small addition makes up for rounding, as 0.3 /
        // 0.1 comes out just below 3.
        long long slot = static_cast<long long>(std::floor(p / o.interval + 1e-9));
        if (!force && slot == o.lastSlot)
            continue;
        o.lastSlot = slot;
        auto block = o.block;
        // Queued rather than called, so a block that adds or removes observers does not disturb
        // this loop.
        dispatch_async(o.queue, [block, now] { block(now); });
    }
}

void AVPlayer::tick() {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (!item_ || item_->status() != AVPlayerItemStatus::readyToPlay)
        return;
    double p = position();
    item_->position_ = p;
    if (!sound_ && item_->loaded_ && item_->loaded_->sound && rate_ > 0 && !atEnd_)
        updateSound(); // the sound arrived after the picture
    showPicture();
    firePeriodic(false);
    // Comes last, because what runs at the end may seek or replace the item. position() is cut to
    // the duration, so this bound is reached.
    if (!atEnd_ && rate_ > 0 && p >= item_->seconds() - 1e-9)
        reachEnd();
}

void AVPlayer::reachEnd() {
    anchor(item_->seconds());
    // Freezes the position and keeps the timer off until a seek or a new item clears it; changing
    // the rate alone does not.
    atEnd_ = true;
    item_->position_ = anchorPosition_;
    if (sound_ && sound_->stream)
        sound_->stream->pause();
    // Observers and notification handlers may drop the player or replace its item, so both are
    // held until this method returns.
    auto keep = shared_from_this();
    auto item = item_;
    // With the action none the rate stays, so a handler that seeks back to zero makes playback go
    // on by itself.
    if (actionAtItemEnd != AVPlayerActionAtItemEnd::none) {
        rate_ = 0;
        observers_.changed("rate");
    }
    updateTimer();
    observers_.changed("timeControlStatus");
    // Posted after the timer and flags are settled; a handler's seek restarts the timer, and
    // nothing after it stops that again.
    NSNotificationCenter::defaultCenter().postNotificationName(AVPlayerItemDidPlayToEndTimeNotification, item);
}

// Layers are kept as plain pointers. A layer detaches itself when it is destroyed or given another
// player, so none stays here after its end.
void AVPlayer::attach(AVPlayerLayer* layer) {
    if (std::find(layers_.begin(), layers_.end(), layer) == layers_.end())
        layers_.push_back(layer);
}

void AVPlayer::detach(AVPlayerLayer* layer) {
    std::erase(layers_, layer);
}

// --- layer --------------------------------------------------------------------------------------------------------

std::shared_ptr<AVPlayerLayer> AVPlayerLayer::playerLayerWithPlayer(AVPlayerRef player) {
    auto layer = std::make_shared<AVPlayerLayer>();
    layer->setContentsGravity(AVLayerVideoGravityResizeAspect);
    layer->setPlayer(std::move(player));
    return layer;
}

AVPlayerLayer::~AVPlayerLayer() {
    if (player_)
        player_->detach(this);
}

void AVPlayerLayer::setPlayer(AVPlayerRef player) {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (player == player_)
        return;
    if (player_)
        player_->detach(this);
    player_ = std::move(player);
    if (player_) {
        player_->attach(this);
        // A paused player sends no pictures, so the layer takes the current one at once.
        showImage(player_->item_ ? player_->item_->currentImage() : nullptr);
    } else {
        showImage(nullptr);
    }
}

void AVPlayerLayer::showImage(const UIImagePtr& image) {
    if (image != contents())
        setContents(image);
}

CGRect AVPlayerLayer::videoRect() const {
    auto image = contents();
    CGRect b = bounds();
    if (!image || b.size.width <= 0 || b.size.height <= 0)
        return CGRectZero;
    CGSize s = image->size();
    if (s.width <= 0 || s.height <= 0 || videoGravity() == AVLayerVideoGravityResize)
        return b;
    double sx = b.size.width / s.width, sy = b.size.height / s.height;
    // A 1280 x 720 picture in a 300 x 300 layer fits at 300 x 168.75 with y = 65.625. Aspect fill
    // takes the larger scale, giving about 533.3 x 300 with x near -116.7, so the result can reach
    // outside the bounds.
    double scale = videoGravity() == AVLayerVideoGravityResizeAspectFill ? std::max(sx, sy) : std::min(sx, sy);
    double w = s.width * scale, h = s.height * scale;
    return CGRectMake(b.origin.x + (b.size.width - w) / 2, b.origin.y + (b.size.height - h) / 2, w, h);
}
