// DlibFaceJudge: the face-liveness judge over dlib's frontal face detector and 68-point landmarks
// (kits/faceliveness/dlib). Per frame it measures the picture's light, finds the largest face (searched at half
// scale), places its landmarks and reads from them:
// - the eyes' aspect ratio (lid to lid over corner to corner, both eyes averaged): a blink is a drop below
//   kBlinkRatio of the widest opening seen during the action;
// - the inner lips' aspect ratio (height over width): the mouth opens above kMouthOpen after it was seen closed
//   (below kMouthClosed);
// - the yaw, the nose tip's place between the jaw's two sides (-1 at the left side, +1 at the right): a turn is a
//   yaw past kTurn after a frontal frame; the frames are mirrored like the preview, so turning to one's right
//   moves the nose to the picture's right (positive);
// - the pitch, the nose tip's height below the jaw's top points over the face's height: up and down are a change of
//   kNod against the action's first frontal frame;
// - the box's size and centre, the face's mean luma and its sharpness (mean absolute Laplacian).
// Quality codes come before the action: 5 too dark (mean luma under the illumination threshold), 6 no face, 9
// blurred, 17 too close, 18 too far (the box under kFaceSizeShare of the minimum face size: dlib's box spans brows
// to chin), 19 outside the detection area, 3 / 4 turned away during a blink or a mouth action.
//
// The model file is a setting: modelPath() is QUILLORY_FACE_MODEL when set, else Debian's libdlib-data file. A
// missing or unreadable model fails loadModels() (the kit then answers its set-up code). Called on the kit's queue
// only (load, release, judge), so the per-action state needs no lock.
#pragma once

#include "kits/faceliveness/FaceLiveness.h"
#include "kits/faceliveness/dlib/DlibFaceLandmarker.h"

#include <memory>
#include <optional>
#include <string>

// What the judge read from one face.
struct FaceMeasures {
    CGRect box{};           // in the frame's pixels
    double eyeAspect = 0;   // both eyes' mean
    double mouthAspect = 0; // inner lips
    double yaw = 0;         // -1..1, positive: the nose towards the picture's right
    double pitch = 0;       // positive: the nose below the jaw's top points
    double luma = 0;        // the face box's mean, 0..255
    double sharpness = 0;   // mean absolute Laplacian over the face box
    double confidence = 0;  // the detector's score
};

class DlibFaceJudge : public FaceLivenessJudge {
public:
    static constexpr const char* kDefaultModelPath = "/usr/share/dlib/shape_predictor_68_face_landmarks.dat";
    static constexpr double kBlinkRatio = 0.72;
    static constexpr double kMouthOpen = 0.5, kMouthClosed = 0.35;
    static constexpr double kTurn = 0.22, kFrontal = 0.12;
    static constexpr double kNod = 0.06;
    static constexpr double kFaceSizeShare = 0.75;
    static constexpr double kMinSharpness = 1.5;
    static constexpr double kDetectScale = 0.5;

    // QUILLORY_FACE_MODEL, else kDefaultModelPath.
    static std::string defaultModelPath();
    explicit DlibFaceJudge(std::string modelPath = defaultModelPath());
    ~DlibFaceJudge() override;

    const std::string& modelPath() const { return modelPath_; }
    // Why the last load failed (empty after a good load).
    const std::string& loadError() const { return loadError_; }
    bool loadModels() override;
    void releaseModels() override;
    void beginAction(int action) override;
    FaceJudgement judge(const UIImage& frame, CGRect detectArea, int action) override;

    // The measures of the largest face in the grey picture, none without a face (or before a load).
    std::optional<FaceMeasures> measureFace(const GrayPicture& picture);
    // The measures of a face from its 68 points (detection skipped), with its box, light and sharpness read from
    // the picture.
    static FaceMeasures measurePoints(const FaceShapePoints& points, const FaceBox& box, const GrayPicture& picture);
    // The judgement of one frame's measures (none: no face) for `action`, inside `detectArea` of a frame of
    // `frameSize`, given the frame's mean luma; advances the action's state.
    FaceJudgement judgeMeasures(const std::optional<FaceMeasures>& face, double frameLuma, CGSize frameSize,
                                CGRect detectArea, int action);

private:
    // What the action asked has seen so far (since beginAction).
    struct ActionState {
        int action = -1;
        double widestEye = 0;
        bool mouthClosedSeen = false;
        bool frontalSeen = false;
        double frontalPitch = 0;
        bool rightSeen = false, leftSeen = false;
    };
    unsigned actionCode(const FaceMeasures& face, int action);

    std::string modelPath_;
    std::string loadError_;
    std::unique_ptr<DlibFaceLandmarker> landmarker_;
    std::vector<std::uint8_t> grey_; // the frame's luma, kept between frames
    ActionState state_;
};

// The frame's luma (BT.601 weights) into `grey`, one byte a pixel; an empty picture for a frame without pixels.
GrayPicture faceFrameLuma(const UIImage& frame, std::vector<std::uint8_t>& grey);
// Mean luma of every 4th pixel of every 4th row inside `area` (clamped to the picture), 0 for an empty area.
double faceMeanLuma(const GrayPicture& picture, CGRect area);
