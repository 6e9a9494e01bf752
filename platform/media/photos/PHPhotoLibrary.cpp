// A folder that stands for the photo library.
#include "media/photos/PHPhotoLibrary.h"

#include "foundation/NSFileManager.h"
#include "foundation/Sandbox.h"

#include <algorithm>
#include <cctype>

namespace {

bool isVideoName(const std::string& name) {
    auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == "mp4" || ext == "mov" || ext == "m4v";
}

bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

PHPhotoLibrary& PHPhotoLibrary::sharedPhotoLibrary() {
    static PHPhotoLibrary* library = new PHPhotoLibrary();
    return *library;
}

PHPhotoLibrary::PHPhotoLibrary() : queue_(dispatch_queue_create("com.quillory.photos.read")) {}

void PHPhotoLibrary::setFolder(std::string folder) {
    std::lock_guard lock(mutex_);
    folder_ = std::move(folder);
}

std::string PHPhotoLibrary::folder() const {
    std::lock_guard lock(mutex_);
    return folder_.empty() ? Sandbox::home() + "/Media/Photos" : folder_;
}

std::optional<PHAsset> PHPhotoLibrary::fetchAssetWithLocalIdentifier(const std::string& localIdentifier) const {
    if (!isPlainName(localIdentifier))
        return std::nullopt;
    std::string path = folder() + "/" + localIdentifier;
    bool isDirectory = false;
    if (!NSFileManager::defaultManager().fileExistsAtPath(path, isDirectory) || isDirectory)
        return std::nullopt;
    return PHAsset{localIdentifier, isVideoName(localIdentifier) ? PHAssetMediaType::video : PHAssetMediaType::image,
                   path};
}

std::optional<std::string> PHPhotoLibrary::addAsset(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    if (!isPlainName(name))
        return std::nullopt;
    auto& fm = NSFileManager::defaultManager();
    (void)fm.createDirectoryAtPath(folder());
    if (!fm.writeAtomically(folder() + "/" + name, bytes).ok())
        return std::nullopt;
    return name;
}

void PHPhotoLibrary::requestImageData(const PHAsset& asset, DataCompletion completion) {
    dispatch_async(queue_, [asset, completion = std::move(completion)] {
        std::optional<std::vector<std::uint8_t>> data;
        if (auto bytes = NSFileManager::defaultManager().contentsAtPath(asset.path); bytes.ok())
            data = std::move(bytes.value());
        dispatch_async(dispatch_get_main_queue(), [completion, data] {
            if (completion)
                completion(data);
        });
    });
}

void PHPhotoLibrary::exportVideo(const PHAsset& asset, const std::string& destinationPath,
                                 ExportCompletion completion) {
    dispatch_async(queue_, [asset, destinationPath, completion = std::move(completion)] {
        auto& fm = NSFileManager::defaultManager();
        if (fm.fileExistsAtPath(destinationPath))
            (void)fm.removeItemAtPath(destinationPath);
        bool ok = asset.mediaType == PHAssetMediaType::video && fm.copyItemAtPath(asset.path, destinationPath).ok();
        dispatch_async(dispatch_get_main_queue(), [completion, ok, destinationPath] {
            if (completion)
                completion(ok, destinationPath);
        });
    });
}

std::string PHPhotoLibrary::contentTypeForImageData(const std::vector<std::uint8_t>& d) {
    if (d.size() >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF)
        return "JPEG";
    if (d.size() >= 8 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G')
        return "PNG";
    if (d.size() >= 3 && d[0] == 'G' && d[1] == 'I' && d[2] == 'F')
        return "GIF";
    if (d.size() >= 4 && ((d[0] == 'I' && d[1] == 'I' && d[2] == 42 && d[3] == 0) ||
                          (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && d[3] == 42)))
        return "TIFF";
    if (d.size() >= 12 && d[4] == 'f' && d[5] == 't' && d[6] == 'y' && d[7] == 'p') {
        std::string brand(d.begin() + 8, d.begin() + 12);
        if (brand == "heic" || brand == "heix" || brand == "hevc" || brand == "hevx" || brand == "mif1" ||
            brand == "msf1")
            return "HEIC";
    }
    return "JPG";
}
