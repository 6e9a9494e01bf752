// The folder-backed camera screen.
#include "uikit/controllers/UIImagePickerController.h"

#include "foundation/Contract.h"
#include "foundation/Sandbox.h"
#include "foundation/WeakSelf.h"
#include "uikit/text/UIFont.h"

#include <libexif/exif-data.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace {

// Serves shots from a JPEG folder, with an installed function as the fallback source. The shutter
// leads to takePicture, which lists the folder afresh, picks a file by a running counter, decodes
// it, wraps the pixels again with their EXIF orientation and hands the result to the weak
// delegate. Folder override, permission, counter and live camera are process-wide, so pickers
// share them and a new picker carries on where the last one stopped.
std::atomic<AVAuthorizationStatus> authorization{AVAuthorizationStatus::authorized};
std::mutex folderMutex;
// Guarded by folderMutex. No value means no override; an empty string still counts as one.
std::optional<std::string> folderOverride;
// Taken modulo the number of files at each shot: with three files, counts 0, 1, 2, 3 give files 0,
// 1, 2, 0.
std::size_t nextShot = 0; // main thread
UIImagePickerController::LiveCamera& liveCamera() {
    static UIImagePickerController::LiveCamera camera; // main thread
    return camera;
}

// "A.JPG" and "a.jpeg" pass; a file named just ".jpg" does not, since std::filesystem sees no
// extension in it. The cast to unsigned char matters because tolower is undefined for negative
// values.
bool isJpegName(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".jpg" || ext == ".jpeg";
}

} // namespace

AVAuthorizationStatus UIImagePickerController::cameraAuthorizationStatus() {
    return authorization.load();
}

void UIImagePickerController::setCameraAuthorizationStatus(AVAuthorizationStatus status) {
    authorization.store(status);
}

std::string UIImagePickerController::cameraFolder() {
    std::lock_guard lock(folderMutex);
    if (folderOverride)
        return *folderOverride;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("QUILLORY_CAMERA_FOLDER"); env && *env)
        return env;
    return Sandbox::documents() + "/Camera";
}

void UIImagePickerController::setCameraFolder(std::optional<std::string> folder) {
    std::lock_guard lock(folderMutex);
    folderOverride = std::move(folder);
    // The new folder starts from its first picture.
    nextShot = 0;
}

std::vector<std::string> UIImagePickerController::cameraShots() {
    std::vector<std::string> shots;
    std::error_code ec;
    // A folder that cannot be opened yields an empty range through ec instead of an exception, so
    // callers get an empty list and turn to the live camera.
    for (const auto& entry : std::filesystem::directory_iterator(cameraFolder(), ec))
        if (entry.is_regular_file(ec) && isJpegName(entry.path()))
            shots.push_back(entry.path().string());
    // Directory order is unspecified. The order is by text, so "10.jpg" comes before "2.jpg".
    std::sort(shots.begin(), shots.end());
    return shots;
}

void UIImagePickerController::setLiveCamera(LiveCamera camera) {
    QUILLORY_ASSERT_MAIN_THREAD();
    liveCamera() = std::move(camera);
}

UIImageOrientation UIImagePickerController::exifOrientation(const std::vector<std::uint8_t>& jpeg) {
    if (jpeg.empty())
        return UIImageOrientation::up;
    ExifData* exif = exif_data_new_from_data(jpeg.data(), static_cast<unsigned int>(jpeg.size()));
    if (!exif)
        return UIImageOrientation::up;
    int value = 1;
    // Format and count are checked before two bytes are read as a short, in the byte order the
    // block itself declares.
    if (ExifEntry* entry = exif_data_get_entry(exif, EXIF_TAG_ORIENTATION);
        entry && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->data)
        value = exif_get_short(entry->data, exif_data_get_byte_order(exif));
    // The entry belongs to exif, so its value has to be read before this release.
    exif_data_unref(exif);
    // EXIF values 1-8 to the platform's orientations.
    switch (value) {
        case 3:
            return UIImageOrientation::down;
        case 6:
            return UIImageOrientation::right;
        case 8:
            return UIImageOrientation::left;
        case 2:
            return UIImageOrientation::upMirrored;
        case 4:
            return UIImageOrientation::downMirrored;
        case 5:
            return UIImageOrientation::leftMirrored;
        case 7:
            return UIImageOrientation::rightMirrored;
        default:
            return UIImageOrientation::up;
    }
}

