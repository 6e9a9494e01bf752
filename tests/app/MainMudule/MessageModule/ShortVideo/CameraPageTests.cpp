// The camera page driven as a person drives it, through the touch driver on the manual clock over the file camera:
// tap for a photo, hold for a video (and past the limit), drag up and pinch to zoom, focus, retake, photo-only mode;
// the one-second and 3 MiB boundaries; failures that return to shooting. PNGs of each step for people to look at.
#include "CameraFixture.h"

#include "MainMudule/MessageModule/ShortVideo/IDShortVideoController.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"

namespace {

// Presents the camera page over the fixture's plain page and works it with touches, moving the
// manual clock between press and release to set how long a press lasts. A test follows the page
// from shooting to confirming, then sends the result or takes it again, and checks the controls,
// the capture item, the camera device and the files left in the video folder. Sent items and
// disappearances are gathered through the page's handlers, which are set before it is presented.
// The boundary test instead hands finished clips straight to the page's recording callback.
struct CameraPage : CameraFixture {
    std::shared_ptr<IDShortVideoController> camera;
    std::vector<IDCaptureMediaItem> sent;
    int disappeared = 0;
    std::optional<TouchDriver> touch;

    // Can be called twice in one test: it replaces the controller and the touch driver, while the
    // sent items and the disappearance count carry on.
    void present(bool onlyTakePhoto = false) {
        camera = std::make_shared<IDShortVideoController>();
        camera->onlyTakePhoto = onlyTakePhoto;
        camera->sendHandler = [this](const IDCaptureMediaItem& item) { sent.push_back(item); };
        camera->didDisappear = [this] { ++disappeared; };
        page->presentViewController(camera, true);
        touch.emplace(window);
        advance(1.7); // the picture fades in, the tip fades out, the accelerometer reads portrait
    }
    // Valid only after present(), since the camera is null until then.
    IDShortVideoView& controls() { return *camera->shortVideoView(); }
    CGPoint centre(UIView& v) {
        CGRect r = v.convertRectToView(v.bounds(), nullptr);
        return CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }
    bool confirming() { return !controls().confirmBtn()->isHidden() && !controls().revokeBtn()->isHidden(); }
    // Not the opposite of confirming(): between a press and its result both can be false, so tests
    // wait for the state they need.
    bool shooting() { return !controls().controlView()->isHidden() && controls().confirmBtn()->isHidden(); }
    bool waitFor(const std::function<bool()>& done) { return settle(done, 90); }
    // The clock moves only while the finger is down, so the seconds are the length of the press.
    // Tests that must look at the page during a press keep the finger themselves.
    void hold(double seconds) {
        auto finger = touch->touchDown(centre(*controls().controlView()));
        advance(seconds);
        touch->touchUp(finger);
    }
    void tapConfirm() { touch->tap(centre(*controls().confirmBtn())); }
};

} // namespace

TEST_F(CameraPage, ATapTakesAnUprightPhotoThatConfirmSends) {
    present();
    EXPECT_TRUE(camera->prefersStatusBarHidden());
    EXPECT_EQ(controls().tipLabel()->text(), "轻触拍照，按住摄像");
    ASSERT_TRUE(camera->maskLayer()->animationForKey("opacityAnimation"));
    EXPECT_EQ(camera->maskLayer()->opacity(), 0) << "the picture shows";
    saveCameraScreenshot(*window, "camera-shooting");
    // A tap on the picture focuses there and shows the frame.
    advance(1.2);
    touch->tap(CGPointMake(120, 300));
    EXPECT_TRUE(controls().isShowFocus());
    saveCameraScreenshot(*window, "camera-focus");
    auto focus = camera->captureCoordinator()->cameraDeviceInput()->device()->focusPointOfInterest();
    // Focus points run from 0 to 1 across the picture and (0.5, 0.5) is the middle, so any other
    // value shows that the tap reached the device.
    EXPECT_NE(focus, CGPointMake(0.5, 0.5));
    advance(1.2);
    EXPECT_FALSE(controls().isShowFocus());

    touch->tap(centre(*controls().controlView())); // released 0.1 s after the press: a photo
    ASSERT_TRUE(waitFor([&] { return confirming(); }));
    EXPECT_TRUE(camera->endCapturing());
    ASSERT_TRUE(camera->currentCaptureItem());
    EXPECT_EQ(camera->currentCaptureItem()->type, 0);
    EXPECT_EQ(camera->currentCaptureItem()->resolution, CGSizeMake(720, 1280));
    EXPECT_FALSE(camera->previewImageView()->isHidden());
    // While the result shows, taps on the picture do not move the focus.
    advance(1.5);
    // Falls outside the controls on purpose: the same kind of tap showed the focus frame while
    // shooting.
    touch->tap(CGPointMake(200, 200));
    EXPECT_FALSE(controls().isShowFocus());
    saveCameraScreenshot(*window, "camera-confirm-photo");
    tapConfirm();
    // Lets the dismissal finish, as the presented controller and the disappearance count are read
    // below.
    advance(0.6);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0);
    // A photo travels as an image in memory, with no file path; its size is still filled in.
    EXPECT_TRUE(sent[0].filePath.empty());
    ASSERT_TRUE(sent[0].captureImage);
    EXPECT_GT(sent[0].fileSize, 1000u);
    EXPECT_FALSE(page->presentedViewController());
    EXPECT_EQ(disappeared, 1);
}

