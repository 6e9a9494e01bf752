// PHImageManager: reads the pictures, data, live photos and videos of library assets.
//
// Every request gets an id (from 1 up) and answers its handler on the main queue, except a synchronous image
// request, which decodes on the calling thread and answers before it returns. An asynchronous image request in the
// opportunistic delivery mode answers twice: first a small degraded picture, then the final one (for a thumbnail the
// degraded one is made from the final decode). Thumbnails (targets up to 256 px) come from a small picture the
// library keeps of each photo in "<folder>/.thumbnails", made from the file the first time and named by the file's
// size and time, so a changed file gets a new one. The information of an answer carries the platform's keys: the
// request id, cancelled, degraded, in the cloud, and an error.
//
// Cloud-only assets (PHPhotoLibrary.h): a request that may not use the network answers with no result and "in the
// cloud" (an opportunistic thumbnail request first gets a small degraded preview, as the device keeps them); one that
// may is first copied in from the cloud folder at the download rate, on the main run loop's clock
// (so tests move a manual clock), reporting progress on the main thread; a copied asset is no longer cloud-only.
// Tests can make the next download of an asset fail at a fraction. Cancelling a request answers it once with
// "cancelled" (a late decode is dropped). Any thread.
#pragma once

#include "media/photos/PHPhotoLibrary.h"
#include "media/video/AVAsset.h"
#include "media/video/AVAssetExportSession.h"
#include "uikit/drawing/CGGeometry.h"
#include "uikit/drawing/UIImage.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using PHImageRequestID = std::int32_t;
constexpr PHImageRequestID PHInvalidImageRequestID = 0;
constexpr CGSize PHImageManagerMaximumSize{-1, -1};

enum class PHImageContentMode { aspectFit = 0, aspectFill = 1 };
enum class PHImageRequestOptionsDeliveryMode { opportunistic = 0, highQualityFormat = 1, fastFormat = 2 };
enum class PHImageRequestOptionsResizeMode { none = 0, fast = 1, exact = 2 };
enum class PHImageRequestOptionsVersion { current = 0, unadjusted = 1, original = 2 };
enum class PHVideoRequestOptionsDeliveryMode {
    automatic = 0,
    highQualityFormat = 1,
    mediumQualityFormat = 2,
    fastFormat = 3
};

// Progress of a cloud download, from 0 to 1; called on the main thread.
using PHAssetImageProgressHandler = std::function<void(double progress)>;

struct PHImageRequestOptions {
    PHImageRequestOptionsDeliveryMode deliveryMode = PHImageRequestOptionsDeliveryMode::opportunistic;
    PHImageRequestOptionsResizeMode resizeMode = PHImageRequestOptionsResizeMode::fast;
    PHImageRequestOptionsVersion version = PHImageRequestOptionsVersion::current;
    bool networkAccessAllowed = false;
    bool synchronous = false;
    PHAssetImageProgressHandler progressHandler;
};

struct PHVideoRequestOptions {
    PHVideoRequestOptionsDeliveryMode deliveryMode = PHVideoRequestOptionsDeliveryMode::automatic;
    bool networkAccessAllowed = false;
    PHAssetImageProgressHandler progressHandler;
};

struct PHLivePhotoRequestOptions {
    PHImageRequestOptionsDeliveryMode deliveryMode = PHImageRequestOptionsDeliveryMode::opportunistic;
    bool networkAccessAllowed = false;
    PHAssetImageProgressHandler progressHandler;
};

// The information of an answer: PHImageResultRequestIDKey, PHImageCancelledKey, PHImageResultIsDegradedKey,
// PHImageResultIsInCloudKey and PHImageErrorKey (empty: none).
struct PHImageInfo {
    PHImageRequestID requestID = PHInvalidImageRequestID;
    bool cancelled = false;
    bool degraded = false;
    bool inCloud = false;
    std::string error;
};

// A live photo: its still picture and the movie that goes with it.
struct PHLivePhoto {
    UIImagePtr still;
    std::string moviePath;
};

// The platform's resource list of an asset: its original file's name and size.
struct PHAssetResource {
    std::string originalFilename;
    std::int64_t fileSize = 0;
    static std::vector<PHAssetResource> assetResourcesForAsset(const PHAsset& asset);
};

class PHImageManager {
public:
    using ImageHandler = std::function<void(UIImagePtr image, const PHImageInfo& info)>;
    using DataHandler = std::function<void(std::optional<std::vector<std::uint8_t>> data,
                                           UIImageOrientation orientation, const PHImageInfo& info)>;
    using LivePhotoHandler = std::function<void(std::shared_ptr<PHLivePhoto> live, const PHImageInfo& info)>;
    using AVAssetHandler = std::function<void(AVURLAssetRef asset, const PHImageInfo& info)>;
    using ExportHandler = std::function<void(std::shared_ptr<AVAssetExportSession> session, const PHImageInfo& info)>;

    static PHImageManager& defaultManager();

    PHImageRequestID requestImageForAsset(const PHAsset& asset, CGSize targetSize, PHImageContentMode contentMode,
                                          const PHImageRequestOptions& options, ImageHandler handler);
    PHImageRequestID requestImageDataForAsset(const PHAsset& asset, const PHImageRequestOptions& options,
                                              DataHandler handler);
    PHImageRequestID requestLivePhotoForAsset(const PHAsset& asset, CGSize targetSize, PHImageContentMode contentMode,
                                              const PHLivePhotoRequestOptions& options, LivePhotoHandler handler);
    PHImageRequestID requestAVAssetForVideo(const PHAsset& asset, const PHVideoRequestOptions& options,
                                            AVAssetHandler handler);
    PHImageRequestID requestExportSessionForVideo(const PHAsset& asset, const PHVideoRequestOptions& options,
                                                  const std::string& exportPreset, ExportHandler handler);
    void cancelImageRequest(PHImageRequestID requestID);

    // Cloud downloads: bytes per second (default 4 MB/s), and a one-shot failure of the next download of an asset
    // when its progress reaches `fraction`.
    void setCloudDownloadRate(double bytesPerSecond);
    void failNextCloudDownload(const std::string& localIdentifier, double fraction);
    // Requests started and not yet answered for good (tests).
    std::size_t pendingRequestCount() const;

private:
    struct Request;
    using RequestPtr = std::shared_ptr<Request>;
    using Deliver = std::function<void(const RequestPtr&)>; // runs once the asset's data is on the device

    PHImageManager();
    RequestPtr begin();
    void finish(const RequestPtr& request);
    // Cloud handling shared by every kind: answers "in the cloud" or downloads first, then runs `ready`.
    void whenLocal(const RequestPtr& request, const PHAsset& asset, bool networkAccessAllowed,
                   const PHAssetImageProgressHandler& progress, std::function<void(const PHImageInfo&)> fail,
                   Deliver ready);
    void downloadStep(const RequestPtr& request, PHAsset asset, double done, double total,
                      PHAssetImageProgressHandler progress, std::function<void(const PHImageInfo&)> fail,
                      Deliver ready);

    mutable std::mutex mutex_; // guards the fields below
    PHImageRequestID nextID_ = 1;
    std::map<PHImageRequestID, RequestPtr> requests_;
    double rate_ = 4.0 * 1024 * 1024;
    std::map<std::string, double> failures_;
    dispatch_queue_t queue_;
};
