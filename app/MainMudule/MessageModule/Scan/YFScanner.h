// YFScanner: the capture engine behind the code-scanner page. One capture session with the default camera, a
// metadata output that reads codes and a video data output used for the scene brightness; the camera permission,
// the session set-up on a serial queue of its own, start and stop, stage notices to a delegate, the first code to a
// result callback, and the torch.
//
// Threads: create, start, stop, torch and the type list from the main thread; the set-up and every session task run
// on "com.tarnvale.scanner.session", codes arrive on "com.tarnvale.scanner.metadataObjects". Notices reach the
// delegate on the main thread, except scannerDidAddMetadataOutputSucceed (the session queue) and a permission
// refusal (the refusing thread). `status` is one atomic; the delegate reference is guarded by the engine's lock.
//
// Owner: the page. Releasing the engine stops its session, and with it the decoding of pictures.
#pragma once

#include "media/capture/AVCaptureMetadataOutput.h"
#include "media/capture/AVCaptureSession.h"

#include "foundation/Dispatch.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class YFScanner;

// Every operation is optional (a default that does nothing).
class YFScannerDelegate {
public:
    virtual ~YFScannerDelegate() = default;
    virtual void scannerWillStartSetup(YFScanner&) {}
    virtual void scannerDidAddDeviceInputSucceed(YFScanner&) {}
    virtual void scannerDidAddMetadataOutputSucceed(YFScanner&) {}
    virtual void scannerDidSessionStatusChanged(YFScanner&) {}
    virtual void scannerDidCaptureBrightnessSensitive(YFScanner&, double /*brightness*/) {}
};

enum YFScannerStatus : long {
    YFScannerStatusCreated = 0,
    YFScannerStatusRefused = 1,
    YFScannerStatusSetupFailed = 2,
    YFScannerStatusReady = 3,
    YFScannerStatusRunning = 4,
    YFScannerStatusStopped = 5,
};

class YFScanner : public std::enable_shared_from_this<YFScanner>,
                  public AVCaptureMetadataOutputObjectsDelegate,
                  public AVCaptureVideoDataOutputSampleBufferDelegate {
public:
    using ScanSuccessResult = std::function<void(const std::string& code)>;

    // Builds the members, checks the permission and queues the set-up.
    static std::shared_ptr<YFScanner> create(ScanSuccessResult result = nullptr);
    ~YFScanner() override;

    void startScanning();
    void stopScanning();
    void setTorchMode(AVCaptureTorchMode mode);
    // Made on first call.
    std::shared_ptr<AVCaptureVideoPreviewLayer> previewLayer();

    void setMetadataObjectTypes(const std::vector<AVMetadataObjectType>& types);
    std::vector<AVMetadataObjectType> metadataObjectTypes();
    void setRectOfInterest(CGRect rect);
    void setScanSuccessResult(ScanSuccessResult result);
    void setDelegate(std::weak_ptr<YFScannerDelegate> delegate);
    long status() const { return status_.load(); }
    static std::vector<AVMetadataObjectType> defaultMetaDataObjectTypes();

    // The engine's members, for the page's tests.
    const AVCaptureSessionRef& captureSession() const { return captureSession_; }
    const AVCaptureMetadataOutputRef& metadataOutput() const { return metadataOutput_; }
    AVCaptureDeviceInputRef captureDeviceInput() const;
    const dispatch_queue_t& sessionQueue() const { return sessionQueue_; }

    // Delegate entry points of the two outputs.
    void captureOutputDidOutputMetadataObjects(AVCaptureMetadataOutput& output,
                                               const std::vector<AVMetadataObjectRef>& objects,
                                               AVCaptureConnection& connection) override;
    void captureOutputDidOutputSampleBuffer(AVCaptureOutput& output, const CMSampleBufferRef& buffer,
                                            AVCaptureConnection& connection) override;

private:
    YFScanner() = default;
    void commonInit();
    void checkCameraPemission();
    void startSetupCaptureSession();
    void setupCaptureSession();
    bool addDefaultCameraInputToCaptureSession(const AVCaptureSessionRef& session);
    bool addMetadataOutputToCaptureSession(const AVCaptureSessionRef& session);
    bool addVideoDataOutputToCaptureSession(const AVCaptureSessionRef& session);
    static bool addInput(const std::shared_ptr<AVCaptureInput>& input, const AVCaptureSessionRef& session);
    static bool addOutput(const AVCaptureOutputRef& output, const AVCaptureSessionRef& session);

    std::shared_ptr<YFScannerDelegate> delegate() const;
    ScanSuccessResult scanSuccessResult() const;
    // Runs `notice` with the delegate on the main thread (at once when already there).
    void noticeOnMain(std::function<void(YFScannerDelegate&, YFScanner&)> notice);

    std::atomic<long> status_{YFScannerStatusCreated};
    std::atomic<bool> metadataOutputAdded_{false};
    mutable std::mutex mutex_; // guards the three members below
    std::weak_ptr<YFScannerDelegate> delegate_;
    ScanSuccessResult scanSuccessResult_;
    AVCaptureDeviceInputRef captureDeviceInput_;
    // Main thread only:
    std::vector<AVMetadataObjectType> metadataObjectTypes_;
    std::shared_ptr<AVCaptureVideoPreviewLayer> previewLayer_;
    // Made once in commonInit:
    dispatch_queue_t sessionQueue_;
    dispatch_queue_t metadataObjectsQueue_;
    AVCaptureSessionRef captureSession_;
    AVCaptureMetadataOutputRef metadataOutput_;
    std::shared_ptr<AVCaptureVideoDataOutput> videoDataOutput_;
};
