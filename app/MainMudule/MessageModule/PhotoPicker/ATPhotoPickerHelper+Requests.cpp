// Photo-library requests of the picker, with the one retry for media that lie in the cloud.
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerHelper.h"

#include "foundation/Dispatch.h"
#include "foundation/RunLoop.h"
#include "uikit/drawing/UIGraphics.h"

#include <cassert>
#include <memory>
#include <mutex>

namespace {

// When a first answer that is no success may start the second request.
enum class SecondRule { notCancelled, notCancelledNoError, always };

// A degraded image is only a preview of the final one and so does not count as success. The result
// itself is checked apart, by present.
bool succeeded(const PHImageInfo& info) {
    return !info.cancelled && info.error.empty() && !info.degraded;
}

// Only an answer marked inCloud can lead to a second request; other failures are final. For
// example, an uncancelled cloud answer that carries an error is retried under notCancelled and
// always, but goes to failed under notCancelledNoError.
bool mayRetry(SecondRule rule, const PHImageInfo& info) {
    if (!info.inCloud)
        return false;
    switch (rule) {
        case SecondRule::notCancelled:
            return !info.cancelled;
        case SecondRule::notCancelledNoError:
            return !info.cancelled && info.error.empty();
        case SecondRule::always:
            return true;
    }
    return false;
}

// Serves the pointer-like results, where null means no result. ATImageData picks the plain
// overload below instead, since overload resolution prefers a non-template function on an equal
// match.
template <typename R>
bool present(const R& r) {
    return static_cast<bool>(r);
}

// Empty data counts as no result; dataStarter turns missing data into an empty vector, so both
// cases end here.
bool present(const ATImageData& d) {
    return !d.data.empty();
}

// Starts a request; `second` tells it apart from the retry.
template <typename R>
using Starter = std::function<PHImageRequestID(bool second, PHAssetImageProgressHandler progress,
                                               std::function<void(R, const PHImageInfo&)> answer)>;

// One request with its possible retry. No list holds it: the progress and answer handlers given to
// the library capture it by shared pointer, so it lives as long as the library keeps one of them.
// It therefore has to be created by make_shared, or shared_from_this fails.
template <typename R>
struct Course : std::enable_shared_from_this<Course<R>> {
    Starter<R> starter;
    SecondRule rule = SecondRule::notCancelled;
    ATCloudRequestCallbacks<R> callbacks;
    ATPhotoItemPtr record; // record operations only
    bool retried = false;

    // The record is updated before the callback runs, so a callback that reads iCloudProgress from
    // the record finds the new value.
    PHAssetImageProgressHandler progress() {
        auto self = this->shared_from_this();
        return [self](double p) {
            if (self->record)
                self->record->iCloudProgress = p;
            if (self->callbacks.progress)
                self->callbacks.progress(p);
        };
    }

    // Both tries go through here and answer to the same object, which is how answer knows from
    // retried whether a second try is still open.
    PHImageRequestID run(bool second) {
        auto self = this->shared_from_this();
        return starter(second, progress(), [self](R result, const PHImageInfo& info) { self->answer(result, info); });
    }

