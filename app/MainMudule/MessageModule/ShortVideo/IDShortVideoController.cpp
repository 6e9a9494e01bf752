/*
 * Runs the camera page from live preview to a finished photo or video item. Button actions from
 * the overlay view go to the capture coordinator, whose results come back through a photo
 * completion or the recording delegate and are turned into the current capture item. File
 * inspection runs on a background queue and the outcome is posted to the main queue, where the
 * still or video is shown beneath the confirm controls. From there retake discards the item and
 * restarts the camera, while send hands it to the handler and closes. The flags for capturing an
 * image and for ended capturing, shared by these paths, decide whether a shutter press, a focus
 * tap or a release still counts.
 */
#include "MainMudule/MessageModule/ShortVideo/IDShortVideoController.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "foundation/Clock.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/MD5.h"
#include "foundation/NSFileManager.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"
#include "media/capture/CMMotionManager.h"
#include "media/video/AVAssetExportSession.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/drawing/CAAnimation.h"
#include "uikit/views/ConstraintMaker.h"

#include <cstdio>
#include <sys/stat.h>

namespace {

std::string pathOfURL(const std::string& url) {
    return url.rfind("file://", 0) == 0 ? url.substr(7) : url;
}

// Yields 0 when the file cannot be examined, so a missing file and an empty one look alike to
// callers.
std::uint64_t sizeOfFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// The empty check matters for photos: photoResult() sets no filePath, yet retake() passes the
// item's path here regardless. A failed removal is not reported.
void removeFile(const std::string& path) {
    if (!path.empty())
        std::remove(path.c_str());
}

dispatch_queue_t highQueue() {
    return dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_HIGH);
}

} // namespace

IDShortVideoController::~IDShortVideoController() {
    // The token exists only once viewDidLoad() has run, so a page whose view never loaded skips
    // both the observer removal and the end call that balances its begin call.
    if (orientationToken_)
        NSNotificationCenter::defaultCenter().removeObserver(orientationToken_);
    if (orientationToken_)
        DeviceOrientation::endGeneratingDeviceOrientationNotifications();
    // Uses the field, not displayLink(), because that accessor would build a new link during
    // destruction if the old one were missing or already invalid.
    if (displayLink_)
        displayLink_->invalidate();
}

// --- names and stills ---------------------------------------------------------------------------------------------

