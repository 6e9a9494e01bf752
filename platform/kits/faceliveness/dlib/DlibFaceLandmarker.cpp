// DlibFaceLandmarker: dlib's detector and 68-point predictor over the caller's grey pictures, read in place.
#include "kits/faceliveness/dlib/DlibFaceLandmarker.h"

#include <dlib/image_processing.h>
#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/image_transforms.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// A caller's grey picture seen through dlib's generic image interface (dlib/image_processing/generic_image.h),
// read-only: the detector's resize and the predictor read its pixels where they are.
struct GreyView {
    // Not owned: the view must not outlive the picture it points to.
    const GrayPicture* picture = nullptr;
};

// dlib finds this function and the three after it by argument-dependent lookup, so they must keep
// these names and stay in GreyView's namespace.
long num_rows(const GreyView& view) {
    return view.picture->height;
}

long num_columns(const GreyView& view) {
    return view.picture->width;
}

long width_step(const GreyView& view) {
    return view.picture->stride;
}

const void* image_data(const GreyView& view) {
    return view.picture->data;
}

// A stride below the width would make neighbouring rows overlap, so such a picture is refused
// along with empty ones.
bool usable(const GrayPicture& picture) {
    return picture.data && picture.width > 0 && picture.height > 0 && picture.stride >= picture.width;
}

} // namespace

namespace dlib {
// Tells dlib's templates that a pixel is one grey byte; it has to come before the code that
// instantiates them with GreyView.
template <>
struct image_traits<GreyView> {
    using pixel_type = unsigned char;
};
} // namespace dlib

struct DlibFaceLandmarker::Impl {
    dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
    dlib::shape_predictor predictor;
    // Scratch kept between frames: the detector's scaled copy, its detections and the boxes handed out.
    dlib::array2d<unsigned char> scaled;
    std::vector<dlib::rect_detection> found;
    std::vector<FaceBox> boxes;

    // The detector's run over `image` (any of dlib's grey image types) into `found`, the strongest first.
    template <typename Image>
    void search(const Image& image) {
        found.clear();
        detector(image, found);
        std::sort(found.begin(), found.end(),
                  [](const auto& a, const auto& b) { return a.detection_confidence > b.detection_confidence; });
    }
};

DlibFaceLandmarker::DlibFaceLandmarker(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
DlibFaceLandmarker::~DlibFaceLandmarker() = default;

std::unique_ptr<DlibFaceLandmarker> DlibFaceLandmarker::load(const std::string& modelPath, std::string& error) {
    std::error_code ec;
    // The error_code overload answers false instead of throwing when the path can't be examined; a
    // directory is refused too.
    if (!std::filesystem::is_regular_file(modelPath, ec)) {
        error = "the face model " + modelPath + " is missing";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    try {
        // dlib reports a damaged or foreign file by throwing, which becomes a null result with a
        // message.
        dlib::deserialize(modelPath) >> impl->predictor;
    } catch (const std::exception& e) {
        error = "the face model " + modelPath + " cannot be read: " + e.what();
        return nullptr;
    }
    // A predictor with another number of points would load without complaint, but callers use
    // fixed indexes up to 67.
    if (impl->predictor.num_parts() != 68) {
        error = "the face model " + modelPath + " is not a 68-point predictor";
        return nullptr;
    }
    // The constructor is private, so make_unique can't call it.
    return std::unique_ptr<DlibFaceLandmarker>(new DlibFaceLandmarker(std::move(impl)));
}

const std::vector<FaceBox>& DlibFaceLandmarker::detect(const GrayPicture& picture, double scale) {
    Impl& impl = *impl_;
    impl.boxes.clear();
    // Written as a negated range so that a NaN scale is refused as well.
    if (!usable(picture) || !(scale > 0 && scale <= 1))
        return impl.boxes;
    const GreyView view{&picture};
    long searchedWidth = picture.width;
    if (scale < 1) {
        // A 640 by 480 picture at 0.5 is searched at 320 by 240; the lower bound of 1 keeps a tiny
        // picture from rounding to no rows or columns.
        impl.scaled.set_size(std::max(1L, std::lround(picture.height * scale)),
                             std::max(1L, std::lround(picture.width * scale)));
        dlib::resize_image(view, impl.scaled);
        impl.search(impl.scaled);
        searchedWidth = impl.scaled.nc();
    } else {
        impl.search(view);
    }
    // Uses the width really searched, since rounding can make it differ from the scale: 641 at 0.5
    // becomes 321, so boxes grow by about 1.997, not 2.
    const double back = static_cast<double>(picture.width) / searchedWidth;
    for (const auto& d : impl.found)
        impl.boxes.push_back({d.rect.left() * back, d.rect.top() * back, d.rect.width() * back, d.rect.height() * back,
                              d.detection_confidence});
    return impl.boxes;
}

FaceShapePoints DlibFaceLandmarker::shape(const GrayPicture& picture, const FaceBox& box) {
    FaceShapePoints points{};
    if (!usable(picture))
        return points;
    // dlib's rectangles include their right and bottom edges, hence the - 1: left 100 and width 80
    // cover 100 to 179.
    const dlib::rectangle rect(std::lround(box.left), std::lround(box.top), std::lround(box.left + box.width - 1),
                               std::lround(box.top + box.height - 1));
    const dlib::full_object_detection found = impl_->predictor(GreyView{&picture}, rect);
    for (unsigned long i = 0; i < found.num_parts() && i < points.size(); ++i)
        points[i] = {static_cast<double>(found.part(i).x()), static_cast<double>(found.part(i).y())};
    return points;
}
