// IDAssetsDataSource: the media browser's item list (a copy of the list it was given). Reads past the end answer
// none; a negative index counts as past the end. Main thread only.
#pragma once

#include "MainMudule/MessageModule/Browser/IDAsset.h"

#include <cstdint>
#include <limits>
#include <vector>

class IDAssetsDataSource {
public:
    static constexpr std::int64_t kNotFound = std::numeric_limits<std::int64_t>::max();
    explicit IDAssetsDataSource(std::vector<IDAssetPtr> assets = {}) : assets_(std::move(assets)) {}

    std::size_t numberOfAssets() const { return assets_.size(); }
    IDAssetPtr assetAtIndex(std::int64_t index) const;
    IDAssetPtr operator[](std::int64_t index) const { return assetAtIndex(index); }
    std::int64_t indexOfAsset(const IDAssetPtr& asset) const;
    bool containAasset(const IDAssetPtr& asset) const { return indexOfAsset(asset) != kNotFound; }
    void insertAssets(const std::vector<IDAssetPtr>& assets);
    // Removes the item; true when items remain.
    bool deleteAssetAtIndex(std::int64_t index);
    const std::vector<IDAssetPtr>& assets() const { return assets_; }

private:
    std::vector<IDAssetPtr> assets_;
};