std::string IDShortVideoController::at_createHashName(const std::string& name) {
    // Splits the name at its dots; only the first and last pieces are used. "out.mp4" gives "out"
    // and "mp4", so the result is twelve hex digits plus ".mp4"; "a.b.mp4" drops "b". Even an
    // empty name yields one piece, which keeps front() and back() valid, and a name without a dot
    // serves as both stem and extension.
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        auto dot = name.find('.', start);
        pieces.push_back(name.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    // The clock, printed with six decimals, is what makes names from the same stem differ between
    // calls.
    char now[64];
    std::snprintf(now, sizeof now, "%f", Clock::wallTimeNow());
    return md5Hex(pieces.front() + now).substr(0, 12) + "." + pieces.back();
}

// Takes the frame at the given second of the asset, not necessarily its last one;
// finishShortClip() passes 0 and so gets the opening frame. Returns null when no frame can be
// produced, which the caller must check.
UIImagePtr IDShortVideoController::captureLastFrameFromVideoURL(const std::string& url, double seconds) {
    auto generator = AVAssetImageGenerator::assetImageGeneratorWithAsset(AVURLAsset::URLAssetWithURL(url));
    // The recording's rotation is kept as a track transform, so without this the still would come
    // out in the sensor's orientation.
    generator->appliesPreferredTrackTransform = true;
    // Zero tolerance on both sides asks for the frame at the exact time instead of a convenient
    // nearby one.
    generator->requestedTimeToleranceBefore = kCMTimeZero;
    generator->requestedTimeToleranceAfter = kCMTimeZero;
    CMTime actual = kCMTimeInvalid;
    auto image = generator->copyCGImageAtTime(CMTimeMakeWithSeconds(seconds, 600), &actual);
    if (!image)
        return nullptr;
    LOG_DEBUG("camera: still of {} taken at {} s", url, CMTimeGetSeconds(actual));
    return image.value();
}

// Gives a new name on each call, so a re-exported copy does not land on the recording it is read
// from.
std::string IDShortVideoController::recordingPath() {
    return ATFileManagerHelper::videoDirectoryPathOfCurrentUser() + "/" + at_createHashName("out.mp4");
}

// Builds an item of type 0, the photo kind; finishVideo() uses 1. The size is that of a JPEG
// encoding at quality 0.8, made just to be measured: the item carries the image itself and no file
// path.
IDCaptureMediaItem IDShortVideoController::photoResult(const UIImagePtr& image) {
    IDCaptureMediaItem item;
    item.type = 0;
    item.createDate = Clock::wallTimeNow();
    item.fileSize = UIImageJPEGRepresentation(image, 0.8).size();
    item.resolution = image->size();
    item.duration = image->duration();
    item.captureImage = image;
    return item;
}

// --- the page -----------------------------------------------------------------------------------------------------

void IDShortVideoController::viewDidLoad() {
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::blackColor());
    auto self = std::static_pointer_cast<IDShortVideoController>(strongSelf(this));
    // Must exist before the view appears or lays out, since those methods use the coordinator
    // without a null check.
    captureCoordinator_ = IDCaptureSessionAssetWriterCoordinator::create();
    // Naming the main queue here is what lets the delegate methods below touch the display link
    // directly.
    captureCoordinator_->setDelegate(std::static_pointer_cast<IDCaptureSessionCoordinatorDelegate>(self),
                                     dispatch_get_main_queue());
    if (auto preview = captureCoordinator_->previewLayer()) {
        preview->setFrame(root->bounds());
        preview->setVideoGravity(kCAGravityResizeAspectFill);
        // Stacking from the bottom is picture, black mask, then the camera view added afterwards,
        // so the controls stay visible while the mask hides the starting camera.
        root->layer().insertSublayerAtIndex(preview, 0);
        maskLayer_ = CALayer::layer();
        maskLayer_->setFrame(root->bounds());
        maskLayer_->setBackgroundColor(UIColor::blackColor());
        maskLayer_->setOpacity(1);
        root->layer().insertSublayerAbove(maskLayer_, preview.get());
    }
    shortVideoView_ = IDShortVideoView::create(root->bounds());
    shortVideoView_->setBackgroundColor(UIColor::clearColor());
    shortVideoView_->delegate = std::static_pointer_cast<IDShortVideoViewDelegate>(self);
    root->addSubview(shortVideoView_);
    shortVideoView_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(root).offset(0); });
    shortVideoView_->setOnlyTakePhoto(onlyTakePhoto);

    DeviceOrientation::beginGeneratingDeviceOrientationNotifications();
    auto weak = weakSelf(this);
    orientationToken_ = NSNotificationCenter::defaultCenter().addObserver(
        self, UIDeviceOrientationDidChangeNotification, [weak](const NSNotification&) {
            auto page = weak.lock();
            if (!page)
                return;
            // Values 1 to 4 are the two portrait and two landscape positions. Unknown (0) and face
            // up or down (5 and 6) are skipped, so the camera icon keeps its last rotation when
            // the device lies flat.
            auto o = static_cast<long>(DeviceOrientation::current());
            if (o >= 1 && o <= 4)
                page->shortVideoView_->cameraImageRotateToOrientation(o);
        });
}

void IDShortVideoController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    captureCoordinator_->startRunning();
    if (maskLayer_) {
        // Black while the camera starts, then the picture fades in. The layer takes its end value at once (drawing
        // shows model values); the animation record keeps the timing.
        auto fade = CABasicAnimation::animationWithKeyPath("opacity");
        fade->fromValue = 1.0;
        fade->toValue = 0.0;
        fade->duration = 1;
        fade->beginTime = 0.65;
        fade->removedOnCompletion = false;
        fade->fillMode = kCAFillModeForwards;
        maskLayer_->setOpacity(0);
        maskLayer_->addAnimation(fade, "opacityAnimation");
    }
}

