// The done action: the selection handed to the opener, as library references with thumbnails (reference mode) or
// as files stored in the member's folders (file mode).
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerPicListVC.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Network/Messaging/IDSendMessageManager.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerHelper.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/Dispatch.h"
#include "foundation/NSFileManager.h"
#include "foundation/Random.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/views/UIWindow.h"

#include <cstdio>
#include <optional>

namespace {

std::shared_ptr<UIView> keyWindowView() {
    UIWindow* window = UIApplication::sharedApplication().keyWindow();
    return window ? std::static_pointer_cast<UIView>(window->shared_from_this()) : nullptr;
}

std::string indexedName(std::size_t i, const std::string& type) {
    return ATPhotoPickerHelper::createHashName(std::to_string(i) + "." + type);
}

// The items still being prepared, counted on the main thread; `done` runs once the last one has answered.
// The items are prepared side by side; each prepared one takes its place in the member's numbering, so the result
// keeps the selection's order whatever order the preparations finish in.
struct FileModeRun {
    std::size_t pending = 0;
    std::size_t failed = 0;
    std::vector<ATPhotoItemPtr> slots; // by selection position; empty where an item was left out
    std::function<void(const ATPhotoItemList&, std::size_t failed)> done;
    void prepared(std::size_t index, ATPhotoItemPtr item) { slots[index] = std::move(item); }
    void leave() {
        if (pending == 0 || --pending != 0 || !done)
            return;
        ATPhotoItemList results;
        for (auto& item : slots)
            if (item)
                results.push_back(item);
        done(results, failed);
    }
};

// One photo on its way through the background steps; its record and run stay with the main thread.
struct PhotoJob {
    std::shared_ptr<FileModeRun> run;
    ATPhotoItemPtr item;
    std::vector<std::uint8_t> bytes;
};

// A photo as stored: its name, path and byte count; no path when it could not be written.
struct StoredPhoto {
    std::string name;
    std::optional<std::string> path;
    std::int64_t size = 0;
};

// The photo steps: prepared as the send line prepares library pictures (the original kept byte for byte, any other
// compressed, HEIC turned into JPEG, data too small for the rule kept as it is), stored with its small copy. Touches
// no record, so it runs on a background queue.
StoredPhoto storePhoto(std::size_t i, const std::vector<std::uint8_t>& data, bool isOriginal) {
    std::vector<std::uint8_t> small;
    auto out = IDSendMessageManager::preparedImageData(data, isOriginal, &small);
    StoredPhoto stored;
    stored.name = indexedName(i, ATPhotoPickerHelper::contentTypeForImageData(out));
    stored.path = ATPhotoPickerHelper::saveImageData(out, stored.name);
    stored.size = static_cast<std::int64_t>(out.size());
    if (stored.path && !small.empty())
        (void)ATPhotoPickerHelper::saveSmallImageData(small, stored.name);
    return stored;
}

} // namespace

void ATPhotoPickerPicListVC::bottomBarDidClickDoneBtn() {
    if (handingOff_)
        return;
    handingOff_ = true;
    if (auto window = keyWindowView())
        at_showActivityMessage(window, "正在处理...");
    if (config_->isSendWithoutOperation)
        handOffReferences();
    else
        handOffFiles();
}

void ATPhotoPickerPicListVC::handOffReferences() {
    ATPhotoItemList results;
    const bool original = manager_->isOriginal();
    std::size_t i = 0;
    for (const auto& item : manager_->selectedArray()) {
        if (original && item->asset) {
            auto resources = PHAssetResource::assetResourcesForAsset(*item->asset);
            if (!resources.empty())
                item->filesize = resources.front().fileSize;
        }
        UIImagePtr thumb = item->thumbPhoto ? item->thumbPhoto : item->previewPhoto;
        std::vector<std::uint8_t> png = thumb ? UIImagePNGRepresentation(thumb) : std::vector<std::uint8_t>{};
        if (item->type == ATPhotoItem::kVideo) {
            char base[32];
            std::snprintf(base, sizeof base, "video_%u", Random::next() % 1000);
            std::string name = ATPhotoPickerHelper::createHashName(base) + ".mp4";
            if (!png.empty())
                (void)ATPhotoPickerHelper::saveSmallImageData(png, name.substr(0, name.size() - 4) + ".PNG");
            item->filename = name;
        } else {
            std::string name = indexedName(i, ATPhotoPickerHelper::contentTypeForImageData(png));
            if (!png.empty())
                (void)ATPhotoPickerHelper::saveSmallImageData(png, name);
            item->filename = name;
        }
        results.push_back(item);
        ++i;
    }
    finishHandOff(results, false);
}

