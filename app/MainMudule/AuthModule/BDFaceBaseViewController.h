// The face capture screen of step 3: the front camera's picture in a circle on a white screen, a ring of 60 ticks
// around it that fills as actions pass, the prompts in two lines above it and a voice switch in the navigation
// bar. It judges no frame itself: every frame goes to faceProcesss(), which the liveness step overrides.
//
// - BDFaceVideoCaptureDevice: the front camera over the capture core; frames become upright, mirrored images on
//   its serial queue "video_buffer_handle_queue" while runningStatus is on; a camera that cannot be opened is
//   reported once (captureError). Start and stop run on that queue.
// - BDFaceCycleProgressView: the ring (percent 0..1 colours that many of its 60 ticks from 12 o'clock).
// - BDFaceRemindAnimationView: the action demonstration over the circle, a face doing action 0-6 (the pictures
//   "I_0J" / "I_J": 16 frames of a blink, 12 of an open mouth, 18 of each head movement), played once over 3 s.
//   setActionImages loads them on any thread; the rest is main-thread only.
// - The time-out panel: a grey dimming view, a white panel with "icon_overtime", "人脸采集超时" and two buttons,
//   "重新采集" (restarts the camera and the sequence through selfReplayFunction) and "退出核验" (dismisses the
//   screen). Built hidden at load; isTimeOut(true) clears the prompts, stops the camera and shows it.
//
// Threads: main thread, except the frame path (camera queue) and warningStatus (any thread: it hops to main).
// hasFinished and runningStatus are atomics, read on the camera queue.
#pragma once

#include "media/capture/AVCaptureSession.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CaptureDataOutputProtocol {
public:
    virtual ~CaptureDataOutputProtocol() = default;
    virtual void captureOutputSampleBuffer(const UIImagePtr& image) = 0;
    virtual void captureError() {}
};

class BDFaceVideoCaptureDevice : public std::enable_shared_from_this<BDFaceVideoCaptureDevice>,
                                 public AVCaptureVideoDataOutputSampleBufferDelegate {
public:
    static std::shared_ptr<BDFaceVideoCaptureDevice> create();
    ~BDFaceVideoCaptureDevice() override;
    void startSession();
    void stopSession();
    void setRunningStatus(bool on) { runningStatus_ = on; }
    bool runningStatus() const { return runningStatus_.load(); }
    void setDelegate(std::weak_ptr<CaptureDataOutputProtocol> delegate);
    const AVCaptureSessionRef& captureSession() const { return session_; }
    const dispatch_queue_t& videoBufferQueue() const { return queue_; }

    void captureOutputDidOutputSampleBuffer(AVCaptureOutput& output, const CMSampleBufferRef& buffer,
                                            AVCaptureConnection& connection) override;

private:
    BDFaceVideoCaptureDevice() = default;
    void startOnQueue();
    void stopOnQueue();
    std::shared_ptr<CaptureDataOutputProtocol> delegate() const;

    dispatch_queue_t queue_ = dispatch_queue_create("video_buffer_handle_queue");
    std::atomic<bool> runningStatus_{false};
    bool isSessionBegin_ = false; // the queue's
    AVCaptureSessionRef session_;
    std::shared_ptr<AVCaptureDeviceInput> input_;
    std::shared_ptr<AVCaptureVideoDataOutput> output_;
    mutable std::mutex mutex_;
    std::weak_ptr<CaptureDataOutputProtocol> delegate_;
};

class BDFaceCycleProgressView : public UIView {
public:
    explicit BDFaceCycleProgressView(CGRect frame) : UIView(frame) { setBackgroundColor(UIColor::clearColor()); }
    const char* className() const override { return "BDFaceCycleProgressView"; }
    void setPercent(double percent);
    double percent() const { return percent_; }
    // The ticks the progress colours (the whole part of 60 x percent).
    int colouredTicks() const;
    void drawRect(CGRect rect) override;
    UIColor lineBgColor = UIColor::colorWithRed(0.8, 0.8, 0.8, 1);
    UIColor scaleColor = UIColor::colorWithRed(0, 186.0 / 255, 242.0 / 255, 1);

private:
    double percent_ = 0;
};

// The demonstration's frames. The first frame drawn of each demonstration is logged ("face check: demonstration of
// action N drawn"): a frame lasts a fraction of its 3 s, and the line stays where a busy main thread drew few of them.
// Main thread.
class BDFaceDemonstrationImageView : public UIImageView {
public:
    explicit BDFaceDemonstrationImageView(CGRect frame) : UIImageView(frame) {}
    const char* className() const override { return "BDFaceDemonstrationImageView"; }
    // The demonstration of `action` starts: its first drawn frame is logged.
    void announce(int action) { announced_ = action; }
    void drawRect(CGRect rect) override;

private:
    std::optional<int> announced_;
};

