// The face-liveness kit: a configuration object (thresholds, limits, model load and release), an action-liveness
// part that checks camera frames against a list of facial actions and reports result codes, crops and progress,
// and a still-detection part of which only the spoken-prompt switch exists. Prompts are not spoken here: the kit
// records the prompt texts it would speak (spokenPrompts) while spoken prompts are on.
//
// Who judges a frame is a FaceLivenessJudge: DlibFaceJudge (FaceLivenessDlib.h) over dlib's 68-point landmarks,
// or ScriptedFaceJudge, which gives a result code per frame from a list (tests and the window). The action part
// keeps the sequence: which action is asked, how many passed, the condition time-out on the process clock.
//
// Result codes (as the app reads them): 0 the sequence passed (with crops); 1-4 pose; 5 too dark; 6 no face in the
// frame; 9 blurred; 10-16 occlusion; 17 too close; 18 too far; 19 face outside the frame; 20 + action index: the
// action being asked; 27 one action passed; 28-35 failures (28 no action to ask, 29 the judge's models could not be
// loaded); 36 time-out; 37 nothing asked (not started, or finished); 38 a new action begins; 39 face lost.
//
// Threads: configuration on the main thread; checkFrame from any thread (the app's camera queue); model loading,
// judging, completions and progress callbacks run on the kit's own serial queue "com.quillory.faceliveness", so a
// frame checked after loadModels() is judged after the load.
#pragma once

#include "foundation/Dispatch.h"
#include "uikit/drawing/CGGeometry.h"
#include "uikit/drawing/UIImage.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

enum FaceLivenessCode : unsigned {
    FaceLivenessCodeSucceed = 0,
    FaceLivenessCodeNoFaceInFrame = 6,
    FaceLivenessCodeActionBase = 20,
    FaceLivenessCodeActionPassed = 27,
    FaceLivenessCodeNoAction = 28,
    FaceLivenessCodeSetupError = 29,
    FaceLivenessCodeTimeOut = 36,
    FaceLivenessCodeNothingAsked = 37,
    FaceLivenessCodeNewAction = 38,
    FaceLivenessCodeFaceLost = 39,
};

// One crop of a passed check: the uncropped frame and the silent-liveness score.
struct FaceLivenessCrop {
    UIImagePtr originalImage;
    float silentliveScore = 0;
};

// What a judge sees in one frame for the action asked.
struct FaceJudgement {
    unsigned code = FaceLivenessCodeNoFaceInFrame; // a quality code, or 27 when the action was done
    float score = 0;                               // silent-liveness score of a good frame
};

// The kit's queue: loads, judgements, completions and progress reports run there in order.
dispatch_queue_t faceLivenessQueue();

// Every operation is called on the kit's queue.
class FaceLivenessJudge {
public:
    virtual ~FaceLivenessJudge() = default;
    virtual bool loadModels() { return true; }
    // A judge that follows a script instead of looking at faces (screens say so).
    virtual bool isScripted() const { return false; }
    virtual void releaseModels() {}
    // The action asked from the next frame on starts afresh (the kit announced it with code 38).
    virtual void beginAction(int action) { (void)action; }
    // The judgement of one frame for `action` (0 blink, 1 open mouth, 2 turn right, 3 turn left, 4 up, 5 down,
    // 6 shake). `detectArea` is where the face must be, in the frame's pixels.
    virtual FaceJudgement judge(const UIImage& frame, CGRect detectArea, int action) = 0;
};

// Judges frames from a list of codes, one per frame (27 passes the asked action, kAskedAction stands for the code of
// the action being asked); with the list used up, every frame is a face without action (that code too).
class ScriptedFaceJudge : public FaceLivenessJudge {
public:
    static constexpr unsigned kAskedAction = 0xFFFFFFFFu;
    // The codes of a text such as "38,20*10,27" (a code, or a code and a repeat count; "a" is kAskedAction).
    static std::vector<unsigned> parseScript(const std::string& text);
    explicit ScriptedFaceJudge(std::vector<unsigned> codes = {}) : codes_(codes.begin(), codes.end()) {}
    void push(unsigned code);
    bool isScripted() const override { return true; }
    FaceJudgement judge(const UIImage& frame, CGRect detectArea, int action) override;
    std::size_t framesJudged() const { return judged_.load(); }

private:
    std::mutex mutex_;
    std::deque<unsigned> codes_;
    std::atomic<std::size_t> judged_{0};
};