void ATPhotoPickerPicListVC::handOffFiles() {
    auto run = std::make_shared<FileModeRun>();
    auto weak = weakSelf(this);
    run->done = [weak](const ATPhotoItemList& results, std::size_t failed) {
        auto self = weak.lock();
        if (!self)
            return;
        if (failed > 0)
            if (auto window = keyWindowView())
                at_showMessage(window, failed == 1 ? "1个文件未能保存" : std::to_string(failed) + "个文件未能保存",
                               1.5);
        self->finishHandOff(results, true);
    };
    const ATPhotoItemList selection = manager_->selectedArray();
    if (selection.empty()) {
        finishHandOff({}, true);
        return;
    }
    run->pending = selection.size();
    run->slots.resize(selection.size());
    const bool original = manager_->isOriginal();
    std::size_t i = 0;
    for (const auto& item : selection) {
        const std::size_t index = i++;
        if (!item->filepath.empty() && NSFileManager::defaultManager().fileExistsAtPath(item->filepath)) {
            run->prepared(index, item);
            run->leave();
            continue;
        }
        auto failed = [run](const PHImageInfo&) {
            ++run->failed;
            run->leave();
        };
        if (item->type == ATPhotoItem::kVideo && item->asset) {
            ATPhotoPickerHelper::getExportSessionWithPHAsset(
                *item->asset, PHVideoRequestOptionsDeliveryMode::automatic, AVAssetExportPreset960x540,
                {nullptr, nullptr,
                 [run, item, index](std::shared_ptr<AVAssetExportSession> session) {
                     std::string name = ATPhotoPickerHelper::createHashName("video_" + std::to_string(index)) + ".mp4";
                     std::string path = ATFileManagerHelper::videoDirectoryPathOfCurrentUser() + "/" + name;
                     auto& fm = NSFileManager::defaultManager();
                     if (fm.fileExistsAtPath(path))
                         (void)fm.removeItemAtPath(path);
                     session->outputURL = path;
                     session->outputFileType = AVFileTypeMPEG4;
                     session->shouldOptimizeForNetworkUse = true;
                     session->exportAsynchronouslyWithCompletionHandler([run, item, index, session, name, path] {
                         dispatch_async(dispatch_get_main_queue(), [run, item, index, session, name, path] {
                             auto size = NSFileManager::defaultManager().fileSizeAtPath(path);
                             if (session->status() == AVAssetExportSessionStatus::completed && size.ok()) {
                                 item->filepath = path;
                                 item->filename = name;
                                 item->filesize = static_cast<std::int64_t>(size.value());
                                 run->prepared(index, item);
                             } else {
                                 ++run->failed;
                             }
                             run->leave();
                         });
                     });
                 },
                 failed});
            continue;
        }
        // Photos are decoded, compressed and stored side by side off the main thread; the records and the result
        // list are touched, and let go, on the main thread only.
        auto prepare = [run, item, index, original](ATImageData data) {
            auto job = std::make_shared<PhotoJob>(PhotoJob{run, item, std::move(data.data)});
            dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [job, index, original] {
                StoredPhoto stored = storePhoto(index, job->bytes, original);
                job->bytes = {};
                dispatch_async(dispatch_get_main_queue(), [job, stored, index] {
                    if (stored.path) {
                        job->item->filename = stored.name;
                        job->item->filesize = stored.size;
                        job->item->filepath = *stored.path;
                        job->run->prepared(index, job->item);
                    } else {
                        ++job->run->failed;
                    }
                    auto run = std::move(job->run);
                    job->item.reset();
                    run->leave();
                });
            });
        };
        ATPhotoPickerHelper::getImageDataWithModel(item, {nullptr, nullptr, prepare, failed});
    }
}

void ATPhotoPickerPicListVC::finishHandOff(const ATPhotoItemList& results, bool fileMode) {
    auto keep = strongSelf(this);
    if (auto window = keyWindowView())
        at_hideHUD(window);
    if (auto d = delegate.lock()) {
        if (fileMode)
            d->photoPickerFinishSelectPhotos(results);
        else
            d->photoPickerFinishSelectPhotosWithoutOperation(results, manager_->isOriginal());
    }
    handingOff_ = false;
    close();
}
