/*
 * Runs the camera page's capture session and, on top of it, records videos and takes photos. The
 * base class connects camera and microphone and handles preview, camera swap, zoom and focus; the
 * derived class adds the picture, sound and still outputs. Buffers arrive on two queues, leave
 * their format behind and, while the status is recording, go on to an IDAssetWriterCoordinator.
 * That status and the current writer are guarded by lock_, and the writer's notices move the
 * status back to idle. A recording can start once a first picture has supplied the video format.
 */
#include "MainMudule/MessageModule/ShortVideo/IDCaptureSessionCoordinator.h"

#include "foundation/Log.h"
#include "media/video/AVMediaSettings.h"
#include "uikit/drawing/UIScreen.h"

#include <cmath>

namespace {

using Lock = std::lock_guard<HeldMutex<std::recursive_mutex>>;

// The photo errors share code 200, so the domain and description tell them apart.
MediaError photoError(const std::string& domain, const std::string& description) {
    return MediaError{domain, 200, description, {}};
}

} // namespace

// --- the session --------------------------------------------------------------------------------------------------

std::shared_ptr<IDCaptureSessionCoordinator> IDCaptureSessionCoordinator::create() {
    std::shared_ptr<IDCaptureSessionCoordinator> c(new IDCaptureSessionCoordinator);
    c->setup();
    return c;
}

void IDCaptureSessionCoordinator::setup() {
    sessionQueue_ = dispatch_queue_create("com.example.capturepipeline.session");
    setupCaptureSession();
}

void IDCaptureSessionCoordinator::setupCaptureSession() {
    captureSession_ = AVCaptureSession::create();
    addDefaultCameraInputToCaptureSession(captureSession_);
    addDefaultMicInputToCaptureSession(captureSession_);
    // Asked after the inputs are in, because the presets a session accepts depend on its devices.
    if (captureSession_->canSetSessionPreset(AVCaptureSessionPresetHigh))
        captureSession_->setSessionPreset(AVCaptureSessionPresetHigh);
}

void IDCaptureSessionCoordinator::addDefaultCameraInputToCaptureSession(const AVCaptureSessionRef& session) {
    auto camera = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo);
    auto input = AVCaptureDeviceInput::deviceInputWithDevice(camera);
    // Without a camera the session is still built; cameraDeviceInput_ stays null and the camera
    // position reads as unspecified.
    if (!input) {
        LOG_WARN("camera: no camera input ({})", input.error().localizedFailureReason);
        return;
    }
    if (addInputToCaptureSession(input.value(), session)) {
        // The platform allows focus changes only between lockForConfiguration and
        // unlockForConfiguration. If the lock is refused, the camera keeps the focus mode it has.
        if (camera->lockForConfiguration()) {
            if (camera->isFocusModeSupported(AVCaptureFocusMode::continuousAutoFocus))
                camera->setFocusMode(AVCaptureFocusMode::continuousAutoFocus);
            camera->unlockForConfiguration();
        }
    }
    cameraDeviceInput_ = input.value();
}

void IDCaptureSessionCoordinator::addDefaultMicInputToCaptureSession(const AVCaptureSessionRef& session) {
    auto input =
        AVCaptureDeviceInput::deviceInputWithDevice(AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeAudio));
    // A missing or refused microphone is passed over without a notice, and the session goes on
    // with pictures alone.
    if (input)
        addInputToCaptureSession(input.value(), session);
}

bool IDCaptureSessionCoordinator::addInputToCaptureSession(const std::shared_ptr<AVCaptureInput>& input,
                                                           const AVCaptureSessionRef& session) {
    // The platform treats adding an unacceptable input as a programming error, so the question
    // comes first and a refusal is returned as false.
    if (!session->canAddInput(input))
        return false;
    session->addInput(input);
    return true;
}

bool IDCaptureSessionCoordinator::addOutputToCaptureSession(const AVCaptureOutputRef& output,
                                                            const AVCaptureSessionRef& session) {
    if (!session->canAddOutput(output))
        return false;
    session->addOutput(output);
    return true;
}

