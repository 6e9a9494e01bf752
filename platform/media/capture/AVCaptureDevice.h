// AVCaptureDevice and AVCaptureDeviceInput over a file-backed camera: each camera is a movie file decoded in a loop
// on the process clock (the back and the front camera are two files), and the microphone is the audio layer's
// microphone (media/audio AudioDevices: SDL, or the file microphone in tests). So the capture pipeline runs the
// same code in tests, in the desktop window and on a machine without a camera.
//
// The files come from CaptureDevices::configure(), else from QUILLORY_CAMERA_BACK / QUILLORY_CAMERA_FRONT, else from
// the fixture movies the build writes (build/<kind>/fixtures/video: camera_back.mp4 for the back camera, the drawn
// face of face_actions.mp4 for the front one). A camera whose file holds no picture is still
// listed, but no input can be made for it.
//
// Scenes: what a person would hold up to the back camera, each a movie by name (by default the ID card's two sides,
// "idcard-portrait" card_front.mp4 and "idcard-emblem" card_back.mp4, unless QUILLORY_CAMERA_BACK names the one
// movie for everything). A page that asks for one (showSceneToBackCamera) gets a back camera playing it from then
// on; an empty or unknown name puts the back camera's own movie back.
//
// Threads: the device list and a device's configuration (zoom, focus, lock) are guarded by the device's own lock and
// may be used from any thread; the zoom ramp moves on the clock.
#pragma once

#include "foundation/Result.h"
#include "media/video/CMSampleBuffer.h"
#include "uikit/drawing/CGGeometry.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

enum class AVCaptureDevicePosition : long { unspecified = 0, back = 1, front = 2 };
enum class AVCaptureFocusMode : long { locked = 0, autoFocus = 1, continuousAutoFocus = 2 };
enum class AVCaptureTorchMode : long { off = 0, on = 1, automatic = 2 };
// The app's permission to use the camera, in the platform's values.
enum class AVAuthorizationStatus : long { notDetermined = 0, restricted = 1, denied = 2, authorized = 3 };

struct CaptureDeviceSettings {
    std::string backCameraFile;
    std::string frontCameraFile;
    bool microphone = true;
    double maxZoomFactor = 16;
    // The camera permission and what the system prompt answers while it is not determined (the answer comes after
    // `promptDelaySeconds` of real time on a thread of its own). Environment: QUILLORY_CAMERA_PERMISSION is one of
    // "authorized", "denied", "restricted", "undetermined" (the prompt then grants) or "undetermined-deny".
    AVAuthorizationStatus cameraAuthorization = AVAuthorizationStatus::authorized;
    bool promptGrants = true;
    double promptDelaySeconds = 0;
    std::map<std::string, std::string> backCameraScenes{}; // scene name -> movie
};

class AVCaptureDeviceFormat {
public:
    double videoMaxZoomFactor = 16;
    int width = 0, height = 0; // the camera's pictures (0 for a camera without a picture)
    double frameRate = 0;
};

class AVCaptureDevice {
public:
    static std::vector<std::shared_ptr<AVCaptureDevice>> devicesWithMediaType(const AVMediaTypeName& mediaType);
    // The back camera for video (the first camera when there is no back one); the microphone for audio.
    static std::shared_ptr<AVCaptureDevice> defaultDeviceWithMediaType(const AVMediaTypeName& mediaType);

    const std::string& uniqueID() const { return uniqueID_; }
    const std::string& localizedName() const { return name_; }
    bool hasMediaType(const AVMediaTypeName& type) const { return mediaType_ == type; }
    const AVMediaTypeName& mediaType() const { return mediaType_; }
    AVCaptureDevicePosition position() const { return position_; }
    // The movie a camera plays (empty for the microphone).
    const std::string& file() const { return file_; }

    // Configuration changes below need the lock; without it they are ignored (and logged).
    Result<void, MediaError> lockForConfiguration();
    void unlockForConfiguration();

    AVCaptureDeviceFormat activeFormat() const;
    double videoZoomFactor() const; // where the ramp is now
    void setVideoZoomFactor(double factor);
    // Moves the zoom towards `factor` at `rate` powers of two per second (clamped to 1 ... maximum).
    void rampToVideoZoomFactor(double factor, float rate);
    bool isRampingVideoZoom() const;
    void cancelVideoZoomRamp();

    // The camera's permission; the request asks once (a later request answers with the stored decision). The handler
    // runs on a thread of its own, never on the caller's.
    static AVAuthorizationStatus authorizationStatusForMediaType(const AVMediaTypeName& mediaType);
    static void requestAccessForMediaType(const AVMediaTypeName& mediaType, std::function<void(bool granted)> handler);

    // The torch: the back camera has one. The mode is recorded (tests and the window read it); it needs the lock.
    bool hasTorch() const { return position_ == AVCaptureDevicePosition::back; }
    bool isTorchModeSupported(AVCaptureTorchMode mode) const { return hasTorch() || mode == AVCaptureTorchMode::off; }
    AVCaptureTorchMode torchMode() const;
    void setTorchMode(AVCaptureTorchMode mode);

    bool isFocusPointOfInterestSupported() const { return position_ == AVCaptureDevicePosition::back; }
    CGPoint focusPointOfInterest() const;
    void setFocusPointOfInterest(CGPoint point);
    bool isFocusModeSupported(AVCaptureFocusMode mode) const;
    AVCaptureFocusMode focusMode() const;
    void setFocusMode(AVCaptureFocusMode mode);

    // Tests and the window: the device list is made again from these settings.
    static void configure(const CaptureDeviceSettings& settings);
    static CaptureDeviceSettings settings();
    static CaptureDeviceSettings settingsFromEnvironment();
    // The back camera from now on shows the scene's movie (its own movie for "" or an unknown scene). Inputs made
    // before keep what they had.
    static void showSceneToBackCamera(const std::string& scene);

private:
    friend class AVCaptureDeviceMaker;
    AVCaptureDevice() = default;
    bool locked() const;
    double zoomAt(double now) const;
    AVMediaTypeName mediaType_;
    AVCaptureDevicePosition position_ = AVCaptureDevicePosition::unspecified;
    std::string uniqueID_, name_, file_;
    AVCaptureDeviceFormat format_;
    mutable std::mutex mutex_;
    bool locked_ = false;
    double zoomFrom_ = 1, zoomTo_ = 1, rampRate_ = 0, rampStart_ = 0;
    CGPoint focusPoint_{0.5, 0.5};
    AVCaptureFocusMode focusMode_ = AVCaptureFocusMode::continuousAutoFocus;
    AVCaptureTorchMode torchMode_ = AVCaptureTorchMode::off;
};
using AVCaptureDeviceRef = std::shared_ptr<AVCaptureDevice>;

class AVCaptureInput {
public:
    virtual ~AVCaptureInput() = default;
};

class AVCaptureDeviceInput : public AVCaptureInput {
public:
    // Fails for a camera whose file cannot be opened or holds no picture.
    static Result<std::shared_ptr<AVCaptureDeviceInput>, MediaError> deviceInputWithDevice(AVCaptureDeviceRef device);
    AVCaptureDeviceRef device() const { return device_; }

private:
    AVCaptureDeviceInput() = default;
    AVCaptureDeviceRef device_;
};
using AVCaptureDeviceInputRef = std::shared_ptr<AVCaptureDeviceInput>;