void IDShortVideoController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    CGRect b = view()->bounds();
    shortVideoView_->showFocusImageAtPoint(CGPointMake(b.size.width / 2, b.size.height / 2));
    shortVideoView_->tipLabelAnimation();
}

// Invalidating the link ends the refresh callbacks; displayLink() notices the invalid link and
// builds a fresh one when the page needs it again.
void IDShortVideoController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    captureCoordinator_->stopRunning();
    displayLink()->invalidate();
}

void IDShortVideoController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    if (didDisappear)
        didDisappear();
}

void IDShortVideoController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    // Layers do not follow their view: the picture and its mask keep the page's size.
    const CGRect b = view()->bounds();
    if (auto preview = captureCoordinator_->previewLayer())
        preview->setFrame(b);
    if (maskLayer_)
        maskLayer_->setFrame(b);
    // Both preview views are reached through their fields, because the accessors would create them
    // during layout even if nothing had been captured.
    if (previewImageView_)
        previewImageView_->setFrame(b);
    if (videoPreviewView_)
        videoPreviewView_->setFrame(b);
}

// Creates the link on first use and again after viewWillDisappear() has invalidated it, so callers
// should not keep an old pointer. The callback holds the page weakly, so the link does not keep it
// alive.
std::shared_ptr<CADisplayLink> IDShortVideoController::displayLink() {
    if (!displayLink_ || !displayLink_->isValid()) {
        auto weak = weakSelf(this);
        displayLink_ = CADisplayLink::displayLinkWithTarget([weak](CADisplayLink&) {
            if (auto page = weak.lock())
                page->displayRefreshed();
        });
        displayLink_->preferredFramesPerSecond = 60;
        // Paused before it joins the run loop, so no refresh is counted until
        // coordinatorDidBeginRecording() releases it.
        displayLink_->setPaused(true);
        // The common modes keep refreshes coming while a touch is being tracked, as during a held
        // record button.
        displayLink_->addToRunLoop(RunLoop::main(), NSRunLoopCommonModes);
    }
    return displayLink_;
}

// Built on first use and hidden, below the camera view so that the confirm controls stay on top of
// the playing video. Needs viewDidLoad() to have created that camera view.
std::shared_ptr<IDVideoPreviewView> IDShortVideoController::videoPreviewView() {
    if (!videoPreviewView_) {
        videoPreviewView_ = IDVideoPreviewView::create(view()->bounds());
        videoPreviewView_->setHidden(true);
        view()->insertSubviewBelowSubview(videoPreviewView_, shortVideoView_);
    }
    return videoPreviewView_;
}

std::shared_ptr<UIImageView> IDShortVideoController::previewImageView() {
    if (!previewImageView_) {
        previewImageView_ = UIImageView::create();
        previewImageView_->setFrame(view()->bounds());
        previewImageView_->setBackgroundColor(UIColor::blackColor());
        previewImageView_->setContentMode(UIViewContentMode::scaleAspectFit);
        previewImageView_->setHidden(true);
        view()->insertSubviewBelowSubview(previewImageView_, shortVideoView_);
    }
    return previewImageView_;
}

// --- the camera view's actions ------------------------------------------------------------------------------------

void IDShortVideoController::shortVideoViewAction(IDShortVideoView&, long action) {
    switch (action) {
        case IDShortVideoViewActionBack:
            close();
            break;
        case IDShortVideoViewActionSwapCamera:
            captureCoordinator_->swapFrontAndBackCameras();
            break;
        case IDShortVideoViewActionTakePhoto:
            takePhoto();
            break;
        case IDShortVideoViewActionStartRecording:
            startRecording();
            break;
        case IDShortVideoViewActionStopRecording:
            stopRecording();
            break;
        case IDShortVideoViewActionRetake:
            retake();
            break;
        case IDShortVideoViewActionConfirm:
            send();
            break;
        default:
            break;
    }
}

// The result is ignored: a factor at or above the camera's maximum is refused and the current zoom
// stays.
void IDShortVideoController::shortVideoViewZoomLens(IDShortVideoView&, double factor) {
    captureCoordinator_->setScaleFactor(factor);
}

