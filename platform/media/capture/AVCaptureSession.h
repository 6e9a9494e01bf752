// AVCaptureSession with its outputs: video and audio data outputs (sample buffers to a delegate on its queue), the
// still-image output (JPEG photos of the newest picture), the connections between them, and the preview layer.
//
// A running session delivers on the process clock: a main-run-loop timer at the camera's frame rate decodes the
// camera's next picture (looping its file; zoomed by cropping), stamps it with the clock time, hands it to each video
// data output's queue and to the preview layers; at each tick the microphone's new sound goes to the audio data
// outputs. So under a ManualClock a test decides exactly how many pictures and how much sound arrive.
//
// Threads: configuration (inputs, outputs, preset) and startRunning()/stopRunning() may be called from any thread
// (the session's lock orders them); delivery runs on the main thread and delegates are called on their queues.
// Preview layers are main thread only. Still-image completions run on the output's own serial queue.
#pragma once

#include "media/capture/AVCaptureDevice.h"
#include "media/video/CMSampleBuffer.h"
#include "uikit/drawing/CALayer.h"
#include "uikit/drawing/CGAffineTransform.h"
#include "uikit/drawing/UIImage.h"

#include "foundation/Dispatch.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using AVCaptureSessionPreset = std::string;
inline const AVCaptureSessionPreset AVCaptureSessionPresetHigh = "AVCaptureSessionPresetHigh";
inline const AVCaptureSessionPreset AVCaptureSessionPresetMedium = "AVCaptureSessionPresetMedium";
inline const AVCaptureSessionPreset AVCaptureSessionPresetLow = "AVCaptureSessionPresetLow";
inline const AVCaptureSessionPreset AVCaptureSessionPresetPhoto = "AVCaptureSessionPresetPhoto";
inline const AVCaptureSessionPreset AVCaptureSessionPreset1280x720 = "AVCaptureSessionPreset1280x720";

enum class AVCaptureVideoOrientation : long {
    portrait = 1,
    portraitUpsideDown = 2,
    landscapeRight = 3,
    landscapeLeft = 4
};
enum class AVCaptureVideoStabilizationMode : long { off = 0, standard = 1, cinematic = 2, automatic = -1 };

inline constexpr const char* AVLayerVideoGravityResizeAspectFillName = "resizeAspectFill";

class AVCaptureSession;
class AVCaptureOutput;

// The link from the session's input of one media type to one output.
class AVCaptureConnection {
public:
    const AVMediaTypeName& mediaType() const { return mediaType_; }
    bool isVideoStabilizationSupported() const { return mediaType_ == AVMediaTypeVideo; }
    AVCaptureVideoStabilizationMode preferredVideoStabilizationMode = AVCaptureVideoStabilizationMode::off;
    bool isVideoOrientationSupported() const { return mediaType_ == AVMediaTypeVideo; }
    AVCaptureVideoOrientation videoOrientation = AVCaptureVideoOrientation::landscapeRight;
    bool isVideoMirroringSupported() const { return mediaType_ == AVMediaTypeVideo; }
    bool videoMirrored = false;
    double videoScaleAndCropFactor = 1;
    // The transform that turns the camera's picture as this connection's orientation and mirroring ask.
    CGAffineTransform pictureTransform() const;

private:
    friend class AVCaptureOutput;
    explicit AVCaptureConnection(AVMediaTypeName type) : mediaType_(std::move(type)) {}
    AVMediaTypeName mediaType_;
};
using AVCaptureConnectionRef = std::shared_ptr<AVCaptureConnection>;

// The delegate interfaces of the two data outputs (one operation each, the platform's shape).
class AVCaptureVideoDataOutputSampleBufferDelegate {
public:
    virtual ~AVCaptureVideoDataOutputSampleBufferDelegate() = default;
    virtual void captureOutputDidOutputSampleBuffer(AVCaptureOutput& output, const CMSampleBufferRef& buffer,
                                                    AVCaptureConnection& connection) = 0;
};
class AVCaptureAudioDataOutputSampleBufferDelegate {
public:
    virtual ~AVCaptureAudioDataOutputSampleBufferDelegate() = default;
    virtual void captureOutputDidOutputSampleBuffer(AVCaptureOutput& output, const CMSampleBufferRef& buffer,
                                                    AVCaptureConnection& connection) = 0;
};

