// The photo forms' camera.
#include "Shared/UIViewController+ATCamera.h"

#include "foundation/NSBundle.h"
#include "packages/alert/AlertSheetController.h"
#include "uikit/controllers/UIApplication.h"

// Guards the camera behind the system permission and opens the picker only once the guard agrees.
// at_presentCameraPicker asks at_checkCameraAccess first; on refusal the check has already put its
// alert on the page, so the caller needs to show nothing more. Both report synchronously, and
// neither waits for the user to answer the alert or take a photo.
bool at_checkCameraAccess(UIViewController& page) {
    const AVAuthorizationStatus status = UIImagePickerController::cameraAuthorizationStatus();
    if (status != AVAuthorizationStatus::restricted && status != AVAuthorizationStatus::denied)
        return true;
    const nlohmann::json name = NSBundle::mainBundle().objectForInfoDictionaryKey("CFBundleDisplayName");
    // A missing or non-text bundle entry must not reach get<std::string>(), which throws on
    // another JSON type, so a fixed name stands in.
    const std::string app = name.is_string() ? name.get<std::string>() : "Quillory";
    auto alert = AlertSheetController::alertControllerWithTitle(
        "相机被禁用", "请在iPhone的\"设置-隐私-相机\"中允许" + app + "访问你的相机", AlertSheetStyle::alert,
        AlertSheetAnimation::fade);
    alert->addAction(
        AlertSheetAction::actionWithTitle("确定", AlertSheetActionStyle::defaultStyle, [](AlertSheetAction&) {
            auto& application = UIApplication::sharedApplication();
            if (application.canOpenURL("app-settings:"))
                application.openURL("app-settings:");
        }));
    page.presentViewController(alert, true);
    return false;
}

bool at_presentCameraPicker(UIViewController& page, const std::shared_ptr<UIImagePickerControllerDelegate>& delegate) {
    if (!at_checkCameraAccess(page))
        return false;
    auto picker = std::make_shared<UIImagePickerController>();
    picker->sourceType = UIImagePickerControllerSourceType::camera;
    picker->allowsEditing = false;
    picker->delegate = delegate;
    // Set by hand because the app-wide presentation rule leaves image pickers out by default.
    picker->modalPresentationStyle = UIModalPresentationStyle::fullScreen;
    page.presentViewController(picker, true);
    return true;
}