void IDShortVideoController::shortVideoViewFocusAtPoint(IDShortVideoView& v, CGPoint point) {
    // Once a capture has ended, taps no longer move the focus; retake() or returnToShooting()
    // lifts this.
    if (endCapturing_)
        return;
    // The camera expects a point in its own coordinates, so the preview layer converts it; the
    // focus mark below uses the untouched view point.
    if (auto preview = captureCoordinator_->previewLayer())
        captureCoordinator_->setFocusPoint(preview->captureDevicePointOfInterestForPoint(point));
    v.showFocusImageAtPoint(point);
}

void IDShortVideoController::close() {
    dismissViewControllerAnimated(true);
}

// Common way back when a capture gave nothing usable. Clearing the two flags re-enables the
// shutter and focus taps, and the zoom goes back to 1. The refresh count is left alone, as
// startRecording() resets it.
void IDShortVideoController::returnToShooting(bool restartSession) {
    displayLink()->setPaused(true);
    shortVideoView_->showConfirmView(false);
    if (restartSession)
        captureCoordinator_->startRunning();
    isCapturingImage_ = false;
    endCapturing_ = false;
    captureCoordinator_->setScaleFactor(1);
}

// --- photos -------------------------------------------------------------------------------------------------------

void IDShortVideoController::takePhoto() {
    // A second press while a photo is under way starts no new capture.
    if (!isCapturingImage_) {
        isCapturingImage_ = true;
        auto weak = weakSelf(this);
        captureCoordinator_->capturePhoto([weak](std::optional<MediaError>, UIImagePtr image) {
            // On the capture layer's still-image queue.
            auto page = weak.lock();
            if (!page)
                return;
            if (!image) {
                // View work has to leave the still-image queue. Posting also matters when no
                // camera runs and the completion is called at once inside takePhoto(): the reset
                // then runs after the assignment at the end of that method, so the page does not
                // stay locked.
                dispatch_async(dispatch_get_main_queue(), [weak] {
                    if (auto p = weak.lock())
                        p->returnToShooting(true);
                });
                return;
            }
            page->captureCoordinator_->stopRunning();
            page->currentCaptureItem_ = photoResult(image);
            page->takeImage_ = image;
            dispatch_async(dispatch_get_main_queue(), [weak] {
                auto p = weak.lock();
                if (!p)
                    return;
                p->shortVideoView_->showConfirmView(true);
                auto still = p->previewImageView();
                still->setImage(p->takeImage_);
                still->setHidden(false);
                // The shutter flag is held for another 0.4 s after the still is shown, so a quick
                // repeated press cannot start a second photo; retake() clears it sooner.
                RunLoop::main().postAfter(0.4, [weak] {
                    if (auto q = weak.lock())
                        q->isCapturingImage_ = false;
                });
            });
        });
    }
    endCapturing_ = true;
}

// --- recordings ---------------------------------------------------------------------------------------------------

void IDShortVideoController::startRecording() {
    if (onlyTakePhoto)
        return;
    const std::string path = recordingPath();
    // Reset while the link is still paused, so progress starts from zero for the new recording.
    currentRecordFrameCount_ = 0;
    captureCoordinator_->startRecordingToOutputFileURL("file://" + path);
}

void IDShortVideoController::coordinatorDidBeginRecording(IDCaptureSessionCoordinator&) {
    // Waits for the writer to be ready, so its preparation time does not use up the recording's
    // allowance.
    displayLink()->setPaused(false);
}

void IDShortVideoController::displayRefreshed() {
    ++currentRecordFrameCount_;
    // Progress is a count of refreshes, not a measured time: 150 of 600 gives 0.25, and at 60
    // refreshes a second the full 600 last about 10 s. Slower refreshes stretch that limit.
    shortVideoView_->setCurrentProgress(double(currentRecordFrameCount_) / double(kMaxRecordFrames));
    if (currentRecordFrameCount_ >= kMaxRecordFrames) {
        displayLink()->setPaused(true);
        captureCoordinator_->stopRecording();
        // Tells stopRecording() that a result is already on its way, so the later finger release
        // is not mistaken for one with nothing recorded, even if the coordinator is idle again by
        // then.
        endCapturing_ = true;
    }
}

