// IDShortVideoController: the camera page. A tap on the record button takes a photo; holding it records a video for
// as long as it is held, up to 600 display refreshes (10 s). After a capture the page shows the still, or the video
// in a loop, with retake and confirm; confirm hands an IDCaptureMediaItem to sendHandler and closes the page.
//
// A clip shorter than one second becomes a photo of its first frame (its file is deleted). A video over 3 MiB is
// exported again, size-bounded (medium quality, never larger than the recording), under a new name; the first file
// is deleted once the export completed, and a failed export keeps and sends the recording. Every failure that
// returns to shooting (a photo without an image, a recording that failed, a short clip without a still) clears
// endCapturing and puts the zoom back to 1, so focus and zoom work again at once; a release of the record button
// when no recording is under way (the start was refused, or the recording failed first) brings the shooting
// controls back at once.
//
// Files: recordings go to the signed-in user's "VideoRecorder" folder as at_createHashName("out.mp4").
//
// Threads: main thread, except the steps the header of each handler names: the photo result is built on the capture
// layer's still-image queue and the work after a recording on the global high-priority queue; every screen update
// is queued on the main queue. Presented modally by its opener.
#pragma once

#include "MainMudule/MessageModule/ShortVideo/IDCaptureMediaItem.h"
#include "MainMudule/MessageModule/ShortVideo/IDCaptureSessionCoordinator.h"
#include "MainMudule/MessageModule/ShortVideo/IDShortVideoView.h"
#include "MainMudule/MessageModule/ShortVideo/IDVideoPreviewView.h"
#include "foundation/NSNotificationCenter.h"
#include "uikit/controllers/UIViewController.h"

#include <functional>
#include <memory>

class CADisplayLink;
class CALayer;
class UIImageView;

class IDShortVideoController : public UIViewController,
                               public IDShortVideoViewDelegate,
                               public IDCaptureSessionCoordinatorDelegate {
public:
    static constexpr std::int64_t kMaxRecordFrames = 600;
    static constexpr std::uint64_t kReexportAboveBytes = 3145728; // 3 MiB

    // Presented over the full screen (the camera owns the whole display).
    IDShortVideoController() { modalPresentationStyle = UIModalPresentationStyle::fullScreen; }
    ~IDShortVideoController() override;
    const char* className() const override { return "IDShortVideoController"; }

    bool onlyTakePhoto = false; // set before the page loads
    std::function<void(const IDCaptureMediaItem&)> sendHandler;
    std::function<void()> didDisappear;

    // `name` split at "." becomes the first 12 digits of the MD5 of (first part + the current time as "%f"), ".",
    // and the last part: "out.mp4" gives 12 hexadecimal digits and ".mp4".
    static std::string at_createHashName(const std::string& name);
    // The picture at `seconds` of the video, upright, or null.
    static UIImagePtr captureLastFrameFromVideoURL(const std::string& url, double seconds);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool prefersStatusBarHidden() const override { return true; }

    // IDShortVideoViewDelegate
    void shortVideoViewAction(IDShortVideoView& view, long action) override;
    void shortVideoViewZoomLens(IDShortVideoView& view, double factor) override;
    void shortVideoViewFocusAtPoint(IDShortVideoView& view, CGPoint point) override;
    // IDCaptureSessionCoordinatorDelegate
    void coordinatorDidBeginRecording(IDCaptureSessionCoordinator& coordinator) override;
    void coordinatorDidFinishRecordingToOutputFileURL(IDCaptureSessionCoordinator& coordinator,
                                                      const std::string& outputFileURL,
                                                      const std::optional<MediaError>& error) override;

    // State and parts, for tests.
    bool endCapturing() const { return endCapturing_; }
    bool isCapturingImage() const { return isCapturingImage_; }
    const std::shared_ptr<IDShortVideoView>& shortVideoView() const { return shortVideoView_; }
    std::shared_ptr<IDVideoPreviewView> videoPreviewView();
    std::shared_ptr<UIImageView> previewImageView();
    const std::shared_ptr<IDCaptureSessionAssetWriterCoordinator>& captureCoordinator() const {
        return captureCoordinator_;
    }
    const std::optional<IDCaptureMediaItem>& currentCaptureItem() const { return currentCaptureItem_; }
    const std::shared_ptr<CALayer>& maskLayer() const { return maskLayer_; }
    std::int64_t currentRecordFrameCount() const { return currentRecordFrameCount_; }
    std::shared_ptr<CADisplayLink> displayLink();

private:
    void takePhoto();
    void startRecording();
    void stopRecording();
    void retake();
    void send();
    void close();
    void displayRefreshed();
    // Back to the shooting controls after a failed capture (on the main thread).
    void returnToShooting(bool restartSession);
    void finishShortClip(const std::string& url, double seconds);
    void finishVideo(const std::string& url, const AVURLAssetRef& asset, double seconds);
    void showVideo(const std::string& url);
    static IDCaptureMediaItem photoResult(const UIImagePtr& image);
    static std::string recordingPath();

    bool endCapturing_ = false;
    bool isCapturingImage_ = false;
    std::shared_ptr<IDShortVideoView> shortVideoView_;
    std::shared_ptr<IDVideoPreviewView> videoPreviewView_;
    std::shared_ptr<UIImageView> previewImageView_;
    std::optional<IDCaptureMediaItem> currentCaptureItem_;
    std::shared_ptr<IDCaptureSessionAssetWriterCoordinator> captureCoordinator_;
    UIImagePtr takeImage_;
    std::shared_ptr<CALayer> maskLayer_;
    std::shared_ptr<CADisplayLink> displayLink_;
    std::int64_t currentRecordFrameCount_ = 0;
    NSNotificationToken orientationToken_;
};