// Returns the first device at the wanted position, else the first of the list, else null. The
// result can therefore sit at another position than asked: with a back camera alone, asking for
// the front one returns the back one.
AVCaptureDeviceRef IDCaptureSessionCoordinator::deviceWithMediaType(const AVMediaTypeName& type,
                                                                    AVCaptureDevicePosition position) {
    auto devices = AVCaptureDevice::devicesWithMediaType(type);
    for (const auto& d : devices)
        if (d->position() == position)
            return d;
    return devices.empty() ? nullptr : devices.front();
}

AVCaptureDevicePosition IDCaptureSessionCoordinator::cameraPosition() const {
    auto input = cameraDeviceInput_;
    return input ? input->device()->position() : AVCaptureDevicePosition::unspecified;
}

void IDCaptureSessionCoordinator::setDelegate(std::weak_ptr<IDCaptureSessionCoordinatorDelegate> delegate,
                                              dispatch_queue_t callbackQueue) {
    // An empty delegate may be set without a queue, which clears both; a live one without a queue
    // is ignored.
    if (!delegate.expired() && !callbackQueue)
        return;
    Lock lock(lock_);
    delegate_ = std::move(delegate);
    if (callbackQueue != delegateCallbackQueue_)
        delegateCallbackQueue_ = std::move(callbackQueue);
}

std::shared_ptr<AVCaptureVideoPreviewLayer> IDCaptureSessionCoordinator::previewLayer() {
    QUILLORY_ASSERT_MAIN_THREAD();
    // Made once and kept, so later calls return the same layer. The main-thread rule takes the
    // place of a lock here.
    if (!previewLayer_ && captureSession_)
        previewLayer_ = AVCaptureVideoPreviewLayer::layerWithSession(captureSession_);
    return previewLayer_;
}

// Starting a session blocks until it runs, so it is done away from the caller's thread. Start and
// stop share one queue and keep their order, and the block holds the session itself, so a queued
// stop still runs after the coordinator is released.
void IDCaptureSessionCoordinator::startRunning() {
    auto session = captureSession_;
    dispatch_async(sessionQueue_, [session] { session->startRunning(); });
}

void IDCaptureSessionCoordinator::stopRunning() {
    auto session = captureSession_;
    dispatch_async(sessionQueue_, [session] { session->stopRunning(); });
}

void IDCaptureSessionCoordinator::swapFrontAndBackCameras() {
    QUILLORY_ASSERT_MAIN_THREAD();
    const auto current = static_cast<long>(cameraPosition());
    const auto front = static_cast<long>(AVCaptureDevicePosition::front);
    // With the platform's values (unspecified 0, back 1, front 2), back gives 1 & ~2 = 1 and
    // selects front; front gives 2 & ~2 = 0 and selects back. Unspecified gives 0 as well and
    // selects back.
    const auto wanted = (current & ~front) != 0 ? AVCaptureDevicePosition::front : AVCaptureDevicePosition::back;
    auto device = deviceWithMediaType(AVMediaTypeVideo, wanted);
    auto made = AVCaptureDeviceInput::deviceInputWithDevice(device);
    AVCaptureDeviceInputRef input = made ? made.value() : nullptr;
    auto old = cameraDeviceInput_;
    // The old input has to leave before the new one is offered, since the session does not take
    // two cameras at once. Begin and commit turn removal and addition into one change for the
    // running session.
    captureSession_->beginConfiguration();
    if (old)
        captureSession_->removeInput(old);
    if (input && captureSession_->canAddInput(input)) {
        captureSession_->addInput(input);
        cameraDeviceInput_ = input;
    } else if (old && captureSession_->canAddInput(old)) {
        // The new camera cannot be used: the old one comes back rather than leaving the page without a picture.
        captureSession_->addInput(old);
        LOG_WARN("camera: swap refused, keeping the current camera");
    }
    captureSession_->commitConfiguration();
}

