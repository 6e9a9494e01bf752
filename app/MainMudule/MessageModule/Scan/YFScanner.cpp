/*
 * Runs the camera session behind the scanner page and reports the first readable code. Creation
 * settles camera permission and queues the set-up; configuring, starting and stopping then run on
 * one session queue, so they take effect in the order they were asked for. The shared status
 * decides which of these steps go ahead, and the delegate hears of changes mostly on the main
 * thread. A decoded code arrives on a second queue, is posted to the main queue for the result
 * callback, and stops the scan. The mutex guards the callback, the delegate and the camera input,
 * which several threads use.
 */
#include "MainMudule/MessageModule/Scan/YFScanner.h"

#include "foundation/Contract.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"

// The steps sit outside the constructor because weak_from_this needs an owning shared_ptr.
// Permission comes before the set-up so that an open question suspends the queue before the set-up
// is put on it. A caller can set a delegate only after this returns, so a refusal already on
// record shows in the status, not as a notice.
std::shared_ptr<YFScanner> YFScanner::create(ScanSuccessResult result) {
    std::shared_ptr<YFScanner> scanner(new YFScanner);
    scanner->commonInit();
    scanner->scanSuccessResult_ = std::move(result);
    scanner->checkCameraPemission();
    scanner->startSetupCaptureSession();
    return scanner;
}

YFScanner::~YFScanner() {
    // The session's pictures would otherwise go on reaching the metadata output's decoder after the page is gone.
    if (captureSession_)
        captureSession_->stopRunning();
}

void YFScanner::commonInit() {
    sessionQueue_ = dispatch_queue_create("com.tarnvale.scanner.session");
    metadataObjectsQueue_ = dispatch_queue_create("com.tarnvale.scanner.metadataObjects");
    captureSession_ = AVCaptureSession::create();
    metadataOutput_ = AVCaptureMetadataOutput::create();
    videoDataOutput_ = AVCaptureVideoDataOutput::create();
    status_ = YFScannerStatusCreated;
}

void YFScanner::checkCameraPemission() {
    switch (AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo)) {
        case AVAuthorizationStatus::authorized:
            return;
        case AVAuthorizationStatus::restricted:
        case AVAuthorizationStatus::denied:
            // Leaving Created is what makes the queued set-up return without touching the session.
            status_ = YFScannerStatusRefused;
            if (auto d = delegate())
                d->scannerDidSessionStatusChanged(*this);
            return;
        case AVAuthorizationStatus::notDetermined:
            break;
    }
    // The set-up waits behind the answer. The answer holds the queue itself, never the engine: a page popped before
    // the answer still resumes a live queue, and a refusal reaches an engine only while it exists.
    dispatch_suspend(sessionQueue_);
    std::weak_ptr<YFScanner> weak = weak_from_this();
    AVCaptureDevice::requestAccessForMediaType(AVMediaTypeVideo, [weak, queue = sessionQueue_](bool granted) {
        if (!granted) {
            if (auto self = weak.lock()) {
                self->status_ = YFScannerStatusRefused;
                if (auto d = self->delegate())
                    d->scannerDidSessionStatusChanged(*self);
            }
        }
        // Resumed after either answer to balance the suspend. A refusal has set the status by now,
        // so the waiting set-up sees it and returns.
        dispatch_resume(queue);
    });
}

void YFScanner::startSetupCaptureSession() {
    if (auto d = delegate())
        d->scannerWillStartSetup(*this);
    std::weak_ptr<YFScanner> weak = weak_from_this();
    dispatch_async(sessionQueue_, [weak] {
        if (auto self = weak.lock())
            self->setupCaptureSession();
    });
}

void YFScanner::setupCaptureSession() {
    // Set-up goes ahead only from Created. A start or stop overwrites that status too, so scanning
    // should begin after the ready notice.
    if (status_ != YFScannerStatusCreated)
        return;
    auto session = captureSession_;
    session->beginConfiguration();
    // Each failure goes through here so that beginConfiguration is matched by a commit. The
    // captures by reference hold because it is called only within this method.
    auto fail = [&] {
        status_ = YFScannerStatusSetupFailed;
        session->commitConfiguration();
        noticeOnMain([](YFScannerDelegate& d, YFScanner& s) { d.scannerDidSessionStatusChanged(s); });
    };
    if (!addDefaultCameraInputToCaptureSession(session))
        return fail();
    noticeOnMain([](YFScannerDelegate& d, YFScanner& s) { d.scannerDidAddDeviceInputSucceed(s); });
    if (!addMetadataOutputToCaptureSession(session))
        return fail();
    // Called directly on the session queue, before the commit, so the delegate must not touch
    // views here. Types or a rectangle set from inside it are queued and applied once this set-up
    // has finished.
    if (auto d = delegate())
        d->scannerDidAddMetadataOutputSucceed(*this);
    status_ = addVideoDataOutputToCaptureSession(session) ? YFScannerStatusReady : YFScannerStatusSetupFailed;
    session->commitConfiguration();
    noticeOnMain([](YFScannerDelegate& d, YFScanner& s) { d.scannerDidSessionStatusChanged(s); });
}