void IDShortVideoController::stopRecording() {
    displayLink()->setPaused(true);
    // A release with no recording under way (it was refused, or failed before the release): nothing will answer,
    // so the shooting controls the release hid come back now. After the 600-refresh stop the result is coming.
    const bool nothingRecorded =
        !endCapturing_ && captureCoordinator_->recordingStatus() == IDCaptureSessionAssetWriterCoordinator::kIdle;
    // Comes after the status has been read above, because this call can itself change the status.
    captureCoordinator_->stopRecording();
    if (nothingRecorded) {
        // Next turn: the camera view hides its buttons after telling the release.
        auto weak = weakSelf(this);
        dispatch_async(dispatch_get_main_queue(), [weak] {
            if (auto p = weak.lock())
                p->returnToShooting(false);
        });
        return;
    }
    endCapturing_ = true;
}

void IDShortVideoController::coordinatorDidFinishRecordingToOutputFileURL(IDCaptureSessionCoordinator&,
                                                                          const std::string& url,
                                                                          const std::optional<MediaError>& error) {
    // A successful recording splits here by length: under one whole second it becomes a photo,
    // otherwise a video. An error returns to shooting without restarting the session.
    auto weak = weakSelf(this);
    if (error) {
        LOG_INFO("camera: recording ended with an error ({})", error->localizedDescription);
        dispatch_async(dispatch_get_main_queue(), [weak] {
            if (auto p = weak.lock())
                p->returnToShooting(false);
        });
        return;
    }
    // Opening the asset and making stills can take a while, so they are kept off the main thread.
    dispatch_async(highQueue(), [weak, url] {
        auto page = weak.lock();
        if (!page)
            return;
        auto asset = AVURLAsset::URLAssetWithURL(url);
        const CMTime d = asset->duration();
        // Integer division drops the fraction: 540/600 (0.9 s) gives 0 and becomes a photo,
        // 1140/600 (1.9 s) gives 1 and stays a video with a stated duration of 1. An unreadable
        // asset or a zero timescale also counts as 0, which avoids dividing by zero.
        const std::int64_t whole = asset->isReadable() && d.timescale != 0 ? d.value / d.timescale : 0;
        const double seconds = static_cast<double>(whole);
        if (seconds <= 0)
            page->finishShortClip(url, seconds);
        else
            page->finishVideo(url, asset, seconds);
    });
}

void IDShortVideoController::finishShortClip(const std::string& url, double seconds) {
    auto weak = weakSelf(this);
    auto image = captureLastFrameFromVideoURL(url, seconds);
    if (!image) {
        dispatch_async(dispatch_get_main_queue(), [weak] {
            if (auto p = weak.lock())
                p->returnToShooting(true);
        });
        return;
    }
    takeImage_ = image;
    // Only after the still has been extracted, since the generator reads it from this file. From
    // here on the capture is purely a photo, with no recording left on disk.
    removeFile(pathOfURL(url));
    currentCaptureItem_ = photoResult(image);
    dispatch_async(dispatch_get_main_queue(), [weak] {
        auto p = weak.lock();
        if (!p)
            return;
        p->shortVideoView_->showConfirmView(true);
        auto still = p->previewImageView();
        still->setImage(p->takeImage_);
        still->setHidden(false);
        p->captureCoordinator_->setScaleFactor(1);
    });
}

