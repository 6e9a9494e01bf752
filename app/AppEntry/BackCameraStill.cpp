// A still of the file-backed back camera.
#include "AppEntry/BackCameraStill.h"

#include "media/capture/AVCaptureDevice.h"
#include "media/video/AVAsset.h"

#include <cmath>

UIImagePtr backCameraStill(int second) {
    auto camera = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo);
    if (!camera || camera->file().empty())
        return nullptr;
    auto asset = AVURLAsset::URLAssetWithURL(camera->file());
    const double length = CMTimeGetSeconds(asset->duration());
    if (!(length > 0))
        return nullptr;
    auto frame = AVAssetImageGenerator::assetImageGeneratorWithAsset(asset)->copyCGImageAtTime(
        CMTimeMakeWithSeconds(std::fmod(double(second), length), 600));
    if (!frame || !frame.value())
        return nullptr;
    // The sensor lies landscape right: a phone held upright turns its picture a quarter to the right.
    return UIImage::imageWithCGImage(frame.value()->CGImage(), 1, UIImageOrientation::right);
}