TEST_F(CameraPage, HoldingRecordsAVideoThatLoopsUntilConfirmedAndRetakeDeletesIt) {
    present();
    // Pressed by hand instead of through hold(), because the progress and the hidden back button
    // can be seen only during the press.
    auto finger = touch->touchDown(centre(*controls().controlView()));
    advance(1.5);
    EXPECT_TRUE(controls().backBtn()->isHidden());
    EXPECT_GT(controls().controlView()->progress(), 0);
    saveCameraScreenshot(*window, "camera-recording");
    // Brings the press to 1.5 + 1.7 = 3.2 s, so a duration from 2 to 3 is accepted.
    advance(1.7);
    touch->touchUp(finger);
    ASSERT_TRUE(waitFor([&] { return confirming(); }));
    // A copy, because the path is needed after the retake, when the page no longer has this
    // result.
    auto item = *camera->currentCaptureItem();
    EXPECT_EQ(item.type, 1);
    EXPECT_GE(item.duration, 2);
    EXPECT_LE(item.duration, 3);
    EXPECT_EQ(item.resolution, CGSizeMake(752, 1632));
    // "/VideoRecorder/" then twelve hexadecimal digits and ".mp4".
    const std::string tail = item.filePath.size() >= 31 ? item.filePath.substr(item.filePath.size() - 31) : "";
    // The prefix is 15 characters, the digits end at 27 and the extension ends at 31. A shorter
    // path leaves the tail empty, and the prefix test then fails first, so substr is never asked
    // for a position past the end.
    EXPECT_TRUE(tail.rfind("/VideoRecorder/", 0) == 0 && tail.substr(27) == ".mp4" &&
                tail.substr(15, 12).find_first_not_of("0123456789abcdef") == std::string::npos)
        << item.filePath;
    EXPECT_EQ(std::int64_t(item.fileSize), fileBytes(pathOf(item.filePath)));
    EXPECT_EQ(camera->captureCoordinator()->cameraDeviceInput()->device()->videoZoomFactor(), 1);
    auto player = camera->videoPreviewView()->player();
    EXPECT_FALSE(camera->videoPreviewView()->isHidden());
    // The player item loads on its own time, so playback is checked only once it is ready.
    ASSERT_TRUE(waitFor([&] { return player->currentItem()->status() == AVPlayerItemStatus::readyToPlay; }));
    EXPECT_EQ(player->timeControlStatus(), AVPlayerTimeControlStatus::playing);
    advance(0.5);
    saveCameraScreenshot(*window, "camera-confirm-video");

    touch->tap(centre(*controls().revokeBtn()));
    advance(0.3);
    EXPECT_EQ(fileBytes(pathOf(item.filePath)), -1) << "retake deletes the video";
    EXPECT_TRUE(shooting());
    EXPECT_FALSE(camera->endCapturing());
    EXPECT_TRUE(camera->videoPreviewView()->isHidden());
    // The player was fetched before the retake, so this shows that the same player has stopped and
    // not merely been hidden.
    EXPECT_EQ(player->timeControlStatus(), AVPlayerTimeControlStatus::paused);
}

TEST_F(CameraPage, HoldingPastTheLimitStopsAtTenSecondsAndALargeClipIsExportedSmaller) {
    present();
    auto finger = touch->touchDown(centre(*controls().controlView()));
    // Well over the ten-second limit with the finger still down, so only the page itself can have
    // ended the recording.
    advance(11.5);
    EXPECT_EQ(camera->currentRecordFrameCount(), IDShortVideoController::kMaxRecordFrames);
    EXPECT_TRUE(camera->endCapturing()) << "stopped by itself while the press goes on";
    touch->touchUp(finger); // the later release sends a second stop, which changes nothing
    ASSERT_TRUE(waitFor([&] { return confirming(); }));
    auto item = *camera->currentCaptureItem();
    EXPECT_EQ(item.type, 1);
    EXPECT_GE(item.duration, 9);
    EXPECT_LE(item.duration, 10);
    // Lists the folder instead of trusting the item's path, so an original left beside the
    // exported file would count as a second one.
    auto files = recordings();
    ASSERT_EQ(files.size(), 1u) << "the first file is deleted after the export";
    EXPECT_EQ(files[0], pathOf(item.filePath));
    EXPECT_LE(item.fileSize, IDShortVideoController::kReexportAboveBytes * 2);
    auto asset = AVURLAsset::URLAssetWithURL(item.filePath);
    EXPECT_NEAR(CMTimeGetSeconds(asset->duration()), item.duration, 1.0);
}

