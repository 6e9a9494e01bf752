// AVPlayerItem, AVPlayer and AVPlayerLayer: playing a movie on the process clock, its picture into layers and its
// sound through the audio layer's output (media/audio AudioDevices, so tests hear it on the file speaker).
//
// An item loads on a global queue when it is made (the asset's header and the picture decoder; for a local file the
// whole sound is decoded to PCM afterwards and joins the playing player when ready) and reports on the main thread: "status" becomes readyToPlay or failed, and
// "loadedTimeRanges", "playbackBufferEmpty" and "playbackLikelyToKeepUp" change with it. Remote items play their
// picture only.
//
// A playing player moves with the clock: currentTime() is the position at the last change plus the clock time
// since, times the rate, so under a ManualClock a test decides exactly how far a movie has played. A 60/s run-loop
// timer decodes up to the current time, hands the newest picture (turned upright by the track's preferred
// transform) to the player's layers, fires the periodic time observers and, at the end of the item, posts
// AVPlayerItemDidPlayToEndTimeNotification (object: the item) and applies actionAtItemEnd.
//
// Key-value observing is a small explicit form: addObserver(owner, key, block) calls the block on the main thread
// after the key changed; the owner is held weakly and its observers are dropped with it.
//
// Threads: main thread only (the loading work hops back to it). Seek completions and periodic observers are queued
// on the main queue (or the queue given).
#pragma once

#include "foundation/Dispatch.h"
#include "media/video/AVAsset.h"
#include "uikit/drawing/CALayer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* AVPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";

enum class AVPlayerItemStatus { unknown = 0, readyToPlay = 1, failed = 2 };
enum class AVPlayerStatus { unknown = 0, readyToPlay = 1, failed = 2 };
enum class AVPlayerTimeControlStatus { paused = 0, waitingToPlayAtSpecifiedRate = 1, playing = 2 };
enum class AVPlayerActionAtItemEnd { advance = 0, pause = 1, none = 2 };

inline constexpr const char* AVLayerVideoGravityResizeAspect = "resizeAspect";
inline constexpr const char* AVLayerVideoGravityResizeAspectFill = "resizeAspectFill";
inline constexpr const char* AVLayerVideoGravityResize = "resize";

// Observers of named keys, for the player and its items.
class KeyObservers {
public:
    using Block = std::function<void()>;
    void add(std::weak_ptr<const void> owner, std::string key, Block block);
    void remove(const void* owner);
    // Calls, in the order added, every live observer of `key`.
    void changed(const std::string& key);
    std::size_t count() const;

private:
    struct Entry {
        std::weak_ptr<const void> owner;
        const void* ownerKey;
        std::string key;
        Block block;
    };
    std::vector<Entry> entries_;
};

class AVPlayer;
class AVPlayerLayer;

class AVPlayerItem : public std::enable_shared_from_this<AVPlayerItem> {
public:
    static std::shared_ptr<AVPlayerItem> playerItemWithURL(const std::string& url);
    static std::shared_ptr<AVPlayerItem> playerItemWithAsset(AVURLAssetRef asset);
    ~AVPlayerItem();

    AVPlayerItemStatus status() const { return status_; }
    const std::optional<MediaError>& error() const { return error_; }
    AVURLAssetRef asset() const { return asset_; }
    CMTime duration() const; // invalid until ready
    CMTime currentTime() const;
    std::vector<CMTimeRange> loadedTimeRanges() const;
    bool isPlaybackBufferEmpty() const { return status_ != AVPlayerItemStatus::readyToPlay; }
    bool isPlaybackLikelyToKeepUp() const { return status_ == AVPlayerItemStatus::readyToPlay; }
    // The picture's display size (zero until ready or without a picture).
    CGSize presentationSize() const { return presentationSize_; }
    // The newest picture shown, upright (null before the first).
    UIImagePtr currentImage() const { return image_; }
    // The sound is decoded and can be heard (false for a movie without sound or a remote one).
    bool isSoundReady() const;

    // Keys: "status", "loadedTimeRanges", "playbackBufferEmpty", "playbackLikelyToKeepUp".
    void addObserver(std::weak_ptr<const void> owner, const std::string& key, KeyObservers::Block block);
    void removeObserver(const void* owner);

    struct Loaded;

private:
    friend class AVPlayer;
    AVPlayerItem() = default;
    void load();
    void didLoad(std::shared_ptr<Loaded> loaded);
    // Decodes up to `seconds` and keeps the newest picture; true when the picture changed.
    bool showPictureAt(double seconds);
    double seconds() const;
    AVURLAssetRef asset_;
    std::string url_;
    AVPlayerItemStatus status_ = AVPlayerItemStatus::unknown;
    std::optional<MediaError> error_;
    std::shared_ptr<Loaded> loaded_;
    double position_ = 0;     // kept by the player
    double pictureTime_ = -1; // time of the picture shown
    UIImagePtr image_;
    CGSize presentationSize_{0, 0};
    KeyObservers observers_;
};
using AVPlayerItemRef = std::shared_ptr<AVPlayerItem>;

