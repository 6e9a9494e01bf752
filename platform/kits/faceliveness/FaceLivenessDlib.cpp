/*
 * Turns camera frames into result codes. judge() makes a luma copy of the frame and, if it is
 * bright enough, has the landmarker find the largest face, whose 68 points are reduced to a few
 * ratios. judgeMeasures() answers the first quality problem it meets, so only a frame that passes
 * those checks reaches actionCode(). There the ratios are compared with what earlier frames left
 * in state_, which beginAction() clears. Until loadModels() succeeds, a bright frame is answered
 * as having no face.
 */
#include "kits/faceliveness/FaceLivenessDlib.h"

#include "foundation/Log.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

double distance(const FacePoint& a, const FacePoint& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Lid to lid over corner to corner of the eye whose six points start at `first`.
double eyeAspect(const FaceShapePoints& p, int first) {
    // For the eye starting at 36 the corners are points 36 and 39, the lid pairs 37-41 and 38-40.
    // Lid gaps of 6 and 6 pixels over a width of 20 give 12 / 40 = 0.3.
    const double across = distance(p[first], p[first + 3]);
    if (across <= 0)
        return 0;
    return (distance(p[first + 1], p[first + 5]) + distance(p[first + 2], p[first + 4])) / (2 * across);
}

// Averages three lip gaps over the distance between the inner corners 60 and 64: gaps of 8, 10 and
// 8 over 40 give 26 / 120, about 0.22, which counts as closed.
double mouthAspect(const FaceShapePoints& p) {
    const double across = distance(p[60], p[64]);
    if (across <= 0)
        return 0;
    return (distance(p[61], p[67]) + distance(p[62], p[66]) + distance(p[63], p[65])) / (3 * across);
}

// Rounds outwards to whole pixels, then cuts to the picture, so a face box hanging over the border
// does not lead the sampling loops outside the rows.
CGRect clampedArea(const GrayPicture& picture, CGRect area) {
    return CGRectIntersection(CGRectIntegral(area), CGRectMake(0, 0, picture.width, picture.height));
}

// Mean absolute 4-neighbour Laplacian over every 2nd pixel of every 2nd row of `area`. The sum is kept in an
// integer (exact, so the mean is the same as a sum in doubles) to keep the loop free of a floating-point chain.
double sharpnessIn(const GrayPicture& picture, CGRect area) {
    const CGRect r = clampedArea(picture, area);
    // The outermost pixels are left out because the Laplacian reads one neighbour on each side: in
    // a picture 640 wide, x stays within 1 to 638.
    const int x0 = std::max(1, static_cast<int>(r.origin.x)), y0 = std::max(1, static_cast<int>(r.origin.y));
    const int x1 = std::min(picture.width - 1, static_cast<int>(CGRectGetMaxX(r)));
    const int y1 = std::min(picture.height - 1, static_cast<int>(CGRectGetMaxY(r)));
    std::int64_t sum = 0;
    long count = 0;
    for (int y = y0; y < y1; y += 2) {
        const std::uint8_t* row = picture.data + static_cast<std::ptrdiff_t>(y) * picture.stride;
        for (int x = x0; x < x1; x += 2) {
            // A flat patch gives 0; a pixel of 100 among four neighbours of 90 gives 400 - 360 =
            // 40. The bytes are promoted to int, so negative results survive until abs().
            const int lap = 4 * row[x] - row[x - 1] - row[x + 1] - row[x - picture.stride] - row[x + picture.stride];
            sum += std::abs(lap);
            ++count;
        }
    }
    return count ? static_cast<double>(sum) / count : 0;
}

// BT.601 luma of one native-endian ARGB word (blue, green, red, alpha in memory on this machine's byte order).
inline std::uint8_t lumaOf(std::uint32_t px) {
    // The weights add up to 256, so white gives 255 * 256 >> 8 = 255 and the result always fits a
    // byte. Alpha is ignored.
    return static_cast<std::uint8_t>((((px >> 16) & 0xFF) * 77 + ((px >> 8) & 0xFF) * 150 + (px & 0xFF) * 29) >> 8);
}

// One row's luma. The inner loop of a fixed length lets the compiler turn whole blocks into vector code at -O2
// (the plain loop stays scalar); the tail is done pixel by pixel with the same formula.
void lumaRow(const std::uint32_t* __restrict in, std::uint8_t* __restrict out, int width) {
    constexpr int kBlock = 16;
    int x = 0;
    for (; x + kBlock <= width; x += kBlock)
        for (int i = 0; i < kBlock; ++i)
            out[x + i] = lumaOf(in[x + i]);
    for (; x < width; ++x)
        out[x] = lumaOf(in[x]);
}

} // namespace

