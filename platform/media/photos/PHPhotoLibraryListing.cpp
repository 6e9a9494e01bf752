// The library's still images by creation date.
#include "media/photos/PHPhotoLibrary.h"

#include "foundation/NSFileManager.h"

#include <algorithm>
#include <sys/stat.h>
#include <sys/time.h>

namespace {

// A file whose status cannot be read gives 0, which puts it last in a newest-first list. The
// nanoseconds become the fraction, so files changed within one second still sort apart.
double modificationTime(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return 0;
    return double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) / 1e9;
}

} // namespace

std::vector<PHAsset> PHPhotoLibrary::fetchImageAssetsNewestFirst() const {
    std::vector<PHAsset> out;
    auto names = NSFileManager::defaultManager().contentsOfDirectoryAtPath(folder());
    if (!names.ok())
        return out;
    for (const auto& name : names.value()) {
        auto asset = fetchAssetWithLocalIdentifier(name);
        if (!asset || asset->mediaType != PHAssetMediaType::image)
            continue;
        // The date from the lookup is replaced by the file's modification time, the value
        // setCreationDate writes, so a date set there decides the order here.
        asset->creationDate = modificationTime(asset->path);
        out.push_back(std::move(*asset));
    }
    // Stable, so pictures with equal dates keep the folder listing's order.
    std::stable_sort(out.begin(), out.end(),
                     [](const PHAsset& a, const PHAsset& b) { return a.creationDate > b.creationDate; });
    return out;
}

bool PHPhotoLibrary::setCreationDate(const std::string& localIdentifier, double secondsSince1970) {
    auto asset = fetchAssetWithLocalIdentifier(localIdentifier);
    if (!asset)
        return false;
    struct timeval times[2];
    for (auto& t : times) {
        // 12.25 becomes tv_sec 12 and tv_usec 250000. Access and modification time both get this
        // moment.
        t.tv_sec = static_cast<time_t>(secondsSince1970);
        t.tv_usec = static_cast<suseconds_t>((secondsSince1970 - double(t.tv_sec)) * 1e6);
    }
    return ::utimes(asset->path.c_str(), times) == 0;
}
