// ATPhotoPickerHelper: the picker's media helpers (duration and size texts, album titles, image types, unique names,
// saving into the user's image folders, the doodle editor's display size) and its photo-library requests.
//
// Requests go through the default PHImageManager; every callback runs on the main queue. The requests with cloud
// handling allow the network, report progress, and when the first answer says the data lies in the cloud they start
// one second request and report its id through `start`, so the caller can show the download and cancel it; there is
// never a third. Record operations (taking an ATPhotoItem) keep the record's cloud fields: iCloudDownloading is set
// before the request and cleared on success and on failure (unless cancelled), isICloud is cleared on success,
// iCloudRequestID holds the running request's id and iCloudProgress the last progress. Every operation returns its
// first request's id. Main thread for the record operations; the asset operations may be called from any thread.
#pragma once

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoItem.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

template <typename Result>
struct ATCloudRequestCallbacks {
    std::function<void(PHImageRequestID secondRequestID)> start;
    std::function<void(double progress)> progress;
    std::function<void(Result result)> completion;
    std::function<void(const PHImageInfo& info)> failed;
};

struct ATImageData {
    std::vector<std::uint8_t> data;
    UIImageOrientation orientation = UIImageOrientation::up;
};

class ATPhotoPickerHelper {
public:
    ATPhotoPickerHelper() = delete;

    // --- media helpers (any thread) ---
    // "00:0s", "00:ss", then "m:ss" (minutes unpadded, no hours).
    static std::string getVideoTimeFromDurationSecond(std::int64_t seconds);
    // English system album titles in Chinese; any other title unchanged.
    static std::string transFormAlbumTitle(const std::string& title);
    // "nB", "nK", "n.nM".
    static std::string getBytesFromDataLength(std::int64_t bytes);
    // "JPEG", "PNG", "GIF", "TIFF", "HEIC" (the HEIF brands included) or "JPG".
    static std::string contentTypeForImageData(const std::vector<std::uint8_t>& data);
    static std::string createHashName(const std::string& name);
    // Written atomically into the user's "imagecache" / "imagecache_Small" folder; the full path, or nothing when
    // the bytes did not reach the disk.
    static std::optional<std::string> saveImageData(const std::vector<std::uint8_t>& data, const std::string& name);
    static std::optional<std::string> saveSmallImageData(const std::vector<std::uint8_t>& data,
                                                         const std::string& name);
    // The size the doodle editor shows an image at, in points (never enlarged when it fits the screen).
    static CGSize calculateDisplaySize(const UIImagePtr& image);

    // --- plain image requests (no cloud handling; degraded pictures are not held back) ---
    using ImageCompletion = std::function<void(UIImagePtr image)>;
    // The record's asset at its requestSize (the grid).
    static PHImageRequestID getPhotoImage(const ATPhotoItemPtr& item, ImageCompletion completion);
    // The full-size picture. Decoded before the call returns, delivered afterwards on the main queue, like every
    // other answer of this class (one rule for every caller).
    static PHImageRequestID getPhotoOriginalImage(const ATPhotoItemPtr& item, ImageCompletion completion);
    static PHImageRequestID getPhotoForPHAsset(const PHAsset& asset, CGSize size, ImageCompletion completion);
    // The album's cover asset.
    static PHImageRequestID getPhotoWithAlbum(const ATAlbumItemPtr& album, CGSize size, ImageCompletion completion);

    // --- requests with cloud handling ---
    static PHImageRequestID getHighQualityFormatPhoto(const PHAsset& asset, CGSize size,
                                                      ATCloudRequestCallbacks<UIImagePtr> callbacks);
    static PHImageRequestID getImageData(const PHAsset& asset, ATCloudRequestCallbacks<ATImageData> callbacks);
    static PHImageRequestID getImageDataWithModel(const ATPhotoItemPtr& item,
                                                  ATCloudRequestCallbacks<ATImageData> callbacks);
    // Both requests may use the network.
    static PHImageRequestID getLivePhotoForAsset(const PHAsset& asset, CGSize size,
                                                 ATCloudRequestCallbacks<std::shared_ptr<PHLivePhoto>> callbacks);
    // The first request stays on the device; the second may use the network.
    static PHImageRequestID getLivePhotoWithModel(const ATPhotoItemPtr& item, CGSize size,
                                                  ATCloudRequestCallbacks<std::shared_ptr<PHLivePhoto>> callbacks);
    static PHImageRequestID getAVAssetWithPHAsset(const PHAsset& asset,
                                                  ATCloudRequestCallbacks<AVURLAssetRef> callbacks);
    static PHImageRequestID getAVAssetWithModel(const ATPhotoItemPtr& item,
                                                ATCloudRequestCallbacks<AVURLAssetRef> callbacks);
    static PHImageRequestID
    getExportSessionWithPHAsset(const PHAsset& asset, PHVideoRequestOptionsDeliveryMode deliveryMode,
                                const std::string& presetName,
                                ATCloudRequestCallbacks<std::shared_ptr<AVAssetExportSession>> callbacks);

    // The total size of the records' media as getBytesFromDataLength text, on the main queue once every record has
    // been counted: a camera photo by its thumbnail encoded as PNG (JPEG when PNG gives nothing), any other record
    // by its asset's data as the device holds it (0 without an asset or data). An empty list never answers.
    static void calculatePhotosBytes(const ATPhotoItemList& items, std::function<void(std::string)> completion);
};
