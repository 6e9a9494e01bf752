// Picked-item records: factories and the sizes computed from the screen.
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoItem.h"

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerHelper.h"
#include "media/video/AVAsset.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/drawing/UIScreen.h"

#include <cmath>

namespace {

// Compares physical pixels, points times scale: 375 × 812 at scale 3 matches. Any other screen
// size, larger ones included, answers false.
bool isTallMode() {
    const auto& p = UIScreen::mainScreen().profile();
    return p.size.width * p.scale == 1125 && p.size.height * p.scale == 2436;
}

// Fills the width W first, enlarging small images too, and switches to the height only when the
// result is taller than H. In 375 × 603, an image of 1000 × 3000 would be 1125 high, so it becomes
// 201 × 603. An image without a size gives height 0.
CGSize fit(CGSize image, double W, double H) {
    if (image.width <= 0 || image.height <= 0)
        return CGSizeMake(W, 0);
    double h = W / image.width * image.height;
    if (h > H)
        return CGSizeMake(image.width * H / image.height, H);
    return CGSizeMake(W, h);
}

void fillFromAsset(ATPhotoItem& item, const PHAsset& asset) {
    item.asset = asset;
    item.localIdentifier = asset.localIdentifier;
    item.imageSize = asset.pixelWidth > 0 && asset.pixelHeight > 0
                         ? CGSizeMake(double(asset.pixelWidth), double(asset.pixelHeight))
                         : CGSizeMake(200, 200);
    item.videoDuration = asset.duration;
    if (asset.mediaType == PHAssetMediaType::video) {
        char rounded[32];
        // Formatting rounds to the nearest whole second, so 12.6 is shown as 13; a plain cast
        // would give 12.
        std::snprintf(rounded, sizeof rounded, "%0.0f", asset.duration);
        item.videoTime = ATPhotoPickerHelper::getVideoTimeFromDurationSecond(std::atoll(rounded));
    }
}

} // namespace

ATPhotoItem::~ATPhotoItem() {
    // Both conditions matter: the identifier may remain set after a download has ended. Records
    // cannot be copied, so no copy can cancel the request while the original still needs it.
    if (iCloudRequestID != 0 && iCloudDownloading)
        PHImageManager::defaultManager().cancelImageRequest(iCloudRequestID);
}

std::optional<double> ATPhotoItem::creationDate() const {
    if (!asset)
        return std::nullopt;
    return asset->creationDate;
}

CGSize ATPhotoItem::resolvedImageSize() {
    if (imageSize.width > 0 && imageSize.height > 0)
        return imageSize;
    // Only a record without an asset falls back to its thumbnail. Until one is there the size
    // stays zero, and the display sizes below then have height 0.
    if (!asset && thumbPhoto)
        imageSize = thumbPhoto->size();
    return imageSize;
}

CGSize ATPhotoItem::requestSize() const {
    double W = UIScreen::mainScreen().bounds().size.width;
    // A row count of zero or less counts as 4, which avoids a division by zero. On a screen 375
    // wide, 4 per row give (375 - 4 - 1) / 4 = 92.5, times 1.5 = 138.75.
    double k = rowCount > 0 ? double(rowCount) : 4;
    double side = (W - k - 1) / k * clarityScale;
    return CGSizeMake(side, side);
}

CGSize ATPhotoItem::endImageSize() {
    CGSize screen = UIScreen::mainScreen().bounds().size;
    return fit(resolvedImageSize(), screen.width, screen.height - (isTallMode() ? 88 : 64));
}

CGSize ATPhotoItem::previewViewSize() {
    CGSize screen = UIScreen::mainScreen().bounds().size;
    CGSize s = resolvedImageSize();
    if (s.width <= 0)
        return CGSizeMake(screen.width, 0);
    double h = s.height * screen.width / s.width;
    // Up to 20 points of excess height are kept: on a screen 667 high, 680 stays 680 but 700
    // becomes 667. The width remains the full screen width in both cases.
    if (h - screen.height > 20)
        h = screen.height;
    return CGSizeMake(screen.width, h);
}