    void answer(R result, const PHImageInfo& info) {
        if (info.degraded)
            return; // the final answer follows
        // A formally successful answer without a result does not end here. If it is marked inCloud
        // it may still start the retry, otherwise it is reported through failed.
        if (succeeded(info) && present(result)) {
            if (record) {
                record->iCloudDownloading = false;
                record->isICloud = false;
            }
            if (callbacks.completion)
                callbacks.completion(result);
            return;
        }
        if (!retried && mayRetry(rule, info)) {
            // Set before run, so that an answer arriving while run is still on the stack cannot
            // start a third request.
            retried = true;
            PHImageRequestID id = run(true);
            // The retry has an ID of its own, and the one returned by startCourse belongs to the
            // first request. The record and the start callback pass on the new ID; a caller that
            // keeps the old one cannot cancel the retry.
            if (record)
                record->iCloudRequestID = id;
            if (callbacks.start)
                callbacks.start(id);
            return;
        }
        // A cancelled answer leaves the flag alone: the record may already have a newer request
        // under way, and clearing it here would make that one look finished. The failed callback
        // still runs, and can tell the case by info.cancelled.
        if (record && !info.cancelled)
            record->iCloudDownloading = false;
        if (callbacks.failed)
            callbacks.failed(info);
    }
};

// Starts the first try and returns its ID. A null record means a plain asset request, for which
// only the callbacks are served.
template <typename R>
PHImageRequestID startCourse(Starter<R> starter, SecondRule rule, ATCloudRequestCallbacks<R> callbacks,
                             ATPhotoItemPtr record) {
    auto course = std::make_shared<Course<R>>();
    course->starter = std::move(starter);
    course->rule = rule;
    course->callbacks = std::move(callbacks);
    course->record = record;
    // Set for each record request, whether or not the medium lies in the cloud, and before run, so
    // that an answer given during the call can clear it without being overwritten.
    if (record)
        record->iCloudDownloading = true;
    PHImageRequestID id = course->run(false);
    if (record)
        record->iCloudRequestID = id;
    return id;
}

// Options shared by the image and data requests. The high quality mode asks for one full answer
// instead of a quick degraded one first, and network access lets the library fetch a medium that
// is not on the device.
PHImageRequestOptions imageOptions(PHImageRequestOptionsResizeMode resize, PHAssetImageProgressHandler progress) {
    PHImageRequestOptions o;
    o.deliveryMode = PHImageRequestOptionsDeliveryMode::highQualityFormat;
    o.resizeMode = resize;
    o.networkAccessAllowed = true;
    o.progressHandler = std::move(progress);
    return o;
}

// The asset is captured by value, because the retry may run long after the caller's reference is
// gone. The retry uses the fast resize mode whatever the first try used.
Starter<ATImageData> dataStarter(PHAsset asset, PHImageRequestOptionsResizeMode firstResize) {
    return [asset, firstResize](bool second, PHAssetImageProgressHandler progress,
                                std::function<void(ATImageData, const PHImageInfo&)> answer) {
        auto o = imageOptions(second ? PHImageRequestOptionsResizeMode::fast : firstResize, std::move(progress));
        return PHImageManager::defaultManager().requestImageDataForAsset(
            asset, o,
            [answer](std::optional<std::vector<std::uint8_t>> data, UIImageOrientation orientation,
                     const PHImageInfo& info) {
                // Missing data is passed on as an empty vector, since ATImageData has no null
                // state; present then rejects it.
                answer(ATImageData{data ? std::move(*data) : std::vector<std::uint8_t>{}, orientation}, info);
            });
    };
}

Starter<AVURLAssetRef> avStarter(PHAsset asset) {
    return [asset](bool second, PHAssetImageProgressHandler progress,
                   std::function<void(AVURLAssetRef, const PHImageInfo&)> answer) {
        PHVideoRequestOptions o;
        // The first try asks for the fastest version and the retry for medium quality; both may
        // use the network.
        o.deliveryMode = second ? PHVideoRequestOptionsDeliveryMode::mediumQualityFormat
                                : PHVideoRequestOptionsDeliveryMode::fastFormat;
        o.networkAccessAllowed = true;
        o.progressHandler = std::move(progress);
        return PHImageManager::defaultManager().requestAVAssetForVideo(asset, o, answer);
    };
}

// `firstMayDownload` false keeps the first request on the device.
Starter<std::shared_ptr<PHLivePhoto>> liveStarter(PHAsset asset, CGSize size, bool firstMayDownload) {
    return
        [asset, size, firstMayDownload](bool second, PHAssetImageProgressHandler progress,
                                        std::function<void(std::shared_ptr<PHLivePhoto>, const PHImageInfo&)> answer) {
            PHLivePhotoRequestOptions o;
            o.deliveryMode = PHImageRequestOptionsDeliveryMode::highQualityFormat;
            // The retry may always download. With firstMayDownload false the first try can only
            // find a local copy, and an inCloud answer to it, with no error and no cancellation,
            // leads to the download.
            o.networkAccessAllowed = second || firstMayDownload;
            o.progressHandler = std::move(progress);
            return PHImageManager::defaultManager().requestLivePhotoForAsset(asset, size,
                                                                             PHImageContentMode::aspectFill, o, answer);
        };
}

// A record without an asset has nothing to ask for: its failure is reported on the main queue.
template <typename R>
PHImageRequestID failWithoutAsset(const ATPhotoItemPtr& item, const ATCloudRequestCallbacks<R>& callbacks) {
    // The callback is copied because the block runs after this function has returned, when the
    // caller's callbacks may be gone. Posting it also means that the caller has the invalid ID in
    // hand before failed runs.
    auto failed = callbacks.failed;
    dispatch_async(dispatch_get_main_queue(), [failed] {
        PHImageInfo info;
        info.error = "The record has no library asset.";
        if (failed)
            failed(info);
    });
    (void)item;
    return PHInvalidImageRequestID;
}

// Wraps a completion so that it runs on the main thread. An answer already on that thread is
// delivered at once, others are queued. A null image is dropped, so the caller hears nothing in
// that case.
ATPhotoPickerHelper::ImageCompletion onMain(ATPhotoPickerHelper::ImageCompletion completion) {
    return [completion](UIImagePtr image) {
        if (!completion || !image)
            return;
        if (RunLoop::isMainThread())
            completion(image);
        else
            dispatch_async(dispatch_get_main_queue(), [completion, image] { completion(image); });
    };
}

// Asks once, with no cloud retry. Cancelled and failed answers are dropped without a call.
// Degraded images do pass, so the completion may run more than once, first with a rough image and
// then with a better one; callers should simply replace the image they show.
PHImageRequestID plainImage(const PHAsset& asset, CGSize size, PHImageRequestOptions options,
                            ATPhotoPickerHelper::ImageCompletion completion) {
    auto deliver = onMain(std::move(completion));
    return PHImageManager::defaultManager().requestImageForAsset(asset, size, PHImageContentMode::aspectFill, options,
                                                                 [deliver](UIImagePtr image, const PHImageInfo& info) {
                                                                     if (!info.cancelled && info.error.empty())
                                                                         deliver(image);
                                                                 });
}

} // namespace

