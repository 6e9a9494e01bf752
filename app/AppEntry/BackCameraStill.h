// The picture the back camera's movie shows `second` seconds in (looping over its length), standing upright as a
// phone held upright would photograph it; nullptr when the camera has no picture. Main thread or any thread.
#pragma once

#include "uikit/drawing/UIImage.h"

UIImagePtr backCameraStill(int second);

// Lets a form's camera (UIImagePickerController) whose folder holds no JPEG photograph the back camera's movie, a
// second further on at each shot (FormCamera.cpp: the picker's and the capture layer's headers do not meet).
void installFormCamera();
