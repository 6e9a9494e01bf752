// IDCaptureSessionCoordinator: the camera page's capture session with the default camera and microphone, its
// preview layer, camera swap, zoom and focus; and IDCaptureSessionAssetWriterCoordinator, which adds the data
// outputs, the still-image output, photos, orientation tracking and recordings through IDAssetWriterCoordinator.
//
// Recording states: 0 idle, 1 starting (the writer prepares), 2 recording, 3 stopping. The delegate hears, on its
// queue, coordinatorDidBeginRecording once the writer is ready, then exactly one
// coordinatorDidFinishRecordingToOutputFileURL (with the writer's error after a failure). A start before the camera
// has shown its first picture records nothing: the coordinator stays idle and reports that recording as finished
// with an error at once, so the page returns to shooting.
//
// A camera swap whose new camera cannot be added puts the old camera back. Accelerometer readings that are not
// finite are ignored (the orientation keeps its last value).
//
// Threads: every public operation on the main thread; the session starts and stops on the serial queue
// "com.example.capturepipeline.session"; pictures arrive on "com.zorv.id.capturesession.videodata", sound on
// "com.zorv.id.capturesession.audiodata", the writer's notifications on a serial queue of each recording; photo
// completions on the capture layer's still-image queue. One lock (the coordinator's) guards the recording status,
// the delegate and its queue, the writer and the latest format descriptions; buffers go to the writer under it and
// the writer's prepare and finish calls are made after leaving it. Made by create(), owned by the page.
#pragma once

#include "MainMudule/MessageModule/ShortVideo/IDAssetWriterCoordinator.h"
#include "foundation/Contract.h"
#include "foundation/Dispatch.h"
#include "media/capture/AVCaptureSession.h"
#include "media/capture/CMMotionManager.h"
#include "uikit/drawing/UIImage.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class IDCaptureSessionCoordinator;

class IDCaptureSessionCoordinatorDelegate {
public:
    virtual ~IDCaptureSessionCoordinatorDelegate() = default;
    virtual void coordinatorDidFinishRecordingToOutputFileURL(IDCaptureSessionCoordinator& coordinator,
                                                              const std::string& outputFileURL,
                                                              const std::optional<MediaError>& error) = 0;
    virtual void coordinatorDidBeginRecording(IDCaptureSessionCoordinator&) {}
};

class IDCaptureSessionCoordinator : public std::enable_shared_from_this<IDCaptureSessionCoordinator> {
public:
    static std::shared_ptr<IDCaptureSessionCoordinator> create();
    virtual ~IDCaptureSessionCoordinator() = default;

    // A delegate without a queue is refused; the queue is replaced only when it differs.
    void setDelegate(std::weak_ptr<IDCaptureSessionCoordinatorDelegate> delegate, dispatch_queue_t callbackQueue);
    std::shared_ptr<AVCaptureVideoPreviewLayer> previewLayer();
    void startRunning();
    void stopRunning();
    void swapFrontAndBackCameras();
    // Ramps the zoom to `factor` at rate 30; false (and no change) at or above the camera's maximum.
    bool setScaleFactor(double factor);
    void setFocusPoint(CGPoint point);
    virtual void startRecordingToOutputFileURL(const std::string&) {}
    virtual void stopRecording() {}

    const AVCaptureSessionRef& captureSession() const { return captureSession_; }
    AVCaptureDeviceInputRef cameraDeviceInput() const { return cameraDeviceInput_; }
    const dispatch_queue_t& sessionQueue() const { return sessionQueue_; }

protected:
    IDCaptureSessionCoordinator() = default;
    virtual void setup();
    void setupCaptureSession();
    void addDefaultCameraInputToCaptureSession(const AVCaptureSessionRef& session);
    void addDefaultMicInputToCaptureSession(const AVCaptureSessionRef& session);
    bool addInputToCaptureSession(const std::shared_ptr<AVCaptureInput>& input, const AVCaptureSessionRef& session);
    bool addOutputToCaptureSession(const AVCaptureOutputRef& output, const AVCaptureSessionRef& session);
    static AVCaptureDeviceRef deviceWithMediaType(const AVMediaTypeName& type, AVCaptureDevicePosition position);
    AVCaptureDevicePosition cameraPosition() const;

