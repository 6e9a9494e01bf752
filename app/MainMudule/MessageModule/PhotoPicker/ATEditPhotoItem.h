// ATEditPhotoItem: a photo painted in the doodle editor, already stored as PNG in the user's image folder. Value;
// main thread.
#pragma once

#include "uikit/drawing/UIImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

struct ATEditPhotoItem {
    ATEditPhotoItem() = default;
    ATEditPhotoItem(std::string name, std::string path, std::int64_t size, std::int64_t width, std::int64_t height)
        : editName(std::move(name)), editPath(std::move(path)), editSize(size), editWidth(width), editHeight(height) {}

    std::string editName; // a unique name made from "editIMG.PNG"
    std::string editPath;
    std::int64_t editSize = 0;                  // bytes of the PNG
    std::int64_t editWidth = 0, editHeight = 0; // points, truncated
    UIImagePtr editImage;

    // Stores the image and describes it; nothing when the image cannot be encoded or its file cannot be written (a
    // path to a missing file is never handed on).
    static std::optional<ATEditPhotoItem> factoryEditImageModel(const UIImagePtr& image);
};