bool IDCaptureSessionCoordinator::setScaleFactor(double factor) {
    QUILLORY_ASSERT_MAIN_THREAD();
    auto input = cameraDeviceInput_;
    // The finite check matters for minus infinity, which would pass the comparison with the
    // maximum below.
    if (!input || !std::isfinite(factor))
        return false;
    auto device = input->device();
    (void)device->lockForConfiguration();
    bool ramped = false;
    // The maximum itself is excluded: with a limit of 4, a factor of 3.9 ramps and returns true,
    // while 4 returns false and leaves the zoom alone.
    if (factor < device->activeFormat().videoMaxZoomFactor) {
        // The rate counts doublings a second, so going from 1 to 4, two doublings, takes about
        // 0.07 seconds.
        device->rampToVideoZoomFactor(factor, 30);
        ramped = true;
    }
    device->unlockForConfiguration();
    return ramped;
}

void IDCaptureSessionCoordinator::setFocusPoint(CGPoint point) {
    QUILLORY_ASSERT_MAIN_THREAD();
    auto input = cameraDeviceInput_;
    if (!input || !input->device()->isFocusPointOfInterestSupported())
        return;
    auto device = input->device();
    if (!device->lockForConfiguration())
        return;
    // The platform expects a point from 0 to 1 on both axes, in the sensor's own landscape frame,
    // not in view points. Setting the point does not refocus by itself; setting the mode
    // afterwards applies it.
    device->setFocusPointOfInterest(point);
    if (device->isFocusModeSupported(AVCaptureFocusMode::continuousAutoFocus))
        device->setFocusMode(AVCaptureFocusMode::continuousAutoFocus);
    device->unlockForConfiguration();
}

// --- recording ----------------------------------------------------------------------------------------------------

std::shared_ptr<IDCaptureSessionAssetWriterCoordinator> IDCaptureSessionAssetWriterCoordinator::create() {
    // setup runs after the shared pointer owns the object, because it calls shared_from_this,
    // which throws while there is no owner. It therefore cannot move into the constructor.
    std::shared_ptr<IDCaptureSessionAssetWriterCoordinator> c(new IDCaptureSessionAssetWriterCoordinator);
    c->setup();
    return c;
}

IDCaptureSessionAssetWriterCoordinator::~IDCaptureSessionAssetWriterCoordinator() {
    if (motionManager_)
        motionManager_->stopAccelerometerUpdates();
}

void IDCaptureSessionAssetWriterCoordinator::setup() {
    // The base part comes first: it creates captureSession_, to which the outputs below are added.
    IDCaptureSessionCoordinator::setup();
    videoDataOutputQueue_ = dispatch_queue_create("com.zorv.id.capturesession.videodata");
    audioDataOutputQueue_ = dispatch_queue_create("com.zorv.id.capturesession.audiodata");
    auto self = std::static_pointer_cast<IDCaptureSessionAssetWriterCoordinator>(shared_from_this());

    videoDataOutput_ = AVCaptureVideoDataOutput::create();
    // Late pictures are kept for the recording instead of being dropped when the queue falls
    // behind, at the price of holding their buffers longer.
    videoDataOutput_->alwaysDiscardsLateVideoFrames = false;
    // Both outputs get a weak reference. The coordinator owns the outputs, so a strong one would
    // keep the two alive through each other.
    videoDataOutput_->setSampleBufferDelegate(
        std::weak_ptr<AVCaptureVideoDataOutputSampleBufferDelegate>(
            std::static_pointer_cast<AVCaptureVideoDataOutputSampleBufferDelegate>(self)),
        videoDataOutputQueue_);
    audioDataOutput_ = AVCaptureAudioDataOutput::create();
    audioDataOutput_->setSampleBufferDelegate(
        std::weak_ptr<AVCaptureAudioDataOutputSampleBufferDelegate>(
            std::static_pointer_cast<AVCaptureAudioDataOutputSampleBufferDelegate>(self)),
        audioDataOutputQueue_);
    addOutputToCaptureSession(videoDataOutput_, captureSession_);
    // The connection comes into being when the output joins a session with a camera, so
    // stabilization can be chosen only after the output has been added.
    if (auto connection = videoDataOutput_->connectionWithMediaType(AVMediaTypeVideo);
        connection && connection->isVideoStabilizationSupported())
        connection->preferredVideoStabilizationMode = AVCaptureVideoStabilizationMode::cinematic;
    addOutputToCaptureSession(audioDataOutput_, captureSession_);

    // Needs audioDataOutput_, which is asked for its recommended sound settings.
    setupCompressionSettings();

    stillImageOutput_ = AVCaptureStillImageOutput::create();
    addOutputToCaptureSession(stillImageOutput_, captureSession_);
    startOrientationTracking();
}