void IDShortVideoController::finishVideo(const std::string& url, const AVURLAssetRef& asset, double seconds) {
    auto weak = weakSelf(this);
    const std::uint64_t size = sizeOfFile(pathOfURL(url));
    IDCaptureMediaItem item;
    item.type = 1;
    item.createDate = Clock::wallTimeNow();
    item.filePath = url;
    item.fileSize = size;
    item.duration = seconds;
    // Without a video track the resolution keeps the item's default.
    if (auto tracks = asset->tracksWithMediaType(AVMediaTypeVideo); !tracks.empty()) {
        const auto& t = tracks.front()->preferredTransform;
        CGSize natural = tracks.front()->naturalSize;
        // An identity or half-turn transform leaves width and height as stored; other transforms
        // are treated as quarter turns and swap them, so a 1280 by 720 track turned 90 degrees is
        // reported as 720 by 1280.
        const bool keep = t == CGAffineTransformMake(-1, 0, 0, -1, 0, 0) || CGAffineTransformIsIdentity(t);
        item.resolution = keep ? natural : CGSizeMake(natural.height, natural.width);
    }
    currentCaptureItem_ = item;
    // Recordings up to and including the limit are shown as they are; larger ones are first
    // exported again at medium quality, and the confirm view waits for that.
    if (size <= kReexportAboveBytes) {
        dispatch_async(dispatch_get_main_queue(), [weak, url] {
            if (auto p = weak.lock())
                p->showVideo(url);
        });
    } else {
        // Size-bounded: the copy is never larger than the recording, so re-exporting can only make it smaller.
        const std::string outPath = recordingPath();
        auto session = AVAssetExportSession::exportSessionWithAsset(asset, AVAssetExportPresetMediumQuality);
        session->outputURL = "file://" + outPath;
        session->outputFileType = AVFileTypeMPEG4;
        session->shouldOptimizeForNetworkUse = true;
        session->fileLengthLimit = static_cast<std::int64_t>(size);
        session->exportAsynchronouslyWithCompletionHandler([weak, session, url, outPath] {
            auto page = weak.lock();
            if (!page)
                return;
            if (session->status() == AVAssetExportSessionStatus::completed) {
                // The item is switched to the copy before the original is deleted, and only on a
                // completed export. After a failure it still names the original, so the path shown
                // next fits both outcomes.
                page->currentCaptureItem_->filePath = "file://" + outPath;
                page->currentCaptureItem_->fileSize = sizeOfFile(outPath);
                removeFile(pathOfURL(url));
            } else {
                LOG_WARN("camera: re-export failed ({}); the recording is kept",
                         session->error() ? session->error()->localizedFailureReason : std::string("?"));
            }
            const std::string shown = page->currentCaptureItem_->filePath;
            dispatch_async(dispatch_get_main_queue(), [weak, shown] {
                if (auto p = weak.lock())
                    p->showVideo(shown);
            });
        });
    }
    // Posted at once, so the zoom resets without waiting for an export still running.
    dispatch_async(dispatch_get_main_queue(), [weak] {
        if (auto p = weak.lock())
            p->captureCoordinator_->setScaleFactor(1);
    });
}

// Main thread only. The player gets its URL and starts before it is unhidden, so the view is not
// revealed while still holding an earlier clip.
void IDShortVideoController::showVideo(const std::string& url) {
    shortVideoView_->showConfirmView(true);
    auto video = videoPreviewView();
    video->setVideoURL(url);
    video->startPlay();
    video->setHidden(false);
}

// --- retake and send ----------------------------------------------------------------------------------------------

void IDShortVideoController::retake() {
    isCapturingImage_ = false;
    // The file is deleted while the item still holds its path; after the reset below that path
    // would be lost. An item from photoResult() has no path and deletes nothing.
    if (currentCaptureItem_)
        removeFile(pathOfURL(currentCaptureItem_->filePath));
    currentCaptureItem_.reset();
    captureCoordinator_->startRunning();
    // The accessors create whichever preview was not used, so the animation can hide both without
    // checking which kind of capture was shown.
    auto video = videoPreviewView();
    video->stopPlay();
    auto still = previewImageView();
    auto weak = weakSelf(this);
    UIView::animateWithDuration(
        0.1,
        [video, still] {
            video->setHidden(true);
            still->setHidden(true);
        },
        [weak](bool) {
            if (auto p = weak.lock())
                p->shortVideoView_->showConfirmView(false);
        });
    endCapturing_ = false;
}

void IDShortVideoController::send() {
    // Asks the field, so sending a photo does not create a video player just to stop it.
    if (videoPreviewView_)
        videoPreviewView_->stopPlay();
    // Keeps the page alive until close() has run, even if the handler lets go of its last other
    // owner.
    auto keep = strongSelf(this);
    // With no handler or no item the page simply closes. The recorded file is not removed here,
    // since the item passed on refers to it by path.
    if (sendHandler && currentCaptureItem_)
        sendHandler(*currentCaptureItem_);
    close();
}
