// The capture engine over the file camera: no recording before the first picture, a recording's file with its
// orientation, the track transform table, orientation readings, camera swaps, zoom limits and photos.
#include "CameraFixture.h"

#include "MainMudule/MessageModule/ShortVideo/IDCaptureSessionCoordinator.h"
#include "foundation/Dispatch.h"
#include "media/video/AVMediaSettings.h"

namespace {

// Drives the capture coordinator over file-backed cameras and checks what it reports and what it
// leaves on disk. The coordinator sends its delegate callbacks through the main queue to a shared
// event log, so a test starts something, pumps the loop with settle until the log fills, and only
// then compares. The manual clock moved by advance brings pictures and motion readings, which is
// why the session has to be running and some time has to pass before a recording can succeed.
// Finished recordings are reopened as assets, so size, transform and tracks are judged from the
// file itself.
struct Events : IDCaptureSessionCoordinatorDelegate {
    std::vector<std::string> events;
    std::optional<MediaError> error;
    std::string url;
    void coordinatorDidBeginRecording(IDCaptureSessionCoordinator&) override { events.push_back("begin"); }
    void coordinatorDidFinishRecordingToOutputFileURL(IDCaptureSessionCoordinator&, const std::string& u,
                                                      const std::optional<MediaError>& e) override {
        events.push_back(e ? "failed" : "finished");
        error = e;
        url = u;
    }
};

// The log belongs to the fixture, not to a coordinator: when a test calls make() twice, both
// coordinators report into the same list.
struct CaptureCoordinator : CameraFixture {
    std::shared_ptr<Events> events = std::make_shared<Events>();
    std::shared_ptr<IDCaptureSessionAssetWriterCoordinator> make() {
        auto c = IDCaptureSessionAssetWriterCoordinator::create();
        c->setDelegate(events, dispatch_get_main_queue());
        return c;
    }
    // The coordinator is given a URL, while fileBytes takes the plain sandbox path, so the two
    // forms must not be mixed.
    std::string file(const std::string& name) { return "file://" + sandbox.path("Documents/" + name); }
};

} // namespace

TEST_F(CaptureCoordinator, AStartBeforeTheFirstPictureRecordsNothingAndTellsThePage) {
    auto c = make();
    c->startRecordingToOutputFileURL(file("early.mp4"));
    EXPECT_EQ(c->recordingStatus(), IDCaptureSessionAssetWriterCoordinator::kIdle);
    // The refusal is not delivered inside the start call. The status is already idle at this
    // point, but the event arrives through the main queue and needs the loop to run.
    ASSERT_TRUE(settle([&] { return !events->events.empty(); }));
    EXPECT_EQ(events->events, std::vector<std::string>{"failed"});
    EXPECT_FALSE(c->assetWriterCoordinator());
    EXPECT_EQ(fileBytes(sandbox.path("Documents/early.mp4")), -1);
}