void IDCaptureSessionAssetWriterCoordinator::setupCompressionSettings() {
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    const double w = screen.width, h = screen.height;
    // A 375 x 667 screen gives 375 * 667 * 2 = 500250, times 6 = 3001500 bits a second. Any
    // fraction is cut before the factor 6.
    const auto bitRate = static_cast<std::int64_t>(w * h * 2) * 6;
    // Width comes from the screen's height because the sensor's picture lies on its side and the
    // track transform turns it upright. Both sides are rounded up to multiples of 16, the H.264
    // block size: 1334 becomes 1344 and 750 becomes 752. Aspect fill crops the picture rather than
    // adding bars.
    videoCompressionSettings_ = {{AVVideoCodecKey, AVVideoCodecH264},
                                 {AVVideoScalingModeKey, AVVideoScalingModeResizeAspectFill},
                                 {AVVideoWidthKey, static_cast<std::int64_t>(std::ceil(2 * h / 16) * 16)},
                                 {AVVideoHeightKey, static_cast<std::int64_t>(std::ceil(2 * w / 16) * 16)},
                                 {AVVideoCompressionPropertiesKey,
                                  {{AVVideoAverageBitRateKey, bitRate},
                                   {AVVideoExpectedSourceFrameRateKey, 15},
                                   {AVVideoMaxKeyFrameIntervalKey, 30},
                                   {AVVideoProfileLevelKey, AVVideoProfileLevelH264BaselineAutoLevel}}}};
    audioCompressionSettings_ =
        audioDataOutput_->recommendedAudioSettingsForAssetWriterWithOutputFileType(AVFileTypeMPEG4);
}

// Turns gravity into the platform's video orientation numbers: 1 portrait, 2 upside down, 3
// landscape right, 4 landscape left. The larger axis decides and a tie goes to y. (0.1, -0.98)
// gives 1, (0.1, 0.9) gives 2, (0.9, 0.1) gives 4 and (-0.9, 0.1) gives 3. A phone lying nearly
// flat, say (0.1, 0.2), stays below 0.3 and counts as portrait. A reading that is not finite gives
// no answer, and the caller keeps the previous value.
std::optional<std::int64_t> IDCaptureSessionAssetWriterCoordinator::orientationForAcceleration(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    if (std::fabs(y) >= std::fabs(x))
        return y >= 0.3 ? 2 : 1;
    return x >= 0 ? 4 : 3;
}

void IDCaptureSessionAssetWriterCoordinator::startOrientationTracking() {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (motionManager_)
        return;
    auto manager = CMMotionManager::create();
    if (!manager->isAccelerometerAvailable())
        return;
    // One reading a second, so the stored orientation can trail a turn of the phone by about that
    // long.
    manager->accelerometerUpdateInterval = 1;
    // The coordinator owns the manager and the manager owns the handler, so a strong reference
    // here would form a cycle.
    std::weak_ptr<IDCaptureSessionCoordinator> weak = weak_from_this();
    // Delivery on the main queue keeps startCaptureOrientation_ on the thread where recordings and
    // photos read it, without a lock.
    manager->startAccelerometerUpdatesToQueue(
        dispatch_get_main_queue(), [weak](std::optional<CMAccelerometerData> data, std::optional<std::string>) {
            auto self = std::static_pointer_cast<IDCaptureSessionAssetWriterCoordinator>(weak.lock());
            if (!self || !data)
                return;
            if (auto o = orientationForAcceleration(data->acceleration.x, data->acceleration.y))
                self->startCaptureOrientation_ = *o;
        });
    motionManager_ = manager;
}

void IDCaptureSessionAssetWriterCoordinator::stopOrientationTracking() {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (!motionManager_)
        return;
    motionManager_->stopAccelerometerUpdates();
    // Dropping the manager is what lets startOrientationTracking begin again, as it returns early
    // while one exists. The last orientation stays stored.
    motionManager_.reset();
}

