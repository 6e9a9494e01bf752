// Requests for the pictures, data and videos of library assets.
#include "media/photos/PHImageManager.h"

#include "foundation/NSFileManager.h"
#include "foundation/RunLoop.h"
#include "media/photos/PHImageDecoder.h"
#include "media/video/CMTime.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sys/stat.h>

namespace {

// Runs each request as a shared Request that stays in requests_ until it is answered or cancelled.
// An asynchronous request goes from begin through whenLocal, which may simulate a cloud download
// in timed steps on the main run loop, to decoding on the concurrent queue_, and then back to the
// main queue, where finish drops it and the handler is called. A synchronous image request does
// all this in the caller's thread, without whenLocal. mutex_ guards the request map, the next
// number, the download rate and the planned failures; it is released before handlers run.
constexpr double kDownloadStep = 0.1;              // seconds of the clock per progress report
constexpr std::uint32_t kCloudPreviewSide = 512;   // thumbnail requests up to this side see a cloud asset's preview
constexpr std::uint32_t kThumbnailSide = 512;      // requests up to this side are thumbnails
constexpr std::uint32_t kKeptThumbnailSide = 256;  // the library keeps a picture this small of each photo shown
constexpr std::size_t kExifHeadBytes = 128 * 1024; // a JFIF and an EXIF segment (64 KB at most each) and the tables

// 0 means full size to the decoder, and a target with either side zero or negative gives it.
// Otherwise the larger target side becomes the wanted shorter side of the picture, so the picture
// covers the target whatever its shape: 100x150.2 gives 151.
std::uint32_t minSideFor(CGSize target) {
    if (target.width <= 0 || target.height <= 0)
        return 0;
    return static_cast<std::uint32_t>(std::ceil(std::max(target.width, target.height)));
}

// The picture with its shorter side about `side` pixels (unchanged when it is not larger).
UIImagePtr scaledDown(const UIImagePtr& image, std::uint32_t side) {
    CGSize size = image->size();
    double shorter = std::min(size.width, size.height);
    if (shorter <= side || shorter <= 0)
        return image;
    // For 1200x800 and side 200, f is 0.25 and the result is 300x200.
    double f = side / shorter;
    auto small = image->resizedImage(CGSizeMake(std::ceil(size.width * f), std::ceil(size.height * f)), 1);
    return small ? small : image;
}

// Where the library keeps the small picture of an asset's file as it is now (its size and time in the name, so a
// changed file gets a new one); empty when the file cannot be looked at.
std::string keptThumbnailPath(const PHAsset& asset) {
    struct stat st {};
    if (::stat(asset.path.c_str(), &st) != 0)
        return {};
    // 96 bytes are enough: 16 hex digits, two numbers of at most 20 characters, two dashes and
    // ".jpg" make 62. A file of 2048 bytes changed at 5 s and 7 ns ends in "-2048-5000000007.jpg".
    char name[96];
    std::snprintf(name, sizeof name, "%016zx-%lld-%lld.jpg", std::hash<std::string>{}(asset.localIdentifier),
                  static_cast<long long>(st.st_size),
                  static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec);
    return PHPhotoLibrary::sharedPhotoLibrary().folder() + "/.thumbnails/" + name;
}

// Results are ignored on purpose: when the picture cannot be stored, the next request merely
// decodes the photo again. The write is atomic because decodes run in parallel, and another one
// may read the same path meanwhile.
void keep(const std::string& kept, const UIImagePtr& image) {
    auto& fm = NSFileManager::defaultManager();
    (void)fm.createDirectoryAtPath(kept.substr(0, kept.rfind('/')));
    (void)fm.writeAtomically(kept, UIImageJPEGRepresentation(image, 0.9));
}

// The first `limit` bytes of a file (all of it when shorter); empty when it cannot be read.
std::vector<std::uint8_t> headOf(const std::string& path, std::size_t limit) {
    std::vector<std::uint8_t> head(limit);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return {};
    // Cuts the buffer to what was really read, so a short file leaves no tail of zeros and a
    // failed read gives an empty head.
    head.resize(std::fread(head.data(), 1, limit, f));
    std::fclose(f);
    return head;
}

// A photo's thumbnail: from the kept small picture; else from the preview the camera embedded in the file's EXIF
// block when it is large enough (read from the file's head alone); else decoded from the whole file at a reduced
// size (a JPEG's whole entropy coding has to be read at any scale, which costs about half a full decode). A decoded
// thumbnail is kept for the next requests, as a phone's library keeps them, and so is an embedded preview that
// covers the kept size: a kept picture serves every thumbnail request.
UIImagePtr decodeThumbnail(const PHAsset& asset, std::uint32_t minSide) {
    auto& fm = NSFileManager::defaultManager();
    const std::string kept = keptThumbnailPath(asset);
    // A kept picture that is missing or no longer decodes is no error; control falls through to
    // the preview and then to the whole file, which may write it again.
    if (!kept.empty())
        if (auto small = fm.contentsAtPath(kept); small.ok())
            if (auto image = PHImageDecoder::decode(small.value(), minSide))
                return image;
    if (auto preview = PHImageDecoder::decodeEmbeddedThumbnail(headOf(asset.path, kExifHeadBytes), minSide)) {
        const CGSize size = preview->size();
        // A preview can be large enough for this request yet too small for later ones. With
        // minSide 100, a preview whose shorter side is 120 is returned but not kept, since a later
        // request for 200 would be served from it.
        if (std::min(size.width, size.height) >= kKeptThumbnailSide && !kept.empty())
            keep(kept, preview);
        return preview;
    }
    auto bytes = fm.contentsAtPath(asset.path);
    if (!bytes.ok())
        return nullptr;
    // Decodes for the kept size rather than for minSide, so that the stored picture also serves
    // larger thumbnail requests. decodeAsset calls this function only for sides up to
    // kKeptThumbnailSide, so the result covers the request too, if the photo has the pixels.
    auto image = PHImageDecoder::decode(bytes.value(), kKeptThumbnailSide);
    if (image && !kept.empty())
        keep(kept, image);
    return image;
}

// The blocking decode behind image and live photo requests; nullptr means unreadable. Videos give
// their first frame, photos with a small minSide go through the kept thumbnails, and the rest,
// including minSide 0 for full size, are decoded from the whole file.
UIImagePtr decodeAsset(const PHAsset& asset, std::uint32_t minSide) {
    if (asset.mediaType == PHAssetMediaType::video) {
        auto generator = AVAssetImageGenerator::assetImageGeneratorWithAsset(AVURLAsset::URLAssetWithURL(asset.path));
        generator->appliesPreferredTrackTransform = true;
        // The box is twice minSide because it bounds the longer side of the frame: at minSide 256,
        // a 16:9 frame fitted into 512x512 is 512x288, whose shorter side still covers 256. Frames
        // longer than 2:1 come out smaller than minSide on the shorter side.
        if (minSide > 0)
            generator->maximumSize = CGSizeMake(minSide * 2.0, minSide * 2.0);
        auto frame = generator->copyCGImageAtTime(CMTimeMakeWithSeconds(0, 600));
        return frame.ok() ? frame.value() : nullptr;
    }
    if (minSide > 0 && minSide <= kKeptThumbnailSide)
        return decodeThumbnail(asset, minSide);
    auto bytes = NSFileManager::defaultManager().contentsAtPath(asset.path);
    if (!bytes.ok())
        return nullptr;
    return PHImageDecoder::decode(bytes.value(), minSide);
}

} // namespace

