// A doodled photo stored as PNG.
#include "MainMudule/MessageModule/PhotoPicker/ATEditPhotoItem.h"

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerHelper.h"
#include "uikit/drawing/UIGraphics.h"

std::optional<ATEditPhotoItem> ATEditPhotoItem::factoryEditImageModel(const UIImagePtr& image) {
    if (!image)
        return std::nullopt;
    // Encoding comes before naming and saving, so an image that yields no bytes never writes a
    // file. The record is filled with a path only after the save has succeeded.
    auto png = UIImagePNGRepresentation(image);
    if (png.empty())
        return std::nullopt;
    ATEditPhotoItem item;
    item.editImage = image;
    item.editName = ATPhotoPickerHelper::createHashName("editIMG.PNG");
    auto path = ATPhotoPickerHelper::saveImageData(png, item.editName);
    if (!path)
        return std::nullopt;
    item.editPath = *path;
    // These are points, not pixels: an image 1125 pixels wide at scale 3 is recorded as 375.
    item.editWidth = static_cast<std::int64_t>(image->size().width);
    item.editHeight = static_cast<std::int64_t>(image->size().height);
    item.editSize = static_cast<std::int64_t>(png.size());
    return item;
}