bool YFScanner::addDefaultCameraInputToCaptureSession(const AVCaptureSessionRef& session) {
    auto device = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo);
    if (!device)
        return false;
    auto input = AVCaptureDeviceInput::deviceInputWithDevice(device);
    if (!input) {
        LOG_WARN("scanner: no camera input ({})", input.error().localizedDescription);
        return false;
    }
    if (!addInput(input.value(), session))
        return false;
    // Continuous focus is optional: a camera without it, or one that cannot be locked, still
    // counts as added.
    if (device->isFocusPointOfInterestSupported() &&
        device->isFocusModeSupported(AVCaptureFocusMode::continuousAutoFocus)) {
        if (device->lockForConfiguration()) {
            device->setFocusMode(AVCaptureFocusMode::continuousAutoFocus);
            device->unlockForConfiguration();
        }
    }
    // Stored only after the session has taken the input, and under the lock because the torch
    // reads it from other threads.
    std::lock_guard lock(mutex_);
    captureDeviceInput_ = input.value();
    return true;
}

bool YFScanner::addMetadataOutputToCaptureSession(const AVCaptureSessionRef& session) {
    if (!addOutput(metadataOutput_, session))
        return false;
    metadataOutput_->setMetadataObjectsDelegate(weak_from_this(), metadataObjectsQueue_);
    // The output must already be in the session, since the available types are empty before that
    // and setting an unavailable type raises an error. All available types are on until
    // setMetadataObjectTypes narrows them.
    metadataOutput_->setMetadataObjectTypes(metadataOutput_->availableMetadataObjectTypes());
    metadataOutputAdded_ = true;
    return true;
}

bool YFScanner::addVideoDataOutputToCaptureSession(const AVCaptureSessionRef& session) {
    if (!addOutput(videoDataOutput_, session))
        return false;
    // Frames are delivered on the main queue, so the brightness notice reaches the delegate there.
    videoDataOutput_->setSampleBufferDelegate(weak_from_this(), dispatch_get_main_queue());
    return true;
}

bool YFScanner::addInput(const std::shared_ptr<AVCaptureInput>& input, const AVCaptureSessionRef& session) {
    // AVFoundation raises an exception when an unacceptable input is added, so a refusal is turned
    // into false here.
    if (!input || !session->canAddInput(input))
        return false;
    session->addInput(input);
    return true;
}

bool YFScanner::addOutput(const AVCaptureOutputRef& output, const AVCaptureSessionRef& session) {
    if (!output || !session->canAddOutput(output))
        return false;
    session->addOutput(output);
    return true;
}

void YFScanner::startScanning() {
    // The exchange tests and sets in one step, so of several simultaneous starts only one queues
    // work. Only Running is tested, so the caller must know that the set-up succeeded.
    if (status_.exchange(YFScannerStatusRunning) == YFScannerStatusRunning)
        return;
    std::weak_ptr<YFScanner> weak = weak_from_this();
    dispatch_async(sessionQueue_, [weak, session = captureSession_] {
        // startRunning blocks until the session is up, which is why it stays off the main thread.
        // The block holds the session itself but the engine only weakly, so a queued start does
        // not keep the engine alive.
        session->startRunning();
        if (auto self = weak.lock())
            self->noticeOnMain([](YFScannerDelegate& d, YFScanner& s) { d.scannerDidSessionStatusChanged(s); });
    });
}

void YFScanner::stopScanning() {
    // Called from the page and from the metadata queue; the exchange lets just one of them queue
    // the stop and its notice.
    if (status_.exchange(YFScannerStatusStopped) == YFScannerStatusStopped)
        return;
    std::weak_ptr<YFScanner> weak = weak_from_this();
    dispatch_async(sessionQueue_, [weak, session = captureSession_] {
        session->stopRunning();
        if (auto self = weak.lock())
            self->noticeOnMain([](YFScannerDelegate& d, YFScanner& s) { d.scannerDidSessionStatusChanged(s); });
    });
}

AVCaptureDeviceInputRef YFScanner::captureDeviceInput() const {
    std::lock_guard lock(mutex_);
    return captureDeviceInput_;
}

// Has no effect until the set-up has stored a camera input, or when the device lacks the mode or
// cannot be locked for the change.
void YFScanner::setTorchMode(AVCaptureTorchMode mode) {
    auto input = captureDeviceInput();
    if (!input)
        return;
    auto device = input->device();
    if (!device->isTorchModeSupported(mode) || !device->lockForConfiguration())
        return;
    device->setTorchMode(mode);
    device->unlockForConfiguration();
}

// Made on first use and then shared, so repeated calls return the same layer; the check for
// nullness has no lock and relies on the main thread.
std::shared_ptr<AVCaptureVideoPreviewLayer> YFScanner::previewLayer() {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (!previewLayer_ && captureSession_)
        previewLayer_ = AVCaptureVideoPreviewLayer::layerWithSession(captureSession_);
    return previewLayer_;
}