class AVCaptureOutput : public std::enable_shared_from_this<AVCaptureOutput> {
public:
    virtual ~AVCaptureOutput() = default;
    // The connection for a media type, while the session has an input of that type (null otherwise).
    AVCaptureConnectionRef connectionWithMediaType(const AVMediaTypeName& mediaType) const;

protected:
    AVCaptureOutput() = default;
    virtual bool acceptsMediaType(const AVMediaTypeName& type) const = 0;

private:
    friend class AVCaptureSession;
    void attach(std::weak_ptr<AVCaptureSession> session);
    void refreshConnections(bool hasVideo, bool hasAudio);

protected:
    std::shared_ptr<AVCaptureSession> session() const;

private:
    mutable std::mutex mutex_;
    std::weak_ptr<AVCaptureSession> session_;
    AVCaptureConnectionRef video_, audio_;
};
using AVCaptureOutputRef = std::shared_ptr<AVCaptureOutput>;

class AVCaptureVideoDataOutput : public AVCaptureOutput {
public:
    static std::shared_ptr<AVCaptureVideoDataOutput> create();
    void setSampleBufferDelegate(std::weak_ptr<AVCaptureVideoDataOutputSampleBufferDelegate> delegate,
                                 dispatch_queue_t queue);
    bool alwaysDiscardsLateVideoFrames = true;
    nlohmann::json videoSettings; // null: the camera's own pictures

private:
    friend class AVCaptureSession;
    bool acceptsMediaType(const AVMediaTypeName& type) const override { return type == AVMediaTypeVideo; }
    void deliver(const CMSampleBufferRef& buffer);
    std::mutex delegateMutex_;
    std::weak_ptr<AVCaptureVideoDataOutputSampleBufferDelegate> delegate_;
    dispatch_queue_t queue_;
};

class AVCaptureAudioDataOutput : public AVCaptureOutput {
public:
    static std::shared_ptr<AVCaptureAudioDataOutput> create();
    void setSampleBufferDelegate(std::weak_ptr<AVCaptureAudioDataOutputSampleBufferDelegate> delegate,
                                 dispatch_queue_t queue);
    // AAC at the microphone's rate and channel count, for an MPEG-4 file.
    nlohmann::json recommendedAudioSettingsForAssetWriterWithOutputFileType(const AVFileType& fileType) const;

private:
    friend class AVCaptureSession;
    bool acceptsMediaType(const AVMediaTypeName& type) const override { return type == AVMediaTypeAudio; }
    void deliver(const CMSampleBufferRef& buffer);
    std::mutex delegateMutex_;
    std::weak_ptr<AVCaptureAudioDataOutputSampleBufferDelegate> delegate_;
    dispatch_queue_t queue_;
};

class AVCaptureStillImageOutput : public AVCaptureOutput {
public:
    static std::shared_ptr<AVCaptureStillImageOutput> create();
    using Handler = std::function<void(CMSampleBufferRef buffer, std::optional<MediaError> error)>;
    // Takes the newest picture of the running session, turned and mirrored as the connection says, as a JPEG
    // (quality 0.9) in the buffer's dataBuffer; the handler runs on the output's serial queue. Without a running
    // picture the handler gets an error.
    void captureStillImageAsynchronouslyFromConnection(const AVCaptureConnectionRef& connection, Handler handler);
    static std::vector<std::uint8_t> jpegStillImageNSDataRepresentation(const CMSampleBufferRef& buffer);

private:
    bool acceptsMediaType(const AVMediaTypeName& type) const override { return type == AVMediaTypeVideo; }
    dispatch_queue_t queue_ = dispatch_queue_create("com.quillory.capture.stillimage");
};

class AVCaptureVideoPreviewLayer;

class AVCaptureSession : public std::enable_shared_from_this<AVCaptureSession> {
public:
    static std::shared_ptr<AVCaptureSession> create();
    ~AVCaptureSession();

