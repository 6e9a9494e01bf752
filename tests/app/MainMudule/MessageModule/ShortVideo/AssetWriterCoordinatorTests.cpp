// The recording writer's state machine against the real platform writer: the normal path and the file it leaves,
// finish requests in every other state, failed set-ups and appends, and the fallback settings.
#include "CameraFixture.h"

#include "MainMudule/MessageModule/ShortVideo/IDAssetWriterCoordinator.h"
#include "media/video/AVMediaSettings.h"

#include <mutex>

namespace {

// Feeds hand-made picture and sound buffers to the recording coordinator and checks its status,
// its callbacks and the file on disk. The recorder turns each delegate callback into a word in a
// list, so the tests can compare both count and order. The fixture builds a coordinator with its
// tracks, rotation and delegate already set, because tracks are ignored once preparing has begun.
// Callbacks arrive on the main queue, so a test turns the main loop until enough words are there
// before it goes on.
struct Recorder : IDAssetWriterCoordinatorDelegate {
    std::mutex mutex;
    std::vector<std::string> events;
    std::optional<MediaError> error;
    void add(const std::string& e) {
        std::lock_guard lock(mutex);
        events.push_back(e);
    }
    // Returns a copy, so callers compare the list without holding the lock.
    std::vector<std::string> seen() {
        std::lock_guard lock(mutex);
        return events;
    }
    void writerCoordinatorDidFinishPreparing(IDAssetWriterCoordinator&) override { add("prepared"); }
    void writerCoordinatorDidFailWithError(IDAssetWriterCoordinator&, const MediaError& e) override {
        {
            // The lock ends with this block because add() takes the same mutex, which cannot be
            // locked twice by one thread.
            std::lock_guard lock(mutex);
            error = e;
        }
        // Added after the error is stored, so a test that has seen "failed" can read the error.
        add("failed");
    }
    void writerCoordinatorDidFinishRecording(IDAssetWriterCoordinator&) override { add("finished"); }
};

CMSampleBufferRef pictureAt(double seconds, int w = 320, int h = 240) {
    // The time scale of 600000 holds frame steps exactly: 1/15 s is 40000 units.
    return CMSampleBufferCreateForImage(CVPixelBuffer::create(w, h), CMTimeMakeWithSeconds(seconds, 600000));
}

CMSampleBufferRef soundAt(double seconds, double length = 0.1) {
    // A constant level, 4410 samples for the default 0.1 s and 2940 for 1/15 s.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(44100 * length), 1000);
    return CMSampleBufferCreateForAudio(std::move(samples), 44100, 1, CMTimeMakeWithSeconds(seconds, 44100));
}

struct AssetWriter : CameraFixture {
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<IDAssetWriterCoordinator> make(const std::string& path, bool sound = true) {
        auto w = IDAssetWriterCoordinator::initWithURL("file://" + path);
        w->addVideoTrackWithSourceFormatDescription(CMVideoFormatDescriptionCreate(320, 240), nullptr);
        if (sound)
            w->addAudioTrackWithSourceFormatDescription(CMAudioFormatDescriptionCreate(44100, 1), nullptr);
        w->setVideoTrackTransform(CGAffineTransformMakeRotation(M_PI_2));
        w->setDelegate(recorder, dispatch_get_main_queue());
        return w;
    }
    // Waits for at least n callbacks. Extra ones do not fail here, so tests compare the whole list
    // or its size as well.
    bool seen(std::size_t n) {
        return settle([&] { return recorder->seen().size() >= n; }, 30);
    }
    void drain(const std::shared_ptr<IDAssetWriterCoordinator>& w, std::int64_t status) {
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(settle([&] { return w->status() == status; }, 30));
    }
};

} // namespace

TEST_F(AssetWriter, RecordsFromTheFirstPictureAfterPreparingAndFinishesOnce) {
    const auto path = sandbox.path("Documents/a.mp4");
    auto w = make(path);
    w->appendVideoSampleBuffer(pictureAt(0)); // idle: dropped
    w->prepareToRecord();
    // A second request while preparing changes nothing, which the single "prepared" in the list
    // below proves.
    w->prepareToRecord();
    EXPECT_EQ(w->status(), IDAssetWriterCoordinator::kStatusPreparingToRecord);
    w->addVideoTrackWithSourceFormatDescription(CMVideoFormatDescriptionCreate(64, 64), nullptr); // ignored
    // Pictures are dropped until the writer is ready, so the loop below must not start before this
    // callback.
    ASSERT_TRUE(seen(1));
    EXPECT_EQ(w->status(), IDAssetWriterCoordinator::kStatusRecording);
    w->appendAudioSampleBuffer(soundAt(0.9)); // before the first picture: dropped, the file starts at 1.0
    // Thirty steps of 1/15 s run from 1.0 to 3.0, counting the length of the last sound buffer.
    // The file starts at the first picture, so it lasts 2.0 s.
    for (int i = 0; i < 30; ++i) {
        w->appendVideoSampleBuffer(pictureAt(1.0 + i / 15.0));
        w->appendAudioSampleBuffer(soundAt(1.0 + i / 15.0, 1.0 / 15));
    }
    w->finishRecording();
    w->finishRecording(); // asked again while finishing: ignored
    ASSERT_TRUE(seen(2));
    EXPECT_EQ(recorder->seen(), (std::vector<std::string>{"prepared", "finished"}));
    EXPECT_EQ(w->status(), IDAssetWriterCoordinator::kStatusFinished);
    w->finishRecording(); // after finishing: ignored, the file stays
    // The condition is never true and the limit is zero: this only lets callbacks already queued
    // on the main loop arrive before they are counted.
    RunLoop::main().runUntil([] { return false; }, 0.0);
    EXPECT_EQ(recorder->seen().size(), 2u);

    auto asset = AVURLAsset::URLAssetWithURL(path);
    ASSERT_TRUE(asset->isReadable());
    EXPECT_NEAR(CMTimeGetSeconds(asset->duration()), 2.0, 0.01);
    auto video = asset->tracksWithMediaType(AVMediaTypeVideo);
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0]->naturalSize, CGSizeMake(320, 240));
    // The quarter turn is stored as the track's transform, so the natural size stays 320 x 240 and
    // only the displayed size is swapped.
    EXPECT_EQ(AVAssetTrackDisplaySize(*video[0]), CGSizeMake(240, 320));
    EXPECT_EQ(asset->tracksWithMediaType(AVMediaTypeAudio).size(), 1u);
}

