// The capture core over the file camera on the manual clock: pictures and sound as the clock moves, photos turned
// and mirrored by their connection, zoom and focus, the preview's point of interest, scripted motion and the display
// link.
#include "foundation/RunLoop.h"
#include "media/audio/AudioDevices.h"
#include "media/capture/AVCaptureSession.h"
#include "media/capture/CMMotionManager.h"
#include "support/MainLoopWait.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/drawing/UIImage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>

namespace {

// The directory is a macro set by the build, so the tests find the movies from whatever directory
// they are started in.
const std::string kFixtures = QUILLORY_VIDEO_FIXTURE_DIR;

// Takes pictures and sound in one object. Each output delivers on its own queue while the test
// reads from the main thread, so both lists are guarded by the one mutex.
struct Collector : AVCaptureVideoDataOutputSampleBufferDelegate, AVCaptureAudioDataOutputSampleBufferDelegate {
    std::mutex mutex;
    std::vector<CMSampleBufferRef> pictures, sounds;
    // Both outputs end up in this one method; the media type of the connection is what tells a
    // picture from a sound.
    void captureOutputDidOutputSampleBuffer(AVCaptureOutput&, const CMSampleBufferRef& buffer,
                                            AVCaptureConnection& connection) override {
        std::lock_guard lock(mutex);
        (connection.mediaType() == AVMediaTypeVideo ? pictures : sounds).push_back(buffer);
    }
    // Takes the lock itself, and std::mutex is not recursive: calling this while holding `mutex`
    // would deadlock. Code that already has the lock reads the lists directly.
    std::size_t count(bool video) {
        std::lock_guard lock(mutex);
        return video ? pictures.size() : sounds.size();
    }
};

// The audio backend, the motion script and the camera settings are shared by the whole process, so
// each test sets them afresh. The last camera setting is the maximum zoom factor, which the zoom
// test reads back as 16.
struct CaptureCore : ::testing::Test {
    TestSandbox sandbox;
    TestClock clock;
    CaptureCore() {
        AudioDevices::useFileBackend();
        MotionScript::reset();
        AVCaptureDevice::configure({kFixtures + "/camera_back.mp4", kFixtures + "/camera_front.mp4", true, 16});
    }
    // Puts the camera settings back to those of the environment, so that later tests do not see
    // this fixture's movies.
    ~CaptureCore() override { AVCaptureDevice::configure(AVCaptureDevice::settingsFromEnvironment()); }
    // Moves the clock in steps of the camera's frame interval, letting the main loop deliver each step.
    void advance(double seconds, double step = 1.0 / 60) {
        // The 1e-9 margin keeps rounding in `t` from adding a step, and min() shortens the last
        // step so that the total is the time asked for. For example, 0.2 s in steps of 1/60 is 12
        // steps.
        for (double t = 0; t < seconds - 1e-9; t += step) {
            clock.advance(std::min(step, seconds - t));
            // A condition that is never true with a zero timeout gives the loop a turn without
            // waiting.
            RunLoop::main().runUntil([] { return false; }, 0.0);
        }
    }
    // Gives a session with the camera at `position` and the default microphone, not yet running
    // and without outputs: the test adds those and then starts it. value() throws if a device
    // offers no input, which ends the test at once.
    AVCaptureSessionRef sessionWithCamera(AVCaptureDevicePosition position) {
        auto session = AVCaptureSession::create();
        for (const auto& d : AVCaptureDevice::devicesWithMediaType(AVMediaTypeVideo))
            if (d->position() == position)
                session->addInput(AVCaptureDeviceInput::deviceInputWithDevice(d).value());
        session->addInput(
            AVCaptureDeviceInput::deviceInputWithDevice(AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeAudio))
                .value());
        return session;
    }
};

} // namespace

