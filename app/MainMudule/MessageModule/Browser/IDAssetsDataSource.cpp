/*
 * Keeps the browser's ordered items behind bounds-checked lookup, search and removal, so callers
 * can step past either end without checking first.
 */
#include "MainMudule/MessageModule/Browser/IDAssetsDataSource.h"

#include <algorithm>

IDAssetPtr IDAssetsDataSource::assetAtIndex(std::int64_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= assets_.size())
        return nullptr;
    return assets_[static_cast<std::size_t>(index)];
}

std::int64_t IDAssetsDataSource::indexOfAsset(const IDAssetPtr& asset) const {
    auto it = std::find(assets_.begin(), assets_.end(), asset);
    // Compares pointers, so two assets with the same address stay distinct; a null asset is never
    // found.
    return it == assets_.end() || !asset ? kNotFound : static_cast<std::int64_t>(it - assets_.begin());
}

// New items go in front, so the index of each item already held grows by the number inserted.
void IDAssetsDataSource::insertAssets(const std::vector<IDAssetPtr>& assets) {
    assets_.insert(assets_.begin(), assets.begin(), assets.end());
}

bool IDAssetsDataSource::deleteAssetAtIndex(std::int64_t index) {
    if (index >= 0 && static_cast<std::size_t>(index) < assets_.size())
        assets_.erase(assets_.begin() + index);
    return !assets_.empty();
}
