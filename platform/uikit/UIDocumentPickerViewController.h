// UIDocumentPickerViewController: the platform's document picker screen. Only its kind is stood in for so far:
// app-wide rules can tell a picker, or any subclass of one, from other screens. Main thread only.
#pragma once

#include "uikit/UIViewController.h"

class UIDocumentPickerViewController : public UIViewController {
public:
    const char* className() const override { return "UIDocumentPickerViewController"; }
};
