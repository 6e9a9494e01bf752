/*
 * Loads the picture or video behind one browser item and announces progress and end as
 * notifications. loadUnderlyingAssetAndNotify takes the nearest source: what is already in memory,
 * then a local file, then the cache or network. Files are read and decoded on a background queue,
 * and results are taken over on the main thread. Such a result carries a weak pointer and the
 * loadGeneration_ it started with, and is dropped when either no longer fits. Loads end in
 * assetLoadingComplete, whether they succeeded or not, so observers have to look at the asset to
 * tell.
 */
#include "MainMudule/MessageModule/Browser/IDAsset.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Manager/Message/IDMessageUtility.h"
#include "Classes/Network/ATNetwork.h"
#include "foundation/Contract.h"
#include "foundation/Dispatch.h"
#include "foundation/MD5.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "packages/webimage/SDImageCache.h"
#include "packages/webimage/SDImageCodersManager.h"
#include "packages/webimage/SDWebImageDownloader.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/drawing/UIScreen.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <sys/stat.h>

namespace {

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Compares only the last three characters, in either case: "a.gif" and "A.GIF" match, while
// "a.gif?x=1" does not.
bool endsWithGif(const std::string& url) {
    const std::string u = upper(url);
    return u.size() >= 3 && u.compare(u.size() - 3, 3, "GIF") == 0;
}

// A directory, a missing file and an empty path all give false. stat follows symbolic links, so a
// link to a regular file counts.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The still picture of file bytes: the codec's formats (a GIF's first frame), else the image service's extra
// decoder (HEIC).
UIImagePtr decodePicture(const std::vector<std::uint8_t>& bytes) {
    if (auto image = UIImage::imageWithData(bytes))
        return image;
    return SDImageCodersManager::decodeWithExtraDecoder(bytes);
}

// A picture of the cache with its bytes. The bytes on disk are the downloaded file, decoded here at its own pixel
// size; the memory cache may hold a copy a row scaled for itself, so it serves only when the disk has nothing.
std::optional<std::pair<UIImagePtr, std::vector<std::uint8_t>>> cachedPicture(const std::string& key) {
    auto& cache = SDImageCache::sharedImageCache();
    if (auto bytes = cache.diskImageDataForKey(key)) {
        if (auto image = decodePicture(*bytes))
            return std::make_pair(image, std::move(*bytes));
    }
    // Also reached when the disk bytes could not be decoded. The memory cache holds only the
    // picture, so the bytes are returned empty.
    if (auto image = cache.imageFromMemoryCacheForKey(key))
        return std::make_pair(image, std::vector<std::uint8_t>{});
    return std::nullopt;
}

// An unreadable file and an empty one look the same to the caller: both give no bytes.
std::vector<std::uint8_t> readFile(const std::string& path) {
    auto bytes = NSFileManager::defaultManager().contentsAtPath(path);
    return bytes.ok() ? std::move(bytes.value()) : std::vector<std::uint8_t>{};
}

} // namespace

std::shared_ptr<IDAsset> IDAsset::create() {
    return std::shared_ptr<IDAsset>(new IDAsset);
}

std::shared_ptr<IDAsset> IDAsset::assetWithImage(const UIImagePtr& image) {
    auto asset = create();
    // Kept as the original, so a later load completes from it without looking at a file or an
    // address.
    asset->originImage_ = image;
    asset->type_ = kTypeImage;
    return asset;
}

std::shared_ptr<IDAsset> IDAsset::assetWithURL(const std::string& url) {
    auto asset = create();
    asset->assetURL_ = url;
    asset->type_ = endsWithGif(url) ? kTypeGif : kTypeImage;
    return asset;
}

std::shared_ptr<IDAsset> IDAsset::assetWithvideoURL(const std::string& url) {
    auto asset = create();
    asset->assetURL_ = url;
    asset->type_ = kTypeVideo;
    return asset;
}

