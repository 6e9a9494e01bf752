// What the conversation's pickers hand back: picked library items, a doodle-edited photo, a camera capture, and the
// photo picker's configuration, model and result interface (MessageModule/PhotoPicker).
#pragma once

#include "MainMudule/MessageModule/PhotoPicker/ATEditPhotoItem.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoItem.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerConfig.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerManager.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerPicListVCDelegate.h"
#include "MainMudule/MessageModule/ShortVideo/IDCaptureMediaItem.h"