void YFScanner::setMetadataObjectTypes(const std::vector<AVMetadataObjectType>& types) {
    if (!metadataObjectTypes_.empty() && types == metadataObjectTypes_)
        return;
    // An empty list selects the defaults. Until the output has joined the session the list is only
    // stored.
    metadataObjectTypes_ = types.empty() ? defaultMetaDataObjectTypes() : types;
    if (!metadataOutputAdded_)
        return;
    dispatch_async(sessionQueue_,
                   [output = metadataOutput_, list = metadataObjectTypes_] { output->setMetadataObjectTypes(list); });
}

std::vector<AVMetadataObjectType> YFScanner::metadataObjectTypes() {
    if (metadataObjectTypes_.empty())
        metadataObjectTypes_ = defaultMetaDataObjectTypes();
    return metadataObjectTypes_;
}

void YFScanner::setRectOfInterest(CGRect rect) {
    // An all-zero rectangle is what an unsized overlay produces, so it is dropped and the earlier
    // area stays. The full picture is (0, 0, 1, 1).
    if (rect.origin.x == 0 && rect.origin.y == 0 && rect.size.width == 0 && rect.size.height == 0)
        return;
    dispatch_async(sessionQueue_, [output = metadataOutput_, rect] { output->setRectOfInterest(rect); });
}

void YFScanner::setScanSuccessResult(ScanSuccessResult result) {
    std::lock_guard lock(mutex_);
    scanSuccessResult_ = std::move(result);
}

// Returns a copy so that the callback is never run with the lock held.
YFScanner::ScanSuccessResult YFScanner::scanSuccessResult() const {
    std::lock_guard lock(mutex_);
    return scanSuccessResult_;
}

void YFScanner::setDelegate(std::weak_ptr<YFScannerDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

// The strong reference keeps the delegate alive for the length of the caller's notice.
std::shared_ptr<YFScannerDelegate> YFScanner::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

std::vector<AVMetadataObjectType> YFScanner::defaultMetaDataObjectTypes() {
    // Every supported system has the three later types.
    return {AVMetadataObjectTypeQRCode,
            AVMetadataObjectTypeUPCECode,
            AVMetadataObjectTypeCode39Code,
            AVMetadataObjectTypeCode39Mod43Code,
            AVMetadataObjectTypeEAN13Code,
            AVMetadataObjectTypeEAN8Code,
            AVMetadataObjectTypeCode93Code,
            AVMetadataObjectTypeCode128Code,
            AVMetadataObjectTypePDF417Code,
            AVMetadataObjectTypeAztecCode,
            AVMetadataObjectTypeInterleaved2of5Code,
            AVMetadataObjectTypeITF14Code,
            AVMetadataObjectTypeDataMatrixCode};
}

// Runs at once on the main thread and is posted from any other. A posted notice looks up engine
// and delegate when it runs and is dropped if either is gone. It carries no status, so the
// delegate reads the one current at that moment.
void YFScanner::noticeOnMain(std::function<void(YFScannerDelegate&, YFScanner&)> notice) {
    if (RunLoop::isMainThread()) {
        if (auto d = delegate())
            notice(*d, *this);
        return;
    }
    std::weak_ptr<YFScanner> weak = weak_from_this();
    dispatch_async(dispatch_get_main_queue(), [weak, notice = std::move(notice)] {
        if (auto self = weak.lock())
            if (auto d = self->delegate())
                notice(*d, *self);
    });
}

void YFScanner::captureOutputDidOutputMetadataObjects(AVCaptureMetadataOutput&,
                                                      const std::vector<AVMetadataObjectRef>& objects,
                                                      AVCaptureConnection&) {
    if (objects.empty())
        return;
    // Only the first object counts; if it is not a code or has no text, scanning goes on with the
    // next delivery.
    auto code = std::dynamic_pointer_cast<const AVMetadataMachineReadableCodeObject>(objects.front());
    if (!code || !code->stringValue || code->stringValue->empty())
        return;
    auto result = scanSuccessResult();
    // Codes still under way after a stop are dropped here: the first one sets Stopped below, so
    // the next finds it and is not reported. The posted block holds just the callback and the
    // text, so it still runs if the engine has gone.
    if (result && status_ != YFScannerStatusStopped)
        dispatch_async(dispatch_get_main_queue(), [result, text = *code->stringValue] { result(text); });
    stopScanning();
}

// Runs for every delivered frame on the main queue, so the delegate's handler must stay short.
void YFScanner::captureOutputDidOutputSampleBuffer(AVCaptureOutput&, const CMSampleBufferRef& buffer,
                                                   AVCaptureConnection&) {
    const double brightness = CMSampleBufferBrightnessValue(buffer);
    if (auto d = delegate())
        d->scannerDidCaptureBrightnessSensitive(*this, brightness);
}