std::shared_ptr<IDAsset> IDAsset::assetWithMessage(const ATMessageItem& message) {
    auto asset = create();
    asset->fileName_ = message.filename;
    asset->localFilePath_ = message.filepath();
    asset->assetURL_ = message.fileurl;
    asset->fileSize_ = std::to_string(message.filesize);
    asset->msgid_ = message.msgid;
    // A message of the file type is treated as a picture too, with the ending of its address
    // deciding between GIF and still. A message type not named here leaves the default type.
    if (message.msgType == ATMessageItem::kTypeImage || message.msgType == ATMessageItem::kTypeFile)
        asset->type_ = endsWithGif(asset->assetURL_) ? kTypeGif : kTypeImage;
    else if (message.msgType == ATMessageItem::kTypeVideo)
        asset->type_ = kTypeVideo;
    // The message holds its thumbnail weakly. If it is gone, this is null and placeholderImage()
    // looks for a substitute.
    asset->placeholderImage_ = message.thumbnailForCell.lock();
    // The message's own numbers come first and the size in its content second. With neither, the
    // size stays unset until takeImage reads it from the loaded picture.
    if (message.width > 0 && message.height > 0) {
        asset->originResolution_ = CGSize{double(message.width), double(message.height)};
    } else if (!message.content.empty()) {
        if (auto size = IDMessageUtility::imageJsonDataParserSize(message.content)) {
            const double w = std::strtod((*size)[0].c_str(), nullptr), h = std::strtod((*size)[1].c_str(), nullptr);
            // strtod gives 0 for text that is no number but accepts "inf" and "nan", so both the
            // finite and the positive check are needed.
            if (std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0)
                asset->originResolution_ = CGSize{w, h};
        }
    }
    return asset;
}

IDAsset::~IDAsset() {
    // Running callbacks hold only weak pointers and cannot keep the asset alive, so its downloads
    // are stopped here.
    cancelAnyLoading();
}

bool IDAsset::isFetchableAddress(const std::string& url) {
    return SDWebImageDownloader::isFetchableURL(url);
}

// Appends the size and repeats the extension: "a.jpg" becomes "a.jpg_960x960.jpg". The result is
// also the cache key of the reduced picture, so loading and storing have to use the same form.
std::string IDAsset::variantURL(const std::string& url) {
    const auto dot = url.find_last_of('.');
    const std::string ext = dot == std::string::npos ? url : url.substr(dot + 1);
    return url + "_960x960." + ext;
}

// Drops the query and fragment before looking for the last slash, so a slash inside a query does
// not count: "x/clip.mp4?t=a/b" gives "clip.mp4". An address ending in a slash gives nothing, and
// "." and ".." are refused because they name directories.
std::string IDAsset::fileNameOfAddress(const std::string& url) {
    std::string path = url;
    if (auto cut = path.find_first_of("?#"); cut != std::string::npos)
        path.resize(cut);
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return {};
    return name;
}

std::int64_t IDAsset::fileSizeBytes() const {
    std::int64_t value = 0;
    const char* begin = fileSize_.data();
    const char* end = begin + fileSize_.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole text has to be a number: "12kb" stops before the end, and a value too large for 64
    // bits sets ec. Both give 0, as does a negative size.
    if (ec != std::errc() || ptr != end || value < 0)
        return 0;
    return value;
}

std::int64_t IDAsset::resolutionType() const {
    const double w = originResolution_.width, h = originResolution_.height;
    // Written as a negation so that NaN counts as unknown too.
    if (!(w > 0) || !(h > 0))
        return kResolutionOrdinary;
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    // Tested before the pixel count, so a long picture is never classed as large. On a screen of
    // 375 x 812, 1000 x 3000 is long (ratio 3, higher than the screen) despite its 3,000,000
    // pixels, while 1200 x 900 with 1,080,000 is large. Exactly 1000 x 1000 is still ordinary.
    if ((h / w > 2.5 && h > screen.height) || (w / h > 2.5 && w > screen.width))
        return kResolutionLong;
    if (w * h > 1000000)
        return kResolutionLarge;
    return kResolutionOrdinary;
}

IDAssetData IDAsset::data() const {
    IDAssetData d;
    d.assetURL = assetURL_;
    // Taken from the method, not the field, so for an asset not downloaded yet this is the place
    // its file would go, and no file has to exist there.
    d.localFilePath = localFilePath();
    d.fileName = fileName_;
    d.originResolution = originResolution_;
    d.originImage = originImage_;
    d.fileSize = fileSize_;
    d.type = type_;
    return d;
}