void UIImagePickerController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::blackColor());
    // The buttons belong to the picker, so a strong capture in their actions would keep it alive
    // in a cycle.
    std::weak_ptr<UIImagePickerController> weak = strongSelf(this);
    shutter_ = UIButton::buttonWithType(UIButtonType::custom);
    shutter_->setTitle("拍照", UIControlStateNormal);
    shutter_->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    shutter_->setBackgroundColor(UIColor::whiteColor());
    shutter_->layer().setCornerRadius(36);
    shutter_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->takePicture();
        },
        UIControlEventTouchUpInside);
    cancel_ = UIButton::buttonWithType(UIButtonType::custom);
    cancel_->setTitle("取消", UIControlStateNormal);
    cancel_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    cancel_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->cancel();
        },
        UIControlEventTouchUpInside);
    hint_ = UILabel::create();
    hint_->setTextColor(UIColor::whiteColor());
    hint_->setFont(UIFont::systemFontOfSize(14));
    hint_->setTextAlignment(NSTextAlignment::center);
    preview_ = std::make_shared<UIImageView>();
    preview_->setContentMode(UIViewContentMode::scaleAspectFill);
    preview_->setClipsToBounds(true);
    // The live camera is asked only when the folder has no pictures. The hint then shows in two
    // cases: the folder has shots, or neither source has a picture.
    UIImagePtr live = cameraShots().empty() && liveCamera() ? liveCamera()() : nullptr;
    preview_->setImage(live);
    hint_->setText(!cameraShots().empty() || live ? "相机" : "相机没有可用的画面");
    hint_->setHidden(live != nullptr);
    for (const std::shared_ptr<UIView>& v :
         std::initializer_list<std::shared_ptr<UIView>>{preview_, hint_, shutter_, cancel_})
        view()->addSubview(v);
}

void UIImagePickerController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    preview_->setFrame(CGRectMake(0, 0, size.width, size.height));
    hint_->setFrame(CGRectMake(20, size.height / 2 - 20, size.width - 40, 40));
    // Half of 72 is the corner radius of 36, which makes the shutter a circle. Its centre lies at
    // height - 104, as does that of the cancel button (height - 122 + 18).
    shutter_->setFrame(CGRectMake(size.width / 2 - 36, size.height - 140, 72, 72));
    cancel_->setFrame(CGRectMake(20, size.height - 122, 60, 36));
}

bool UIImagePickerController::takePicture() {
    QUILLORY_ASSERT_MAIN_THREAD();
    const auto shots = cameraShots();
    if (shots.empty())
        return takeLivePicture();
    // The counter moves on even if decoding fails below, so the next press tries another file
    // instead of sticking at this one.
    const std::string path = shots[nextShot++ % shots.size()];
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto decoded = UIImage::imageWithData(bytes);
    if (!decoded)
        return false;
    auto image = UIImage::imageWithCGImage(decoded->CGImage(), 1, exifOrientation(bytes));
    // The delegate may drop the last reference to the picker while it is being told; this one
    // holds it until the method returns.
    auto keep = strongSelf(this);
    if (auto d = delegate.lock())
        d->imagePickerControllerDidFinishPickingMediaWithInfo(*this, {"public.image", image});
    return true;
}

bool UIImagePickerController::takeLivePicture() {
    UIImagePtr image = liveCamera() ? liveCamera()() : nullptr;
    if (!image)
        return false;
    // The preview changes to the very picture that is delivered.
    preview_->setImage(image);
    auto keep = strongSelf(this);
    if (auto d = delegate.lock())
        d->imagePickerControllerDidFinishPickingMediaWithInfo(*this, {"public.image", image});
    return true;
}

void UIImagePickerController::cancel() {
    auto keep = strongSelf(this);
    if (auto d = delegate.lock())
        d->imagePickerControllerDidCancel(*this);
}
