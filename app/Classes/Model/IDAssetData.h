// IDAssetData: what the message factory reads of a media-browser item (a picture or video of a message, an address,
// a photo-library asset or a local file): the browser's IDAsset is one. Plain value, main thread.
#pragma once

#include "uikit/drawing/CGGeometry.h"
#include "uikit/drawing/UIImage.h"

#include <cstdint>
#include <string>

struct IDAssetData {
    enum : std::int64_t { kTypeVideo = 3 };

    std::string assetURL;
    std::string localFilePath;
    std::string fileName;
    CGSize originResolution; // pixels; zero when not known
    UIImagePtr originImage;
    std::string fileSize; // bytes, decimal text
    std::int64_t type = 0;
};
