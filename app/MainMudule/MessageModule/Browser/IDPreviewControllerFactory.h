// IDPreviewControllerFactory: the page for an item by its kind (image, GIF, video; a blank page otherwise).
#pragma once

#include "MainMudule/MessageModule/Browser/IDPreviewController.h"

class IDPreviewControllerFactory {
public:
    static std::shared_ptr<IDPreviewController> previewControllerWithAsset(const IDAssetPtr& asset);
};