TEST_F(CaptureCoordinator, ARecordingHeldUpsideDownIsStoredTurnedWithPictureAndSound) {
    auto c = make();
    // Both sides are the 375 x 812 screen at scale 2, rounded up to a multiple of 16: 812 * 2 =
    // 1624 becomes 102 * 16 = 1632, and 375 * 2 = 750 becomes 47 * 16 = 752. The bit rate below is
    // computed from the unrounded points, giving 3,654,000.
    EXPECT_EQ(c->videoCompressionSettings()[AVVideoWidthKey], 1632);
    EXPECT_EQ(c->videoCompressionSettings()[AVVideoHeightKey], 752);
    EXPECT_EQ(c->videoCompressionSettings()[AVVideoCompressionPropertiesKey][AVVideoAverageBitRateKey],
              375 * 812 * 2 * 6);
    MotionScript::setAcceleration({0.1, 0.8, 0}); // upside down
    c->startRunning();
    // The start orientation comes from a motion reading, and that needs clock time after
    // startRunning. Without this step the recording would begin with no reading taken.
    advance(1.2);
    ASSERT_EQ(c->startCaptureOrientation(), 2);
    c->startRecordingToOutputFileURL(file("turned.mp4"));
    EXPECT_FALSE(c->isTrackingOrientation()) << "fixed for the recording";
    c->startRecordingToOutputFileURL(file("second.mp4")); // while starting: ignored
    // The begin event has to arrive before the clock moves on, because the two seconds advanced
    // next are what the duration check measures.
    ASSERT_TRUE(settle([&] { return !events->events.empty(); }));
    advance(2.0);
    c->stopRecording();
    c->stopRecording(); // while stopping: ignored
    // Waiting for two events covers begin and finished. The exact comparison that follows also
    // fails if the ignored second start or second stop had put an extra event among them.
    ASSERT_TRUE(settle([&] { return events->events.size() >= 2; }));
    EXPECT_EQ(events->events, (std::vector<std::string>{"begin", "finished"}));
    EXPECT_TRUE(c->isTrackingOrientation());
    c->stopRunning();

    auto asset = AVURLAsset::URLAssetWithURL(events->url);
    ASSERT_TRUE(asset->isReadable());
    EXPECT_NEAR(CMTimeGetSeconds(asset->duration()), 2.0, 0.15);
    auto video = asset->tracksWithMediaType(AVMediaTypeVideo);
    ASSERT_EQ(video.size(), 1u);
    // The pixels are stored unrotated, so the natural size stays landscape and the turn lives only
    // in the transform. With an angle of 3π/2 the cosine is 0 and the sine is -1, which gives a =
    // 0, b = -1, c = 1, d = 0.
    EXPECT_EQ(video[0]->naturalSize, CGSizeMake(1632, 752));
    EXPECT_EQ(video[0]->preferredTransform, CGAffineTransformMake(0, -1, 1, 0, 0, 0)) << "3π/2 for upside down";
    EXPECT_EQ(asset->tracksWithMediaType(AVMediaTypeAudio).size(), 1u);
    EXPECT_EQ(fileBytes(sandbox.path("Documents/second.mp4")), -1);
}