TEST_F(CaptureCore, ARunningSessionDeliversPicturesAndSoundAsTheClockMoves) {
    auto session = sessionWithCamera(AVCaptureDevicePosition::back);
    auto collector = std::make_shared<Collector>();
    auto video = AVCaptureVideoDataOutput::create();
    auto audio = AVCaptureAudioDataOutput::create();
    // A queue for each output, as the collector has to cope with pictures and sound arriving at
    // the same time.
    video->setSampleBufferDelegate(collector, dispatch_queue_create("test.video"));
    audio->setSampleBufferDelegate(collector, dispatch_queue_create("test.audio"));
    session->addOutput(video);
    session->addOutput(audio);
    EXPECT_FALSE(session->canAddOutput(video)) << "an output once";
    // A connection appears when the output joins the session, and only for the kind of media that
    // output carries.
    ASSERT_TRUE(video->connectionWithMediaType(AVMediaTypeVideo));
    EXPECT_FALSE(video->connectionWithMediaType(AVMediaTypeAudio));

    session->startRunning();
    advance(2.0);
    // The clock has already moved its two seconds, but the queues may still be handing over
    // buffers, so the test waits for them before stopping.
    ASSERT_TRUE(testsupport::turnMainLoopUntil([&] { return collector->count(true) >= 30; }, 10));
    session->stopRunning();
    RunLoop::main().runUntil([] { return false; }, 0.0);
    // A session still running after the stop would add about 15 pictures in this second.
    advance(1.0);
    // Held for the rest of the test, so the lists are read directly from here on and not through
    // count().
    std::lock_guard lock(collector->mutex);
    // Two seconds at 15 a second are 30 pictures, plus the one at time zero.
    EXPECT_NEAR(double(collector->pictures.size()), 31, 1) << "15 a second, from the start; none after the stop";
    for (std::size_t i = 1; i < collector->pictures.size(); ++i)
        EXPECT_GT(CMTimeCompare(collector->pictures[i]->presentationTimeStamp,
                                collector->pictures[i - 1]->presentationTimeStamp),
                  0);
    EXPECT_EQ(collector->pictures.front()->imageBuffer->width(), 1280);
    // Sound comes in buffers of whatever size, so the samples are added up: 2 s at 44100 Hz is
    // 88200 frames.
    std::size_t frames = 0;
    for (const auto& s : collector->sounds)
        frames += s->numSamples();
    EXPECT_NEAR(frames / 44100.0, 2.0, 0.1) << "the microphone's two seconds";
}