std::string IDAsset::localFilePath() const {
    if (!localFilePath_.empty())
        return localFilePath_;
    if (assetURL_.empty())
        return {};
    // Named by the address's digest, never by its last part: a peer's "IMG_0101.MOV" is not the member's file of
    // that name, and two addresses never share a path. The extension is kept for the players that look at it.
    std::string name = md5Hex(assetURL_);
    const std::string last = fileNameOfAddress(assetURL_);
    if (const auto dot = last.find_last_of('.'); dot != std::string::npos) {
        const std::string ext = last.substr(dot + 1);
        // The check for emptiness is needed because all_of is true for no characters. "clip.mp4"
        // adds ".mp4" to the digest; an extension with other characters or more than eight of them
        // is left out.
        const bool plain = !ext.empty() && ext.size() <= 8 &&
                           std::all_of(ext.begin(), ext.end(), [](unsigned char c) { return std::isalnum(c); });
        if (plain)
            name += "." + ext;
    }
    // The type picks the folder, so the same address gives different paths for a video and a
    // picture.
    const std::string folder = type_ == kTypeVideo ? ATFileManagerHelper::videoDirectoryPathOfCurrentUser()
                                                   : ATFileManagerHelper::imageDirectoryPathOfCurrentUser();
    return folder + "/" + name;
}

void IDAsset::setFromView(const std::shared_ptr<UIView>& view) {
    // An image view's current picture replaces the placeholder, even if it is null; a view of
    // another kind leaves the placeholder as it was.
    if (auto imageView = std::dynamic_pointer_cast<UIImageView>(view))
        placeholderImage_ = imageView->image();
    fromView_ = view;
}

UIImagePtr IDAsset::placeholderImage() {
    if (placeholderImage_)
        return placeholderImage_;
    // The stock picture is returned without being stored, so placeholderImage_ stays free for a
    // real one.
    if (type_ != kTypeVideo)
        return UIImage::imageNamed("图片占位符");
    // A found preview is kept for later calls. If none is found the field stays null, and the next
    // call searches again.
    placeholderImage_ = videoPlaceholder();
    return placeholderImage_;
}

// Tries three sources in order: a saved picture named after the video, a frame of the local file,
// and a preview in the image cache. It never downloads; null means that none of them had a
// picture.
UIImagePtr IDAsset::videoPlaceholder() {
    if (!fileName_.empty()) {
        std::string name = fileName_;
        // The saved picture has the video's name with ".PNG": "a.mp4" is looked up as "a.PNG".
        // Going on at + 4 skips the text just put in.
        for (auto at = name.find(".mp4"); at != std::string::npos; at = name.find(".mp4", at + 4))
            name.replace(at, 4, ".PNG");
        if (auto saved = IDMessageUtility::readLocalImageCacheWithFilename(name))
            return saved;
    }
    const std::string path = localFilePath_;
    if (isRegularFile(path)) {
        auto generator = AVAssetImageGenerator::assetImageGeneratorWithAsset(AVURLAsset::URLAssetWithURL(path));
        generator->appliesPreferredTrackTransform = true;
        // Zero tolerance on both sides asks for the frame at exactly the given time, 60/600 = 0.1
        // s, and not for a nearby key frame.
        generator->requestedTimeToleranceBefore = kCMTimeZero;
        generator->requestedTimeToleranceAfter = kCMTimeZero;
        auto frame = generator->copyCGImageAtTime(CMTimeMake(60, 600));
        if (frame.ok())
            return frame.value();
    }
    if (assetURL_.find("http") != std::string::npos) {
        const auto size =
            IDMessageUtility::calculateCellVideoSizeWithContent(IDMessageUtility::imageJsonDataSizeWithWight(
                std::int32_t(originResolution_.width), std::int32_t(originResolution_.height)));
        // The key has to equal the one the preview was stored under. atoi cuts fractions off, so
        // sizes of "120.5" and "90" end the key in "_120x90.jpg".
        const std::string key = assetURL_ + "_" + std::to_string(std::atoi(size[0].c_str())) + "x" +
                                std::to_string(std::atoi(size[1].c_str())) + ".jpg";
        return SDImageCache::sharedImageCache().imageFromCacheForKey(key);
    }
    return nullptr;
}