TEST_F(CameraPage, DraggingUpWhilePressingAndPinchingZoomAndTheReleaseResetsTheZoom) {
    present();
    // Zoom is checked in two places, the controls' scale and this device's factor, because the
    // first could change without reaching the camera.
    auto device = camera->captureCoordinator()->cameraDeviceInput()->device();
    const double top = controls().controlView()->frame().origin.y;
    // Pinch on the picture: twice as far apart is twice the zoom; far beyond stops at 8.
    touch->pinch(CGPointMake(187, 300), 60, 120);
    advance(0.3);
    EXPECT_NEAR(controls().effectiveScale(), 2, 0.05);
    EXPECT_NEAR(device->videoZoomFactor(), controls().effectiveScale(), 1e-6);
    // Twenty times as far apart, from a zoom of 2, would be 40; the scale is held at 8.
    touch->pinch(CGPointMake(187, 300), 20, 400);
    EXPECT_EQ(controls().effectiveScale(), 8);

    auto finger = touch->touchDown(centre(*controls().controlView()));
    advance(0.8);
    // Measured again because the pressed button has grown and its top has moved up. The drag is
    // reckoned from this edge, not from the earlier one.
    const double pressedTop = controls().controlView()->frame().origin.y;
    EXPECT_LT(pressedTop, top) << "the button grows while pressed";
    // Halfway up from the button's top: 2 more than the zoom at the start of the last gesture (the pinch's 2).
    touch->touchMove(finger, CGPointMake(187, pressedTop / 2));
    advance(0.3);
    EXPECT_NEAR(controls().effectiveScale(), 4, 0.5);
    EXPECT_NEAR(device->videoZoomFactor(), controls().effectiveScale(), 1e-6);
    touch->touchMove(finger, CGPointMake(187, pressedTop + 40)); // below the top edge: no zoom change
    advance(0.5);
    touch->touchUp(finger);
    EXPECT_EQ(controls().effectiveScale(), 1);
    // The gesture's starting scale goes back as well; otherwise the next pinch or drag would begin
    // from the old zoom.
    EXPECT_EQ(controls().beginGestureScale(), 1);
    ASSERT_TRUE(waitFor([&] { return confirming(); }));
    // The controls reset at the release, but the device is given some more refreshes before its
    // factor is read.
    advance(0.2);
    EXPECT_EQ(device->videoZoomFactor(), 1) << "the zoom returns to 1";
}

TEST_F(CameraPage, PhotoOnlyModeRecordsNothingWhenHeld) {
    present(true);
    EXPECT_EQ(controls().tipLabel()->text(), "轻触拍照");
    hold(2.0);
    advance(0.5);
    EXPECT_EQ(camera->captureCoordinator()->recordingStatus(), 0);
    // Also empty when the folder does not exist, since the listing swallows that error.
    EXPECT_TRUE(recordings().empty());
    EXPECT_EQ(controls().controlView()->transform(), CGAffineTransformIdentity) << "back to size after the press";
}