// Shared by requests_ and the blocks working for the request, so it outlives its removal from the
// map. `cancelled` is atomic because the image queue reads it while another thread may set it.
// answerCancelled holds the caller's handler in a form that needs no knowledge of the kind of
// request, so one cancel method serves them all.
struct PHImageManager::Request {
    PHImageRequestID id = PHInvalidImageRequestID;
    std::atomic<bool> cancelled{false};
    std::function<void(const PHImageInfo&)> answerCancelled;
    PHImageInfo info() const {
        PHImageInfo i;
        i.requestID = id;
        return i;
    }
};

// Gives exactly one resource; a file whose size cannot be read is listed with size 0.
std::vector<PHAssetResource> PHAssetResource::assetResourcesForAsset(const PHAsset& asset) {
    auto size = NSFileManager::defaultManager().fileSizeAtPath(asset.path);
    return {PHAssetResource{asset.filename, size.ok() ? static_cast<std::int64_t>(size.value()) : 0}};
}

// The manager is never destroyed, so blocks still queued or waiting in the run loop can use the
// `this` they captured.
PHImageManager& PHImageManager::defaultManager() {
    static PHImageManager* manager = new PHImageManager();
    return *manager;
}

// The queue is concurrent, so requests may be answered in another order than they were made.
PHImageManager::PHImageManager()
    : queue_(dispatch_queue_create("com.quillory.photos.images", DISPATCH_QUEUE_CONCURRENT)) {}

