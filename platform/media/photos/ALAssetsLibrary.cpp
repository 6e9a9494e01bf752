#include "media/photos/ALAssetsLibrary.h"

#include "foundation/Dispatch.h"
#include "foundation/NSFileManager.h"
#include "media/photos/PHPhotoLibrary.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <sys/stat.h>

namespace {

std::string freshName(const std::string& extension) {
    static std::atomic<unsigned> sequence{0};
    const auto now =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return "IMG_" + std::to_string(now) + "_" + std::to_string(++sequence) + "." + extension;
}

std::string extensionOfType(const std::string& type) {
    if (type == "PNG")
        return "png";
    if (type == "GIF")
        return "gif";
    if (type == "HEIC")
        return "heic";
    if (type == "TIFF")
        return "tiff";
    return "jpg";
}

// Bytes whose leading bytes name a picture kind ("JPG" is the answer for anything unknown).
bool looksLikePicture(const std::vector<std::uint8_t>& data) {
    return PHPhotoLibrary::contentTypeForImageData(data) != "JPG";
}

void finish(const ALAssetsLibrary::WriteCompletion& completion, std::string id, std::optional<std::string> error) {
    dispatch_async(dispatch_get_main_queue(), [completion, id = std::move(id), error = std::move(error)] {
        if (completion)
            completion(id, error);
    });
}

} // namespace

void ALAssetsLibrary::writeImageDataToSavedPhotosAlbum(std::vector<std::uint8_t> data, WriteCompletion completion) {
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT),
                   [data = std::move(data), completion = std::move(completion)] {
                       if (!looksLikePicture(data))
                           return finish(completion, {}, std::string("not a picture"));
                       const auto name = freshName(extensionOfType(PHPhotoLibrary::contentTypeForImageData(data)));
                       auto id = PHPhotoLibrary::sharedPhotoLibrary().addAsset(name, data);
                       if (!id)
                           return finish(completion, {}, std::string("the photo library could not be written"));
                       finish(completion, *id, std::nullopt);
                   });
}

void ALAssetsLibrary::writeVideoAtPathToSavedPhotosAlbum(const std::string& path, WriteCompletion completion) {
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT),
                   [path, completion = std::move(completion)] {
                       struct stat st {};
                       if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
                           return finish(completion, {}, std::string("no video file"));
                       auto bytes = NSFileManager::defaultManager().contentsAtPath(path);
                       if (!bytes.ok())
                           return finish(completion, {}, std::string("the video could not be read"));
                       const auto dot = path.find_last_of("./");
                       std::string ext = dot != std::string::npos && path[dot] == '.' ? path.substr(dot + 1) : "mp4";
                       for (char c : ext)
                           if (!std::isalnum(static_cast<unsigned char>(c)))
                               ext = "mp4";
                       auto id = PHPhotoLibrary::sharedPhotoLibrary().addAsset(freshName(ext), bytes.value());
                       if (!id)
                           return finish(completion, {}, std::string("the photo library could not be written"));
                       finish(completion, *id, std::nullopt);
                   });
}