class AVPlayer : public std::enable_shared_from_this<AVPlayer> {
public:
    static std::shared_ptr<AVPlayer> player(); // no item
    static std::shared_ptr<AVPlayer> playerWithURL(const std::string& url);
    static std::shared_ptr<AVPlayer> playerWithPlayerItem(AVPlayerItemRef item);
    ~AVPlayer();

    AVPlayerItemRef currentItem() const { return item_; }
    void replaceCurrentItemWithPlayerItem(AVPlayerItemRef item);

    AVPlayerStatus status() const;
    std::optional<MediaError> error() const { return std::nullopt; }
    void play() { setRate(1); }
    void pause() { setRate(0); }
    float rate() const { return rate_; }
    void setRate(float rate);
    AVPlayerTimeControlStatus timeControlStatus() const;
    CMTime currentTime() const;
    // Moves to `time` (clamped to the item); `completion(true)` is queued on the main queue once the picture there
    // is shown, `completion(false)` when a later seek or item change replaced this one first.
    void seekToTime(CMTime time, std::function<void(bool)> completion = {});
    void seekToTime(CMTime time, CMTime toleranceBefore, CMTime toleranceAfter,
                    std::function<void(bool)> completion = {});

    AVPlayerActionAtItemEnd actionAtItemEnd = AVPlayerActionAtItemEnd::pause;
    bool isMuted() const { return muted_; }
    void setMuted(bool muted);
    float volume() const { return volume_; }
    void setVolume(float volume);

    // Calls `block` with the current time every `interval` of playing (and after seeks), on `queue` (main when
    // null). Returns the token for removeTimeObserver.
    std::uint64_t addPeriodicTimeObserverForInterval(CMTime interval, dispatch_queue_t queue,
                                                     std::function<void(CMTime)> block);
    void removeTimeObserver(std::uint64_t token);

    // Keys: "currentItem", "rate", "timeControlStatus", "status".
    void addObserver(std::weak_ptr<const void> owner, const std::string& key, KeyObservers::Block block);
    void removeObserver(const void* owner);

    // Runs one turn of playback at the clock's time (the timer calls it; tests may too).
    void tick();

    struct Sound;

private:
    friend class AVPlayerLayer;
    friend class AVPlayerItem;
    AVPlayer() = default;
    double position() const;
    void anchor(double position);
    void itemBecameReady(AVPlayerItem& item);
    void updateTimer();
    void updateSound();
    void stopSound();
    void showPicture();
    void firePeriodic(bool force);
    void reachEnd();
    void attach(AVPlayerLayer* layer);
    void detach(AVPlayerLayer* layer);

    AVPlayerItemRef item_;
    float rate_ = 0;
    double anchorPosition_ = 0;
    double anchorClock_ = 0;
    bool atEnd_ = false;
    bool muted_ = false;
    float volume_ = 1;
    std::shared_ptr<class NSTimer> timer_;
    std::unique_ptr<Sound> sound_;
    std::uint64_t seekGeneration_ = 0;
    struct Periodic {
        std::uint64_t token;
        double interval;
        dispatch_queue_t queue;
        std::function<void(CMTime)> block;
        long long lastSlot;
    };
    std::vector<Periodic> periodic_;
    std::uint64_t nextToken_ = 1;
    std::vector<AVPlayerLayer*> layers_;
    KeyObservers observers_;
};
using AVPlayerRef = std::shared_ptr<AVPlayer>;

// A layer that shows its player's current picture, scaled by videoGravity.
class AVPlayerLayer : public CALayer {
public:
    static std::shared_ptr<AVPlayerLayer> playerLayerWithPlayer(AVPlayerRef player);
    AVPlayerLayer() = default;
    ~AVPlayerLayer() override;
    AVPlayerRef player() const { return player_; }
    void setPlayer(AVPlayerRef player);
    std::string videoGravity() const { return contentsGravity(); }
    void setVideoGravity(const std::string& gravity) { setContentsGravity(gravity); }
    // A picture is showing.
    bool isReadyForDisplay() const { return contents() != nullptr; }
    // The part of the layer the picture covers.
    CGRect videoRect() const;

private:
    friend class AVPlayer;
    void showImage(const UIImagePtr& image);
    AVPlayerRef player_;
};
