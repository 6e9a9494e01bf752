/*
 * Builds capture devices out of movie files and keeps them in one process-wide list made from
 * settings. The first lookup of devices or of the camera permission reads the settings from the
 * environment, unless configure() has already supplied them. listMutex covers the list, the
 * settings and the permission, while a device's torch, focus and zoom lie under its own mutex_.
 * The setters for these take effect only between lockForConfiguration() and
 * unlockForConfiguration(). Zoom is computed from the clock at each read, so a ramp needs no
 * timer.
 */
#include "media/capture/AVCaptureDevice.h"

#include "foundation/Clock.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "media/video/AVAsset.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

// Not recursive: code holding it must not call settings(), configure() or devicesWithMediaType(),
// which take it themselves.
std::mutex listMutex;
// Tells a list that was never made from one that was configured to be empty.
bool configured = false;
CaptureDeviceSettings current;
std::vector<AVCaptureDeviceRef> devices;

// A variable that is set but empty counts as unset and gives the fallback.
std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

} // namespace

// A friend of AVCaptureDevice, so it can call the private constructor and fill the fields. It does
// so before the device is shared, which is why mutex_ is not taken here.
class AVCaptureDeviceMaker {
public:
    static AVCaptureDeviceRef camera(AVCaptureDevicePosition position, const std::string& file, double maxZoom) {
        AVCaptureDeviceRef d(new AVCaptureDevice);
        d->mediaType_ = AVMediaTypeVideo;
        d->position_ = position;
        d->file_ = file;
        bool back = position == AVCaptureDevicePosition::back;
        d->uniqueID_ = back ? "com.quillory.file-camera.back" : "com.quillory.file-camera.front";
        d->name_ = back ? "Back Camera" : "Front Camera";
        d->format_.videoMaxZoomFactor = maxZoom;
        auto asset = AVURLAsset::URLAssetWithURL(file);
        // Without a video track the size stays 0. The camera is still returned, and hasPicture()
        // later refuses it when an input is made.
        if (auto tracks = asset->tracksWithMediaType(AVMediaTypeVideo); !tracks.empty()) {
            d->format_.width = static_cast<int>(tracks.front()->naturalSize.width);
            d->format_.height = static_cast<int>(tracks.front()->naturalSize.height);
            d->format_.frameRate = tracks.front()->nominalFrameRate;
        }
        return d;
    }
    static AVCaptureDeviceRef microphone() {
        AVCaptureDeviceRef d(new AVCaptureDevice);
        d->mediaType_ = AVMediaTypeAudio;
        d->uniqueID_ = "com.quillory.microphone";
        d->name_ = "Microphone";
        return d;
    }
    static bool hasPicture(const AVCaptureDevice& d) { return d.format_.width > 0; }
};

CaptureDeviceSettings AVCaptureDevice::settingsFromEnvironment() {
    CaptureDeviceSettings s;
#ifdef QUILLORY_CAMERA_FOLDER_DEFAULT
    const std::string folder = QUILLORY_CAMERA_FOLDER_DEFAULT;
#else
    const std::string folder = ".";
#endif
    s.backCameraFile = envOr("QUILLORY_CAMERA_BACK", folder + "/camera_back.mp4");
    // The front camera shows the drawn face that turns, blinks and opens its mouth, so the face check can be passed
    // at a desk.
    s.frontCameraFile = envOr("QUILLORY_CAMERA_FRONT", folder + "/face_actions.mp4");
    // The ID card's sides, so that real-name verification can be done at a desk; a movie named for the back camera
    // serves every page alone.
    if (envOr("QUILLORY_CAMERA_BACK", "").empty())
        s.backCameraScenes = {{"idcard-portrait", folder + "/card_front.mp4"},
                              {"idcard-emblem", folder + "/card_back.mp4"}};
    // An unknown word leaves the default, authorized.
    const std::string permission = envOr("QUILLORY_CAMERA_PERMISSION", "authorized");
    if (permission == "denied")
        s.cameraAuthorization = AVAuthorizationStatus::denied;
    else if (permission == "restricted")
        s.cameraAuthorization = AVAuthorizationStatus::restricted;
    else if (permission == "undetermined" || permission == "undetermined-deny") {
        s.cameraAuthorization = AVAuthorizationStatus::notDetermined;
        // Only "undetermined-deny" gets here with another word, so it is the one that makes the
        // prompt refuse.
        s.promptGrants = permission == "undetermined";
    }
    return s;
}

