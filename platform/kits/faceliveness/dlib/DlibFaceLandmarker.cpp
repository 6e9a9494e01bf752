#include "kits/faceliveness/dlib/DlibFaceLandmarker.h"

#include <dlib/image_processing.h>
#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/image_transforms.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

struct DlibFaceLandmarker::Impl {
    dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
    dlib::shape_predictor predictor;
    dlib::array2d<unsigned char> full, scaled; // scratch pictures, kept between frames
};

namespace {

void copyInto(const GrayPicture& picture, dlib::array2d<unsigned char>& image) {
    image.set_size(picture.height, picture.width);
    for (int row = 0; row < picture.height; ++row)
        std::memcpy(&image[row][0], picture.data + static_cast<std::size_t>(row) * picture.stride,
                    static_cast<std::size_t>(picture.width));
}

bool usable(const GrayPicture& picture) {
    return picture.data && picture.width > 0 && picture.height > 0 && picture.stride >= picture.width;
}

} // namespace

DlibFaceLandmarker::DlibFaceLandmarker(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

DlibFaceLandmarker::~DlibFaceLandmarker() = default;

std::unique_ptr<DlibFaceLandmarker> DlibFaceLandmarker::load(const std::string& modelPath, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(modelPath, ec)) {
        error = "the face model " + modelPath + " is missing";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    try {
        dlib::deserialize(modelPath) >> impl->predictor;
    } catch (const std::exception& e) {
        error = "the face model " + modelPath + " cannot be read: " + e.what();
        return nullptr;
    }
    if (impl->predictor.num_parts() != 68) {
        error = "the face model " + modelPath + " is not a 68-point predictor";
        return nullptr;
    }
    return std::unique_ptr<DlibFaceLandmarker>(new DlibFaceLandmarker(std::move(impl)));
}

std::vector<FaceBox> DlibFaceLandmarker::detect(const GrayPicture& picture, double scale) {
    std::vector<FaceBox> boxes;
    if (!usable(picture) || !(scale > 0 && scale <= 1))
        return boxes;
    copyInto(picture, impl_->full);
    dlib::array2d<unsigned char>* searched = &impl_->full;
    if (scale < 1) {
        impl_->scaled.set_size(std::max(1L, std::lround(picture.height * scale)),
                               std::max(1L, std::lround(picture.width * scale)));
        dlib::resize_image(impl_->full, impl_->scaled);
        searched = &impl_->scaled;
    }
    std::vector<dlib::rect_detection> found;
    impl_->detector(*searched, found);
    const double back = static_cast<double>(picture.width) / searched->nc();
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.detection_confidence > b.detection_confidence; });
    for (const auto& d : found)
        boxes.push_back({d.rect.left() * back, d.rect.top() * back, d.rect.width() * back, d.rect.height() * back,
                         d.detection_confidence});
    return boxes;
}

FaceShapePoints DlibFaceLandmarker::shape(const GrayPicture& picture, const FaceBox& box) {
    FaceShapePoints points{};
    if (!usable(picture))
        return points;
    copyInto(picture, impl_->full);
    const dlib::rectangle rect(std::lround(box.left), std::lround(box.top), std::lround(box.left + box.width - 1),
                               std::lround(box.top + box.height - 1));
    const dlib::full_object_detection found = impl_->predictor(impl_->full, rect);
    for (unsigned long i = 0; i < found.num_parts() && i < points.size(); ++i)
        points[i] = {static_cast<double>(found.part(i).x()), static_cast<double>(found.part(i).y())};
    return points;
}