std::int64_t IDCaptureSessionAssetWriterCoordinator::currentVideoOrientation() const {
    // Values outside 1 to 4 become 3, so the cast to the platform's orientation type in
    // capturePhoto gets a valid number.
    return startCaptureOrientation_ >= 1 && startCaptureOrientation_ <= 4 ? startCaptureOrientation_ : 3;
}

std::int64_t IDCaptureSessionAssetWriterCoordinator::recordingStatus() const {
    Lock lock(lock_);
    return recordingStatus_;
}

std::string IDCaptureSessionAssetWriterCoordinator::recordingURL() const {
    Lock lock(lock_);
    return recordingURL_;
}

std::shared_ptr<IDAssetWriterCoordinator> IDCaptureSessionAssetWriterCoordinator::assetWriterCoordinator() const {
    Lock lock(lock_);
    return assetWriterCoordinator_;
}

// Gives the turn that shows the sensor's landscape picture upright. For the back camera in
// portrait it is a quarter turn, so 1344 x 752 is shown as 752 x 1344; upside down takes three
// quarters. The front camera swaps the angles of the two landscape cases.
CGAffineTransform IDCaptureSessionAssetWriterCoordinator::videoTransformFor(AVCaptureDevicePosition position,
                                                                            std::int64_t orientation) {
    const bool front = position == AVCaptureDevicePosition::front;
    double angle;
    switch (orientation) {
        case 4:
            angle = front ? 0 : M_PI;
            break;
        case 3:
            angle = front ? M_PI : 0;
            break;
        case 2:
            angle = 4.71238898038469;
            break;
        default:
            angle = 1.5707963267948966;
            break;
    }
    if (!front)
        return CGAffineTransformMakeRotation(angle);
    // CGAffineTransformRotate puts the rotation ahead of the given transform, so points are turned
    // first and mirrored left to right afterwards. The other order would mirror along the wrong
    // axis in portrait.
    return CGAffineTransformRotate(CGAffineTransformMakeScale(-1, 1), angle);
}

void IDCaptureSessionAssetWriterCoordinator::startRecordingToOutputFileURL(const std::string& url) {
    QUILLORY_ASSERT_MAIN_THREAD();
    std::shared_ptr<IDAssetWriterCoordinator> writer;
    {
        Lock lock(lock_);
        if (recordingStatus_ != kIdle)
            return;
        if (!outputVideoFormatDescription_) {
            // No picture yet: a recording now would be sound only, sent as a 0 x 0 "video". Stay idle.
            recordingURL_ = url;
            MediaError error{"IDShortRercoder", 201, "Camera has shown no picture yet", {}};
            notifyDelegate([url, error](IDCaptureSessionCoordinatorDelegate& d, IDCaptureSessionCoordinator& c) {
                d.coordinatorDidFinishRecordingToOutputFileURL(c, url, error);
            });
            return;
        }
        // Leaving idle under the lock makes a second call return above while this one is still
        // configuring the writer. The change sends no notice.
        transitionToRecordingStatus(kStartingRecording, std::nullopt);
        recordingURL_ = url;
        writer = IDAssetWriterCoordinator::initWithURL(url);
        assetWriterCoordinator_ = writer;
    }
    // Transform, tracks and delegate are set before prepareToRecord, because the writer accepts
    // tracks only while idle and copies the transform during preparation.
    writer->setVideoTrackTransform(videoTransformFor(cameraPosition(), startCaptureOrientation_));
    // The file has one transform for its whole length, so turning the phone during the recording
    // no longer matters; stopRecording resumes the tracking.
    stopOrientationTracking();
    CMFormatDescriptionRef video, audio;
    {
        Lock lock(lock_);
        video = outputVideoFormatDescription_;
        audio = outputAudioFormatDescription_;
    }
    // If no sound has arrived yet, the file gets no audio track, and sound buffers that come later
    // are dropped by the writer for lack of an input.
    if (audio)
        writer->addAudioTrackWithSourceFormatDescription(audio, audioCompressionSettings_);
    writer->addVideoTrackWithSourceFormatDescription(video, videoCompressionSettings_);
    // The writer's notices take lock_, and a queue of their own keeps that waiting off the main
    // thread.
    auto callbackQueue = dispatch_queue_create("com.zorv.id.capturesession.writercallback");
    writer->setDelegate(
        std::weak_ptr<IDAssetWriterCoordinatorDelegate>(std::static_pointer_cast<IDAssetWriterCoordinatorDelegate>(
            std::static_pointer_cast<IDCaptureSessionAssetWriterCoordinator>(shared_from_this()))),
        callbackQueue);
    writer->prepareToRecord();
}