std::shared_ptr<ATPhotoItem> ATPhotoItem::photoModelWithPHAsset(const PHAsset& asset) {
    auto item = std::make_shared<ATPhotoItem>();
    fillFromAsset(*item, asset);
    item->type = kPhoto;
    item->subType = 0;
    return item;
}

std::shared_ptr<ATPhotoItem> ATPhotoItem::photoModelWithPHAsset(const std::string& localIdentifier) {
    auto asset = PHPhotoLibrary::sharedPhotoLibrary().fetchAssetWithLocalIdentifier(localIdentifier);
    std::shared_ptr<ATPhotoItem> item;
    if (asset) {
        item = photoModelWithPHAsset(*asset);
    } else {
        item = std::make_shared<ATPhotoItem>();
        item->localIdentifier = localIdentifier;
    }
    // Only videos change the kind here; live photos and GIFs keep the plain photo type from the
    // factory above.
    bool video = asset && asset->mediaType == PHAssetMediaType::video;
    if (video) {
        item->type = kVideo;
        item->subType = 1;
    }
    auto dot = localIdentifier.rfind('.');
    auto slash = localIdentifier.rfind('/');
    // A dot counts only after the last slash, so "a.b/c" has no extension and takes the default,
    // while "a/b.png" gives "png".
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    std::string ext = hasExtension ? localIdentifier.substr(dot + 1) : (video ? "mp4" : "JPG");
    item->filename = ATPhotoPickerHelper::createHashName("IMG." + ext);
    return item;
}

std::shared_ptr<ATPhotoItem> ATPhotoItem::photoModelWithImage(const UIImagePtr& image) {
    auto item = std::make_shared<ATPhotoItem>();
    item->type = kCameraPhoto;
    item->subType = 0;
    UIImagePtr upright = image;
    // PNG data from UIImagePNGRepresentation carries no orientation, so the pixels themselves must
    // be turned before storing or the saved photo would appear rotated.
    if (image && image->imageOrientation() != UIImageOrientation::up)
        upright = image->uprightImage();
    item->thumbPhoto = upright;
    item->previewPhoto = upright;
    if (!upright)
        return item;
    item->imageSize = upright->size();
    auto png = UIImagePNGRepresentation(upright);
    item->filename = ATPhotoPickerHelper::createHashName("camero.PNG");
    // A failed save shows only as an empty filepath; filename and filesize are filled either way.
    item->filepath = ATPhotoPickerHelper::saveImageData(png, item->filename).value_or("");
    item->filesize = static_cast<std::int64_t>(png.size());
    return item;
}

std::shared_ptr<ATPhotoItem> ATPhotoItem::photoModelWithVideoURL(const std::string& url, double videoTime) {
    auto item = std::make_shared<ATPhotoItem>();
    item->type = kCameraVideo;
    item->subType = 1;
    item->videoURL = url;
    double d = videoTime > 0 ? videoTime : 1.0;
    auto generator = AVAssetImageGenerator::assetImageGeneratorWithAsset(AVURLAsset::URLAssetWithURL(url));
    // Applies the track's rotation, so a video filmed in portrait gives an upright thumbnail and
    // matching imageSize. If no frame can be read, the thumbnail stays null and imageSize zero.
    generator->appliesPreferredTrackTransform = true;
    if (auto frame = generator->copyCGImageAtTime(CMTimeMakeWithSeconds(0.1, 600)); frame.ok()) {
        item->thumbPhoto = frame.value();
        item->previewPhoto = frame.value();
        if (frame.value())
            item->imageSize = frame.value()->size();
    }
    // The label truncates, so 12.9 seconds is shown as 12, unlike the rounding for library videos;
    // videoDuration keeps the fraction.
    item->videoTime = ATPhotoPickerHelper::getVideoTimeFromDurationSecond(static_cast<std::int64_t>(d));
    item->videoDuration = d;
    return item;
}
