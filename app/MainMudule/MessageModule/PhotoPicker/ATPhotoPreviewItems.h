// The chooser's items for a form's attached photos: every record but the add tile (`isDefalut`), each with its
// file and a preview picture read at screen size. Main thread (reads the files).
#pragma once

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoItem.h"
#include "Shared/UIImage+ATScreenFit.h"

#include <cstdint>
#include <memory>

// The items of `records` and, in `current`, the place of `tapped` among them (0 when it is not one).
template <typename Records, typename Record>
ATPhotoItemList at_previewItemsOf(const Records& records, const std::shared_ptr<Record>& tapped,
                                  std::int32_t& current) {
    ATPhotoItemList items;
    current = 0;
    for (const auto& record : records) {
        if (record->isDefalut)
            continue;
        if (record == tapped)
            current = std::int32_t(items.size());
        auto item = std::make_shared<ATPhotoItem>();
        item->filepath = record->filepath;
        item->filename = record->filename;
        item->imageSize = record->imageSize;
        item->previewPhoto = at_imageFittingScreen(record->filepath);
        items.push_back(item);
    }
    return items;
}