// Registers the request before any work starts, so that it can be cancelled from then on. The
// caller sets answerCancelled next.
PHImageManager::RequestPtr PHImageManager::begin() {
    auto r = std::make_shared<Request>();
    std::lock_guard lock(mutex_);
    r->id = nextID_++;
    if (nextID_ <= 0)
        nextID_ = 1;
    requests_[r->id] = r;
    return r;
}

// Erasing an absent number does nothing, so this is harmless after a cancel has removed the
// request. Callers run it before the final handler: a handler that asks for the pending count or
// cancels its own number finds the request gone.
void PHImageManager::finish(const RequestPtr& request) {
    std::lock_guard lock(mutex_);
    requests_.erase(request->id);
}

std::size_t PHImageManager::pendingRequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

// Unknown, answered or already cancelled numbers are ignored. The request leaves the map at once,
// but the handler gets its answer later, on the main queue, with `cancelled` set. Work under way
// is not interrupted; its blocks see the flag and drop their result.
void PHImageManager::cancelImageRequest(PHImageRequestID requestID) {
    RequestPtr r;
    {
        std::lock_guard lock(mutex_);
        auto it = requests_.find(requestID);
        if (it == requests_.end())
            return;
        r = it->second;
        requests_.erase(it);
    }
    // exchange returns the former value, so only the first cancel sends an answer.
    if (r->cancelled.exchange(true))
        return;
    dispatch_async(dispatch_get_main_queue(), [r] {
        if (!r->answerCancelled)
            return;
        auto info = r->info();
        info.cancelled = true;
        r->answerCancelled(info);
    });
}

void PHImageManager::setCloudDownloadRate(double bytesPerSecond) {
    std::lock_guard lock(mutex_);
    // Zero or negative rates are ignored and the former rate stays, since a download with no rate
    // would never reach its end.
    rate_ = bytesPerSecond > 0 ? bytesPerSecond : rate_;
}

// Plans one failure for the asset: its next download fails once the done part reaches `fraction`,
// and the entry is then used up. A fraction of 0 fails at the first step; setting it again
// replaces the earlier value.
void PHImageManager::failNextCloudDownload(const std::string& localIdentifier, double fraction) {
    std::lock_guard lock(mutex_);
    failures_[localIdentifier] = fraction;
}

// Calls `ready` once the asset's file is local, or `fail` when it cannot be. For a local asset
// `ready` runs at once, inside this call; in the other cases the answer comes through the main
// queue or run loop, after the request method can return its number.
void PHImageManager::whenLocal(const RequestPtr& request, const PHAsset& asset, bool networkAccessAllowed,
                               const PHAssetImageProgressHandler& progress,
                               std::function<void(const PHImageInfo&)> fail, Deliver ready) {
    if (!asset.isCloudPlaceholder) {
        ready(request);
        return;
    }
    if (!networkAccessAllowed) {
        dispatch_async(dispatch_get_main_queue(), [this, request, fail] {
            if (request->cancelled)
                return;
            finish(request);
            auto info = request->info();
            info.inCloud = true;
            fail(info);
        });
        return;
    }
    auto size = NSFileManager::defaultManager().fileSizeAtPath(asset.path);
    // At least 1, so that the division in downloadStep works for an empty file. An unreadable size
    // also counts as 1; the copy at the end then decides whether the download succeeds.
    double total = size.ok() ? std::max<double>(1, double(size.value())) : 1;
    RunLoop::main().post([this, request, asset, total, progress, fail, ready] {
        downloadStep(request, asset, 0, total, progress, fail, ready);
    });
}

