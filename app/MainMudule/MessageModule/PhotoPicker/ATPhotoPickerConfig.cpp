// The picker's configuration and its derived photo limit.
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerConfig.h"

#include "uikit/drawing/UIScreen.h"

// Derives the defaults from the main screen's width and keeps the limits consistent: changing the
// total or the video limit through its setter drops an explicit photo limit.
ATPhotoPickerConfig::ATPhotoPickerConfig() : rowCount(defaultRowCount()), clarityScale(defaultClarityScale()) {}

std::int64_t ATPhotoPickerConfig::defaultRowCount() {
    return UIScreen::mainScreen().bounds().size.width == 320 ? 3 : 4;
}

double ATPhotoPickerConfig::defaultClarityScale() {
    double w = UIScreen::mainScreen().bounds().size.width;
    if (w == 320)
        return 0.8;
    if (w == 375)
        return 1.4;
    return 1.5;
}

void ATPhotoPickerConfig::setMaxNum(std::int64_t value) {
    maxNum = value;
    photoMaxNumOverride_.reset();
}

void ATPhotoPickerConfig::setVideoMaxNum(std::int64_t value) {
    videoMaxNum = value;
    photoMaxNumOverride_.reset();
}

void ATPhotoPickerConfig::setPhotoMaxNum(std::int64_t value) {
    photoMaxNumOverride_ = value;
}

void ATPhotoPickerConfig::setClarityScale(double value) {
    clarityScale = value > 0 ? value : defaultClarityScale();
}

void ATPhotoPickerConfig::setSelectedStatusViewType(std::uint64_t value) {
    selectedStatusViewType = value;
    if (value == 1) {
        setVideoMaxNum(1);
        type = 2;
        selectTogether = true;
    } else if (value == 2) {
        // The order matters: setVideoMaxNum clears the photo override, so setPhotoMaxNum has to
        // follow it. Swapped, the photo limit would be maxNum - 0, which is 10 with the default
        // total, instead of 1.
        setVideoMaxNum(0);
        setPhotoMaxNum(1);
        type = 0;
    }
}