class FaceLivenessConfig {
public:
    static FaceLivenessConfig& shared();
    void setMinFaceSize(int v) { minFaceSize = v; }
    void setCropFaceSize(double width, double height) { cropWidth = width, cropHeight = height; }
    void setQualityThresholds(float occlusionValue, int illuminationValue, float blurValue) {
        occlusion = occlusionValue, illumination = illuminationValue, blur = blurValue;
    }
    void setHeadPoseLimits(float pitchLimit, float yawLimit, float rollLimit) {
        pitch = pitchLimit, yaw = yawLimit, roll = rollLimit;
    }
    void setNotFaceThreshold(double v) { notFace = v; }
    void setCropEnlargeRatio(float v) { enlargeRatio = v; }
    void setMaxCropImageNum(int v) { maxCropImages = v; }
    void setConditionTimeout(double seconds) { conditionTimeout = seconds; }
    double conditionTimeoutSeconds() const { return conditionTimeout.load(); }
    void setCheckMouthMask(bool v) { checkMouthMask = v; }
    void setMouthMaskThreshold(float v) { mouthMaskThreshold = v; }
    void setImageScale(float v) { imageScale = v; }
    void setImageEncrypteType(int v) { encryptType = v; }
    // Loads the judge's models on the kit's queue (a loaded judge stays loaded): 0 when a load was asked, -1 without
    // a judge. Frames checked meanwhile wait for it; a failed load makes every check answer code 29.
    int loadModels();
    // 0; the models are freed (on the kit's queue) and a later load makes the kit usable again.
    int releaseModels();
    bool modelsLoaded() const { return state_.load() == ModelState::loaded; }
    bool modelsFailed() const { return state_.load() == ModelState::failed; }
    // The judge the action part asks (installed by the app; tests install scripted ones).
    void setJudge(std::shared_ptr<FaceLivenessJudge> judge);
    std::shared_ptr<FaceLivenessJudge> judge() const;

    int minFaceSize = 0;
    double cropWidth = 0, cropHeight = 0;
    float occlusion = 0;
    int illumination = 0;
    float blur = 0;
    float pitch = 0, yaw = 0, roll = 0;
    double notFace = 0;
    float enlargeRatio = 0;
    int maxCropImages = 0;
    std::atomic<double> conditionTimeout{15}; // read by the action part on the kit's queue
    bool checkMouthMask = false;
    float mouthMaskThreshold = 0;
    float imageScale = 1;
    int encryptType = 0;

private:
    enum class ModelState { none, loading, loaded, failed };
    mutable std::mutex mutex_;
    std::shared_ptr<FaceLivenessJudge> judge_;
    std::atomic<ModelState> state_{ModelState::none};
    std::atomic<unsigned> generation_{0}; // a load that finds it changed (a release, a new judge) stores nothing
};

class FaceLivenessAction {
public:
    static FaceLivenessAction& shared();
    using Completion = std::function<void(unsigned code, const std::vector<FaceLivenessCrop>& images)>;
    using Progress = std::function<void(float total, float reached, int currentAction)>;

    void start();
    void reset();
    // Actions as indexes 0-6 (others are left out); `byOrder` false shuffles them.
    void setActionList(const std::vector<int>& actions, bool byOrder, long long count);
    // One frame: the completion runs on the kit's queue with the frame's code (and the crops on 0). A frame that
    // comes while another is still being checked is dropped unseen (its completion never runs), so a slow judge
    // holds at most one frame in hand; skippedFrames() counts them.
    void checkFrame(UIImagePtr frame, CGRect previewRect, CGRect detectRect, Completion completion);
    std::size_t skippedFrames() const { return skipped_.load(); }
    // Reports the sequence's state once, on the kit's queue.
    void reportProgress(Progress progress);
    void setSoundEnabled(bool on);
    bool soundEnabled() const { return sound_.load(); }
    // The prompts that would have been spoken (tests read them).
    std::vector<std::string> spokenPrompts() const;
    std::vector<int> actions() const;
    // `detectRect` (screen points) in the pixels of a frame of `frameSize` that fills `previewRect`'s width and is
    // centred on it; the whole frame when either rectangle is empty.
    static CGRect detectAreaInFrame(CGRect previewRect, CGRect detectRect, CGSize frameSize);

private:
    unsigned checkLocked(const UIImage& frame, CGRect detectArea, std::vector<FaceLivenessCrop>& crops);
    void speakLocked(unsigned code);

    dispatch_queue_t queue_ = faceLivenessQueue();
    mutable std::mutex mutex_; // guards the sequence below
    std::vector<int> actions_;
    std::size_t reached_ = 0;
    bool announced_ = false; // the current action's start was reported
    bool started_ = false;
    bool finished_ = false;
    double conditionStart_ = 0;
    std::vector<std::string> spoken_;
    std::atomic<bool> sound_{true};
    std::atomic<bool> checking_{false}; // a frame is queued or being judged
    std::atomic<std::size_t> skipped_{0};
};

class FaceStillDetection {
public:
    static FaceStillDetection& shared();
    void setSoundEnabled(bool on) { sound_ = on; }
    bool soundEnabled() const { return sound_.load(); }

private:
    std::atomic<bool> sound_{true};
};
