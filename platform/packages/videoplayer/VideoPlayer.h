// VideoPlayer: plays one video address full screen in the feed: decoding on a thread of its own, pictures shown on
// the main thread at the process clock's pace, sound through the audio layer's output.
//
// Reads go through the disk cache entry of the address (VideoCacheFile in `cacheFolder`, filled by HTTP range
// requests through VideoRangeLoader), the same entry a VideoPreloader fills ahead, so preloaded bytes are read from
// disk and the first request starts where they end. Only http(s) addresses play; any other fails at prepare.
// The cache folder is trimmed to `cacheLimitBytes` (least recently used entries first) when a player prepares.
//
// Life: make, set the options, prepareToPlay() (starts the decoder), then play()/pause(); shutdown() stops the
// decoder and the sound and joins the thread (the destructor does too). With shouldAutoplay the player plays as soon
// as it is prepared. With looping on, the video starts again at its end without a gap in the clock.
//
// Notifications (NSNotificationCenter, object: the player, posted on the main thread):
//   VideoPlayerPlaybackStateDidChangeNotification   playbackState() changed
//   VideoPlayerLoadStateDidChangeNotification       loadState() changed
//   VideoPlayerPlaybackDidFinishNotification        {"reason": VideoFinishReason} the video ended (not looping) or
//                                                   failed (unplayable address, not a movie, a broken-off stream)
//   VideoPlayerIsPreparedToPlayDidChangeNotification isPreparedToPlay() became true
//   VideoPlayerPlayProgressNotification             {"progress": ms, "duration": ms} four times a second of playing
//
// Pictures are scaled down to fit 720 x 1280 (a 4K video decodes at full size but is kept small); at most
// kMaxBufferedPictures wait decoded. While the decoder fills its buffer it holds an ExternalWork mark, so a test
// under a manual clock that turns the main loop waits for it rather than jumping time.
//
// Threads: main thread only (debug builds check it); the decoder thread is internal.
#pragma once

#include "uikit/views/UIView.h"

#include <cstdint>
#include <memory>
#include <string>

inline constexpr const char* VideoPlayerPlaybackStateDidChangeNotification =
    "VideoPlayerPlaybackStateDidChangeNotification";
inline constexpr const char* VideoPlayerLoadStateDidChangeNotification = "VideoPlayerLoadStateDidChangeNotification";
inline constexpr const char* VideoPlayerPlaybackDidFinishNotification = "VideoPlayerPlaybackDidFinishNotification";
inline constexpr const char* VideoPlayerIsPreparedToPlayDidChangeNotification =
    "VideoPlayerIsPreparedToPlayDidChangeNotification";
inline constexpr const char* VideoPlayerPlayProgressNotification = "VideoPlayerPlayProgressNotification";

enum class VideoPlaybackState { stopped = 0, playing = 1, paused = 2 };
// Flags.
enum VideoLoadState : unsigned {
    VideoLoadStateUnknown = 0,
    VideoLoadStatePlayable = 1 << 0,
    VideoLoadStatePlaythroughOK = 1 << 1, // enough is decoded to play on
    VideoLoadStateStalled = 1 << 2,       // playing waits for bytes
};
enum class VideoFinishReason { playbackEnded = 0, playbackError = 1 };
enum class VideoScalingMode { none = 0, aspectFit = 1, aspectFill = 2, fill = 3 };

struct VideoPlayerOptions {
    std::int64_t cacheLimitBytes = 256LL * 1024 * 1024;
    int maxPictureWidth = 720;
    int maxPictureHeight = 1280;
    static VideoPlayerOptions defaultOptions() { return {}; }
};

// The player's picture: its layer shows the newest picture, scaled by the player's scaling mode.
class VideoPlayerView : public UIView {
public:
    using UIView::UIView;
};

class VideoPlayer : public std::enable_shared_from_this<VideoPlayer> {
public:
    static constexpr int kMaxBufferedPictures = 6;

    static std::shared_ptr<VideoPlayer> create(const std::string& url,
                                               VideoPlayerOptions options = VideoPlayerOptions::defaultOptions());
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    const std::string& url() const { return url_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }
    void setCacheFolder(const std::string& folder) { cacheFolder_ = folder; }
    void setScalingMode(VideoScalingMode mode);
    VideoScalingMode scalingMode() const { return scalingMode_; }
    void setShouldAutoplay(bool autoplay) { autoplay_ = autoplay; }
    std::shared_ptr<VideoPlayerView> view() const { return view_; }

    void prepareToPlay();
    void play();
    void pause();
    void shutdown();

    bool isPlaying() const { return state_ == VideoPlaybackState::playing; }
    bool isPreparedToPlay() const { return prepared_; }
    VideoPlaybackState playbackState() const { return state_; }
    unsigned loadState() const { return loadState_; }
    // Seconds into the video (within one loop), and its length (0 until prepared).
    double currentPlaybackTime() const;
    double duration() const { return duration_; }
    // The picture's display size (zero until prepared).
    CGSize naturalSize() const { return naturalSize_; }

    // For tests and benchmarks: pictures shown so far (every loop counted), pictures decoded and waiting, the
    // ranges asked of the server, and sound frames handed to the audio output.
    std::int64_t shownPictureCount() const { return shownPictures_; }
    int bufferedPictureCount() const;
    // The decoder is filling its buffer (it holds its ExternalWork mark).
    bool isDecoderFilling() const;
    std::vector<std::pair<std::int64_t, std::int64_t>> requestedRanges() const;
    std::int64_t playedSoundFrames() const { return playedSoundFrames_; }
    // Runs one turn of playback at the clock's time (the player's timer calls it; tests may too).
    void tick();
    // Players alive in the process (benchmarks check that a pager keeps at most one).
    static std::size_t instanceCount();

    struct Decoder;

private:
    explicit VideoPlayer(std::string url, VideoPlayerOptions options);
    double position() const;
    void setState(VideoPlaybackState state);
    void setLoadState(unsigned state);
    void didPrepare(double duration, CGSize size);
    void finish(VideoFinishReason reason);
    void startTimer();
    void stopTimer();
    void showDuePictures(double at);
    void feedSound(double at);
    void stopSound();
    void postProgress(double at, bool force);

    std::string url_;
    VideoPlayerOptions options_;
    std::string cacheFolder_;
    bool loop_ = false;
    bool autoplay_ = false;
    VideoScalingMode scalingMode_ = VideoScalingMode::aspectFit;
    std::shared_ptr<VideoPlayerView> view_;
    std::shared_ptr<Decoder> decoder_;
    std::shared_ptr<class NSTimer> timer_;
    struct Sound;
    std::unique_ptr<Sound> sound_;

    VideoPlaybackState state_ = VideoPlaybackState::stopped;
    unsigned loadState_ = VideoLoadStateUnknown;
    bool prepared_ = false;
    bool wantsPlay_ = false;
    bool finished_ = false;
    bool stalled_ = false;
    double duration_ = 0;
    CGSize naturalSize_{0, 0};
    double anchorPosition_ = 0; // played time at anchorClock_ (grows across loops)
    double anchorClock_ = 0;
    double lastPictureAt_ = -1;
    long long lastProgressSlot_ = -1;
    std::int64_t shownPictures_ = 0;
    std::int64_t playedSoundFrames_ = 0;
};