TEST_F(CameraPage, ClipsUnderOneSecondBecomePhotosAndOnlyClipsOverThreeMebibytesAreExported) {
    present();
    // Stands in for the end of a recording, so the clip's length and size can be set exactly,
    // which a timed press could not do.
    auto finished = [&](const std::string& path) {
        camera->coordinatorDidFinishRecordingToOutputFileURL(*camera->captureCoordinator(), "file://" + path,
                                                             std::nullopt);
    };
    const std::string folder = ATFileManagerHelper::videoDirectoryPathOfCurrentUser();
    VideoClipSpec spec;
    spec.width = 320;
    spec.height = 240;
    // At 100 frames a second, 0.99 s is exactly 99 frames, so the clip can fall one frame short of
    // a second.
    spec.frameRate = 100;
    struct Case {
        double seconds;
        std::int64_t padTo;
        std::int64_t type;
        // The first flag is about the clip at its original path, the second about a new file
        // replacing it. An exported clip therefore has the first false although a video remains.
        bool fileKept, exported;
    } cases[] = {
        {0.99, 0, 0, false, false},      // a photo of its first frame; the clip is deleted
        {1.00, 0, 1, true, false},       // a video of 1 s
        {1.00, 3145728, 1, true, false}, // exactly 3 MiB: as recorded
        {1.00, 3145729, 1, false, true}, // one byte more: exported under a new name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.padTo);
        spec.seconds = c.seconds;
        const std::string path = folder + "/" + IDShortVideoController::at_createHashName("out.mp4");
        ASSERT_TRUE(VideoFixtures::writeClip(path, spec));
        // The padding is a box that players skip, so the size grows while length and picture stay
        // the same. Zero means no padding.
        if (c.padTo)
            padMovieTo(path, c.padTo);
        advance(0.01); // the export's name is made at a later moment
        finished(path);
        ASSERT_TRUE(waitFor([&] { return confirming() && camera->currentCaptureItem(); }));
        if (c.exported) {
            ASSERT_TRUE(waitFor([&] { return camera->currentCaptureItem()->filePath != "file://" + path; }));
        }
        auto item = *camera->currentCaptureItem();
        EXPECT_EQ(item.type, c.type);
        // A missing file reports -1 and an empty one 0, so this asks whether the file exists, not
        // whether it has content.
        EXPECT_EQ(fileBytes(path) >= 0, c.fileKept);
        if (c.type == 1) {
            EXPECT_EQ(item.duration, 1);
            EXPECT_EQ(item.resolution, CGSizeMake(320, 240));
            EXPECT_LE(std::int64_t(item.fileSize), c.padTo ? c.padTo : fileBytes(path));
            EXPECT_EQ(std::int64_t(item.fileSize), fileBytes(pathOf(item.filePath)));
        } else {
            EXPECT_EQ(item.resolution, CGSizeMake(320, 240));
        }
        // Taking again clears the result, so the next case cannot mistake this item for its own.
        touch->tap(centre(*controls().revokeBtn()));
        advance(0.3);
        // Stops the test on failure, because every later case starts from the shooting state.
        ASSERT_TRUE(shooting());
    }
}

TEST_F(CameraPage, AFolderThatCannotTakeTheVideoOrACameraWithoutPictureReturnsToShootingWithNothingLeft) {
    // A plain file where the video folder goes: the writer cannot be made.
    const std::string folder = ATFileManagerHelper::videoDirectoryPathOfCurrentUser();
    // The folder has to go first, as a plain file cannot be made under the name of an existing
    // directory.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(std::ofstream(folder).good());
    present();
    hold(2.0);
    ASSERT_TRUE(waitFor([&] { return shooting(); }));
    EXPECT_FALSE(camera->endCapturing()) << "focus works again";
    EXPECT_FALSE(camera->currentCaptureItem());
    EXPECT_EQ(camera->captureCoordinator()->cameraDeviceInput()->device()->videoZoomFactor(), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder)) << "nothing written in its place";
    touch->tap(centre(*controls().backBtn()));
    advance(0.6);
    EXPECT_FALSE(page->presentedViewController());
    // Clears the way for the second half, where the missing picture alone should be what prevents
    // a recording.
    std::filesystem::remove(folder);

    // Set before the page is presented. These movies have sound but no picture, so the camera
    // gives the page nothing to record or photograph.
    useCameras(kVideoFixtures + "/sound_only.mp4", kVideoFixtures + "/sound_only.mp4");
    present();
    hold(2.0);
    ASSERT_TRUE(waitFor([&] { return shooting(); }));
    EXPECT_TRUE(recordings().empty()) << "no recording starts without a picture";
    touch->tap(centre(*controls().controlView()));
    // The page may still count as shooting right after the tap, so the wait also needs the capture
    // to have ended; otherwise the check below could run too early.
    ASSERT_TRUE(waitFor([&] { return shooting() && !camera->isCapturingImage(); }));
    EXPECT_FALSE(camera->currentCaptureItem()) << "no photo either";
}

TEST_F(CameraPage, TheCameraIconTurnsWithTheDeviceAndTheSwapButtonSwapsCameras) {
    present();
    MotionScript::setDeviceOrientation(UIDeviceOrientation::landscapeLeft);
    advance(0.3);
    auto t = controls().cameraView()->transform();
    // In a rotation b is the sine of the angle, so 1 means a quarter turn and an upright icon
    // would give 0.
    EXPECT_NEAR(t.b, 1, 1e-9) << "90 degrees";
    // Face up says nothing about which way the screen is turned, so the icon has to keep the angle
    // it had.
    MotionScript::setDeviceOrientation(UIDeviceOrientation::faceUp);
    advance(0.3);
    EXPECT_NEAR(controls().cameraView()->transform().b, 1, 1e-9) << "face up is ignored";
    touch->tap(centre(*controls().swapBtn()));
    EXPECT_EQ(camera->captureCoordinator()->cameraDeviceInput()->device()->position(), AVCaptureDevicePosition::front);
}
