/*
 * Runs a liveness check in which a face has to perform a list of actions, judged frame by frame
 * off the caller's thread. The configuration holds the judge and the state of its models, and a
 * generation counter discards the outcome of a load overtaken by a release or a new judge.
 * checkFrame takes one frame at a time and passes it to checkLocked, which moves the sequence on
 * by at most one step and answers with a code. Before any action is asked, the judge must be set,
 * its models loaded, the action list filled and start called.
 */
#include "kits/faceliveness/FaceLiveness.h"

#include "foundation/Clock.h"

#include <algorithm>
#include <cstdlib>
#include <random>

dispatch_queue_t faceLivenessQueue() {
    static dispatch_queue_t queue = dispatch_queue_create("com.quillory.faceliveness");
    return queue;
}

// --- scripted judge -----------------------------------------------------------------------------------------------

void ScriptedFaceJudge::push(unsigned code) {
    std::lock_guard lock(mutex_);
    codes_.push_back(code);
}

// Codes are used up in the order pushed, and an empty script answers with the code of the asked
// action. kAskedAction is resolved only here, because the action is not known when the script is
// written.
FaceJudgement ScriptedFaceJudge::judge(const UIImage&, CGRect, int action) {
    ++judged_;
    const unsigned asked = FaceLivenessCodeActionBase + static_cast<unsigned>(action);
    std::lock_guard lock(mutex_);
    if (codes_.empty())
        return {asked, 0.9f};
    const unsigned code = codes_.front();
    codes_.pop_front();
    return {code == kAskedAction ? asked : code, 0.9f};
}

// "a*3,7" gives kAskedAction three times and then 7. Items without a code are skipped, and a
// repeat above 10000 drops the whole item instead of being clamped. A repeat of 0, or a star with
// no number after it, adds nothing.
std::vector<unsigned> ScriptedFaceJudge::parseScript(const std::string& text) {
    std::vector<unsigned> codes;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(',', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string item = text.substr(at, end - at);
        at = end + 1;
        const std::size_t star = item.find('*');
        const std::string code = item.substr(0, star);
        unsigned long repeat = 1;
        if (star != std::string::npos)
            repeat = std::strtoul(item.c_str() + star + 1, nullptr, 10);
        if (code.empty() || repeat > 10000)
            continue;
        const unsigned value =
            code == "a" ? kAskedAction : static_cast<unsigned>(std::strtoul(code.c_str(), nullptr, 10));
        codes.insert(codes.end(), repeat, value);
    }
    return codes;
}

// --- configuration ------------------------------------------------------------------------------------------------

FaceLivenessConfig& FaceLivenessConfig::shared() {
    static FaceLivenessConfig config;
    return config;
}

// A return of 0 means that the load is done, running or now queued, not that it succeeded; the
// outcome shows in the state. -1 means no judge is set. After a failure another call tries again.
int FaceLivenessConfig::loadModels() {
    auto j = judge();
    if (!j)
        return -1;
    if (state_.load() == ModelState::loaded || state_.load() == ModelState::loading)
        return 0;
    state_ = ModelState::loading;
    const unsigned generation = generation_.load();
    dispatch_async(faceLivenessQueue(), [this, j, generation] {
        const bool ok = j->loadModels();
        // If the generation was 4 when the load was queued and a release made it 5, the late
        // result is ignored and the state stays `none`.
        if (generation_.load() == generation)
            state_ = ok ? ModelState::loaded : ModelState::failed;
    });
    return 0;
}

// The generation goes up even when nothing is loaded, so a load in progress cannot report itself
// as loaded afterwards. The exchange lets only the first of several calls queue the judge's
// release.
int FaceLivenessConfig::releaseModels() {
    auto j = judge();
    ++generation_;
    if (state_.exchange(ModelState::none) != ModelState::none && j)
        dispatch_async(faceLivenessQueue(), [j] { j->releaseModels(); });
    return 0;
}

void FaceLivenessConfig::setJudge(std::shared_ptr<FaceLivenessJudge> judge) {
    std::lock_guard lock(mutex_);
    judge_ = std::move(judge);
    // A load still running for the previous judge must not mark the new one as loaded.
    ++generation_;
    state_ = ModelState::none;
}