// One tick of the simulated download; it posts itself again until the file is complete, fails or
// is cancelled. At 1,000,000 bytes per second a tick adds 100,000: a file of 250,000 bytes passes
// 0, 0.4, 0.8 and 1 (1.2 capped), with progress reported for the last three. Rate and planned
// failure are looked up at each tick, so changes reach downloads already running.
void PHImageManager::downloadStep(const RequestPtr& request, PHAsset asset, double done, double total,
                                  PHAssetImageProgressHandler progress, std::function<void(const PHImageInfo&)> fail,
                                  Deliver ready) {
    if (request->cancelled)
        return;
    double rate;
    std::optional<double> failAt;
    {
        std::lock_guard lock(mutex_);
        rate = rate_;
        if (auto it = failures_.find(asset.localIdentifier); it != failures_.end())
            failAt = it->second;
    }
    double fraction = std::min(1.0, done / total);
    // Tested before progress and completion: the failing step reports no progress, and a failure
    // planned at 1 still prevents the file from being stored.
    if (failAt && fraction >= *failAt) {
        {
            std::lock_guard lock(mutex_);
            failures_.erase(asset.localIdentifier);
        }
        finish(request);
        auto info = request->info();
        info.inCloud = true;
        info.error = "The network connection was lost.";
        fail(info);
        return;
    }
    if (progress && done > 0)
        progress(fraction);
    if (fraction >= 1) {
        auto& library = PHPhotoLibrary::sharedPhotoLibrary();
        std::string target = library.folder() + "/" + asset.localIdentifier;
        auto& fm = NSFileManager::defaultManager();
        (void)fm.createDirectoryAtPath(target.substr(0, target.rfind('/')));
        // Starts from the existing record so that its other fields survive; only the cloud flag is
        // cleared.
        auto record = library.assetRecord(asset.localIdentifier).value_or(PHPhotoLibrary::AssetRecord{});
        record.cloud = false;
        // The order matters: the record is written only after the copy succeeded, so an asset is
        // not marked local without its file.
        if (!fm.copyItemAtPath(asset.path, target).ok() || !library.setAssetRecord(asset.localIdentifier, record)) {
            finish(request);
            auto info = request->info();
            info.inCloud = true;
            info.error = "The asset could not be stored.";
            fail(info);
            return;
        }
        asset.path = target;
        asset.isCloudPlaceholder = false;
        // `ready` receives the request but not the new path, so the callers' blocks look the asset
        // up again by its identifier.
        ready(request);
        return;
    }
    // The delay stands for transfer time, and `done` grows by the bytes that the rate read above
    // allows in one step.
    RunLoop::main().postAfter(kDownloadStep, [this, request, asset, done, total, rate, progress, fail, ready] {
        downloadStep(request, asset, done + rate * kDownloadStep, total, progress, fail, ready);
    });
}