// The returned picture points into `grey`, so it is valid only until that vector is resized or
// destroyed.
GrayPicture faceFrameLuma(const UIImage& frame, std::vector<std::uint8_t>& grey) {
    const CGImageRef image = frame.CGImage();
    if (!image)
        return {};
    cairo_surface_t* surface = image->surface();
    // Drawing that cairo still holds back must reach memory before the pixels are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (!data || width <= 0 || height <= 0)
        return {};
    grey.resize(static_cast<std::size_t>(width) * height);
    // The source stride is in bytes, so the row offset is added before the cast to 32-bit words.
    // The output rows are packed, hence the stride equal to the width below.
    for (int y = 0; y < height; ++y)
        lumaRow(reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride),
                grey.data() + static_cast<std::size_t>(y) * width, width);
    return {grey.data(), width, height, width};
}

double faceMeanLuma(const GrayPicture& picture, CGRect area) {
    if (!picture.data)
        return 0;
    const CGRect r = clampedArea(picture, area);
    const int x0 = static_cast<int>(r.origin.x), x1 = static_cast<int>(CGRectGetMaxX(r));
    const int y0 = static_cast<int>(r.origin.y), y1 = static_cast<int>(CGRectGetMaxY(r));
    // An integer sum: exact, so the mean is the one a sum in doubles gives, without its chain of additions.
    std::int64_t sum = 0;
    long count = 0;
    for (int y = y0; y < y1; y += 4) {
        const std::uint8_t* row = picture.data + static_cast<std::ptrdiff_t>(y) * picture.stride;
        for (int x = x0; x < x1; x += 4)
            sum += row[x];
        // Rounds up to the number of samples the inner loop took: a width of 10 samples offsets 0,
        // 4 and 8, and (10 + 3) / 4 = 3.
        count += (x1 - x0 + 3) / 4;
    }
    return count ? static_cast<double>(sum) / count : 0;
}

std::string DlibFaceJudge::defaultModelPath() {
    const char* path = std::getenv("QUILLORY_FACE_MODEL");
    // A variable that is set but empty counts as not set.
    return path && *path ? path : kDefaultModelPath;
}

DlibFaceJudge::DlibFaceJudge(std::string modelPath) : modelPath_(std::move(modelPath)) {}

DlibFaceJudge::~DlibFaceJudge() = default;

bool DlibFaceJudge::loadModels() {
    if (landmarker_)
        return true;
    loadError_.clear();
    // A failure leaves landmarker_ null, so the next call tries the file again.
    landmarker_ = DlibFaceLandmarker::load(modelPath_, loadError_);
    if (!landmarker_)
        LOG_WARN("face judge: {}", loadError_);
    return landmarker_ != nullptr;
}

void DlibFaceJudge::releaseModels() {
    landmarker_.reset();
}

void DlibFaceJudge::beginAction(int action) {
    // Replacing the whole state keeps evidence from the previous action, such as a frontal frame
    // or a wide eye, from counting towards this one.
    state_ = ActionState{};
    state_.action = action;
}

FaceMeasures DlibFaceJudge::measurePoints(const FaceShapePoints& p, const FaceBox& box, const GrayPicture& picture) {
    FaceMeasures m;
    m.box = CGRectMake(box.left, box.top, box.width, box.height);
    m.confidence = box.confidence;
    m.eyeAspect = (eyeAspect(p, 36) + eyeAspect(p, 42)) / 2;
    m.mouthAspect = mouthAspect(p);
    const double jawWidth = p[16].x - p[0].x;
    // With the jaw from x 100 to 300 and the nose tip at 230 this is (130 - 70) / 200 = 0.3, past
    // kTurn; a centred nose gives 0.
    m.yaw = jawWidth > 0 ? ((p[30].x - p[0].x) - (p[16].x - p[30].x)) / jawWidth : 0;
    // The height runs from the top of the nose bridge (27) to the chin (8). With jaw tops at y
    // 200, nose tip 240, bridge 190 and chin 350, the pitch is 40 / 160 = 0.25.
    const double faceHeight = p[8].y - p[27].y;
    m.pitch = faceHeight > 0 ? (p[30].y - (p[0].y + p[16].y) / 2) / faceHeight : 0;
    m.luma = faceMeanLuma(picture, m.box);
    m.sharpness = sharpnessIn(picture, m.box);
    return m;
}

std::optional<FaceMeasures> DlibFaceJudge::measureFace(const GrayPicture& picture) {
    if (!landmarker_ || !picture.data)
        return std::nullopt;
    const auto& boxes = landmarker_->detect(picture, kDetectScale);
    if (boxes.empty())
        return std::nullopt;
    // Chosen by width, not by the detector's order. Among equal widths the stronger detection
    // wins, since the list is sorted and max_element keeps the first.
    const FaceBox largest = *std::max_element(boxes.begin(), boxes.end(),
                                              [](const FaceBox& a, const FaceBox& b) { return a.width < b.width; });
    return measurePoints(landmarker_->shape(picture, largest), largest, picture);
}

