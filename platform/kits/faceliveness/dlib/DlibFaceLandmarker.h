// dlib's frontal face detector (HOG) and its 68-point shape predictor over 8-bit grey pictures. This target is
// compiled optimised and without sanitizers whatever the build; its header carries no dlib type. Both read the
// caller's picture in place (no copy into dlib's image types); only the detector's scaled copy is made, into a
// buffer kept between frames.
//
// Threads: one object is used by one thread at a time (the detector keeps scratch buffers); load() from any thread.
// The points are dlib's 68-point layout: 0-16 the jaw from the picture's left, 27-30 the nose bridge down to its
// tip, 36-41 and 42-47 the two eyes, 48-59 the outer lips, 60-67 the inner lips.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct GrayPicture {
    const std::uint8_t* data = nullptr;
    int width = 0, height = 0;
    int stride = 0; // bytes from one row to the next
};

struct FaceBox {
    double left = 0, top = 0, width = 0, height = 0; // in the picture's pixels
    double confidence = 0;                           // the detector's score (0 at its threshold)
};

struct FacePoint {
    double x = 0, y = 0;
};

using FaceShapePoints = std::array<FacePoint, 68>;

class DlibFaceLandmarker {
public:
    // The detector and the predictor read from `modelPath` (dlib's shape_predictor_68_face_landmarks.dat); null
    // with `error` set when the file is missing or is not a predictor.
    static std::unique_ptr<DlibFaceLandmarker> load(const std::string& modelPath, std::string& error);
    ~DlibFaceLandmarker();
    DlibFaceLandmarker(const DlibFaceLandmarker&) = delete;
    DlibFaceLandmarker& operator=(const DlibFaceLandmarker&) = delete;

    // The faces in the picture, the strongest first, searched in a copy scaled by `scale` (0 < scale <= 1; the
    // detector finds faces of 80 pixels and more at that scale; 1 searches the picture itself); boxes are in the
    // picture's own pixels. NOTE: the list is the landmarker's own, reused from frame to frame (no allocation
    // of ours once the sizes settle): it is valid until the next detect() and empty for an unusable picture.
    const std::vector<FaceBox>& detect(const GrayPicture& picture, double scale = 1);
    // The 68 points of the face in `box`, in the picture's pixels.
    FaceShapePoints shape(const GrayPicture& picture, const FaceBox& box);

private:
    struct Impl;
    explicit DlibFaceLandmarker(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};
