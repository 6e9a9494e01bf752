/*
 * Maps an item's kind to its page and passes the item on to that page's initWithAsset, returning
 * the result as the shared base type.
 */
#include "MainMudule/MessageModule/Browser/IDPreviewControllerFactory.h"

#include "MainMudule/MessageModule/Browser/IDImagePreviewController.h"
#include "MainMudule/MessageModule/Browser/IDVideoPreviewController.h"

std::shared_ptr<IDPreviewController> IDPreviewControllerFactory::previewControllerWithAsset(const IDAssetPtr& asset) {
    // A null item counts as kTypeNone and so reaches the default branch without being
    // dereferenced.
    switch (asset ? asset->type() : IDAsset::kTypeNone) {
        case IDAsset::kTypeImage:
            return IDImagePreviewController::initWithAsset(asset);
        case IDAsset::kTypeGif:
            return IDGifPreviewController::initWithAsset(asset);
        case IDAsset::kTypeVideo:
            return IDVideoPreviewController::initWithAsset(asset);
        default:
            return IDPreviewController::initWithAsset(asset);
    }
}
