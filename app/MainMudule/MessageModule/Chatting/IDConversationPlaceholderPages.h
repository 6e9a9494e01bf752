// The photo pages the plus panel opens: the photo picker and its preview pager (MessageModule/PhotoPicker).
#pragma once

#include "MainMudule/MessageModule/Chatting/IDConversationPickerItems.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerPicListVC.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerPreviewVC.h"