TEST_F(CaptureCore, PhotosAreTurnedByTheirConnectionAndMirroredForTheFrontCamera) {
    auto session = sessionWithCamera(AVCaptureDevicePosition::back);
    auto still = AVCaptureStillImageOutput::create();
    session->addOutput(still);
    auto connection = still->connectionWithMediaType(AVMediaTypeVideo);
    ASSERT_TRUE(connection);
    // Sets the connection, asks for a photo and turns the main loop until the answer is in, so
    // each call acts like a blocking one. The callback writes to locals of this function by
    // reference, so the wait must not be dropped.
    auto take = [&](AVCaptureVideoOrientation o, bool mirrored) {
        connection->videoOrientation = o;
        connection->videoMirrored = mirrored;
        std::atomic<bool> done{false};
        UIImagePtr image;
        std::optional<MediaError> error;
        still->captureStillImageAsynchronouslyFromConnection(connection, [&](CMSampleBufferRef buffer,
                                                                             std::optional<MediaError> e) {
            error = e;
            // The buffer is null when the capture failed; the picture then stays empty and the
            // error says why.
            if (buffer)
                image = UIImage::imageWithData(AVCaptureStillImageOutput::jpegStillImageNSDataRepresentation(buffer));
            // Set last: the waiting side looks at the image and error once it sees this flag, so
            // both must already be written.
            done = true;
        });
        EXPECT_TRUE(testsupport::turnMainLoopUntil([&] { return done.load(); }, 10));
        return std::make_pair(image, error);
    };
    // Even a refused request calls back, with an error and no picture, so the wait in take() still
    // ends.
    auto [before, notRunning] = take(AVCaptureVideoOrientation::portrait, false);
    EXPECT_FALSE(before);
    EXPECT_TRUE(notRunning) << "no picture before the session runs";
    session->startRunning();
    // At 15 pictures a second this is about three frames, so the camera has a picture to give.
    advance(0.2);
    auto portrait = take(AVCaptureVideoOrientation::portrait, false).first;
    ASSERT_TRUE(portrait);
    // The sensor's picture is 1280 x 720. Portrait turns it by a quarter and swaps the sides,
    // while landscapeRight keeps them.
    EXPECT_EQ(portrait->size(), CGSizeMake(720, 1280));
    auto landscape = take(AVCaptureVideoOrientation::landscapeRight, false).first;
    ASSERT_TRUE(landscape);
    EXPECT_EQ(landscape->size(), CGSizeMake(1280, 720));
    // Mirroring swaps the picture's left and right: the fixture's bright block moves to the other side.
    auto plain = take(AVCaptureVideoOrientation::landscapeRight, false).first;
    auto mirrored = take(AVCaptureVideoOrientation::landscapeRight, true).first;
    // The top byte of the packed pixel is enough as a measure of brightness here.
    auto luma = [](const UIImagePtr& i, int x, int y) { return i->CGImage()->pixelRGBA(x, y) >> 24; };
    int diff = 0;
    // Compares 32 columns along the middle row, each with its opposite: column 0 with 1279, column
    // 40 with 1239. Up to two may differ by more than 40, which leaves room for JPEG losses at
    // sharp edges.
    for (int x = 0; x < 1280; x += 40)
        diff += std::abs(int(luma(plain, x, 360)) - int(luma(mirrored, 1279 - x, 360))) > 40;
    EXPECT_LE(diff, 2) << "each column matches its mirror";
    session->stopRunning();
}

TEST_F(CaptureCore, ZoomRampsOnTheClockUpToTheMaximumAndFocusNeedsTheLock) {
    auto camera = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo);
    ASSERT_EQ(camera->position(), AVCaptureDevicePosition::back);
    EXPECT_EQ(camera->activeFormat().videoMaxZoomFactor, 16);
    camera->rampToVideoZoomFactor(4, 1);
    EXPECT_EQ(camera->videoZoomFactor(), 1) << "ignored without the lock";
    ASSERT_TRUE(camera->lockForConfiguration());
    camera->rampToVideoZoomFactor(4, 1); // one power of two a second
    advance(1.0);
    EXPECT_NEAR(camera->videoZoomFactor(), 2, 1e-6);
    // Two doublings lead from 1 to 4, so the ramp ends after 2 s; the third second shows that the
    // zoom then stays put.
    advance(2.0);
    EXPECT_EQ(camera->videoZoomFactor(), 4);
    // From 4 to 16 is two doublings, which at 30 a second takes 1/15 s. The ramp then stops at the
    // maximum instead of going on to 100.
    camera->rampToVideoZoomFactor(100, 30);
    advance(1.0);
    EXPECT_EQ(camera->videoZoomFactor(), 16) << "never past the maximum";
    // Every ordered comparison with NaN is false, so clamping alone cannot be relied on to catch
    // it; the zoom has to keep its old value.
    camera->setVideoZoomFactor(std::nan(""));
    EXPECT_EQ(camera->videoZoomFactor(), 16);
    camera->setFocusPointOfInterest(CGPointMake(0.25, 2));
    // Each coordinate is limited to 0..1 on its own: 0.25 stays and 2 becomes 1.
    EXPECT_EQ(camera->focusPointOfInterest(), CGPointMake(0.25, 1));
    camera->setVideoZoomFactor(1);
    camera->unlockForConfiguration();

    // A camera whose file holds no picture gives no input.
    AVCaptureDevice::configure({kFixtures + "/camera_back.mp4", kFixtures + "/sound_only.mp4", true, 16});
    // The back camera's movie has pictures and the front camera's has sound only, so both outcomes
    // are checked in one loop.
    for (const auto& d : AVCaptureDevice::devicesWithMediaType(AVMediaTypeVideo))
        EXPECT_EQ(bool(AVCaptureDeviceInput::deviceInputWithDevice(d)), d->position() == AVCaptureDevicePosition::back);
}