PHImageRequestID ATPhotoPickerHelper::getPhotoImage(const ATPhotoItemPtr& item, ImageCompletion completion) {
    // The completion is not called here; the invalid ID is the only sign that nothing was asked.
    if (!item || !item->asset)
        return PHInvalidImageRequestID;
    PHImageRequestOptions o;
    o.resizeMode = PHImageRequestOptionsResizeMode::fast;
    return plainImage(*item->asset, item->requestSize(), o, std::move(completion));
}

PHImageRequestID ATPhotoPickerHelper::getPhotoOriginalImage(const ATPhotoItemPtr& item, ImageCompletion completion) {
    if (!item || !item->asset)
        return PHInvalidImageRequestID;
    PHImageRequestOptions o;
    o.resizeMode = PHImageRequestOptionsResizeMode::none;
    // The library answers before the request call returns, so the calling thread is blocked while
    // the full-size image is made.
    o.synchronous = true;
    // The synchronous answer is held back and delivered on the main queue, so every caller sees one rule.
    auto deliver = [completion](UIImagePtr image) {
        if (completion && image)
            dispatch_async(dispatch_get_main_queue(), [completion, image] { completion(image); });
    };
    return PHImageManager::defaultManager().requestImageForAsset(*item->asset, PHImageManagerMaximumSize,
                                                                 PHImageContentMode::aspectFill, o,
                                                                 [deliver](UIImagePtr image, const PHImageInfo& info) {
                                                                     if (!info.cancelled && info.error.empty())
                                                                         deliver(image);
                                                                 });
}

PHImageRequestID ATPhotoPickerHelper::getPhotoForPHAsset(const PHAsset& asset, CGSize size,
                                                         ImageCompletion completion) {
    return plainImage(asset, size, PHImageRequestOptions{}, std::move(completion));
}

// Loads the album's cover from album->asset, which the caller has to fill in first; without it the
// completion never runs.
PHImageRequestID ATPhotoPickerHelper::getPhotoWithAlbum(const ATAlbumItemPtr& album, CGSize size,
                                                        ImageCompletion completion) {
    if (!album || !album->asset)
        return PHInvalidImageRequestID;
    return plainImage(*album->asset, size, PHImageRequestOptions{}, std::move(completion));
}

