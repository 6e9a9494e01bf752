// IDAsset: one item of the full-screen media browser (a still image, a GIF or a video of a chat message, a plain
// address or a picture in memory). It loads lazily when the browser asks (a local file, the image cache, a
// download) and reports through two broadcasts: IDAssetLoadingPregressNotification (object: IDAssetLoadingProgress,
// posted on the thread that measured it) and IDAssetLoadingDidEndNotification (object: the asset, always posted on
// the main thread, on the run loop's next turn, once per load, success or not: observers look at underlyingAsset).
//
// Pictures of a large or unknown size are first shown from the server's "_960x960" variant; the original comes on
// request (performDownloadUnderlyingOriginImageAndNotifyIfNeed) and, once loaded, is never replaced by a variant
// that arrives later. Only http and https addresses from messages are fetched: any other scheme (file:// included)
// loads nothing. A video is played and saved from a regular file in the member's video folder; an address whose last
// part is empty, "." or ".." names no file there and is downloaded under a hashed name instead.
//
// Threads: every operation and every field belongs to the main thread; decoding and cache reads run on background
// queues and hand their results back to the main thread, which alone writes the loaded fields. Made with create()
// or the factories; destroying an asset cancels its loading.
#pragma once

#include "Classes/Model/ATMessageItem.h"
#include "Classes/Model/IDAssetData.h"
#include "media/video/AVAsset.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/views/UIView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ATBaseRequest;
class IDAsset;
class SDWebImageCombinedOperation;
struct SDWebImageDownloadToken;

inline constexpr const char* IDAssetLoadingPregressNotification = "IDAssetLoadingPregressNotification";
inline constexpr const char* IDAssetLoadingDidEndNotification = "IDAssetLoadingDidEndNotification";
inline constexpr const char* kLoadingAssetKey = "kLoadingAssetKey";
inline constexpr const char* kAssetLoadedProgressKey = "kAssetLoadedProgressKey";
inline constexpr const char* IDuserDefaultsKeyOfReviewPicAutoLoadOriginState =
    "IDuserDefaultsKeyOfReviewPicAutoLoadOriginState";

// The object of IDAssetLoadingPregressNotification: the asset ("kLoadingAssetKey") and the fraction done
// ("kAssetLoadedProgressKey").
struct IDAssetLoadingProgress {
    std::weak_ptr<IDAsset> asset;
    double progress = 0;
};

// What a loaded asset holds: a picture, or the file of a video (its AVURLAsset when opened from a local file).
struct IDUnderlyingAsset {
    UIImagePtr image;
    std::string videoPath;
    AVURLAssetRef videoAsset;
    explicit operator bool() const { return image || !videoPath.empty() || videoAsset; }
    bool operator==(const IDUnderlyingAsset&) const = default;
};

class IDAsset : public std::enable_shared_from_this<IDAsset> {
public:
    // A received video longer than this is refused while it downloads.
    static constexpr std::int64_t kMaxVideoBytes = std::int64_t(512) << 20;
    enum : std::int64_t { kTypeNone = 0, kTypeImage = 1, kTypeGif = 2, kTypeVideo = 3 };
    enum : std::int64_t { kResolutionOrdinary = 0, kResolutionLong = 1, kResolutionLarge = 2 };

    static std::shared_ptr<IDAsset> create();
    static std::shared_ptr<IDAsset> assetWithImage(const UIImagePtr& image);
    static std::shared_ptr<IDAsset> assetWithURL(const std::string& url);
    static std::shared_ptr<IDAsset> assetWithvideoURL(const std::string& url);
    static std::shared_ptr<IDAsset> assetWithMessage(const ATMessageItem& message);
    ~IDAsset();
    IDAsset(const IDAsset&) = delete;
    IDAsset& operator=(const IDAsset&) = delete;

    // Loading.
    void loadUnderlyingAssetAndNotify();
    void performLoadUnderlyingAssetAndNotify();
    void performDownloadUnderlyingOriginImageAndNotifyIfNeed();
    void performDownloadUnderlyingImageAndNotifyWithWebURL(const std::string& url, bool downloadOriginImage);
    void unloadUnderlyingAsset();
    void cancelAnyLoading();
    // The address the video page plays: the local file when it exists, else the remote address (may be empty).
    // Runs the completion before it returns; nothing for other kinds.
    void getVideoURL(const std::function<void(const std::string& url)>& completion);

