// PHAssetCollection and PHFetchResult: the albums of the photo library and the assets of one album.
//
// Smart albums: the user library (every asset not deleted), videos, screenshots (the screenshot subtype) and the
// recently deleted; their titles are those of a Chinese system. User albums: one per sub-folder of the library's
// folder, titled by the folder's name. A fetch result holds the assets' small records only (no pixels are read);
// options filter by media type and sort by creation date (the library's own order is oldest first too). Values;
// any thread.
#pragma once

#include "media/photos/PHPhotoLibrary.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class PHAssetCollectionType : std::int64_t { album = 1, smartAlbum = 2, moment = 3 };

enum : std::int64_t {
    PHAssetCollectionSubtypeAlbumRegular = 2,
    PHAssetCollectionSubtypeSmartAlbumVideos = 202,
    PHAssetCollectionSubtypeSmartAlbumUserLibrary = 209,
    PHAssetCollectionSubtypeSmartAlbumScreenshots = 211,
    PHAssetCollectionSubtypeSmartAlbumRecentlyDeleted = 1000000201,
    PHAssetCollectionSubtypeAny = INT_MAX,
};

struct PHFetchOptions {
    std::optional<PHAssetMediaType> mediaType; // the predicate "mediaType == %ld"
    bool sortByCreationDateAscending = false;  // the sort descriptor on "creationDate"
};

template <typename T>
class PHFetchResult {
public:
    PHFetchResult() = default;
    explicit PHFetchResult(std::vector<T> objects)
        : objects_(std::make_shared<const std::vector<T>>(std::move(objects))) {}
    std::size_t count() const { return objects_ ? objects_->size() : 0; }
    const T& objectAtIndex(std::size_t i) const { return objects_->at(i); }
    std::optional<T> firstObject() const { return count() ? std::optional<T>(objects_->front()) : std::nullopt; }
    std::optional<T> lastObject() const { return count() ? std::optional<T>(objects_->back()) : std::nullopt; }
    auto begin() const { return objects_ ? objects_->begin() : empty().begin(); }
    auto end() const { return objects_ ? objects_->end() : empty().end(); }

private:
    static const std::vector<T>& empty() {
        static const std::vector<T> none;
        return none;
    }
    std::shared_ptr<const std::vector<T>> objects_;
};

struct PHAssetCollection {
    std::string localIdentifier;
    PHAssetCollectionType assetCollectionType = PHAssetCollectionType::album;
    std::int64_t assetCollectionSubtype = PHAssetCollectionSubtypeAlbumRegular;
    std::string localizedTitle;
    std::string folder; // a user album's sub-folder

    // Smart albums for the smart-album type with the regular or any subtype (all of them) or one smart subtype;
    // user albums for the album type with the regular, user-library or any subtype. Empty without access.
    static PHFetchResult<PHAssetCollection> fetchAssetCollectionsWithType(PHAssetCollectionType type,
                                                                          std::int64_t subtype);
};

// The assets of a collection with the options; empty without access.
PHFetchResult<PHAsset> fetchAssetsInAssetCollection(const PHAssetCollection& collection,
                                                    const PHFetchOptions& options = {});
// The assets of the identifiers that still exist, in the order given.
PHFetchResult<PHAsset> fetchAssetsWithLocalIdentifiers(const std::vector<std::string>& identifiers);