PHImageRequestID ATPhotoPickerHelper::getHighQualityFormatPhoto(const PHAsset& asset, CGSize size,
                                                                ATCloudRequestCallbacks<UIImagePtr> callbacks) {
    // The flag for the second try is ignored: the retry repeats the same request. Under
    // notCancelled it also follows a cloud answer with an error.
    Starter<UIImagePtr> starter = [asset, size](bool, PHAssetImageProgressHandler progress,
                                                std::function<void(UIImagePtr, const PHImageInfo&)> answer) {
        return PHImageManager::defaultManager().requestImageForAsset(
            asset, size, PHImageContentMode::aspectFill,
            imageOptions(PHImageRequestOptionsResizeMode::fast, std::move(progress)), answer);
    };
    return startCourse(starter, SecondRule::notCancelled, std::move(callbacks), nullptr);
}

PHImageRequestID ATPhotoPickerHelper::getImageData(const PHAsset& asset,
                                                   ATCloudRequestCallbacks<ATImageData> callbacks) {
    return startCourse(dataStarter(asset, PHImageRequestOptionsResizeMode::fast), SecondRule::notCancelled,
                       std::move(callbacks), nullptr);
}

// Differs from getImageData in three ways: the first try asks for no resizing, an answer with an
// error is not retried, and the record's download state is kept up to date along the way.
PHImageRequestID ATPhotoPickerHelper::getImageDataWithModel(const ATPhotoItemPtr& item,
                                                            ATCloudRequestCallbacks<ATImageData> callbacks) {
    if (!item || !item->asset)
        return failWithoutAsset(item, callbacks);
    return startCourse(dataStarter(*item->asset, PHImageRequestOptionsResizeMode::none),
                       SecondRule::notCancelledNoError, std::move(callbacks), item);
}

PHImageRequestID
ATPhotoPickerHelper::getLivePhotoForAsset(const PHAsset& asset, CGSize size,
                                          ATCloudRequestCallbacks<std::shared_ptr<PHLivePhoto>> callbacks) {
    // Both tries may download here, unlike the record variant below, which looks on the device
    // first.
    return startCourse(liveStarter(asset, size, true), SecondRule::notCancelledNoError, std::move(callbacks), nullptr);
}

PHImageRequestID
ATPhotoPickerHelper::getLivePhotoWithModel(const ATPhotoItemPtr& item, CGSize size,
                                           ATCloudRequestCallbacks<std::shared_ptr<PHLivePhoto>> callbacks) {
    if (!item || !item->asset)
        return failWithoutAsset(item, callbacks);
    // Passing false keeps the first try local; when the retry then starts the download, the record
    // gets its ID and the start callback runs.
    return startCourse(liveStarter(*item->asset, size, false), SecondRule::notCancelledNoError, std::move(callbacks),
                       item);
}

PHImageRequestID ATPhotoPickerHelper::getAVAssetWithPHAsset(const PHAsset& asset,
                                                            ATCloudRequestCallbacks<AVURLAssetRef> callbacks) {
    // With always, any unsuccessful answer marked inCloud starts the one retry, even if it carries
    // an error.
    return startCourse(avStarter(asset), SecondRule::always, std::move(callbacks), nullptr);
}

PHImageRequestID ATPhotoPickerHelper::getAVAssetWithModel(const ATPhotoItemPtr& item,
                                                          ATCloudRequestCallbacks<AVURLAssetRef> callbacks) {
    if (!item || !item->asset)
        return failWithoutAsset(item, callbacks);
    // Stricter than the plain asset variant: an error or a cancellation ends the request.
    return startCourse(avStarter(*item->asset), SecondRule::notCancelledNoError, std::move(callbacks), item);
}