// The handler may be called twice when the delivery mode is opportunistic: first with a degraded
// picture, then with the final answer. The content mode is not used, because minSideFor already
// asks for a picture that covers the target.
PHImageRequestID PHImageManager::requestImageForAsset(const PHAsset& asset, CGSize targetSize, PHImageContentMode,
                                                      const PHImageRequestOptions& options, ImageHandler handler) {
    auto request = begin();
    request->answerCancelled = [handler](const PHImageInfo& info) {
        if (handler)
            handler(nullptr, info);
    };
    const std::uint32_t minSide = minSideFor(targetSize);
    // Answers before returning, so the number returned belongs to a request already finished.
    // whenLocal is not used here because its download needs turns of the main run loop, which a
    // waiting caller may be holding up.
    if (options.synchronous) {
        auto info = request->info();
        UIImagePtr image;
        if (asset.isCloudPlaceholder && !options.networkAccessAllowed)
            info.inCloud = true;
        else
            image = decodeAsset(asset, minSide);
        // A picture left in the cloud is reported by inCloud alone; the error is for files that
        // were tried and failed.
        if (!image && !info.inCloud)
            info.error = "The picture could not be read.";
        finish(request);
        if (handler)
            handler(image, info);
        return request->id;
    }
    auto fail = [handler](const PHImageInfo& info) {
        if (handler)
            handler(nullptr, info);
    };
    const bool twoSteps = options.deliveryMode == PHImageRequestOptionsDeliveryMode::opportunistic;
    // The device keeps small previews of cloud-only assets: a thumbnail request gets one, degraded, before the
    // answer that the full picture lies in the cloud.
    if (asset.isCloudPlaceholder && !options.networkAccessAllowed && twoSteps && minSide > 0 &&
        minSide <= kCloudPreviewSide) {
        dispatch_async(queue_, [this, request, asset, handler, fail] {
            // The side passed is 128 for any request that gets here (512 / 4), which sends photos
            // down the kept thumbnail path.
            auto preview = decodeAsset(asset, std::min<std::uint32_t>(kCloudPreviewSide / 4, 128));
            dispatch_async(dispatch_get_main_queue(), [this, request, preview, handler, fail] {
                if (request->cancelled)
                    return;
                auto info = request->info();
                info.inCloud = true;
                if (preview && handler) {
                    info.degraded = true;
                    handler(preview, info);
                    // The same info serves the closing answer, so the flag is taken back: the
                    // handler sees the preview as degraded, then a null picture that is not
                    // degraded, both with inCloud set.
                    info.degraded = false;
                }
                finish(request);
                fail(info);
            });
        });
        return request->id;
    }
    whenLocal(request, asset, options.networkAccessAllowed, options.progressHandler, fail,
              [this, asset, minSide, twoSteps, handler](const RequestPtr& r) {
                  // `asset` was captured before any download, so its cloud flag and path may be
                  // out of date. Coming here with the flag set means the download has finished,
                  // and the fresh record carries the local path.
                  PHAsset local = asset;
                  if (local.isCloudPlaceholder)
                      if (auto fresh =
                              PHPhotoLibrary::sharedPhotoLibrary().fetchAssetWithLocalIdentifier(asset.localIdentifier))
                          local = *fresh;
                  dispatch_async(queue_, [this, r, local, minSide, twoSteps, handler] {
                      auto deliverDegraded = [r, handler](UIImagePtr quick) {
                          dispatch_async(dispatch_get_main_queue(), [r, quick, handler] {
                              if (r->cancelled || !quick || !handler)
                                  return;
                              auto info = r->info();
                              info.degraded = true;
                              handler(quick, info);
                          });
                      };
                      // Very small requests get one answer only, and so does full size, where
                      // minSide is 0.
                      const bool degradedPass = twoSteps && minSide > 32;
                      // A quarter of the side, at least 16: a request for 1000 gets a quick
                      // picture of 250, one for 40 gets 16.
                      const std::uint32_t quickSide = std::max<std::uint32_t>(16, minSide / 4);
                      // A thumbnail's quick picture costs a JPEG's whole entropy decoding again (libjpeg scales
                      // down to an eighth at most), so it is made from the final picture instead.
                      const bool fromFinal = degradedPass && minSide <= kThumbnailSide;
                      // Above 512 the quick picture is decoded by itself and sent before the long
                      // decode starts, so that something can be shown meanwhile.
                      if (degradedPass && !fromFinal)
                          deliverDegraded(decodeAsset(local, quickSide));
                      // Skips the costly decode once cancelled. The null picture is not mistaken
                      // for a read error, since the block below checks the flag before it answers.
                      auto image = r->cancelled ? nullptr : decodeAsset(local, minSide);
                      // Sent to the main queue ahead of the final answer; that queue runs blocks
                      // in order, so the degraded picture still arrives first.
                      if (fromFinal && image)
                          deliverDegraded(scaledDown(image, quickSide));
                      dispatch_async(dispatch_get_main_queue(), [this, r, image, handler] {
                          if (r->cancelled)
                              return;
                          finish(r);
                          auto info = r->info();
                          if (!image)
                              info.error = "The picture could not be read.";
                          if (handler)
                              handler(image, info);
                      });
                  });
              });
    return request->id;
}

// Gives the file's bytes unchanged, with their orientation beside them. Videos and assets that
// have vanished give no data and an error.
PHImageRequestID PHImageManager::requestImageDataForAsset(const PHAsset& asset, const PHImageRequestOptions& options,
                                                          DataHandler handler) {
    auto request = begin();
    request->answerCancelled = [handler](const PHImageInfo& info) {
        if (handler)
            handler(std::nullopt, UIImageOrientation::up, info);
    };
    auto fail = [handler](const PHImageInfo& info) {
        if (handler)
            handler(std::nullopt, UIImageOrientation::up, info);
    };
    whenLocal(request, asset, options.networkAccessAllowed, options.progressHandler, fail,
              [this, asset, handler](const RequestPtr& r) {
                  std::string id = asset.localIdentifier;
                  dispatch_async(queue_, [this, r, id, handler] {
                      // Looked up on the queue rather than taken from the captured asset: after a
                      // download this gives the stored file's path, and an asset removed meanwhile
                      // gives nothing.
                      auto local = PHPhotoLibrary::sharedPhotoLibrary().fetchAssetWithLocalIdentifier(id);
                      std::optional<std::vector<std::uint8_t>> data;
                      if (local && local->mediaType == PHAssetMediaType::image && !local->isCloudPlaceholder)
                          if (auto bytes = NSFileManager::defaultManager().contentsAtPath(local->path); bytes.ok())
                              data = std::move(bytes.value());
                      UIImageOrientation orientation =
                          data ? PHImageDecoder::exifOrientation(*data) : UIImageOrientation::up;
                      dispatch_async(dispatch_get_main_queue(), [this, r, data, orientation, handler] {
                          if (r->cancelled)
                              return;
                          finish(r);
                          auto info = r->info();
                          if (!data)
                              info.error = "The asset's data could not be read.";
                          if (handler)
                              handler(data, orientation, info);
                      });
                  });
              });
    return request->id;
}

