// ATPhotoItem: one medium the photo picker shows, lets the member choose or produces: a library asset (photo, live
// photo, GIF, video) or a camera photo or video; with its selection and cloud-download state, its display sizes and,
// once stored, the file's name, path and size. ATAlbumItem: one album of the library as the album list shows it.
//
// Records are shared (std::shared_ptr) and used from one thread at a time, the main thread once listed. The sizes
// that depend on the screen are computed on each call from imageSize, which is filled from the asset when the record
// is made (200 × 200 when the library knows no pixel size) or from the thumbnail for a record without an asset.
#pragma once

#include "media/photos/PHAssetCollection.h"
#include "media/photos/PHImageManager.h"
#include "media/photos/PHPhotoLibrary.h"
#include "uikit/drawing/CGGeometry.h"
#include "uikit/drawing/UIImage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ATPhotoItem {
    enum : std::uint64_t { kPhoto = 0, kLivePhoto = 1, kGif = 2, kVideo = 3, kCameraPhoto = 4, kCameraVideo = 5 };

    ATPhotoItem() = default;
    ATPhotoItem(const ATPhotoItem&) = delete;
    ATPhotoItem& operator=(const ATPhotoItem&) = delete;
    // A record whose cloud download is still running cancels it.
    ~ATPhotoItem();

    // Stored file (file mode, camera photos, the forms' own records).
    std::string filename;
    std::int64_t filesize = 0; // reference mode: the original's byte count when sent as original, else unchanged
    std::string filepath;
    std::string localIdentifier; // the asset's identifier (filled with the asset)

    // Cloud state (the request helpers keep it).
    bool isICloud = false;
    bool iCloudDownloading = false;
    double iCloudProgress = 0;
    PHImageRequestID iCloudRequestID = 0;

    std::optional<PHAsset> asset;
    std::uint64_t type = kPhoto;
    std::uint64_t subType = 0; // 0 still image, 1 video
    UIImagePtr thumbPhoto;
    UIImagePtr previewPhoto;
    UIImagePtr tempImage;
    std::string videoTime;
    double videoDuration = 0;

    // Selection (the model keeps it).
    std::int64_t selectedIndex = 0;
    std::int64_t dateSection = 0;
    std::int64_t dateItem = 0;
    bool dateCellIsVisible = false;
    bool selected = false;
    std::string selectIndexStr;

    CGSize imageSize{0, 0}; // pixels of the medium
    std::string videoURL;   // a camera video's file
    std::int64_t currentAlbumIndex = 0;
    std::int64_t rowCount = 4;
    double clarityScale = 1.5;
    std::uint64_t videoState = 0; // 0 acceptable, 1 shorter, 2 longer than allowed

    bool isStillImage() const { return subType == 0; }
    bool isVideo() const { return subType == 1; }
    // The asset's creation date (absent without an asset).
    std::optional<double> creationDate() const;
    // imageSize, or the thumbnail's size for a record without an asset (stored once known).
    CGSize resolvedImageSize();
    // Pixels asked for a grid thumbnail: ((screen width − rowCount − 1) ÷ rowCount) × clarityScale on each side.
    CGSize requestSize() const;
    // Display sizes: in the preview pager, below the status area, and at full screen width.
    CGSize endImageSize();
    CGSize previewViewSize();

    // Factories. A library asset gives a plain photo record (type 0) whatever the asset is; the caller sets another
    // kind itself. By identifier (the recent-photo bubble, the send line): a photo or video of that asset with a new
    // unique file name, or a record without an asset when the library has none.
    static std::shared_ptr<ATPhotoItem> photoModelWithPHAsset(const PHAsset& asset);
    static std::shared_ptr<ATPhotoItem> photoModelWithPHAsset(const std::string& localIdentifier);
    // A camera photo, stored at once as PNG in the user's image folder (redrawn upright first).
    static std::shared_ptr<ATPhotoItem> photoModelWithImage(const UIImagePtr& image);
    // A camera video (duration 1 s when none is given).
    static std::shared_ptr<ATPhotoItem> photoModelWithVideoURL(const std::string& url, double videoTime);
};
using ATPhotoItemPtr = std::shared_ptr<ATPhotoItem>;
using ATPhotoItemList = std::vector<ATPhotoItemPtr>;

struct ATAlbumItem {
    std::string albumName;
    std::int64_t count = 0;
    std::optional<PHAsset> asset; // the cover; the album list fills it with the last asset when absent
    PHFetchResult<PHAsset> result;
    std::int64_t index = 0;
};
using ATAlbumItemPtr = std::shared_ptr<ATAlbumItem>;
using ATAlbumItemList = std::vector<ATAlbumItemPtr>;