// The devices are made before the lock is taken, so reading the movies does not hold up other
// users of the list. Devices handed out earlier live on with their owners but are no longer
// listed. The back camera goes in before the front one, and the fallback in
// defaultDeviceWithMediaType() depends on that order.
void AVCaptureDevice::configure(const CaptureDeviceSettings& settings) {
    std::vector<AVCaptureDeviceRef> made;
    if (!settings.backCameraFile.empty())
        made.push_back(AVCaptureDeviceMaker::camera(AVCaptureDevicePosition::back, settings.backCameraFile,
                                                    settings.maxZoomFactor));
    if (!settings.frontCameraFile.empty())
        made.push_back(AVCaptureDeviceMaker::camera(AVCaptureDevicePosition::front, settings.frontCameraFile,
                                                    settings.maxZoomFactor));
    if (settings.microphone)
        made.push_back(AVCaptureDeviceMaker::microphone());
    std::lock_guard lock(listMutex);
    current = settings;
    devices = std::move(made);
    configured = true;
}

void AVCaptureDevice::showSceneToBackCamera(const std::string& scene) {
    devicesWithMediaType(AVMediaTypeVideo); // reads the settings on first use
    CaptureDeviceSettings s = settings();
    if (s.backCameraFile.empty())
        return;
    auto it = s.backCameraScenes.find(scene);
    const std::string file = it == s.backCameraScenes.end() ? s.backCameraFile : it->second;
    {
        // If the back camera already plays this movie the device is kept, and with it its zoom,
        // focus and torch.
        std::lock_guard lock(listMutex);
        for (const auto& d : devices)
            if (d->position_ == AVCaptureDevicePosition::back && d->file_ == file)
                return;
    }
    // Made outside the lock, then put in the old camera's place so the list order holds. The new
    // device starts with default zoom, focus and torch and unlocked; holders of the old one keep
    // it unchanged.
    auto camera = AVCaptureDeviceMaker::camera(AVCaptureDevicePosition::back, file, s.maxZoomFactor);
    std::lock_guard lock(listMutex);
    for (auto& d : devices)
        if (d->position_ == AVCaptureDevicePosition::back)
            d = camera;
}

// Returns a copy and does not read the environment, so before the first configuration it gives
// plain defaults.
CaptureDeviceSettings AVCaptureDevice::settings() {
    std::lock_guard lock(listMutex);
    return current;
}

std::vector<AVCaptureDeviceRef> AVCaptureDevice::devicesWithMediaType(const AVMediaTypeName& mediaType) {
    bool need;
    {
        // The lock is released before configure() is called, because configure() takes it again
        // and would otherwise deadlock.
        std::lock_guard lock(listMutex);
        need = !configured;
    }
    if (need)
        configure(settingsFromEnvironment());
    std::lock_guard lock(listMutex);
    std::vector<AVCaptureDeviceRef> out;
    for (const auto& d : devices)
        if (d->mediaType_ == mediaType)
            out.push_back(d);
    return out;
}

// For video the first back camera wins, and with none the first camera listed. For other types the
// first match is returned, and null when nothing matches.
AVCaptureDeviceRef AVCaptureDevice::defaultDeviceWithMediaType(const AVMediaTypeName& mediaType) {
    auto all = devicesWithMediaType(mediaType);
    for (const auto& d : all)
        if (mediaType != AVMediaTypeVideo || d->position_ == AVCaptureDevicePosition::back)
            return d;
    return all.empty() ? nullptr : all.front();
}

