// UIImagePickerController: the platform's camera screen. Its camera is a folder of JPEG files (the setting
// QUILLORY_CAMERA_FOLDER, else <sandbox>/Documents/Camera; setCameraFolder overrides both): each shot (takePicture,
// the shutter button) is the folder's next JPEG in name order, starting over after the last, decoded with the
// orientation its EXIF block records (libexif), so a picture can come back sideways as a phone camera's does. The
// delegate gets the shot as {"public.image", image}; "取消" reports a cancel. The camera permission is a state the
// process sets (cameraAuthorizationStatus, "authorized" unless set). The picker does not dismiss itself.
// A folder without JPEG files takes its shots from the live camera when one is installed (setLiveCamera: the app
// installs the back camera's movie), and shows that camera's picture behind the shutter.
//
// Main thread only; the delegate is weak.
#pragma once

#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/UIImage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class UIImagePickerControllerSourceType { photoLibrary, camera, savedPhotosAlbum };
enum class AVAuthorizationStatus { notDetermined, restricted, denied, authorized };

struct UIImagePickerMediaInfo {
    std::string mediaType; // "public.image"
    UIImagePtr originalImage;
};

class UIImagePickerController;

class UIImagePickerControllerDelegate {
public:
    virtual ~UIImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController&,
                                                                    const UIImagePickerMediaInfo&) {}
    virtual void imagePickerControllerDidCancel(UIImagePickerController&) {}
};

class UIImagePickerController : public UIViewController {
public:
    const char* className() const override { return "UIImagePickerController"; }
    UIImagePickerControllerSourceType sourceType = UIImagePickerControllerSourceType::photoLibrary;
    bool allowsEditing = false;
    std::weak_ptr<UIImagePickerControllerDelegate> delegate;

    static AVAuthorizationStatus cameraAuthorizationStatus();
    static void setCameraAuthorizationStatus(AVAuthorizationStatus status);
    static std::string cameraFolder();
    static void setCameraFolder(std::optional<std::string> folder);
    // The JPEG files of the camera folder, in name order.
    static std::vector<std::string> cameraShots();
    // The source of shots when the folder has none: it answers the camera's picture now (nullptr when it has
    // none). Set once at start-up, before any picker shows; main thread.
    using LiveCamera = std::function<UIImagePtr()>;
    static void setLiveCamera(LiveCamera camera);
    // The orientation an EXIF block of JPEG bytes records; up when it records none or cannot be read.
    static UIImageOrientation exifOrientation(const std::vector<std::uint8_t>& jpeg);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // A shot: the next picture of the folder (else the live camera's picture) goes to the delegate; false when
    // there is none.
    bool takePicture();
    void cancel();
    const std::shared_ptr<UIButton>& shutterButton() const { return shutter_; }
    const std::shared_ptr<UIButton>& cancelButton() const { return cancel_; }

private:
    bool takeLivePicture();
    std::shared_ptr<UIButton> shutter_, cancel_;
    std::shared_ptr<UILabel> hint_;
    std::shared_ptr<UIImageView> preview_;
};