    bool canSetSessionPreset(const AVCaptureSessionPreset& preset) const;
    AVCaptureSessionPreset sessionPreset() const;
    void setSessionPreset(const AVCaptureSessionPreset& preset);

    // One camera at a time; an input or output once.
    bool canAddInput(const std::shared_ptr<AVCaptureInput>& input) const;
    void addInput(const std::shared_ptr<AVCaptureInput>& input);
    void removeInput(const std::shared_ptr<AVCaptureInput>& input);
    std::vector<std::shared_ptr<AVCaptureInput>> inputs() const;
    bool canAddOutput(const AVCaptureOutputRef& output) const;
    void addOutput(const AVCaptureOutputRef& output);
    std::vector<AVCaptureOutputRef> outputs() const;
    void beginConfiguration();
    void commitConfiguration();

    void startRunning();
    void stopRunning();
    bool isRunning() const;

    // The newest picture delivered while running (null before the first), and the camera it came from.
    CMSampleBufferRef latestPicture() const;
    AVCaptureDevicePosition latestPicturePosition() const;
    // Pictures delivered since the session was made.
    std::uint64_t picturesDelivered() const;
    // One delivery turn at the clock's time (the timer runs it; tests may too). Main thread.
    void tick();

    struct Source;

private:
    friend class AVCaptureVideoPreviewLayer;
    AVCaptureSession() = default;
    void refreshConnectionsLocked();
    AVCaptureDeviceInputRef cameraLocked() const;
    AVCaptureDeviceInputRef microphoneLocked() const;
    void startOnMain();
    void stopOnMain();
    void addPreview(AVCaptureVideoPreviewLayer* layer);
    void removePreview(AVCaptureVideoPreviewLayer* layer);

    mutable std::mutex mutex_;
    AVCaptureSessionPreset preset_ = AVCaptureSessionPresetHigh;
    std::vector<std::shared_ptr<AVCaptureInput>> inputs_;
    std::vector<AVCaptureOutputRef> outputs_;
    bool running_ = false;
    std::uint64_t runGeneration_ = 0;
    CMSampleBufferRef latest_;
    AVCaptureDevicePosition latestPosition_ = AVCaptureDevicePosition::unspecified;
    std::uint64_t delivered_ = 0;
    // Main thread only:
    std::unique_ptr<Source> source_;
    std::vector<AVCaptureVideoPreviewLayer*> previews_;
};
using AVCaptureSessionRef = std::shared_ptr<AVCaptureSession>;

// Shows the session's newest picture, turned to portrait (mirrored for the front camera).
class AVCaptureVideoPreviewLayer : public CALayer {
public:
    static std::shared_ptr<AVCaptureVideoPreviewLayer> layerWithSession(AVCaptureSessionRef session);
    AVCaptureVideoPreviewLayer() = default;
    ~AVCaptureVideoPreviewLayer() override;
    AVCaptureSessionRef session() const { return session_.lock(); }
    std::string videoGravity() const { return contentsGravity(); }
    void setVideoGravity(const std::string& gravity) { setContentsGravity(gravity); }
    // A point of this layer as the camera's point of interest: (0,0) top left to (1,1) bottom right of the
    // camera's own (landscape) picture, clamped to that range.
    CGPoint captureDevicePointOfInterestForPoint(CGPoint point) const;

private:
    friend class AVCaptureSession;
    void show(const CMSampleBufferRef& picture, AVCaptureDevicePosition position);
    std::weak_ptr<AVCaptureSession> session_;
    AVCaptureDevicePosition position_ = AVCaptureDevicePosition::back;
    CGSize pictureSize_{0, 0}; // the picture as shown (portrait)
};

// A camera picture as an image, turned as `connection` asks (orientation and mirroring; the camera's own pictures
// are landscape right) and scaled to fit `maxWidth` x `maxHeight` (0: no limit). Null for a buffer without a
// picture. Any thread.
UIImagePtr CMSampleBufferCopyImage(const CMSampleBufferRef& buffer, const AVCaptureConnection* connection,
                                   int maxWidth = 0, int maxHeight = 0);