std::shared_ptr<FaceLivenessJudge> FaceLivenessConfig::judge() const {
    std::lock_guard lock(mutex_);
    return judge_;
}

// --- the action part ----------------------------------------------------------------------------------------------

FaceLivenessAction& FaceLivenessAction::shared() {
    static FaceLivenessAction action;
    return action;
}

void FaceLivenessAction::start() {
    std::lock_guard lock(mutex_);
    started_ = true;
}

// Starts the same list again from its first action; the list, the started flag and the recorded
// prompts stay.
void FaceLivenessAction::reset() {
    std::lock_guard lock(mutex_);
    reached_ = 0;
    announced_ = false;
    finished_ = false;
}

// Values outside 0 to 6 are dropped first, as speakLocked uses them as indexes into its seven
// prompts. Then `count` cuts the list, and only then is it shuffled: {9, 1, 2, 3} with count 2
// keeps 1 and 2, in either order. A negative count keeps everything; 0 leaves an empty list.
void FaceLivenessAction::setActionList(const std::vector<int>& actions, bool byOrder, long long count) {
    std::vector<int> kept;
    for (int a : actions)
        if (a >= 0 && a <= 6)
            kept.push_back(a);
    if (count >= 0 && static_cast<std::size_t>(count) < kept.size())
        kept.resize(static_cast<std::size_t>(count));
    if (!byOrder) {
        static std::mt19937 random(std::random_device{}());
        std::shuffle(kept.begin(), kept.end(), random);
    }
    std::lock_guard lock(mutex_);
    actions_ = std::move(kept);
    reached_ = 0;
    announced_ = false;
    finished_ = false;
}

std::vector<int> FaceLivenessAction::actions() const {
    std::lock_guard lock(mutex_);
    return actions_;
}

// Maps the detection rectangle from screen to frame coordinates, scaling by width and aligning the
// vertical centres. For a 300 x 400 preview at the origin and a 600 x 1000 frame, the scale is 2
// and the centre 200, so a rectangle at (50, 100) of 200 x 200 becomes (100, (100 - 200) * 2 + 500
// = 300) of 400 x 400.
CGRect FaceLivenessAction::detectAreaInFrame(CGRect previewRect, CGRect detectRect, CGSize frameSize) {
    const CGRect whole = CGRectMake(0, 0, frameSize.width, frameSize.height);
    if (previewRect.size.width <= 0 || detectRect.size.width <= 0 || detectRect.size.height <= 0)
        return whole;
    const double scale = frameSize.width / previewRect.size.width;
    const double centreY = previewRect.origin.y + previewRect.size.height / 2;
    const CGRect area = CGRectMake((detectRect.origin.x - previewRect.origin.x) * scale,
                                   (detectRect.origin.y - centreY) * scale + frameSize.height / 2,
                                   detectRect.size.width * scale, detectRect.size.height * scale);
    return CGRectIntersection(area, whole);
}

void FaceLivenessAction::checkFrame(UIImagePtr frame, CGRect previewRect, CGRect detectRect, Completion completion) {
    // Testing and setting in one step lets a single frame through at a time. A frame that comes in
    // meanwhile is counted and dropped, and its completion is never called.
    if (checking_.exchange(true)) {
        ++skipped_;
        return;
    }
    dispatch_async(queue_,
                   [this, frame = std::move(frame), previewRect, detectRect, completion = std::move(completion)] {
                       std::vector<FaceLivenessCrop> crops;
                       // A null frame keeps this code, and its completion still runs.
                       unsigned code = FaceLivenessCodeNothingAsked;
                       if (frame) {
                           const CGRect area = detectAreaInFrame(previewRect, detectRect, frame->size());
                           // Held only for the check and the prompt, so the completion runs
                           // unlocked and may call methods that take the mutex.
                           std::lock_guard lock(mutex_);
                           code = checkLocked(*frame, area, crops);
                           speakLocked(code);
                       }
                       // The next frame may come in now; the completion may hand one over itself.
                       checking_ = false;
                       if (completion)
                           completion(code, crops);
                   });
}

