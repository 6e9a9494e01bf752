// AVCaptureMetadataOutput: recognises machine-readable codes in the running session's pictures with zxing-cpp, and
// the scene brightness that the platform writes into a frame's EXIF attachment.
//
// The session hands every camera picture to the output on the main thread (AVCaptureSession::tick). The output
// decodes on a serial worker queue of its own; a picture that arrives while the worker is still busy is skipped, so
// a slow decode never builds a backlog. The codes found are handed to the delegate on its queue, in the order the
// decoder reports them, only when at least one was found.
//
// `rectOfInterest` is in the sensor's normalised coordinates: (0,0) is the top left and (1,1) the bottom right of
// the camera's own (landscape right) picture; a portrait screen's vertical axis is the sensor's x axis. Only that
// part of the picture is decoded. The objects' `bounds` are in the same coordinates.
//
// Threads: configuration from any thread (the output's lock); deliver() from the main thread; decoding on the
// worker queue. Releasing the output drops its worker queue: a decode under way finishes and hands nothing over.
#pragma once

#include "media/capture/AVCaptureSession.h"
#include "uikit/drawing/CGGeometry.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using AVMetadataObjectType = std::string;
inline const AVMetadataObjectType AVMetadataObjectTypeQRCode = "org.iso.QRCode";
inline const AVMetadataObjectType AVMetadataObjectTypeUPCECode = "org.gs1.UPC-E";
inline const AVMetadataObjectType AVMetadataObjectTypeCode39Code = "org.iso.Code39";
inline const AVMetadataObjectType AVMetadataObjectTypeCode39Mod43Code = "org.iso.Code39Mod43";
inline const AVMetadataObjectType AVMetadataObjectTypeEAN13Code = "org.gs1.EAN-13";
inline const AVMetadataObjectType AVMetadataObjectTypeEAN8Code = "org.gs1.EAN-8";
inline const AVMetadataObjectType AVMetadataObjectTypeCode93Code = "com.intermec.Code93";
inline const AVMetadataObjectType AVMetadataObjectTypeCode128Code = "org.iso.Code128";
inline const AVMetadataObjectType AVMetadataObjectTypePDF417Code = "org.iso.PDF417";
inline const AVMetadataObjectType AVMetadataObjectTypeAztecCode = "org.iso.Aztec";
inline const AVMetadataObjectType AVMetadataObjectTypeInterleaved2of5Code = "org.ansi.Interleaved2of5";
inline const AVMetadataObjectType AVMetadataObjectTypeITF14Code = "org.gs1.ITF14";
inline const AVMetadataObjectType AVMetadataObjectTypeDataMatrixCode = "org.iso.DataMatrix";

class AVMetadataObject {
public:
    virtual ~AVMetadataObject() = default;
    AVMetadataObjectType type;
    CGRect bounds{}; // sensor's normalised coordinates
};

class AVMetadataMachineReadableCodeObject : public AVMetadataObject {
public:
    std::optional<std::string> stringValue; // UTF-8; none when the payload is not text
};
using AVMetadataObjectRef = std::shared_ptr<const AVMetadataObject>;

class AVCaptureMetadataOutput;

class AVCaptureMetadataOutputObjectsDelegate {
public:
    virtual ~AVCaptureMetadataOutputObjectsDelegate() = default;
    virtual void captureOutputDidOutputMetadataObjects(AVCaptureMetadataOutput& output,
                                                       const std::vector<AVMetadataObjectRef>& objects,
                                                       AVCaptureConnection& connection) = 0;
};

class AVCaptureMetadataOutput : public AVCaptureOutput {
public:
    static std::shared_ptr<AVCaptureMetadataOutput> create();
    ~AVCaptureMetadataOutput() override;

    void setMetadataObjectsDelegate(std::weak_ptr<AVCaptureMetadataOutputObjectsDelegate> delegate,
                                    dispatch_queue_t queue);
    // Every code type this output reads once it belongs to a session with a camera; empty before.
    std::vector<AVMetadataObjectType> availableMetadataObjectTypes() const;
    // Types that are not available are left out (and logged).
    void setMetadataObjectTypes(const std::vector<AVMetadataObjectType>& types);
    std::vector<AVMetadataObjectType> metadataObjectTypes() const;
    // Clamped to the unit square; an empty rectangle decodes nothing.
    void setRectOfInterest(CGRect rect);
    CGRect rectOfInterest() const;

    // Pictures decoded and pictures skipped because the worker was busy (tests and benchmarks).
    std::uint64_t decodedPictures() const { return counts_->decoded.load(); }
    std::uint64_t skippedPictures() const { return counts_->skipped.load(); }

    // The codes of the types inside `rect` (sensor's normalised coordinates) of a luma plane; any thread.
    static std::vector<AVMetadataObjectRef> recognise(const std::uint8_t* luma, int width, int height, int bytesPerRow,
                                                      CGRect rect, const std::vector<AVMetadataObjectType>& types);
    // Every type the output knows, in the platform's order.
    static const std::vector<AVMetadataObjectType>& allTypes();

private:
    friend class AVCaptureSession;
    AVCaptureMetadataOutput() = default;
    bool acceptsMediaType(const AVMediaTypeName& type) const override { return type == AVMediaTypeVideo; }
    void deliver(const CMSampleBufferRef& buffer);

    mutable std::mutex mutex_;
    std::weak_ptr<AVCaptureMetadataOutputObjectsDelegate> delegate_;
    dispatch_queue_t queue_;
    std::vector<AVMetadataObjectType> types_;
    CGRect rect_{{0, 0}, {1, 1}};
    dispatch_queue_t worker_ = dispatch_queue_create("com.quillory.capture.metadata.decode");
    // Shared with the worker's tasks, which never hold the output itself.
    struct Counts {
        std::atomic<bool> busy{false};
        std::atomic<std::uint64_t> decoded{0}, skipped{0};
    };
    std::shared_ptr<Counts> counts_ = std::make_shared<Counts>();
};
using AVCaptureMetadataOutputRef = std::shared_ptr<AVCaptureMetadataOutput>;

// The scene brightness of a camera picture as the platform's EXIF BrightnessValue (APEX Bv) would give it, worked
// out from the mean luma Y (0..255, every 8th pixel of every 8th row): Bv = log2(Y / 64). A mid-grey scene (Y 128)
// gives 1; Y below 64 gives a negative value, which screens read as dark. 0 for a buffer without a picture.
double CMSampleBufferBrightnessValue(const CMSampleBufferRef& buffer);