void IDAsset::loadUnderlyingAssetAndNotify() {
    QUILLORY_ASSERT_MAIN_THREAD();
    // A second call during a load is ignored; the end notification of the running load serves both
    // callers.
    if (loadingInProgress_)
        return;
    loadingInProgress_ = true;
    // Makes results of earlier loads out of date, so one that arrives late cannot be taken for
    // this load's.
    ++loadGeneration_;
    // An asset already loaded still sends the end notification, so a caller can wait for it in
    // either case.
    if (underlyingAsset_) {
        assetLoadingComplete();
        return;
    }
    performLoadUnderlyingAssetAndNotify();
}

void IDAsset::performLoadUnderlyingAssetAndNotify() {
    // The stored path only; a path that localFilePath() would derive from the address is not tried
    // here.
    const std::string local = localFilePath_;
    if (type_ == kTypeVideo) {
        if (underlyingAsset_)
            assetLoadingComplete();
        else if (isRegularFile(local))
            loadLocalVideo(local);
        else if (isFetchableAddress(assetURL_))
            downloadVideo(assetURL_);
        else
            assetLoadingComplete(); // no file and no address that may be fetched
        return;
    }
    // A picture in memory wins over the file and the address, and its own size fills in a missing
    // resolution.
    if (originImage_) {
        underlyingAsset_.image = originImage_;
        if (originResolution_.width <= 0 || originResolution_.height <= 0)
            originResolution_ = originImage_->size();
        assetLoadingComplete();
    } else if (isRegularFile(local)) {
        loadLocalImage(local);
    } else if (isFetchableAddress(assetURL_)) {
        loadWebImage(assetURL_);
    } else {
        assetLoadingComplete();
    }
}

// The one place where a loaded picture enters the asset, keeping the picture and its bytes in
// step. A null picture changes nothing, so a failed load leaves an earlier picture in place.
void IDAsset::takeImage(const UIImagePtr& image, std::vector<std::uint8_t> bytes, bool isOriginal) {
    if (!image)
        return;
    // A reduced variant that arrives after the original never takes its place.
    if (!isOriginal && originImage_)
        return;
    underlyingAsset_.image = image;
    imageData_ = std::move(bytes);
    if (isOriginal)
        originImage_ = image;
    // Only fills a gap: a size known from the message is kept, even when the loaded picture is a
    // reduced one.
    if (originResolution_.width <= 0 || originResolution_.height <= 0)
        originResolution_ = image->size();
}

void IDAsset::loadLocalImage(const std::string& path) {
    std::weak_ptr<IDAsset> weak = shared_from_this();
    const std::uint64_t generation = loadGeneration_;
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT), [weak, path, generation] {
        auto bytes = readFile(path);
        UIImagePtr image = bytes.empty() ? nullptr : decodePicture(bytes);
        dispatch_async(dispatch_get_main_queue(), [weak, generation, image, bytes = std::move(bytes)]() mutable {
            auto self = weak.lock();
            // Three cases end here: the asset is gone, a cancel or newer load has raised the
            // generation, or unloadUnderlyingAsset has cleared the flag without raising it.
            if (!self || self->loadGeneration_ != generation || !self->loadingInProgress_)
                return;
            // A local file counts as the original. If it could not be decoded the picture is null,
            // and the load still ends with its notification.
            self->takeImage(image, std::move(bytes), true);
            self->assetLoadingComplete();
        });
    });
}

void IDAsset::loadWebImage(const std::string& url) {
    std::weak_ptr<IDAsset> weak = shared_from_this();
    const std::uint64_t generation = loadGeneration_;
    // The original is fetched for GIFs and for pictures of known size that are not large: 800 x
    // 600 has 480,000 pixels and qualifies, while 4000 x 3000 has 12,000,000 and gets the reduced
    // variant. An unknown size also leads to the variant, since the original may be large.
    const bool wantsOriginal =
        (resolutionType() != kResolutionLarge && originResolution_.width > 0 && originResolution_.height > 0) ||
        type_ == kTypeGif;
    const std::string variant = variantURL(url);
    // The cache is read off the main thread; the decision and every field change happen back on the main thread.
    dispatch_async(
        dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT), [weak, url, variant, wantsOriginal, generation] {
            struct Hit {
                UIImagePtr image;
                std::vector<std::uint8_t> bytes;
                bool original = false;
            } hit;
            // An original in the cache is used even where the variant would do. The variant is
            // looked up only when the original is not asked for, so it never stands in for it.
            if (auto found = cachedPicture(url)) {
                hit = {found->first, std::move(found->second), true};
            } else if (!wantsOriginal) {
                if (auto reduced = cachedPicture(variant))
                    hit = {reduced->first, std::move(reduced->second), false};
            }
            dispatch_async(dispatch_get_main_queue(), [weak, url, variant, wantsOriginal, generation,
                                                       hit = std::move(hit)]() mutable {
                auto self = weak.lock();
                if (!self || self->loadGeneration_ != generation || !self->loadingInProgress_)
                    return;
                if (hit.image) {
                    self->takeImage(hit.image, std::move(hit.bytes), hit.original);
                    self->assetLoadingComplete();
                    return;
                }
                self->performDownloadUnderlyingImageAndNotifyWithWebURL(wantsOriginal ? url : variant, wantsOriginal);
            });
        });
}

