// The photo forms' camera: the permission check made before the camera picker opens, and the picker itself.
// Main thread only.
#pragma once

#include "uikit/controllers/UIImagePickerController.h"
#include "uikit/controllers/UIViewController.h"

#include <memory>

// True when the camera may open (permission not asked yet, or given). When it is restricted or denied, the page
// presents "相机被禁用" with the settings hint naming the app (bundle key "CFBundleDisplayName") and "确定", which
// opens the app's settings page when the system can open it, and the answer is false.
bool at_checkCameraAccess(UIViewController& page);

// After the check: the camera picker (camera source, editing off, full screen) presented animated over the page,
// answering `delegate` (held weakly); false when the check refused.
bool at_presentCameraPicker(UIViewController& page, const std::shared_ptr<UIImagePickerControllerDelegate>& delegate);
