// Picked library items copied into the user's folders.
#include "MainMudule/MessageModule/Chatting/IDPickedAssetExporter.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Manager/Message/IDMessageUtility.h"
#include "Classes/Network/Messaging/IDSendMessageManager.h"
#include "foundation/Dispatch.h"
#include "foundation/NSFileManager.h"
#include "media/photos/PHPhotoLibrary.h"

namespace {

// The name is appended to a folder path, so it must be one path component. A slash or ".." would
// lead to another folder, and a NUL would end the path early in C file calls.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// An item without a usable name gets one from createHashName(), built on the fallback.
std::string nameFor(const ATPhotoItem& item, const char* fallback) {
    return isPlainName(item.filename) ? item.filename : IDMessageUtility::createHashName(fallback);
}

// A size that can't be read becomes 0, so the caller can't tell it from an empty file.
std::int64_t sizeOf(const std::string& path) {
    auto size = NSFileManager::defaultManager().fileSizeAtPath(path);
    return size.ok() ? static_cast<std::int64_t>(size.value()) : 0;
}

void exportVideo(const PHAsset& asset, const ATPhotoItem& item, IDPickedAssetExporter::Completion done) {
    std::string name = nameFor(item, "video.mp4");
    std::string target = ATFileManagerHelper::videoDirectoryPathOfCurrentUser() + "/" + name;
    // Success needs both the library's flag and a file at the path it reports; that reported path,
    // not `target`, goes into the result.
    PHPhotoLibrary::sharedPhotoLibrary().exportVideo(asset, target, [name, done](bool ok, std::string path) {
        if (!ok || !NSFileManager::defaultManager().fileExistsAtPath(path)) {
            done(std::nullopt);
            return;
        }
        done(IDExportedFile{name, path, sizeOf(path)});
    });
}

// Works in three hops: the library delivers the bytes, a global queue prepares and writes them,
// and the main queue gets the completion.
void exportPicture(const PHAsset& asset, const ATPhotoItem& item, bool isOriginal,
                   IDPickedAssetExporter::Completion done) {
    std::string name = nameFor(item, "image.jpg");
    PHPhotoLibrary::sharedPhotoLibrary().requestImageData(
        asset, [name, isOriginal, done](std::optional<std::vector<std::uint8_t>> data) {
            if (!data) {
                done(std::nullopt);
                return;
            }
            // The bytes are moved into the block, so a large picture isn't copied on its way to
            // the other queue.
            dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT),
                           [name, isOriginal, done, bytes = std::move(*data)] {
                               std::vector<std::uint8_t> thumbnail;
                               auto prepared = IDSendMessageManager::preparedImageData(bytes, isOriginal, &thumbnail);
                               std::string path = IDMessageUtility::saveImageData(prepared, name);
                               bool stored = NSFileManager::defaultManager().fileExistsAtPath(path);
                               // The small copy is written only once the picture itself is stored,
                               // and its result is ignored: a missing thumbnail doesn't fail the
                               // export.
                               if (stored && !thumbnail.empty())
                                   (void)IDMessageUtility::saveSmallImageData(thumbnail, name);
                               std::optional<IDExportedFile> out;
                               // The name is read back from the saved path, so it matches the file
                               // on disk even if that differs from the name asked for.
                               if (stored)
                                   out = IDExportedFile{path.substr(path.rfind('/') + 1), path, sizeOf(path)};
                               dispatch_async(dispatch_get_main_queue(), [done, out] { done(out); });
                           });
        });
}

} // namespace

// Tries the item's own file first, then the library asset. An existing file or a missing asset is
// answered before this call returns, so a caller must be ready for `done` to run inside it.
void IDPickedAssetExporter::exportItem(const ATPhotoItem& item, bool isOriginal, Completion done) {
    if (!done)
        return;
    // A path whose file is gone falls through to a new export from the library.
    if (!item.filepath.empty() && NSFileManager::defaultManager().fileExistsAtPath(item.filepath)) {
        std::string name = item.filename.empty() ? item.filepath.substr(item.filepath.rfind('/') + 1) : item.filename;
        // A size of zero or less counts as unknown and is read from the disk.
        done(IDExportedFile{name, item.filepath, item.filesize > 0 ? item.filesize : sizeOf(item.filepath)});
        return;
    }
    auto asset = PHPhotoLibrary::sharedPhotoLibrary().fetchAssetWithLocalIdentifier(item.localIdentifier);
    if (!asset) {
        done(std::nullopt);
        return;
    }
    // Either source saying video is enough, so an item with another type still takes the video
    // path when its asset is one.
    if (item.type == ATPhotoItem::kVideo || asset->mediaType == PHAssetMediaType::video)
        exportVideo(*asset, item, std::move(done));
    else
        exportPicture(*asset, item, isOriginal, std::move(done));
}