FaceJudgement DlibFaceJudge::judge(const UIImage& frame, CGRect detectArea, int action) {
    const GrayPicture picture = faceFrameLuma(frame, grey_);
    if (!picture.data)
        return {FaceLivenessCodeNoFaceInFrame, 0};
    const double luma = faceMeanLuma(picture, CGRectMake(0, 0, picture.width, picture.height));
    // A dark frame is reported as such before the detector, which finds nothing in it anyway.
    const auto face = luma < FaceLivenessConfig::shared().illumination ? std::nullopt : measureFace(picture);
    return judgeMeasures(face, luma, CGSizeMake(picture.width, picture.height), detectArea, action);
}

FaceJudgement DlibFaceJudge::judgeMeasures(const std::optional<FaceMeasures>& face, double frameLuma, CGSize frameSize,
                                           CGRect detectArea, int action) {
    const auto& config = FaceLivenessConfig::shared();
    // The face's own light counts too: a dark face in front of a bright window is still code 5.
    if (frameLuma < config.illumination || (face && face->luma < config.illumination))
        return {5, 0};
    if (!face)
        return {FaceLivenessCodeNoFaceInFrame, 0};
    // The logistic function maps the detector's score into 0 to 1: a score of 0 gives 0.5 and 2
    // gives about 0.88.
    const float score = static_cast<float>(1 / (1 + std::exp(-face->confidence)));
    if (face->box.size.width > 0.9 * frameSize.width)
        return {17, score};
    // A minimum face size of 200 accepts boxes from 150 pixels wide.
    if (face->box.size.width < kFaceSizeShare * config.minFaceSize)
        return {18, score};
    // Only the box's centre has to lie in the area, so a face may overlap its edge.
    const CGRect area = CGRectIsEmpty(detectArea) ? CGRectMake(0, 0, frameSize.width, frameSize.height) : detectArea;
    if (!CGRectContainsPoint(area, CGPointMake(CGRectGetMidX(face->box), CGRectGetMidY(face->box))))
        return {19, score};
    if (face->sharpness < kMinSharpness)
        return {9, score};
    // Catches a change of action without a beginAction() call. The same action asked twice in a
    // row is not noticed here and needs that call. Frames rejected above leave the state as it
    // was.
    if (state_.action != action)
        beginAction(action);
    return {actionCode(*face, action), score};
}

unsigned DlibFaceJudge::actionCode(const FaceMeasures& face, int action) {
    const unsigned asked = FaceLivenessCodeActionBase + static_cast<unsigned>(action);
    const bool frontal = std::abs(face.yaw) < kFrontal;
    // Only the first frontal frame sets the pitch baseline; if later ones moved it, a slow nod
    // would drag the baseline along and never reach kNod.
    if (frontal && !state_.frontalSeen) {
        state_.frontalSeen = true;
        state_.frontalPitch = face.pitch;
    }
    switch (action) {
        case 0:
        case 1:
            // Blinks and mouths are judged on a face that looks at the camera: a turned face is asked back.
            if (std::abs(face.yaw) > kTurn)
                return face.yaw > 0 ? 3u : 4u;
            if (action == 0) {
                // The first usable frame can't pass, as no open eye has been seen yet. With a
                // widest opening of 0.30, a blink is anything below 0.216.
                if (state_.widestEye > 0 && face.eyeAspect < kBlinkRatio * state_.widestEye)
                    return FaceLivenessCodeActionPassed;
                state_.widestEye = std::max(state_.widestEye, face.eyeAspect);
                return asked;
            }
            // One frame can't be both below 0.35 and above 0.5, so passing takes at least two;
            // values in between change nothing.
            if (face.mouthAspect < kMouthClosed)
                state_.mouthClosedSeen = true;
            return state_.mouthClosedSeen && face.mouthAspect > kMouthOpen ? FaceLivenessCodeActionPassed : asked;
        case 2:
            return state_.frontalSeen && face.yaw > kTurn ? FaceLivenessCodeActionPassed : asked;
        case 3:
            return state_.frontalSeen && face.yaw < -kTurn ? FaceLivenessCodeActionPassed : asked;
        case 4:
            // With a baseline of 0.25, up passes below 0.19 and down above 0.31.
            return state_.frontalSeen && face.pitch < state_.frontalPitch - kNod ? FaceLivenessCodeActionPassed : asked;
        case 5:
            return state_.frontalSeen && face.pitch > state_.frontalPitch + kNod ? FaceLivenessCodeActionPassed : asked;
        case 6:
            // The two sides may come in either order and on separate frames, but turns made before
            // a frontal frame don't count.
            if (state_.frontalSeen) {
                state_.rightSeen = state_.rightSeen || face.yaw > kTurn;
                state_.leftSeen = state_.leftSeen || face.yaw < -kTurn;
            }
            return state_.rightSeen && state_.leftSeen ? FaceLivenessCodeActionPassed : asked;
        default:
            return asked;
    }
}
