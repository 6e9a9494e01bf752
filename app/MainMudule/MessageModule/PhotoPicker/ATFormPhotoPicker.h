// at_presentFormPhotoPicker: the photo picker as the forms with attached photos (the objection, the feedback) open it:
// photos only, at most `maxNum` of them, no editing, nothing sent before the member confirms, the badge numbers in
// text black (dark grey when disabled), presented from `page` in its own navigation controller. The choice goes to
// `delegate`. Main thread only.
#pragma once

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerPicListVC.h"
#include "uikit/controllers/UIViewController.h"

#include <cstdint>
#include <memory>

void at_presentFormPhotoPicker(UIViewController& page, std::int64_t maxNum,
                               const std::shared_ptr<ATPhotoPickerPicListVCDelegate>& delegate);