// Pairs a decoded still with the path of its video, which is passed on without being opened. The
// still alone decides success: if it cannot be decoded, the handler gets nullptr and an error.
PHImageRequestID PHImageManager::requestLivePhotoForAsset(const PHAsset& asset, CGSize targetSize, PHImageContentMode,
                                                          const PHLivePhotoRequestOptions& options,
                                                          LivePhotoHandler handler) {
    auto request = begin();
    request->answerCancelled = [handler](const PHImageInfo& info) {
        if (handler)
            handler(nullptr, info);
    };
    // A failed request and a cancelled one are answered alike, with a null result; only the info
    // tells them apart.
    auto fail = request->answerCancelled;
    const std::uint32_t minSide = minSideFor(targetSize);
    whenLocal(request, asset, options.networkAccessAllowed, options.progressHandler, fail,
              [this, asset, minSide, handler](const RequestPtr& r) {
                  std::string id = asset.localIdentifier;
                  dispatch_async(queue_, [this, r, id, minSide, handler] {
                      auto local = PHPhotoLibrary::sharedPhotoLibrary().fetchAssetWithLocalIdentifier(id);
                      std::shared_ptr<PHLivePhoto> live;
                      if (local && !local->isCloudPlaceholder)
                          if (auto still = decodeAsset(*local, minSide))
                              live = std::make_shared<PHLivePhoto>(PHLivePhoto{still, local->pairedVideoPath});
                      dispatch_async(dispatch_get_main_queue(), [this, r, live, handler] {
                          if (r->cancelled)
                              return;
                          finish(r);
                          auto info = r->info();
                          if (!live)
                              info.error = "The live photo could not be read.";
                          if (handler)
                              handler(live, info);
                      });
                  });
              });
    return request->id;
}

// Opens the video on the queue but judges it on the main queue: an asset that exists yet is not
// readable reaches the handler as nullptr with an error, so a non-null result is a readable one.
PHImageRequestID PHImageManager::requestAVAssetForVideo(const PHAsset& asset, const PHVideoRequestOptions& options,
                                                        AVAssetHandler handler) {
    auto request = begin();
    request->answerCancelled = [handler](const PHImageInfo& info) {
        if (handler)
            handler(nullptr, info);
    };
    auto fail = request->answerCancelled;
    whenLocal(request, asset, options.networkAccessAllowed, options.progressHandler, fail,
              [this, asset, handler](const RequestPtr& r) {
                  std::string id = asset.localIdentifier;
                  dispatch_async(queue_, [this, r, id, handler] {
                      auto local = PHPhotoLibrary::sharedPhotoLibrary().fetchAssetWithLocalIdentifier(id);
                      AVURLAssetRef av;
                      if (local && local->mediaType == PHAssetMediaType::video && !local->isCloudPlaceholder)
                          av = AVURLAsset::URLAssetWithURL(local->path);
                      dispatch_async(dispatch_get_main_queue(), [this, r, av, handler] {
                          if (r->cancelled)
                              return;
                          finish(r);
                          auto info = r->info();
                          if (!av || !av->isReadable())
                              info.error = "The video could not be read.";
                          if (handler)
                              handler(av && av->isReadable() ? av : nullptr, info);
                      });
                  });
              });
    return request->id;
}

// Wraps the video request, so download, cancelling and numbering are shared with it, and the
// number returned cancels this request too. The session is made in the inner handler, once the
// video is local.
PHImageRequestID PHImageManager::requestExportSessionForVideo(const PHAsset& asset,
                                                              const PHVideoRequestOptions& options,
                                                              const std::string& exportPreset, ExportHandler handler) {
    PHVideoRequestOptions avOptions = options;
    return requestAVAssetForVideo(asset, avOptions, [handler, exportPreset](AVURLAssetRef av, const PHImageInfo& info) {
        std::shared_ptr<AVAssetExportSession> session;
        PHImageInfo out = info;
        // Without a video the session stays null, and the info passes through with its own error,
        // cloud or cancelled mark. The preset error is set only when a readable video gave no
        // session.
        if (av) {
            session = AVAssetExportSession::exportSessionWithAsset(av, exportPreset);
            if (!session)
                out.error = "No export session for the preset.";
        }
        if (handler)
            handler(session, out);
    });
}