AVAuthorizationStatus AVCaptureDevice::authorizationStatusForMediaType(const AVMediaTypeName& mediaType) {
    if (mediaType != AVMediaTypeVideo)
        return AVAuthorizationStatus::authorized;
    devicesWithMediaType(mediaType); // reads the settings on first use
    std::lock_guard lock(listMutex);
    return current.cameraAuthorization;
}

void AVCaptureDevice::requestAccessForMediaType(const AVMediaTypeName& mediaType,
                                                std::function<void(bool granted)> handler) {
    AVAuthorizationStatus status = authorizationStatusForMediaType(mediaType);
    double delay = 0;
    {
        std::lock_guard lock(listMutex);
        if (mediaType == AVMediaTypeVideo && status == AVAuthorizationStatus::notDetermined) {
            // The decision is stored at once, before the delay has passed. With a delay of 2
            // seconds the first handler runs after about 2 seconds, while a second request finds
            // the status settled and is answered without waiting.
            status = current.promptGrants ? AVAuthorizationStatus::authorized : AVAuthorizationStatus::denied;
            current.cameraAuthorization = status;
            delay = current.promptDelaySeconds;
        }
    }
    const bool granted = status == AVAuthorizationStatus::authorized;
    // The wait happens on the queue's thread, so the caller is not blocked. An empty handler is
    // allowed.
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT),
                   [handler = std::move(handler), granted, delay] {
                       if (delay > 0)
                           std::this_thread::sleep_for(std::chrono::duration<double>(delay));
                       if (handler)
                           handler(granted);
                   });
}

AVCaptureTorchMode AVCaptureDevice::torchMode() const {
    std::lock_guard lock(mutex_);
    return torchMode_;
}

void AVCaptureDevice::setTorchMode(AVCaptureTorchMode mode) {
    std::lock_guard lock(mutex_);
    // A camera without a torch accepts only off.
    if (locked() && isTorchModeSupported(mode))
        torchMode_ = mode;
}

// Sets a flag and succeeds each time. mutex_ itself is released on return, so the setters that
// follow can take it.
Result<void, MediaError> AVCaptureDevice::lockForConfiguration() {
    std::lock_guard lock(mutex_);
    locked_ = true;
    return {};
}

void AVCaptureDevice::unlockForConfiguration() {
    std::lock_guard lock(mutex_);
    locked_ = false;
}

// The caller must hold mutex_; taking it here would deadlock, as each setter already has it.
bool AVCaptureDevice::locked() const {
    if (!locked_)
        LOG_WARN("capture device {}: configuration changed without its lock; ignored", uniqueID_);
    return locked_;
}

AVCaptureDeviceFormat AVCaptureDevice::activeFormat() const {
    std::lock_guard lock(mutex_);
    return format_;
}

// The caller holds mutex_. The zoom doubles or halves rampRate_ times a second: from 1 to 8 at
// rate 2 it is 4 after 1 second, reaches 8 at 1.5 seconds and then stays there. From 8 down to 1
// it is 2 after 1 second. A rate of 0 means no ramp, and the target is returned.
double AVCaptureDevice::zoomAt(double now) const {
    if (rampRate_ <= 0 || zoomFrom_ == zoomTo_)
        return zoomTo_;
    double steps = rampRate_ * std::max(0.0, now - rampStart_);
    double z = zoomTo_ > zoomFrom_ ? zoomFrom_ * std::pow(2.0, steps) : zoomFrom_ / std::pow(2.0, steps);
    return zoomTo_ > zoomFrom_ ? std::min(z, zoomTo_) : std::max(z, zoomTo_);
}

double AVCaptureDevice::videoZoomFactor() const {
    std::lock_guard lock(mutex_);
    return zoomAt(Clock::monotonicNow());
}