void IDAsset::performDownloadUnderlyingImageAndNotifyWithWebURL(const std::string& url, bool downloadOriginImage) {
    QUILLORY_ASSERT_MAIN_THREAD();
    // The flag is raised just for assetLoadingComplete to clear it, so a refused address ends like
    // any other load, with a notification.
    if (!isFetchableAddress(url)) {
        loadingInProgress_ = true;
        assetLoadingComplete();
        return;
    }
    // Called from loadWebImage, the load is already running and keeps its generation. Called on
    // its own, it has to start a new one, or the check in the callback would drop the result.
    if (!loadingInProgress_) {
        loadingInProgress_ = true;
        ++loadGeneration_;
    }
    std::weak_ptr<IDAsset> weak = shared_from_this();
    const std::uint64_t generation = loadGeneration_;
    // The token is stored before the request starts, so cancelAnyLoading can find it. The local
    // pointer keeps it alive for the assignment even if the completion clears imageDownload_
    // before the call returns.
    auto token = std::make_shared<SDWebImageDownloadToken>();
    imageDownload_ = token;
    *token = SDWebImageDownloader::sharedDownloader().downloadImageWithURL(
        url,
        [weak, url, downloadOriginImage, generation](UIImagePtr image,
                                                     std::shared_ptr<const std::vector<std::uint8_t>> data,
                                                     std::optional<SDWebImageError> error) {
            auto self = weak.lock();
            if (!self || self->loadGeneration_ != generation || !self->loadingInProgress_)
                return;
            self->imageDownload_.reset();
            if (!error && image) {
                std::vector<std::uint8_t> bytes = data ? *data : std::vector<std::uint8_t>{};
                // Stored under the address really fetched, so original and variant have separate
                // entries, the two that loadWebImage looks up.
                SDImageCache::sharedImageCache().storeImage(image, data ? data.get() : nullptr, url, true);
                postProgress(weak, 1);
                self->takeImage(image, std::move(bytes), downloadOriginImage);
            }
            // Reached after an error too; takeImage was skipped then, and an earlier picture
            // stays.
            self->assetLoadingComplete();
        },
        [weak](std::int64_t receivedSize, std::int64_t expectedSize) {
            // Without a known total there is no fraction to report, and the check also avoids a
            // division by zero. 256 of 1024 bytes gives 0.25.
            if (expectedSize >= 1)
                postProgress(weak, float(receivedSize) / float(expectedSize));
        });
}

void IDAsset::performDownloadUnderlyingOriginImageAndNotifyIfNeed() {
    // Leaves out GIFs, which load their original in the first place, and pictures whose original
    // is here already. During a running load the request is dropped, not queued, so the caller has
    // to ask again after its end.
    if (type_ != kTypeImage || originImage_ || loadingInProgress_ || assetURL_.empty())
        return;
    performDownloadUnderlyingImageAndNotifyWithWebURL(assetURL_, true);
}

void IDAsset::loadLocalVideo(const std::string& path) {
    std::weak_ptr<IDAsset> weak = shared_from_this();
    const std::uint64_t generation = loadGeneration_;
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT), [weak, path, generation] {
        // The movie object is made on the background queue; only the finished object and its path
        // are handed to the main thread.
        auto movie = AVURLAsset::URLAssetWithURL(path);
        dispatch_async(dispatch_get_main_queue(), [weak, path, generation, movie] {
            auto self = weak.lock();
            if (!self || self->loadGeneration_ != generation || !self->loadingInProgress_)
                return;
            self->underlyingAsset_.videoAsset = movie;
            self->underlyingAsset_.videoPath = path;
            self->assetLoadingComplete();
        });
    });
}