TEST_F(CaptureCore, ThePreviewShowsThePortraitPictureAndMapsPointsToTheCamera) {
    auto session = sessionWithCamera(AVCaptureDevicePosition::back);
    auto preview = AVCaptureVideoPreviewLayer::layerWithSession(session);
    // 360 x 640 has the same shape as the turned 720 x 1280 picture, so aspect fill cuts nothing
    // off and the expected points below follow from the layer's size alone.
    preview->setFrame(CGRectMake(0, 0, 360, 640));
    preview->setVideoGravity(kCAGravityResizeAspectFill);
    session->startRunning();
    advance(0.2);
    ASSERT_TRUE(preview->contents());
    EXPECT_LT(preview->contents()->size().width, preview->contents()->size().height);
    struct Case {
        CGPoint point, expected;
    } cases[] = {{{180, 320}, {0.5, 0.5}}, {{0, 0}, {0, 1}}, {{360, 640}, {1, 0}}, {{-50, 900}, {1, 1}}};
    // The device's x runs down the screen and its y from right to left: x = py / 640 and y = 1 -
    // px / 360. The top left corner (0, 0) gives (0, 1). The point (-50, 900) would give (1.41,
    // 1.14) and is limited to (1, 1).
    for (const auto& c : cases) {
        auto p = preview->captureDevicePointOfInterestForPoint(c.point);
        EXPECT_NEAR(p.x, c.expected.x, 1e-6);
        EXPECT_NEAR(p.y, c.expected.y, 1e-6);
    }
    session->stopRunning();
}

TEST_F(CaptureCore, MotionReportsTheScriptAtItsIntervalAndTheDisplayLinkSixtyTimesASecond) {
    auto motion = CMMotionManager::create();
    motion->accelerometerUpdateInterval = 1;
    std::vector<CMAcceleration> readings;
    // Readings go to the main queue, so they arrive when advance() turns the main loop.
    motion->startAccelerometerUpdatesToQueue(dispatch_get_main_queue(),
                                             [&](std::optional<CMAccelerometerData> d, std::optional<std::string>) {
                                                 if (d)
                                                     readings.push_back(d->acceleration);
                                             });
    // Four steps of 0.25 s, which is exact in binary, add up to one interval and so one reading.
    // The script changes before the second interval, so the second reading shows the new values.
    advance(1.0, 0.25);
    MotionScript::setAcceleration({std::nan(""), 0.5, 0});
    advance(1.0, 0.25);
    RunLoop::main().runUntil([] { return false; }, 0.0);
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_EQ(readings[0].y, -1) << "the script starts at portrait";
    EXPECT_TRUE(std::isnan(readings[1].x)) << "passed on as read";
    // The count covers all managers of the process, so stopping has to bring it back to 0.
    EXPECT_EQ(CMMotionManager::activeCount(), 1);
    motion->stopAccelerometerUpdates();
    EXPECT_EQ(CMMotionManager::activeCount(), 0);

    int fired = 0;
    auto link = CADisplayLink::displayLinkWithTarget([&fired](CADisplayLink&) { ++fired; });
    link->addToRunLoop(RunLoop::main(), NSRunLoopCommonModes);
    // Sixty steps of 1/60 s, one call for each.
    advance(1.0);
    EXPECT_EQ(fired, 60);
    link->setPaused(true);
    advance(0.5);
    EXPECT_EQ(fired, 60);
    link->setPaused(false);
    advance(0.5);
    // 60 + 30: the half second spent paused is not made up for afterwards.
    EXPECT_EQ(fired, 90);
    link->invalidate();
    advance(0.5);
    EXPECT_EQ(fired, 90);
}