class BDFaceRemindAnimationView : public UIView {
public:
    static constexpr int kActionCount = 7;
    explicit BDFaceRemindAnimationView(CGRect frame);
    const char* className() const override { return "BDFaceRemindAnimationView"; }
    // The frames of every action, once (any thread).
    void setActionImages();
    bool isImageSuccess() const { return isImageSuccess_.load(); }
    // Plays that action's frames once over 3 s; nothing for an unknown index. Asked before the frames are loaded,
    // the action is held (and counts as animating, so no camera frame is checked before its demonstration) until
    // startPendingAction plays it. Main thread.
    void startActionAnimating(int action);
    // Plays the held action once the frames are loaded (the loader calls it on the main thread after
    // setActionImages). Main thread.
    void startPendingAction();
    void stopActionAnimating();
    bool isActionAnimating() const;
    std::shared_ptr<UIImageView> imageView() const { return imageView_; }
    // Reads every action's frames into the named-image cache on a background queue, so that a later
    // setActionImages is quick (the page before the face step calls it). Any thread.
    static void warmFrames();
    // The frame names of an action ("0_01" ... "0_16").
    static std::vector<std::string> frameNames(int action);

private:
    std::shared_ptr<BDFaceDemonstrationImageView> imageView_;
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<UIImagePtr>> imageDict_; // under the mutex, written once
    std::atomic<bool> isImageSuccess_{false};
    std::optional<int> pendingAction_; // main thread
};

class BDFaceBaseViewController : public UIViewController, public CaptureDataOutputProtocol {
public:
    BDFaceBaseViewController();
    ~BDFaceBaseViewController() override;
    const char* className() const override { return "BDFaceBaseViewController"; }

    // Per frame, on the camera queue, while hasFinished is off.
    virtual void faceProcesss(const UIImagePtr& image) { (void)image; }
    // Status 1 (pose): the second line shows the prompt; 2 (occlusion): "脸部有遮挡" and the prompt; other: the
    // first line shows the prompt alone. Any thread.
    void warningStatus(unsigned status, const std::string& warning);
    void singleActionSuccess(bool success);
    // On also stops the camera and lets go of it.
    void setHasFinished(bool finished);
    bool hasFinished() const { return hasFinished_.load(); }
    void closeAction();
    virtual void selfReplayFunction() {}
    virtual void onAppWillResignAction() { hasFinished_ = true; }
    virtual void onAppBecomeActive() { hasFinished_ = false; }
    // True shows the time-out panel (main thread); false does nothing.
    void isTimeOut(bool timeOut);
    bool timeOutShown() const;
    // The panel's buttons' actions.
    void reStart();
    void backToPreView();
    const std::shared_ptr<UIButton>& timeOutRestartButton() const { return restartButton_; }
    const std::shared_ptr<UIButton>& timeOutExitButton() const { return exitButton_; }
    void changeVoidceSet();

    CGRect previewRect() const { return previewRect_; }
    CGRect detectRect() const { return detectRect_; }
    const std::shared_ptr<BDFaceCycleProgressView>& circleProgressView() const { return circleProgressView_; }
    const std::shared_ptr<BDFaceRemindAnimationView>& remindAnimationView() const { return remindAnimationView_; }
    const std::shared_ptr<BDFaceVideoCaptureDevice>& videoCapture() const { return videoCapture_; }
    const std::shared_ptr<UIImageView>& displayImageView() const { return displayImageView_; }
    const std::shared_ptr<UILabel>& remindLabel() const { return remindLabel_; }
    const std::shared_ptr<UILabel>& remindDetailLabel() const { return remindDetailLabel_; }
    const std::shared_ptr<UIImageView>& voiceImageView() const { return voiceImageView_; }

    void captureOutputSampleBuffer(const UIImagePtr& image) override;
    void captureError() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    std::shared_ptr<BDFaceCycleProgressView> circleProgressView_;
    std::shared_ptr<BDFaceRemindAnimationView> remindAnimationView_;

private:
    void createVoiceSwitch();
    void createTimeOutPanel();
    void showVoice(bool on);

    std::atomic<bool> hasFinished_{false};
    std::shared_ptr<BDFaceVideoCaptureDevice> videoCapture_;
    std::shared_ptr<UIImageView> displayImageView_, voiceImageView_;
    std::shared_ptr<UILabel> remindLabel_, remindDetailLabel_;
    std::vector<std::shared_ptr<UIView>> timeOutViews_; // the panel's views, bottom to top
    std::shared_ptr<UIButton> restartButton_, exitButton_;
    CGRect previewRect_{}, detectRect_{};
};