void IDCaptureSessionAssetWriterCoordinator::stopRecording() {
    QUILLORY_ASSERT_MAIN_THREAD();
    std::shared_ptr<IDAssetWriterCoordinator> writer;
    {
        Lock lock(lock_);
        // A stop during starting is accepted too. The writer is then still preparing, fails with
        // "Not recording", and the delegate gets the finish notice with that error.
        if (recordingStatus_ == kIdle || recordingStatus_ == kStoppingRecording)
            return;
        transitionToRecordingStatus(kStoppingRecording, std::nullopt);
        writer = assetWriterCoordinator_;
    }
    if (writer)
        writer->finishRecording();
    startOrientationTracking();
}

void IDCaptureSessionAssetWriterCoordinator::captureOutputDidOutputSampleBuffer(AVCaptureOutput& output,
                                                                                const CMSampleBufferRef& buffer,
                                                                                AVCaptureConnection& connection) {
    if (!buffer)
        return;
    auto description = CMSampleBufferGetFormatDescription(buffer);
    // Both outputs deliver to this method, each on its own queue, so the sender is told apart by
    // identity and media type.
    if (&output == videoDataOutput_.get() && connection.mediaType() == AVMediaTypeVideo) {
        Lock lock(lock_);
        // The first picture supplies the format and is not written; from then on
        // startRecordingToOutputFileURL is allowed to start.
        if (!outputVideoFormatDescription_) {
            outputVideoFormatDescription_ = description;
            return;
        }
        outputVideoFormatDescription_ = description;
        // The lock stays held across the append so that the status cannot change between check and
        // call. The append just queues the buffer, so the hold is short. Locks are taken in the
        // order lock_, then the writer's own; the writer queues its notices instead of calling
        // back under its lock, so the reverse order does not arise.
        if (recordingStatus_ == kRecording && assetWriterCoordinator_)
            assetWriterCoordinator_->appendVideoSampleBuffer(buffer);
    } else if (&output == audioDataOutput_.get() && connection.mediaType() == AVMediaTypeAudio) {
        Lock lock(lock_);
        outputAudioFormatDescription_ = description;
        if (recordingStatus_ == kRecording && assetWriterCoordinator_)
            assetWriterCoordinator_->appendAudioSampleBuffer(buffer);
    }
}

void IDCaptureSessionAssetWriterCoordinator::writerCoordinatorDidFinishPreparing(IDAssetWriterCoordinator&) {
    Lock lock(lock_);
    // If stopRecording came first, the status is already stopping and this late notice must not
    // turn it back to recording.
    if (recordingStatus_ == kStartingRecording)
        transitionToRecordingStatus(kRecording, std::nullopt);
}

void IDCaptureSessionAssetWriterCoordinator::writerCoordinatorDidFailWithError(IDAssetWriterCoordinator&,
                                                                               const MediaError& error) {
    Lock lock(lock_);
    // The writer is let go before the move to idle, so a new recording starts without the old one.
    // An error arriving when the status is already idle sends no further notice.
    assetWriterCoordinator_.reset();
    transitionToRecordingStatus(kIdle, error);
}

void IDCaptureSessionAssetWriterCoordinator::writerCoordinatorDidFinishRecording(IDAssetWriterCoordinator&) {
    Lock lock(lock_);
    if (recordingStatus_ != kStoppingRecording)
        return;
    assetWriterCoordinator_.reset();
    transitionToRecordingStatus(kIdle, std::nullopt);
}