    // Fields.
    bool loadingInProgress() const { return loadingInProgress_; }
    const IDUnderlyingAsset& underlyingAsset() const { return underlyingAsset_; }
    void setUnderlyingAsset(IDUnderlyingAsset value) { underlyingAsset_ = std::move(value); }
    // The stored placeholder, else for a video its saved thumbnail, a frame of its file or the row's server
    // thumbnail in the cache; else the bundle picture "图片占位符".
    UIImagePtr placeholderImage();
    void setPlaceholderImage(UIImagePtr image) { placeholderImage_ = std::move(image); }
    const UIImagePtr& originImage() const { return originImage_; }
    void setOriginImage(UIImagePtr image) { originImage_ = std::move(image); }
    const std::vector<std::uint8_t>& imageData() const { return imageData_; }
    void setImageData(std::vector<std::uint8_t> data) { imageData_ = std::move(data); }
    const UIImagePtr& compressedImage() const { return compressedImage_; }
    void setCompressedImage(UIImagePtr image) { compressedImage_ = std::move(image); }
    std::int64_t type() const { return type_; }
    void setType(std::int64_t type) { type_ = type; }
    const std::string& assetURL() const { return assetURL_; }
    void setAssetURL(std::string url) { assetURL_ = std::move(url); }
    const std::string& fileSize() const { return fileSize_; }
    void setFileSize(std::string size) { fileSize_ = std::move(size); }
    // fileSize as a byte count; 0 when it is not a plain non-negative number.
    std::int64_t fileSizeBytes() const;
    const std::string& fileName() const { return fileName_; }
    void setFileName(std::string name) { fileName_ = std::move(name); }
    // The stored path, else (with an address) a name of the address's own in the member's video or image folder: the
    // address's MD5 digest with the extension of its last part, so no two addresses and no file the member sent
    // under a library name (IMG_0101.MOV) share it.
    std::string localFilePath() const;
    void setLocalFilePath(std::string path) { localFilePath_ = std::move(path); }
    std::shared_ptr<UIView> fromView() const { return fromView_.lock(); }
    // An image view also gives its current picture as the placeholder (none when it shows none).
    void setFromView(const std::shared_ptr<UIView>& view);
    std::int64_t msgid() const { return msgid_; }
    void setMsgid(std::int64_t id) { msgid_ = id; }
    CGSize originResolution() const { return originResolution_; }
    void setOriginResolution(CGSize size) { originResolution_ = size; }
    std::int64_t resolutionType() const;
    // What the message factory reads of the asset.
    IDAssetData data() const;

    // Whether an address from a message may be fetched: http or https only.
    static bool isFetchableAddress(const std::string& url);
    // The server's reduced variant of a picture address ("a.jpg" -> "a.jpg_960x960.jpg").
    static std::string variantURL(const std::string& url);
    // The last "/"-separated part of an address when it can name a file (not empty, ".", ".."), else "".
    static std::string fileNameOfAddress(const std::string& url);

private:
    IDAsset() = default;
    void assetLoadingComplete();
    // Posts the progress broadcast from any thread. It takes the asset weakly: a transfer thread never holds the
    // last reference, so the asset is never destroyed (and its loads cancelled) there.
    static void postProgress(const std::weak_ptr<IDAsset>& asset, double fraction);
    void loadWebImage(const std::string& url);
    void loadLocalImage(const std::string& path);
    void loadLocalVideo(const std::string& path);
    void downloadVideo(const std::string& url);
    void takeImage(const UIImagePtr& image, std::vector<std::uint8_t> bytes, bool isOriginal);
    UIImagePtr videoPlaceholder();

    bool loadingInProgress_ = false;
    std::uint64_t loadGeneration_ = 0; // a load's results are taken only while it is the current one
    std::shared_ptr<ATBaseRequest> videoDownloadTask_;
    std::shared_ptr<SDWebImageDownloadToken> imageDownload_;
    IDUnderlyingAsset underlyingAsset_;
    UIImagePtr placeholderImage_, originImage_, compressedImage_;
    std::vector<std::uint8_t> imageData_;
    std::int64_t type_ = kTypeNone;
    std::string assetURL_, fileSize_, fileName_, localFilePath_;
    std::weak_ptr<UIView> fromView_;
    std::int64_t msgid_ = 0;
    CGSize originResolution_{0, 0};
};
using IDAssetPtr = std::shared_ptr<IDAsset>;