// The caller holds mutex_. Announcing, passing and finishing each take a frame of their own: two
// actions passed at the first try give new action, passed, new action, passed, succeed over five
// frames.
unsigned FaceLivenessAction::checkLocked(const UIImage& frame, CGRect detectArea,
                                         std::vector<FaceLivenessCrop>& crops) {
    if (!started_ || finished_)
        return FaceLivenessCodeNothingAsked;
    if (actions_.empty())
        return FaceLivenessCodeNoAction; // a sequence without actions never passes
    auto& config = FaceLivenessConfig::shared();
    auto judge = config.judge();
    if (!judge || config.modelsFailed())
        return FaceLivenessCodeSetupError;
    if (!config.modelsLoaded())
        return FaceLivenessCodeNothingAsked; // the load is asked for but not done yet
    const double now = Clock::monotonicNow();
    // Reached on the frame after the last pass. Later frames answer FaceLivenessCodeNothingAsked
    // until reset or a new list clears finished_.
    if (reached_ == actions_.size()) {
        finished_ = true;
        // Judged once more for the score alone: the code is ignored and a negative score becomes
        // 0.
        const float score = std::max(0.0f, judge->judge(frame, detectArea, actions_.back()).score);
        crops.push_back({UIImage::imageWithCGImage(frame.CGImage(), frame.scale()), score});
        return FaceLivenessCodeSucceed;
    }
    if (!announced_) {
        announced_ = true;
        // The time limit runs for each action separately, from its announcement.
        conditionStart_ = now;
        judge->beginAction(actions_[reached_]);
        return FaceLivenessCodeNewAction;
    }
    // Running out of time sends the member back to the first action, not just to the current one;
    // the next frame announces it again.
    if (now - conditionStart_ > FaceLivenessConfig::shared().conditionTimeoutSeconds()) {
        reached_ = 0;
        announced_ = false;
        return FaceLivenessCodeTimeOut;
    }
    const FaceJudgement j = judge->judge(frame, detectArea, actions_[reached_]);
    if (j.code == FaceLivenessCodeActionPassed) {
        ++reached_;
        announced_ = false;
        return FaceLivenessCodeActionPassed;
    }
    return j.code;
}

// Runs after checkLocked under the same lock. On a new action reached_ still points at the one
// announced, so it picks the right prompt. Prompts are appended to spoken_, and the last pass and
// the success each add the praise.
void FaceLivenessAction::speakLocked(unsigned code) {
    static const char* const actionPrompts[] = {"眨眨眼",   "张张嘴",   "向右缓慢转头", "向左缓慢转头",
                                                "缓慢抬头", "缓慢低头", "左右摇头"};
    if (!sound_.load())
        return;
    if (code == FaceLivenessCodeNewAction && reached_ < actions_.size())
        spoken_.emplace_back(actionPrompts[actions_[reached_]]);
    else if (code == FaceLivenessCodeActionPassed || code == FaceLivenessCodeSucceed)
        spoken_.emplace_back("非常好");
}

void FaceLivenessAction::reportProgress(Progress progress) {
    dispatch_async(queue_, [this, progress = std::move(progress)] {
        float total, reached;
        int current;
        {
            std::lock_guard lock(mutex_);
            total = static_cast<float>(actions_.size());
            reached = static_cast<float>(reached_);
            // When all actions are passed, reached_ equals the list's size, so the index is held
            // at the last one: with three actions, min(3, 2) = 2. An empty list reports 0, which
            // is also a valid action; the total of 0 tells them apart.
            current = actions_.empty() ? 0 : actions_[std::min(reached_, actions_.size() - 1)];
        }
        if (progress)
            progress(total, reached, current);
    });
}

void FaceLivenessAction::setSoundEnabled(bool on) {
    sound_ = on;
}

std::vector<std::string> FaceLivenessAction::spokenPrompts() const {
    std::lock_guard lock(mutex_);
    return spoken_;
}

FaceStillDetection& FaceStillDetection::shared() {
    static FaceStillDetection still;
    return still;
}