void IDAsset::downloadVideo(const std::string& url) {
    // Worked out once before the request, so that the download, the check and the stored path all
    // use the same file.
    const std::string savePath = localFilePath();
    std::weak_ptr<IDAsset> weak = shared_from_this();
    const std::uint64_t generation = loadGeneration_;
    videoDownloadTask_ = ATNetwork::reqForDownloadWithUrl(
        url, savePath,
        [weak](const ATHttpProgress& progress) {
            if (progress.totalUnitCount >= 1)
                postProgress(weak, float(progress.completedUnitCount) / float(progress.totalUnitCount));
        },
        [weak, savePath, generation](bool ok, const std::optional<std::vector<std::uint8_t>>&,
                                     const std::optional<ATNetworkError>&) {
            auto self = weak.lock();
            if (!self || self->loadGeneration_ != generation || !self->loadingInProgress_)
                return;
            self->videoDownloadTask_.reset();
            // Only a complete regular file counts; an HTML answer or a broken-off body is no video.
            if (ok && isRegularFile(savePath) && AVURLAsset::URLAssetWithURL(savePath)->isPlayable()) {
                self->underlyingAsset_.videoPath = savePath;
                // Remembering the path lets a later load take the local branch. Only videoPath is
                // filled here, whereas loadLocalVideo also sets videoAsset, so users of the result
                // cannot count on videoAsset.
                self->localFilePath_ = savePath;
            }
            self->assetLoadingComplete();
        },
        kMaxVideoBytes);
}

// Posts at once, while the end notification goes through the main run loop. The asset is passed
// weakly, so a kept progress object does not prolong its life.
void IDAsset::postProgress(const std::weak_ptr<IDAsset>& asset, double fraction) {
    auto progress = std::make_shared<IDAssetLoadingProgress>();
    progress->asset = asset;
    progress->progress = fraction;
    NSNotificationCenter::defaultCenter().postNotificationName(IDAssetLoadingPregressNotification, progress);
}

void IDAsset::assetLoadingComplete() {
    QUILLORY_ASSERT_MAIN_THREAD();
    // Cleared before the post, so an observer of the end can start another load straight away.
    loadingInProgress_ = false;
    std::weak_ptr<IDAsset> weak = shared_from_this();
    // Posted through the run loop, not in place, so that a caller whose asset was already at hand
    // gets back from its call before observers run. If the asset is released before then, nothing
    // is posted.
    RunLoop::main().post([weak] {
        if (auto self = weak.lock())
            NSNotificationCenter::defaultCenter().postNotificationName(IDAssetLoadingDidEndNotification, self);
    });
}

// Lets go of the loaded result and makes a pending one be dropped through the cleared flag. A
// running download is not stopped; that takes cancelAnyLoading. originImage_ stays, so a later
// load can complete from it.
void IDAsset::unloadUnderlyingAsset() {
    loadingInProgress_ = false;
    underlyingAsset_ = {};
}

// Stops both kinds of download and posts no end notification, so a caller waiting for one has to
// handle the cancel itself. What is already loaded stays, and a call with nothing running is
// harmless.
void IDAsset::cancelAnyLoading() {
    if (imageDownload_) {
        SDWebImageDownloader::sharedDownloader().cancel(*imageDownload_);
        imageDownload_.reset();
    }
    if (videoDownloadTask_) {
        videoDownloadTask_->stop();
        videoDownloadTask_.reset();
    }
    loadingInProgress_ = false;
    ++loadGeneration_; // results of the cancelled load are dropped
}

// Calls back before returning, with the local file if it exists, else the address if it may be
// fetched, else an empty string. For an asset that is no video the completion is never called.
void IDAsset::getVideoURL(const std::function<void(const std::string& url)>& completion) {
    if (type_ != kTypeVideo || !completion)
        return;
    const std::string local = localFilePath_.empty() ? localFilePath() : localFilePath_;
    if (isRegularFile(local))
        completion(local);
    else
        completion(isFetchableAddress(assetURL_) ? assetURL_ : std::string());
}
