// Albums over the library's folder.
#include "media/photos/PHAssetCollection.h"

#include <algorithm>

namespace {

// Answers album and asset queries by filtering what PHPhotoLibrary lists, and returns an empty
// result whenever the library is not authorised. Smart albums are a fixed table whose membership
// is worked out asset by asset in inCollection, while user albums come from the library's folders
// and take their assets from one folder. A collection returned by the first fetch is the input of
// the second: its type picks the source list, and its subtype or folder picks the assets. Nothing
// is cached here, so each fetch sees the library as it is at that moment.
bool authorised() {
    return PHPhotoLibrary::authorizationStatus() == PHAuthorizationStatus::authorized;
}

// Built anew on each call, so the caller may move the entries out. The order here is the order in
// which a fetch returns them.
std::vector<PHAssetCollection> smartAlbums() {
    return {
        {"smart/userLibrary", PHAssetCollectionType::smartAlbum, PHAssetCollectionSubtypeSmartAlbumUserLibrary,
         "最近项目", ""},
        {"smart/videos", PHAssetCollectionType::smartAlbum, PHAssetCollectionSubtypeSmartAlbumVideos, "视频", ""},
        {"smart/screenshots", PHAssetCollectionType::smartAlbum, PHAssetCollectionSubtypeSmartAlbumScreenshots,
         "屏幕快照", ""},
        {"smart/recentlyDeleted", PHAssetCollectionType::smartAlbum, PHAssetCollectionSubtypeSmartAlbumRecentlyDeleted,
         "最近删除", ""},
    };
}

// Meant for smart albums only; the caller treats user albums apart. The recently deleted test must
// come first, because the next check turns away deleted assets for the other subtypes.
bool inCollection(const PHAssetCollection& c, const PHAsset& a) {
    if (c.assetCollectionSubtype == PHAssetCollectionSubtypeSmartAlbumRecentlyDeleted)
        return a.isDeleted;
    if (a.isDeleted)
        return false;
    switch (c.assetCollectionSubtype) {
        case PHAssetCollectionSubtypeSmartAlbumVideos:
            return a.mediaType == PHAssetMediaType::video;
        case PHAssetCollectionSubtypeSmartAlbumScreenshots:
            // mediaSubtypes is a set of bits, so a screenshot that carries further subtype bits
            // still matches.
            return (a.mediaSubtypes & PHAssetMediaSubtypePhotoScreenshot) != 0;
        default:
            return true;
    }
}

} // namespace

PHFetchResult<PHAssetCollection> PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionType type,
                                                                                  std::int64_t subtype) {
    if (!authorised())
        return {};
    std::vector<PHAssetCollection> out;
    if (type == PHAssetCollectionType::smartAlbum) {
        for (auto& c : smartAlbums())
            if (subtype == PHAssetCollectionSubtypeAlbumRegular || subtype == PHAssetCollectionSubtypeAny ||
                subtype == c.assetCollectionSubtype)
                out.push_back(std::move(c));
    } else if (type == PHAssetCollectionType::album &&
               (subtype == PHAssetCollectionSubtypeAlbumRegular || subtype == PHAssetCollectionSubtypeAny ||
                subtype == PHAssetCollectionSubtypeSmartAlbumUserLibrary)) {
        // A folder "Trip" becomes the identifier "album/Trip" with "Trip" as both title and
        // folder; fetchAssetsInAssetCollection later lists that folder.
        for (const auto& name : PHPhotoLibrary::sharedPhotoLibrary().albumFolders())
            out.push_back(
                {"album/" + name, PHAssetCollectionType::album, PHAssetCollectionSubtypeAlbumRegular, name, name});
    }
    return PHFetchResult<PHAssetCollection>(std::move(out));
}

PHFetchResult<PHAsset> fetchAssetsInAssetCollection(const PHAssetCollection& collection,
                                                    const PHFetchOptions& options) {
    if (!authorised())
        return {};
    auto& library = PHPhotoLibrary::sharedPhotoLibrary();
    PHAssetList all = collection.assetCollectionType == PHAssetCollectionType::album
                          ? library.assetsInFolder(collection.folder)
                          : library.allAssets();
    PHAssetList out;
    out.reserve(all.size());
    // `all` is a local list, so the assets that pass the filters are moved out of it rather than
    // copied.
    for (auto& a : all) {
        if (collection.assetCollectionType != PHAssetCollectionType::album && !inCollection(collection, a))
            continue;
        if (collection.assetCollectionType == PHAssetCollectionType::album && a.isDeleted)
            continue;
        if (options.mediaType && a.mediaType != *options.mediaType)
            continue;
        out.push_back(std::move(a));
    }
    // The sort is stable, so assets with equal dates keep the library's order; without the option
    // that order is left as it is.
    if (options.sortByCreationDateAscending)
        std::stable_sort(out.begin(), out.end(),
                         [](const PHAsset& a, const PHAsset& b) { return a.creationDate < b.creationDate; });
    return PHFetchResult<PHAsset>(std::move(out));
}

// Unknown identifiers are skipped and repeated ones give repeated assets, so positions in the
// result need not match positions in `identifiers`.
PHFetchResult<PHAsset> fetchAssetsWithLocalIdentifiers(const std::vector<std::string>& identifiers) {
    PHAssetList out;
    if (!authorised())
        return {};
    for (const auto& id : identifiers)
        if (auto a = PHPhotoLibrary::sharedPhotoLibrary().fetchAssetWithLocalIdentifier(id))
            out.push_back(std::move(*a));
    return PHFetchResult<PHAsset>(std::move(out));
}
