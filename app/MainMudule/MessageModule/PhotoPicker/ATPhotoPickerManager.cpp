// The picker's model: listings, selection, limits.
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerManager.h"

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerHelper.h"
#include "foundation/Dispatch.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/RunLoop.h"

#include <algorithm>
#include <cstdio>

namespace {

// A type other than 0 or 1 sets no media filter, so the fetch can return both kinds and
// buildListing sorts them out by mediaType.
PHFetchOptions fetchOptions(const ATPhotoPickerConfig& c) {
    PHFetchOptions o;
    o.sortByCreationDateAscending = c.creationDateSort;
    if (c.type == 0)
        o.mediaType = PHAssetMediaType::image;
    else if (c.type == 1)
        o.mediaType = PHAssetMediaType::video;
    return o;
}

// On the main thread fn has finished by the time this returns; from any other thread it runs
// later. Callers therefore must not rely on either order.
void onMain(std::function<void()> fn) {
    if (RunLoop::isMainThread())
        fn();
    else
        dispatch_async(dispatch_get_main_queue(), std::move(fn));
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Counts against limits compared without sign: a limit of 0 is reached at once, a negative one never.
bool reached(std::size_t count, std::int64_t limit) {
    // The cast turns -1 into the largest 64-bit value, which no list size can reach.
    return count >= static_cast<std::uint64_t>(limit);
}

bool isStill(const ATPhotoItem& i) {
    return i.type <= 2 || i.type == ATPhotoItem::kCameraPhoto;
}
bool isVideoKind(const ATPhotoItem& i) {
    return i.type == ATPhotoItem::kVideo || i.type == ATPhotoItem::kCameraVideo;
}

// The format must hold exactly one %lld, since n is the only argument. The text is cut at 127
// bytes, and a Chinese character takes three of them in UTF-8.
std::string filled(const char* format, long long n) {
    char text[128];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// Compares pointers, not assets: another record of the same asset stays in the list. This is why
// carrySelection has to put new records in the place of old ones.
void removeFrom(ATPhotoItemList& list, const ATPhotoItemPtr& item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

bool contains(const ATPhotoItemList& list, const ATPhotoItemPtr& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

ATPhotoPickerManager::ATPhotoPickerManager()
    : isOriginal_(NSUserDefaults::standardUserDefaults().boolForKey(kIDUserDefaultsKeyOfPhotoPickerOrigianl)) {}

const std::shared_ptr<ATPhotoPickerConfig>& ATPhotoPickerManager::configuration() {
    if (!config_)
        config_ = std::make_shared<ATPhotoPickerConfig>();
    return config_;
}

// The new configuration is a separate object, so later changes to the caller's copy have no effect
// here. Albums fetched earlier keep the sort order and media filter they were fetched with.
void ATPhotoPickerManager::setConfiguration(const ATPhotoPickerConfig& config) {
    config_ = std::make_shared<ATPhotoPickerConfig>(config);
}

// --- albums -------------------------------------------------------------------------------------------------------

void ATPhotoPickerManager::getAllPhotoAlbums(std::function<void(ATAlbumItemPtr)> first,
                                             std::function<void(const ATAlbumItemList&)> list, bool isFirst) {
    // Holding its own pointer keeps this whole run on one configuration, even if setConfiguration
    // replaces config_ meanwhile.
    auto config = configuration();
    auto smart = PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionType::smartAlbum,
                                                                  PHAssetCollectionSubtypeAlbumRegular);
    // The quick path delivers the user library album alone through `first`, leaving albums_ and
    // iCloudUploadArray_ as they are. The `list` callback is not used.
    if (isFirst) {
        for (const auto& c : smart) {
            if (c.assetCollectionSubtype != PHAssetCollectionSubtypeSmartAlbumUserLibrary)
                continue;
            auto album = std::make_shared<ATAlbumItem>();
            album->result = fetchAssetsInAssetCollection(c, fetchOptions(*config));
            album->count = static_cast<std::int64_t>(album->result.count());
            album->albumName = c.localizedTitle;
            album->index = 0;
            onMain([first, album] {
                if (first)
                    first(album);
            });
            return;
        }
        // Without a user library collection, no callback runs.
        return;
    }
    // The list is built whole on this thread and published on the main thread.
    ATAlbumItemList built;
    for (const auto& c : smart) {
        auto result = fetchAssetsInAssetCollection(c, fetchOptions(*config));
        // Translating the title first lets one comparison catch the deleted-items album under both
        // its English and its Chinese name.
        if (result.count() == 0 || ATPhotoPickerHelper::transFormAlbumTitle(c.localizedTitle) == "最近删除")
            continue;
        auto album = std::make_shared<ATAlbumItem>();
        album->result = result;
        album->count = static_cast<std::int64_t>(result.count());
        album->albumName = c.localizedTitle;
        // The user library moves to the front, ahead of whatever was collected before it, so it
        // gets index 0 when it is listed.
        if (c.assetCollectionSubtype == PHAssetCollectionSubtypeSmartAlbumUserLibrary)
            built.insert(built.begin(), album);
        else
            built.push_back(album);
    }
    auto mine = PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionType::album,
                                                                 PHAssetCollectionSubtypeSmartAlbumUserLibrary);
    for (const auto& c : mine) {
        auto result = fetchAssetsInAssetCollection(c, fetchOptions(*config));
        if (result.count() == 0)
            continue;
        auto album = std::make_shared<ATAlbumItem>();
        album->result = result;
        album->count = static_cast<std::int64_t>(result.count());
        album->albumName = ATPhotoPickerHelper::transFormAlbumTitle(c.localizedTitle);
        built.push_back(album);
    }
    // Numbering waits until the list is complete, because the insertion at the front shifts the
    // entries behind it. buildListing copies this index into each record's currentAlbumIndex.
    for (std::size_t i = 0; i < built.size(); ++i)
        built[i]->index = static_cast<std::int64_t>(i);
    // The captured pointer keeps the manager alive until the block has run. It requires that the
    // manager itself is owned by a shared_ptr.
    auto self = shared_from_this();
    onMain([self, built, list] {
        // The members change only inside this block, together and before `list` is called, so the
        // callback already sees the new state. Emptying iCloudUploadArray_ means that
        // carrySelection trusts the assets' own cloud flags again until addICloudModel records new
        // downloads.
        self->albums_ = built;
        self->iCloudUploadArray_.clear();
        if (list)
            list(self->albums_);
    });
}

// --- media --------------------------------------------------------------------------------------------------------

ATPhotoPickerManager::Listing ATPhotoPickerManager::buildListing(const ATAlbumItemPtr& album) const {
    // Works only from the album and the configuration and leaves the selection alone, which lets
    // it run on the calling thread. A null album gives an empty listing.
    Listing out;
    if (!album)
        return out;
    const ATPhotoPickerConfig& c = *config_;
    // Pointers allow the order to be reversed without copying assets or touching the album's
    // result, which has to stay unchanged until the loop below is done.
    std::vector<const PHAsset*> order;
    order.reserve(album->result.count());
    for (const auto& a : album->result)
        order.push_back(&a);
    // This acts on top of the fetch order: with creationDateSort set the fetch yields oldest
    // first, and the reversal makes it newest first.
    if (c.reverseDate)
        std::reverse(order.begin(), order.end());
    out.all.reserve(order.size());
    for (const PHAsset* a : order) {
        auto item = ATPhotoItem::photoModelWithPHAsset(*a);
        item->clarityScale = c.clarityScale;
        item->isICloud = a->isCloudPlaceholder;
        // Where the configuration does not ask for GIFs or Live Photos as such, they are listed as
        // ordinary photos rather than dropped.
        if (a->mediaType == PHAssetMediaType::image) {
            item->subType = 0;
            bool gif = endsWith(a->filename, "GIF");
            if (gif)
                item->type = c.lookGifPhoto ? ATPhotoItem::kGif : ATPhotoItem::kPhoto;
            else if (a->mediaSubtypes == PHAssetMediaSubtypePhotoLive)
                item->type = c.lookLivePhoto ? ATPhotoItem::kLivePhoto : ATPhotoItem::kPhoto;
            else
                item->type = ATPhotoItem::kPhoto;
            out.photos.push_back(item);
        } else if (a->mediaType == PHAssetMediaType::video) {
            item->subType = 1;
            item->type = ATPhotoItem::kVideo;
            out.videos.push_back(item);
        }
        item->currentAlbumIndex = album->index;
        // Without the filter a cloud item is always in `all`, but in `preview` only if
        // downloadICloudAsset permits fetching it. With the filter it enters neither.
        if (!c.filtrationICloudAsset) {
            out.all.push_back(item);
            if (!(item->isICloud && !c.downloadICloudAsset))
                out.preview.push_back(item);
        } else if (!item->isICloud) {
            out.all.push_back(item);
            out.preview.push_back(item);
        }
        // The size after the push, less one, is the item's own position in `all`: the first item
        // gets 0. Camera items have not joined at this point.
        item->dateItem = static_cast<std::int64_t>(out.all.size()) - 1;
        item->dateSection = 0;
    }
    return out;
}

// On the main thread: the chosen assets' new records take the old ones' places, downloads of this run stay known,
// and the camera items join.
void ATPhotoPickerManager::carrySelection(const ATAlbumItemPtr& album, Listing& listing) {
    // Done here because buildListing is const and this call is not. It precedes the camera items,
    // so only library videos are judged in this loop.
    for (auto& item : listing.videos)
        changeModelVideoState(*item);
    // A working copy: matched records are struck off it, so each is replaced once and later
    // searches are shorter, while selectedList_ keeps its order.
    ATPhotoItemList pending = selectedList_;
    // Replacing in place keeps the position in the list, and with it the number shown for the
    // item.
    auto replace = [](ATPhotoItemList& list, const ATPhotoItemPtr& old, const ATPhotoItemPtr& now) {
        std::replace(list.begin(), list.end(), old, now);
    };
    for (auto& item : listing.all) {
        // The flag came from the fetched asset, which may predate a download recorded by
        // addICloudModel; such an item is treated as local.
        if (item->isICloud && std::any_of(iCloudUploadArray_.begin(), iCloudUploadArray_.end(), [&](const auto& d) {
                return d->asset && d->asset->localIdentifier == item->localIdentifier;
            }))
            item->isICloud = false;
        // Each listing creates new records, so old and new can only be paired through the asset's
        // identifier. Records without an asset are passed over.
        auto it = std::find_if(pending.begin(), pending.end(), [&](const ATPhotoItemPtr& old) {
            return old->asset && old->asset->localIdentifier == item->localIdentifier;
        });
        if (it == pending.end())
            continue;
        // The pointer is copied first because the erase invalidates the iterator, and the old
        // record is still needed below.
        ATPhotoItemPtr old = *it;
        pending.erase(it);
        item->selected = true;
        if (old->type == ATPhotoItem::kCameraPhoto)
            replace(selectedCameraPhotos_, old, item);
        else if (old->type <= 2)
            replace(selectedPhotos_, old, item);
        else if (old->type == ATPhotoItem::kCameraVideo)
            replace(selectedCameraVideos_, old, item);
        else
            replace(selectedVideos_, old, item);
        replace(selectedList_, old, item);
        // The new record takes over the pictures already loaded and the old number, which still
        // holds because the position did not change.
        item->thumbPhoto = old->thumbPhoto;
        item->previewPhoto = old->previewPhoto;
        item->selectIndexStr = old->selectIndexStr;
        item->selectedIndex = old->selectedIndex;
        // First in listing order, not in order of choice: if B was chosen before A but A is listed
        // earlier, this is A.
        if (!listing.firstSelected)
            listing.firstSelected = item;
    }
    // The counters keep the camera items in their own order at the front. With camera items X, Y
    // and assets a, b the reversed listing is X, Y, a, b; inserting at 0 each time would give Y,
    // X, a, b. Photos and videos need separate counters because each kind list receives only some
    // of the items.
    std::size_t front = 0, frontVideo = 0, frontPhoto = 0;
    const bool reverse = configuration()->reverseDate;
    for (auto& cam : cameraList_) {
        // Camera records are the same objects in every listing, so their marks are set afresh each
        // time, in both directions. The number is the position in selectedList_ plus one: position
        // 2 shows "3".
        if (contains(selectedCameraList_, cam)) {
            auto pos = std::find(selectedList_.begin(), selectedList_.end(), cam) - selectedList_.begin();
            cam->selected = true;
            cam->selectedIndex = pos + 1;
            cam->selectIndexStr = std::to_string(pos + 1);
        } else {
            cam->selected = false;
            cam->selectIndexStr.clear();
            cam->selectedIndex = 0;
        }
        cam->currentAlbumIndex = album ? album->index : 0;
        auto& kindList = cam->subType != 0 ? listing.videos : listing.photos;
        if (reverse) {
            listing.all.insert(listing.all.begin() + static_cast<std::ptrdiff_t>(front), cam);
            listing.preview.insert(listing.preview.begin() + static_cast<std::ptrdiff_t>(front), cam);
            ++front;
            auto& at = cam->subType != 0 ? frontVideo : frontPhoto;
            kindList.insert(kindList.begin() + static_cast<std::ptrdiff_t>(at++), cam);
        } else {
            listing.all.push_back(cam);
            listing.preview.push_back(cam);
            kindList.push_back(cam);
        }
        cam->dateSection = 0;
    }
}

void ATPhotoPickerManager::getPhotoListWithAlbum(const ATAlbumItemPtr& album,
                                                 std::function<void(const Listing&)> completeHandler) {
    // Called for its side effect: buildListing is const and reads config_ directly, so the
    // configuration must exist before it starts.
    configuration();
    // The listing is built on the calling thread, and only the merge with the selection waits for
    // the main thread. The block shares ownership of it, so a handler that needs the listing later
    // should copy it.
    auto listing = std::make_shared<Listing>(buildListing(album));
    auto self = shared_from_this();
    onMain([self, album, listing, completeHandler] {
        self->carrySelection(album, *listing);
        if (completeHandler)
            completeHandler(*listing);
    });
}

void ATPhotoPickerManager::addICloudModel(const ATPhotoItemPtr& item) {
    // Null and repeated pointers are ignored. Two records of one asset may both be kept, which is
    // harmless as carrySelection only asks whether any matches.
    if (item && !contains(iCloudUploadArray_, item))
        iCloudUploadArray_.push_back(item);
}

// Each item enters as an already chosen still, whatever its subType, and without a check of limits
// or duplicates. Its selected mark and number are not set here; carrySelection fills them in when
// the next listing is merged.
void ATPhotoPickerManager::addLocalImagePhotoWithList(const ATPhotoItemList& items) {
    for (const auto& item : items) {
        if (!item)
            continue;
        cameraPhotos_.push_back(item);
        selectedCameraPhotos_.push_back(item);
        cameraList_.push_back(item);
        selectedCameraList_.push_back(item);
        selectedPhotos_.push_back(item);
        selectedList_.push_back(item);
    }
}

// --- selection ----------------------------------------------------------------------------------------------------

void ATPhotoPickerManager::renumber() {
    // Numbers start at 1 and have no gaps: after removing the second of four, the former 3 and 4
    // become 2 and 3.
    for (std::size_t i = 0; i < selectedList_.size(); ++i) {
        selectedList_[i]->selectedIndex = static_cast<std::int64_t>(i + 1);
        selectedList_[i]->selectIndexStr = std::to_string(i + 1);
    }
}

// Neither limits nor duplicates are checked here; maximumOfJudgment is the method that tells
// whether an item may still be added.
void ATPhotoPickerManager::selectedListAddPhotoModel(const ATPhotoItemPtr& item) {
    if (!item)
        return;
    if (item->subType == 0)
        selectedPhotos_.push_back(item);
    else if (item->subType == 1)
        selectedVideos_.push_back(item);
    selectedList_.push_back(item);
    item->selected = true;
    // Appending leaves the earlier numbers valid, so the new size serves as this item's number and
    // no renumbering is needed.
    item->selectedIndex = static_cast<std::int64_t>(selectedList_.size());
    item->selectIndexStr = std::to_string(selectedList_.size());
    configPhotoSelectedStatus();
}

void ATPhotoPickerManager::selectedListdeletePhotoModel(const ATPhotoItemPtr& item) {
    if (!item)
        return;
    item->selected = false;
    item->selectIndexStr.clear();
    item->selectedIndex = 0;
    if (item->subType == 0)
        removeFrom(selectedPhotos_, item);
    else if (item->subType == 1)
        removeFrom(selectedVideos_, item);
    // The item must be gone before renumber closes the gap, and the status comes last because it
    // is worked out from the list sizes.
    removeFrom(selectedList_, item);
    renumber();
    configPhotoSelectedStatus();
}

// Only the lists are emptied; the records' own marks and selectedStatus_ are not touched.
// cameraList_ stays too, so camera items still join the next listing, where carrySelection clears
// their marks.
void ATPhotoPickerManager::clearSelectedData() {
    selectedList_.clear();
    selectedPhotos_.clear();
    selectedVideos_.clear();
    selectedCameraList_.clear();
    selectedCameraPhotos_.clear();
    selectedCameraVideos_.clear();
}

// --- limits -------------------------------------------------------------------------------------------------------

bool ATPhotoPickerManager::selectCountIsMaximum() {
    return reached(selectedList_.size(), configuration()->maxNum);
}

bool ATPhotoPickerManager::selectPhotoCountIsMaximum() {
    return reached(selectedPhotos_.size(), configuration()->photoMaxNum());
}

bool ATPhotoPickerManager::selectVideoCountIsMaximum() {
    return reached(selectedVideos_.size(), configuration()->videoMaxNum);
}

// Returns the message explaining why the item cannot be added, or nothing if it can. The first
// rule that applies decides the text, so the overall limit hides the kind limits, and the duration
// is looked at last.
std::optional<std::string> ATPhotoPickerManager::maximumOfJudgment(const ATPhotoItem& item) {
    const auto& c = *configuration();
    const bool mixed = c.type == 2, still = isStill(item), video = isVideoKind(item);
    if (selectCountIsMaximum())
        return filled("最多只能选择%lld张照片", c.maxNum);
    if (mixed && still && c.videoMaxNum >= 1 && !c.selectTogether && !selectedVideos_.empty())
        return std::string("图片不能和视频同时选择");
    if (mixed && still && selectPhotoCountIsMaximum())
        return filled("最多只能选择%lld张图片", c.photoMaxNum());
    if (mixed && video && c.photoMaxNum() >= 1 && !c.selectTogether && !selectedPhotos_.empty())
        return std::string("视频不能和图片同时选择");
    if (mixed && video && selectVideoCountIsMaximum())
        return filled("最多只能选择%lld个视频", c.videoMaxNum);
    // For types 0 and 1 the fetch already restricts the listing to one kind, so the item's own
    // kind is not asked.
    if (c.type == 0 && selectPhotoCountIsMaximum())
        return filled("最多只能选择%lld张图片", c.photoMaxNum());
    if (c.type == 1 && selectVideoCountIsMaximum())
        return filled("最多只能选择%lld个视频", c.videoMaxNum);
    if (video) {
        double d = item.videoDuration;
        // The minimum itself is accepted, and the maximum allows a started second: with limits of
        // 3 and 180, 3.0 and 180.9 pass while 2.9 and 181.0 are refused.
        if (d < c.videoMinDuration)
            return filled("不能分享低于%lld秒的视频", static_cast<long long>(c.videoMinDuration));
        if (d >= c.videoMaxDuration + 1)
            return filled("不能分享超过%lld秒的视频", static_cast<long long>(c.videoMaxDuration));
    }
    return std::nullopt;
}

// Sums up what may still be chosen, for all items at once. The overall limit comes first, then the
// rules for the type. In mixed mode without selectTogether, the first choice fixes the kind: with
// maxNum 10 and photoMaxNum() 9, three photos give kStatusStillOnly, nine give kStatusNone, and an
// empty selection gives kStatusAny.
void ATPhotoPickerManager::configPhotoSelectedStatus() {
    const auto& c = *configuration();
    if (reached(selectedList_.size(), c.maxNum))
        selectedStatus_ = kStatusNone;
    else if (c.type == 0)
        selectedStatus_ = reached(selectedPhotos_.size(), c.photoMaxNum()) ? kStatusNone : kStatusAny;
    else if (c.type == 1)
        selectedStatus_ = reached(selectedVideos_.size(), c.videoMaxNum) ? kStatusNone : kStatusAny;
    else if (c.selectTogether)
        selectedStatus_ = reached(selectedVideos_.size(), c.videoMaxNum) ? kStatusStillOnly : kStatusAny;
    else if (!selectedPhotos_.empty())
        selectedStatus_ = reached(selectedPhotos_.size(), c.photoMaxNum()) ? kStatusNone : kStatusStillOnly;
    else if (!selectedVideos_.empty())
        selectedStatus_ = reached(selectedVideos_.size(), c.videoMaxNum) ? kStatusNone : kStatusVideoOnly;
    else
        selectedStatus_ = kStatusAny;
}

void ATPhotoPickerManager::changeModelVideoState(ATPhotoItem& item) {
    if (item.subType != 1)
        return;
    // A library video takes its length from the asset, and a missing asset counts as 0 and so as
    // too short. Other video records carry their own videoDuration.
    double d = item.type == ATPhotoItem::kVideo ? (item.asset ? item.asset->duration : 0) : item.videoDuration;
    // The lower bounds are fixed and separate from videoMinDuration: a library video of 2.5
    // seconds passes, a camera video of 2.5 gets state 1. The upper bound matches
    // maximumOfJudgment. If neither applies, videoState keeps its previous value.
    if ((item.type == ATPhotoItem::kVideo && d < 2) || (item.type == ATPhotoItem::kCameraVideo && d < 3))
        item.videoState = 1;
    else if (d >= configuration()->videoMaxDuration + 1)
        item.videoState = 2;
}
