// A form's camera over the back camera's movie.
#include "AppEntry/BackCameraStill.h"
#include "uikit/controllers/UIImagePickerController.h"

#include <memory>

void installFormCamera() {
    UIImagePickerController::setLiveCamera([shot = std::make_shared<int>(0)] { return backCameraStill((*shot)++); });
}