// Maps status changes to notices: idle with an error reports a failed finish, starting to
// recording reports the beginning, and stopping to idle without an error reports a good finish.
// Other changes, such as idle to starting, are silent.
void IDCaptureSessionAssetWriterCoordinator::transitionToRecordingStatus(std::int64_t status,
                                                                         const std::optional<MediaError>& error) {
    QUILLORY_ASSERT_HELD(lock_);
    const std::int64_t old = recordingStatus_;
    recordingStatus_ = status;
    if (status == old)
        return;
    // Copied so that the notice names this recording's file even if another recording has replaced
    // recordingURL_ by the time it is delivered.
    const std::string url = recordingURL_;
    if (status == kIdle && error) {
        MediaError e = *error;
        notifyDelegate([url, e](IDCaptureSessionCoordinatorDelegate& d, IDCaptureSessionCoordinator& c) {
            d.coordinatorDidFinishRecordingToOutputFileURL(c, url, e);
        });
    } else if (old == kStartingRecording && status == kRecording) {
        notifyDelegate([](IDCaptureSessionCoordinatorDelegate& d, IDCaptureSessionCoordinator& c) {
            d.coordinatorDidBeginRecording(c);
        });
    } else if (old == kStoppingRecording && status == kIdle) {
        notifyDelegate([url](IDCaptureSessionCoordinatorDelegate& d, IDCaptureSessionCoordinator& c) {
            d.coordinatorDidFinishRecordingToOutputFileURL(c, url, std::nullopt);
        });
    }
}

void IDCaptureSessionAssetWriterCoordinator::notifyDelegate(
    std::function<void(IDCaptureSessionCoordinatorDelegate&, IDCaptureSessionCoordinator&)> call) {
    auto queue = delegateCallbackQueue_;
    if (!queue)
        return;
    std::weak_ptr<IDCaptureSessionCoordinator> weak = weak_from_this();
    // The coordinator is held weakly while the notice waits, so a notice does not prolong its
    // life; if it has gone, the notice is dropped.
    dispatch_async(queue, [weak, call = std::move(call)] {
        auto self = std::static_pointer_cast<IDCaptureSessionAssetWriterCoordinator>(weak.lock());
        if (!self)
            return;
        std::shared_ptr<IDCaptureSessionCoordinatorDelegate> d;
        {
            Lock lock(self->lock_);
            d = self->delegate_.lock(); // read at this moment
        }
        // Called after the lock is released, since both capture queues take that lock for every
        // buffer and a slow delegate would stall them.
        if (d)
            call(*d, *self);
    });
}

// --- photos -------------------------------------------------------------------------------------------------------

void IDCaptureSessionAssetWriterCoordinator::capturePhoto(PhotoCompletion completion) {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (!completion)
        return;
    auto connection = stillImageOutput_->connectionWithMediaType(AVMediaTypeVideo);
    if (!connection) {
        // Without a connection the completion runs at once, before capturePhoto returns; otherwise
        // it runs from the capture handler.
        completion(photoError("IDShortRercoder", "Camera session not started or Photo disabled"), nullptr);
        return;
    }
    connection->videoScaleAndCropFactor = 1;
    // Orientation and mirroring belong to the connection and have to be set before the capture is
    // asked for. During a recording the tracking is paused, so a photo then uses the orientation
    // stored at its start. Front camera photos are mirrored, like the front camera's video.
    if (connection->isVideoOrientationSupported())
        connection->videoOrientation = static_cast<AVCaptureVideoOrientation>(currentVideoOrientation());
    connection->videoMirrored = cameraPosition() == AVCaptureDevicePosition::front;
    stillImageOutput_->captureStillImageAsynchronouslyFromConnection(
        connection, [completion](CMSampleBufferRef buffer, std::optional<MediaError> error) {
            if (error || !buffer) {
                // A missing buffer without an error still passes an empty MediaError, so the
                // caller can tell failure by the presence of an error.
                completion(error.value_or(MediaError{}), nullptr);
                return;
            }
            auto data = AVCaptureStillImageOutput::jpegStillImageNSDataRepresentation(buffer);
            // Empty JPEG data skips the decoding and ends in the same error as data that yields no
            // image.
            auto image = data.empty() ? nullptr : UIImage::imageWithData(data);
            if (!image) {
                completion(photoError("IDCaptureSessionAssetWriterCoordinator", "Failed to create jpeg data"), nullptr);
                return;
            }
            completion(std::nullopt, image);
        });
}
