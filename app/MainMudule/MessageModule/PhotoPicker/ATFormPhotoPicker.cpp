// The photo picker of the forms with attached photos.
#include "MainMudule/MessageModule/PhotoPicker/ATFormPhotoPicker.h"

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerConfig.h"
#include "Shared/ATNavigationController.h"
#include "Shared/UIColor+ATAdditions.h"

// The call only starts the presentation and returns nothing; results arrive later through the
// delegate.
void at_presentFormPhotoPicker(UIViewController& page, std::int64_t maxNum,
                               const std::shared_ptr<ATPhotoPickerPicListVCDelegate>& delegate) {
    ATPhotoPickerConfig config;
    config.type = 0;
    // The limit is passed on unchanged, without clamping, so a page that already holds some photos
    // has to subtract them itself: with 9 allowed and 3 attached it passes 6.
    config.maxNum = maxNum;
    config.videoMaxNum = 0;
    config.photoCanEdit = false;
    config.videoCanEdit = false;
    config.isSendWithoutOperation = false;
    config.badgeNumColor = UIColor_textBlackColor();
    config.badgeNumDisableColor = UIColor_textDarkGrayColor();
    auto picker = std::make_shared<ATPhotoPickerPicListVC>();
    picker->setConfig(config);
    picker->delegate = delegate;
    page.presentViewController(ATNavigationController::create(picker), true);
}
