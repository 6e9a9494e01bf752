// UIImagePickerController: the platform's image picker screen (camera or photo library). Only its kind is stood in
// for so far: app-wide rules can tell a picker, or any subclass of one, from other screens. Main thread only.
#pragma once

#include "uikit/UIViewController.h"

class UIImagePickerController : public UIViewController {
public:
    const char* className() const override { return "UIImagePickerController"; }
};