PHImageRequestID ATPhotoPickerHelper::getExportSessionWithPHAsset(
    const PHAsset& asset, PHVideoRequestOptionsDeliveryMode deliveryMode, const std::string& presetName,
    ATCloudRequestCallbacks<std::shared_ptr<AVAssetExportSession>> callbacks) {
    // Both tries use the caller's delivery mode and preset, so the retry is an exact repeat.
    Starter<std::shared_ptr<AVAssetExportSession>> starter =
        [asset, deliveryMode,
         presetName](bool, PHAssetImageProgressHandler progress,
                     std::function<void(std::shared_ptr<AVAssetExportSession>, const PHImageInfo&)> answer) {
            PHVideoRequestOptions o;
            o.deliveryMode = deliveryMode;
            o.networkAccessAllowed = true;
            o.progressHandler = std::move(progress);
            return PHImageManager::defaultManager().requestExportSessionForVideo(asset, o, presetName, answer);
        };
    return startCourse(starter, SecondRule::always, std::move(callbacks), nullptr);
}

namespace {

// The running totals of one size count; the background pass and the library's answers both add to them.
struct ByteCount {
    std::mutex mutex; // guards bytes and done
    std::int64_t bytes = 0;
    std::size_t done = 0;
    std::size_t total = 0;
    std::function<void(std::string)> completion;

    // Has to be called once for each counted medium, with 0 where no size is known, because the
    // completion waits for done to reach total. With a total of 3 and lengths 100, 0 and 50, the
    // first two calls return early and the third posts the text for 150.
    void add(std::int64_t length) {
        std::int64_t sum = 0;
        {
            std::lock_guard lock(mutex);
            bytes += length;
            if (++done != total)
                return;
            sum = bytes;
        }
        // Posted after the lock is released, with the sum already copied, so the block on the main
        // queue needs neither the mutex nor this object.
        dispatch_async(dispatch_get_main_queue(), [completion = completion, sum] {
            if (completion)
                completion(ATPhotoPickerHelper::getBytesFromDataLength(sum));
        });
    }
};

// Measures the thumbnail as encoded here, not a stored file: PNG first, and JPEG at full quality
// if PNG gives no data. No image counts as 0 bytes.
std::int64_t cameraPhotoBytes(const UIImagePtr& thumb) {
    if (!thumb)
        return 0;
    auto png = UIImagePNGRepresentation(thumb);
    if (png.empty())
        png = UIImageJPEGRepresentation(thumb, 1.0);
    return static_cast<std::int64_t>(png.size());
}

// What the count reads of a record, taken on the caller's thread so the background pass touches no record.
struct CountedMedium {
    bool cameraPhoto = false;
    UIImagePtr thumb;
    std::optional<PHAsset> asset;
};

} // namespace

void ATPhotoPickerHelper::calculatePhotosBytes(const ATPhotoItemList& items,
                                               std::function<void(std::string)> completion) {
    // An empty list ends here without calling the completion, so a caller that shows a total has
    // to clear it itself.
    if (items.empty())
        return;
    std::vector<CountedMedium> media;
    media.reserve(items.size());
    // A null record still gets an entry, which later adds 0. The total therefore equals the number
    // of items passed in.
    for (const auto& item : items)
        if (item)
            media.push_back({item->type == ATPhotoItem::kCameraPhoto, item->thumbPhoto, item->asset});
        else
            media.push_back({});
    auto count = std::make_shared<ByteCount>();
    // Set before the pass is queued, since add compares against it from other threads without
    // taking it under the lock at setup.
    count->total = media.size();
    count->completion = std::move(completion);
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [media, count] {
        for (const auto& medium : media) {
            // A camera photo is measured by its thumbnail even if it has an asset; other media
            // without an asset add 0. Encoding happens on this background queue and so does not
            // hold up the main thread.
            if (medium.cameraPhoto || !medium.asset) {
                count->add(medium.cameraPhoto ? cameraPhotoBytes(medium.thumb) : 0);
                continue;
            }
            PHImageManager::defaultManager().requestImageDataForAsset(
                *medium.asset, PHImageRequestOptions{},
                [count](std::optional<std::vector<std::uint8_t>> data, UIImageOrientation, const PHImageInfo&) {
                    // An answer without data still adds 0, or the count would never complete. The
                    // captured shared pointer keeps the totals alive until the last answer is in.
                    count->add(data ? static_cast<std::int64_t>(data->size()) : 0);
                });
        }
    });
}