void AVCaptureDevice::setVideoZoomFactor(double factor) {
    std::lock_guard lock(mutex_);
    // clamp would let a NaN through, so factors that are not finite are refused first.
    if (!locked() || !std::isfinite(factor))
        return;
    // Equal ends and a zero rate stop any ramp in progress.
    zoomFrom_ = zoomTo_ = std::clamp(factor, 1.0, format_.videoMaxZoomFactor);
    rampRate_ = 0;
}

void AVCaptureDevice::rampToVideoZoomFactor(double factor, float rate) {
    std::lock_guard lock(mutex_);
    // Written as !(rate > 0) so that a NaN rate is refused along with zero and negative ones.
    if (!locked() || !std::isfinite(factor) || !(rate > 0))
        return;
    double now = Clock::monotonicNow();
    // A new ramp starts from where the present one has got to, so the picture does not jump. This
    // must come before the target, rate and start time are overwritten, since zoomAt() reads them.
    zoomFrom_ = zoomAt(now);
    zoomTo_ = std::clamp(factor, 1.0, format_.videoMaxZoomFactor);
    rampRate_ = rate;
    rampStart_ = now;
}

bool AVCaptureDevice::isRampingVideoZoom() const {
    std::lock_guard lock(mutex_);
    // An exact comparison works because zoomAt() returns zoomTo_ itself once the ramp has reached
    // or passed it.
    return zoomAt(Clock::monotonicNow()) != zoomTo_;
}

void AVCaptureDevice::cancelVideoZoomRamp() {
    std::lock_guard lock(mutex_);
    // zoomAt() is evaluated before either end is assigned, so the zoom freezes where the ramp is
    // now.
    zoomFrom_ = zoomTo_ = zoomAt(Clock::monotonicNow());
    rampRate_ = 0;
}

CGPoint AVCaptureDevice::focusPointOfInterest() const {
    std::lock_guard lock(mutex_);
    return focusPoint_;
}

void AVCaptureDevice::setFocusPointOfInterest(CGPoint point) {
    std::lock_guard lock(mutex_);
    if (!locked() || !isFocusPointOfInterestSupported() || !std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    // The point is in fractions of the picture: (1.2, 0.5) is stored as (1, 0.5).
    focusPoint_ = CGPointMake(std::clamp(point.x, 0.0, 1.0), std::clamp(point.y, 0.0, 1.0));
}

// The back camera takes every mode, another camera only locked, and the microphone none.
bool AVCaptureDevice::isFocusModeSupported(AVCaptureFocusMode mode) const {
    if (mediaType_ != AVMediaTypeVideo)
        return false;
    return position_ == AVCaptureDevicePosition::back || mode == AVCaptureFocusMode::locked;
}

AVCaptureFocusMode AVCaptureDevice::focusMode() const {
    std::lock_guard lock(mutex_);
    return focusMode_;
}

void AVCaptureDevice::setFocusMode(AVCaptureFocusMode mode) {
    std::lock_guard lock(mutex_);
    if (!locked() || !isFocusModeSupported(mode))
        return;
    focusMode_ = mode;
}

Result<std::shared_ptr<AVCaptureDeviceInput>, MediaError>
AVCaptureDeviceInput::deviceInputWithDevice(AVCaptureDeviceRef device) {
    if (!device)
        return failure(makeMediaError(AVErrorUnknown, "Cannot Use", "no device"));
    // The picture test is for cameras only, since a microphone has no size.
    if (device->mediaType() == AVMediaTypeVideo && !AVCaptureDeviceMaker::hasPicture(*device))
        return failure(makeMediaError(AVErrorNoDataCaptured, "Cannot Use Camera",
                                      "the camera's file holds no picture: " + device->file()));
    std::shared_ptr<AVCaptureDeviceInput> input(new AVCaptureDeviceInput);
    // The input owns a reference to this very device, so a later scene change or configure() does
    // not alter what it plays.
    input->device_ = std::move(device);
    return input;
}