TEST_F(AssetWriter, FinishWhileIdleOrPreparingFailsAndAFailedWriterStaysFailed) {
    auto idle = make(sandbox.path("Documents/idle.mp4"));
    idle->finishRecording();
    // The status changes before the call returns, while the delegate hears of it later on the main
    // queue.
    EXPECT_EQ(idle->status(), IDAssetWriterCoordinator::kStatusFailed);
    ASSERT_TRUE(seen(1));
    EXPECT_EQ(recorder->error->localizedDescription, "Recording finish abnormal");
    EXPECT_EQ(recorder->error->localizedFailureReason, "Not recording");
    EXPECT_EQ(recorder->error->domain, "com.zorv.id.assetwriter");
    // Failure is final: neither another finish nor a prepare leaves this state or calls the
    // delegate again.
    idle->finishRecording();
    idle->prepareToRecord();
    RunLoop::main().runUntil([] { return false; }, 0.0);
    EXPECT_EQ(recorder->seen().size(), 1u) << "a failure is told once";
    EXPECT_EQ(idle->status(), IDAssetWriterCoordinator::kStatusFailed);
}

TEST_F(AssetWriter, AFolderThatCannotTakeTheFileOrARejectedAppendFailsAndLeavesNoFile) {
    // A file where the folder should be: the platform writer is not made.
    ASSERT_TRUE(std::ofstream(sandbox.path("Documents/blocked")).good());
    auto blocked = make(sandbox.path("Documents/blocked/a.mp4"));
    blocked->prepareToRecord();
    ASSERT_TRUE(seen(1));
    EXPECT_EQ(recorder->seen().front(), "failed");
    EXPECT_EQ(blocked->status(), IDAssetWriterCoordinator::kStatusFailed);

    // A new recorder starts with an empty list. With the old one, its "failed" would satisfy the
    // next wait at once.
    recorder = std::make_shared<Recorder>();
    const auto path = sandbox.path("Documents/rejected.mp4");
    auto w = make(path, false);
    w->prepareToRecord();
    ASSERT_TRUE(seen(1));
    // A good picture goes first, so the rejection strikes a recording already under way.
    w->appendVideoSampleBuffer(pictureAt(0));
    w->appendVideoSampleBuffer(soundAt(0.1)); // sound on the picture track: the platform writer rejects it
    ASSERT_TRUE(seen(2));
    EXPECT_EQ(recorder->seen(), (std::vector<std::string>{"prepared", "failed"}));
    w->appendVideoSampleBuffer(pictureAt(0.2));
    w->finishRecording();
    drain(w, IDAssetWriterCoordinator::kStatusFailed);
    // Polled, because the file may be deleted after the status has changed; -1 means there is no
    // such file.
    EXPECT_TRUE(settle([&] { return fileBytes(path) == -1; }, 10)) << "the failed file is deleted";
}

TEST_F(AssetWriter, FallbackSettingsFollowThePictureSize) {
    // The rate is the pixel count times 10.1, or times 4.05 for the small picture: 1280 * 720 *
    // 10.1 = 9308160 and 480 * 360 * 4.05 = 699840. The 640 x 480 case pins the boundary, as it
    // already gets the higher factor: 307200 * 10.1 = 3102720.
    struct Case {
        int w, h;
        std::int64_t bitRate;
    } cases[] = {{1280, 720, 9308160}, {480, 360, 699840}, {640, 480, 3102720}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        auto s = IDAssetWriterCoordinator::fallbackVideoSettingsForSourceFormatDescription(
            CMVideoFormatDescriptionCreate(c.w, c.h));
        EXPECT_EQ(s[AVVideoWidthKey], c.w);
        EXPECT_EQ(s[AVVideoHeightKey], c.h);
        const auto& p = s[AVVideoCompressionPropertiesKey];
        EXPECT_NEAR(p[AVVideoAverageBitRateKey].get<double>(), double(c.bitRate), 1);
        EXPECT_EQ(p[AVVideoExpectedSourceFrameRateKey], 30);
        EXPECT_EQ(p[AVVideoMaxKeyFrameIntervalKey], 30);
    }
}