    mutable HeldMutex<std::recursive_mutex> lock_;
    AVCaptureSessionRef captureSession_;
    AVCaptureDeviceInputRef cameraDeviceInput_;
    dispatch_queue_t delegateCallbackQueue_;
    std::weak_ptr<IDCaptureSessionCoordinatorDelegate> delegate_;
    dispatch_queue_t sessionQueue_;
    std::shared_ptr<AVCaptureVideoPreviewLayer> previewLayer_;
};

class IDCaptureSessionAssetWriterCoordinator : public IDCaptureSessionCoordinator,
                                               public AVCaptureVideoDataOutputSampleBufferDelegate,
                                               public AVCaptureAudioDataOutputSampleBufferDelegate,
                                               public IDAssetWriterCoordinatorDelegate {
public:
    enum RecordingStatus : std::int64_t { kIdle = 0, kStartingRecording = 1, kRecording = 2, kStoppingRecording = 3 };

    static std::shared_ptr<IDCaptureSessionAssetWriterCoordinator> create();
    ~IDCaptureSessionAssetWriterCoordinator() override;

    void startRecordingToOutputFileURL(const std::string& url) override;
    void stopRecording() override;
    using PhotoCompletion = std::function<void(std::optional<MediaError> error, UIImagePtr image)>;
    // Main thread. The completion runs on the still-image output's queue once the picture is taken (on the caller's
    // thread at once when no camera runs).
    void capturePhoto(PhotoCompletion completion);
    // The orientation of the latest accelerometer reading (1 to 4), else 3 (landscape right).
    std::int64_t currentVideoOrientation() const;

    std::int64_t recordingStatus() const;
    std::string recordingURL() const;
    std::int64_t startCaptureOrientation() const { return startCaptureOrientation_; }
    bool isTrackingOrientation() const { return motionManager_ != nullptr; }
    const nlohmann::json& videoCompressionSettings() const { return videoCompressionSettings_; }
    const nlohmann::json& audioCompressionSettings() const { return audioCompressionSettings_; }
    std::shared_ptr<IDAssetWriterCoordinator> assetWriterCoordinator() const;
    // The video track transform for a camera position and orientation (the table of the recording's start).
    static CGAffineTransform videoTransformFor(AVCaptureDevicePosition position, std::int64_t orientation);
    // The orientation an accelerometer reading stands for; nullopt for a reading that is not finite.
    static std::optional<std::int64_t> orientationForAcceleration(double x, double y);

    // Sample buffers from both data outputs.
    void captureOutputDidOutputSampleBuffer(AVCaptureOutput& output, const CMSampleBufferRef& buffer,
                                            AVCaptureConnection& connection) override;
    // The writer's notifications.
    void writerCoordinatorDidFinishPreparing(IDAssetWriterCoordinator& coordinator) override;
    void writerCoordinatorDidFailWithError(IDAssetWriterCoordinator& coordinator, const MediaError& error) override;
    void writerCoordinatorDidFinishRecording(IDAssetWriterCoordinator& coordinator) override;

private:
    IDCaptureSessionAssetWriterCoordinator() = default;
    void setup() override;
    void setupCompressionSettings();
    void startOrientationTracking();
    void stopOrientationTracking();
    // The lock is held.
    void transitionToRecordingStatus(std::int64_t status, const std::optional<MediaError>& error);
    void notifyDelegate(std::function<void(IDCaptureSessionCoordinatorDelegate&, IDCaptureSessionCoordinator&)> call);

    dispatch_queue_t videoDataOutputQueue_;
    dispatch_queue_t audioDataOutputQueue_;
    std::shared_ptr<AVCaptureVideoDataOutput> videoDataOutput_;
    std::shared_ptr<AVCaptureAudioDataOutput> audioDataOutput_;
    std::shared_ptr<AVCaptureStillImageOutput> stillImageOutput_;
    nlohmann::json videoCompressionSettings_;
    nlohmann::json audioCompressionSettings_;
    std::int64_t recordingStatus_ = kIdle;                             // under the lock
    std::string recordingURL_;                                         // under the lock
    CMFormatDescriptionRef outputVideoFormatDescription_;              // under the lock
    CMFormatDescriptionRef outputAudioFormatDescription_;              // under the lock
    std::shared_ptr<IDAssetWriterCoordinator> assetWriterCoordinator_; // under the lock
    std::int64_t startCaptureOrientation_ = 0;                         // main thread
    std::shared_ptr<CMMotionManager> motionManager_;                   // main thread
};