TEST_F(CaptureCoordinator, TrackTransformsFollowTheCameraAndTheOrientation) {
    using P = AVCaptureDevicePosition;
    // Each front row is the back row of the same orientation with c and d negated, which mirrors
    // the picture: back 2 is (0, -1, 1, 0) and front 2 is (0, -1, -1, 0). An unspecified position
    // with orientation 0 gets the same transform as back 1.
    struct Case {
        P position;
        std::int64_t orientation;
        CGAffineTransform t;
    } cases[] = {
        {P::back, 4, {-1, 0, 0, -1, 0, 0}},       {P::back, 3, {1, 0, 0, 1, 0, 0}},
        {P::back, 2, {0, -1, 1, 0, 0, 0}},        {P::back, 1, {0, 1, -1, 0, 0, 0}},
        {P::unspecified, 0, {0, 1, -1, 0, 0, 0}}, {P::front, 4, {-1, 0, 0, 1, 0, 0}},
        {P::front, 3, {1, 0, 0, -1, 0, 0}},       {P::front, 2, {0, -1, -1, 0, 0, 0}},
        {P::front, 1, {0, 1, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        auto t = IDCaptureSessionAssetWriterCoordinator::videoTransformFor(c.position, c.orientation);
        // Only the four linear terms are compared, not the translation. The tolerance is there
        // because a sine or cosine of a right angle need not come out as an exact 0 or 1.
        for (auto [got, want] : {std::pair{t.a, c.t.a}, {t.b, c.t.b}, {t.c, c.t.c}, {t.d, c.t.d}})
            EXPECT_NEAR(got, want, 1e-9);
    }
    // A y of 0.3 or more decides for upside down before x is looked at, so (0.5, 0.5) gives 2 and
    // not 4, while 0.29 falls back to 1. A NaN gives no orientation at all, which lets the caller
    // keep the one it had.
    struct Reading {
        double x, y;
        std::optional<std::int64_t> orientation;
    } readings[] = {{0, -1, 1},  {0, 0.3, 2},   {0, 0.29, 1},         {-1, 0, 3},
                    {1, 0.2, 4}, {0.5, 0.5, 2}, {std::nan(""), 0, {}}};
    for (const auto& r : readings)
        EXPECT_EQ(IDCaptureSessionAssetWriterCoordinator::orientationForAcceleration(r.x, r.y), r.orientation);
}

TEST_F(CaptureCoordinator, NanReadingsKeepTheOrientationAndPhotosBeforeAnyReadingAreLandscape) {
    auto c = make();
    EXPECT_EQ(c->currentVideoOrientation(), 3);
    c->startRunning();
    // Long enough for a first picture but too short for a motion reading, so the photo below uses
    // the initial orientation 3 and comes out 1280 x 720.
    advance(0.3);
    // The completion runs on the still-image queue: the picture is handed to the main thread, as the page does.
    UIImagePtr photo;
    auto takePhoto = [&] {
        c->capturePhoto([&photo](std::optional<MediaError>, UIImagePtr image) {
            dispatch_async(dispatch_get_main_queue(), [&photo, image] { photo = image; });
        });
    };
    takePhoto();
    ASSERT_TRUE(settle([&] { return photo != nullptr; }));
    EXPECT_EQ(photo->size(), CGSizeMake(1280, 720));
    advance(1.0);
    EXPECT_EQ(c->startCaptureOrientation(), 1);
    MotionScript::setAcceleration({std::nan(""), std::nan(""), 0});
    advance(2.0);
    EXPECT_EQ(c->startCaptureOrientation(), 1) << "a reading that is not a number changes nothing";
    // Without the reset the next wait would end at once on the first photo, and the portrait size
    // would be checked against the old picture.
    photo.reset();
    takePhoto();
    ASSERT_TRUE(settle([&] { return photo != nullptr; }));
    EXPECT_EQ(photo->size(), CGSizeMake(720, 1280));
    c->stopRunning();
}

TEST_F(CaptureCoordinator, SwapsCamerasPutsTheOldOneBackWhenTheNewOneFailsAndLimitsTheZoom) {
    auto c = make();
    auto back = c->cameraDeviceInput();
    ASSERT_TRUE(back);
    c->swapFrontAndBackCameras();
    EXPECT_EQ(c->cameraDeviceInput()->device()->position(), AVCaptureDevicePosition::front);
    c->swapFrontAndBackCameras();
    EXPECT_EQ(c->cameraDeviceInput()->device()->position(), AVCaptureDevicePosition::back);

    // The first file serves the back camera and the second the front. The front file has no
    // picture track, so the swap in the new coordinator must fail after the old input has been
    // taken out.
    useCameras(kVideoFixtures + "/camera_back.mp4", kVideoFixtures + "/sound_only.mp4");
    auto broken = make();
    auto kept = broken->cameraDeviceInput();
    broken->swapFrontAndBackCameras();
    EXPECT_EQ(broken->cameraDeviceInput(), kept);
    auto inputs = broken->captureSession()->inputs();
    // The cast gives std::find a value of the list's own pointer type. Equality is by identity:
    // the very same input object has to be back, not a new one for the same camera.
    EXPECT_NE(std::find(inputs.begin(), inputs.end(), std::static_pointer_cast<AVCaptureInput>(kept)), inputs.end())
        << "the old camera is back in the session";

    EXPECT_TRUE(c->setScaleFactor(4));
    EXPECT_FALSE(c->setScaleFactor(16)) << "at the maximum";
    EXPECT_FALSE(c->setScaleFactor(40));
    EXPECT_FALSE(c->setScaleFactor(std::nan("")));
    // The zoom is read only after some clock time. The value is still the accepted 4, so the three
    // refused factors left no trace.
    advance(0.5);
    EXPECT_EQ(c->cameraDeviceInput()->device()->videoZoomFactor(), 4);
    c->setScaleFactor(1);
}

TEST_F(CaptureCoordinator, AFileWithoutAPictureGivesNoCameraSoPhotosFailWithTheirError) {
    useCameras(kVideoFixtures + "/sound_only.mp4", "");
    auto c = make();
    EXPECT_FALSE(c->cameraDeviceInput());
    std::optional<MediaError> error;
    bool done = false;
    c->capturePhoto([&](std::optional<MediaError> e, UIImagePtr image) {
        error = e;
        done = !image;
    });
    // There is no settle before this check: with no camera the completion has already run when
    // capturePhoto returns. The flag is true only if the completion came without an image.
    ASSERT_TRUE(done);
    EXPECT_EQ(error->domain, "IDShortRercoder");
    EXPECT_EQ(error->code, 200);
    EXPECT_EQ(error->localizedDescription, "Camera session not started or Photo disabled");
    c->startRunning();
    advance(0.5);
    c->startRecordingToOutputFileURL(file("none.mp4"));
    // A running session without a camera never gets a first picture, so this start is refused in
    // the same way as one made too early.
    ASSERT_TRUE(settle([&] { return !events->events.empty(); }));
    EXPECT_EQ(events->events, std::vector<std::string>{"failed"}) << "no recording starts";
    c->stopRunning();
}
