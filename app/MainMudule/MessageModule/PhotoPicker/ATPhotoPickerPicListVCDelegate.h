// The photo picker's answers to its opener (all optional).
#pragma once

#include "MainMudule/MessageModule/PhotoPicker/ATEditPhotoItem.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoItem.h"

class ATPhotoPickerPicListVCDelegate {
public:
    virtual ~ATPhotoPickerPicListVCDelegate() = default;
    // File mode: every item already stored in the member's folders (filename, filepath, filesize set), in the order
    // in which the items finished; an item that could not be stored is left out (the picker said so on screen).
    virtual void photoPickerFinishSelectPhotos(const ATPhotoItemList&) {}
    // Reference mode (isSendWithoutOperation): library references with a thumbnail file, in selection order.
    virtual void photoPickerFinishSelectPhotosWithoutOperation(const ATPhotoItemList&, bool /*isOriginal*/) {}
    // A photo painted in the doodle editor, stored as PNG.
    virtual void photoPickerFinishEditPhoto(const ATEditPhotoItem&) {}
};
