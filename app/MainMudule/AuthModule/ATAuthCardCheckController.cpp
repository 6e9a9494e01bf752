/*
 * Turns camera frames into a verified face picture and then into a submitted identity request.
 * Frames enter at faceProcesss on the camera queue, the kit answers with a code, and handleResult
 * maps that code to a prompt, a ring position, a demonstration or the final success. Success
 * stores the picture and calls didClickRetryBtn on the main queue, which uploads three images and
 * passes their addresses to reqForCommitWithUrlList. The base class's finished flag stops further
 * frame checks, while succeeded_ lets one success through. livenesswithList has to run before the
 * view loads, because viewDidLoad treats an empty action list as an unavailable check.
 */
#include "MainMudule/AuthModule/ATAuthCardCheckController.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATAccountDBHelper.h"
#include "Classes/Network/ATUdpFileTaskManager.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "MainMudule/AuthModule/ATAuthDateRule.h"
#include "MainMudule/AuthModule/ATAuthStepLayout.h"
#include "MainMudule/AuthModule/BDFaceActionLiveConfig.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/Log.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/WeakSelf.h"
#include "kits/faceliveness/FaceLiveness.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/text/UIFont.h"

// --- the success image holder -------------------------------------------------------------------------------------

BDFaceImageShow& BDFaceImageShow::sharedInstance() {
    // A function-local static is built on the first call, and the language makes that construction
    // happen once even when several threads arrive together.
    static BDFaceImageShow show;
    return show;
}

void BDFaceImageShow::setSuccessImage(UIImagePtr image) {
    std::lock_guard lock(mutex_);
    image_ = std::move(image);
}

void BDFaceImageShow::setSilentliveScore(float score) {
    std::lock_guard lock(mutex_);
    score_ = score;
}

// Hands out a copy of the pointer made under the lock, so a set or reset on another thread cannot
// change it halfway through the read.
UIImagePtr BDFaceImageShow::getSuccessImage() const {
    std::lock_guard lock(mutex_);
    return image_;
}

float BDFaceImageShow::getSilentliveScore() const {
    std::lock_guard lock(mutex_);
    return score_;
}

// Clears picture and score under one lock. The two setters lock separately, so a caller that
// stores both makes two independent updates.
void BDFaceImageShow::reset() {
    std::lock_guard lock(mutex_);
    image_.reset();
    score_ = 0;
}

// --- the step -----------------------------------------------------------------------------------------------------

namespace {

// One row of the prompt table: the text to show and the status number passed along with it to
// warningStatus.
struct Prompt {
    const char* text;
    unsigned status;
};

// The prompt of a code that only prompts (null text: the code changes nothing on screen).
Prompt promptFor(unsigned code) {
    // The row position is the code itself, so a row may not be inserted or removed without
    // shifting every later code. Code 11, for instance, gives "右眼有遮挡" with status 2. The two null
    // rows hold the places of 7 and 8.
    static const Prompt table[] = {
        {"非常好", 0},
        {"请略微抬头", 1},
        {"请略微低头", 1},
        {"请略微向左转头", 1},
        {"请略微向右转头", 1},
        {"请使环境光线再亮些", 0},
        {"请将脸移入取景框", 0},
        {nullptr, 0},
        {nullptr, 0},
        {"请握稳手机，视线正对屏幕", 0},
        {"左眼有遮挡", 2},
        {"右眼有遮挡", 2},
        {"鼻子有遮挡", 2},
        {"嘴巴有遮挡", 2},
        {"左脸颊有遮挡", 2},
        {"右脸颊有遮挡", 2},
        {"下颚有遮挡", 2},
        {"请将脸部离远一点", 0},
        {"请将脸部靠近一点", 0},
        {"请将脸移入取景框", 0},
        {"眨眨眼", 0},
        {"张张嘴", 0},
        {"向右缓慢转头", 0},
        {"向左缓慢转头", 0},
        {"缓慢抬头", 0},
        {"缓慢低头", 0},
        {"左右摇头", 0},
    };
    // The table has 27 rows, so code 26 is the last one looked up and 27 or more gives a null text
    // instead of reading past the end.
    return code < std::size(table) ? table[code] : Prompt{nullptr, 0};
}

} // namespace

// The kit is set up here, ahead of viewDidLoad, which reads setupError() to decide whether
// checking can begin at all. The destructor undoes this through the same shared configuration.
ATAuthCardCheckController::ATAuthCardCheckController() {
    auto& config = BDFaceActionLiveConfig::sharedInstance();
    config.initSDK();
    config.initActionLive();
}

ATAuthCardCheckController::~ATAuthCardCheckController() {
    BDFaceActionLiveConfig::sharedInstance().destorySDK();
}

// Keeps its own copy of the sequence besides giving it to the kit, because onAppBecomeActive has
// to hand it over again after the kit was reset.
void ATAuthCardCheckController::livenesswithList(const std::vector<int>& list, bool order, long long number) {
    livenessArray_ = list;
    order_ = order;
    numberOfLiveness_ = number;
    FaceLivenessAction::shared().setActionList(livenessArray_, order_, numberOfLiveness_);
}

void ATAuthCardCheckController::viewDidLoad() {
    BDFaceBaseViewController::viewDidLoad();
    circleProgressView_->lineBgColor = UIColor::colorWithRed(0.8, 0.8, 0.8, 1);
    circleProgressView_->scaleColor = UIColor::colorWithRed(0, 186.0 / 255, 242.0 / 255, 1);
    view()->addSubview(circleProgressView_);
    view()->addSubview(remindAnimationView_);
    // The background work holds the view weakly, so loading the images does not keep it alive once
    // the page is gone. The lock is repeated on the main queue because the view may disappear
    // between the two steps.
    std::weak_ptr<BDFaceRemindAnimationView> demonstration = remindAnimationView_;
    // An action the kit asks for before the frames are read waits for them, then plays.
    dispatch_async(dispatch_get_global_queue(0), [demonstration] {
        if (auto view = demonstration.lock())
            view->setActionImages();
        dispatch_async(dispatch_get_main_queue(), [demonstration] {
            if (auto view = demonstration.lock())
                view->startPendingAction();
        });
    });
    const CGRect bounds = view()->bounds();
    // The button sits 54 points above the bottom edge when there is a home indicator and 20
    // otherwise. On a 375 by 667 view without one, its origin is x = (375 - 182) / 2 = 96.5 and y
    // = 667 - 20 - 44 = 603.
    const double bottom = ATHasHomeIndicatorInset() ? 54 : 20;
    auto weak = weakSelf(this);
    retryBtn_ = ATAuthStepLayout::stepButton(
        CGRectMake((bounds.size.width - 182) / 2, bounds.size.height - bottom - 44, 182, 44), "重新提交", [weak] {
            if (auto self = weak.lock())
                self->didClickRetryBtn();
        });
    retryBtn_->setHidden(true);
    view()->addSubview(retryBtn_);
    // Marking the check as finished is what makes faceProcesss drop each frame and viewWillAppear
    // leave the kit unstarted.
    if (BDFaceActionLiveConfig::sharedInstance().setupError() || livenessArray_.empty()) {
        // A check without an action would pass anyone: nothing is checked.
        setHasFinished(true);
        remindLabel()->setText("人脸核验暂不可用，请稍后重试");
    }
}

void ATAuthCardCheckController::viewWillLayoutSubviews() {
    BDFaceBaseViewController::viewWillLayoutSubviews();
    // Layout can be asked for before viewDidLoad has created the button.
    if (!retryBtn_)
        return;
    const CGRect bounds = view()->bounds();
    const double bottom = ATHasHomeIndicatorInset() ? 54 : 20;
    retryBtn_->setFrame(CGRectMake((bounds.size.width - 182) / 2, bounds.size.height - bottom - 44, 182, 44));
}

void ATAuthCardCheckController::viewWillAppear(bool animated) {
    // Both parts of the test matter: a check that could not begin stays idle when the page appears
    // again, while a check finished for another reason still goes through the base class's
    // appearance work.
    if (hasFinished() && (BDFaceActionLiveConfig::sharedInstance().setupError() || livenessArray_.empty()))
        return;
    BDFaceBaseViewController::viewWillAppear(animated);
    FaceLivenessAction::shared().start();
}

void ATAuthCardCheckController::viewDidDisappear(bool animated) {
    BDFaceBaseViewController::viewDidDisappear(animated);
    FaceLivenessAction::shared().reset();
}

// The kit is reset when the app loses focus, so a sequence is not carried across the interruption.
// onAppBecomeActive supplies the actions again.
void ATAuthCardCheckController::onAppWillResignAction() {
    BDFaceBaseViewController::onAppWillResignAction();
    FaceLivenessAction::shared().reset();
}

void ATAuthCardCheckController::onAppBecomeActive() {
    // After a success the upload or submission may be under way or waiting for a retry, so capture
    // is not resumed.
    if (succeeded_)
        return;
    BDFaceBaseViewController::onAppBecomeActive();
    FaceLivenessAction::shared().setActionList(livenessArray_, order_, numberOfLiveness_);
}

// Restarts from the shared configuration model's list, order and count, not from the members set
// by livenesswithList. A change to the sequence has to reach the model too if replays are to
// follow it.
void ATAuthCardCheckController::selfReplayFunction() {
    auto& model = BDFaceLivingConfigModel::sharedInstance();
    FaceLivenessAction::shared().reset();
    FaceLivenessAction::shared().setActionList(model.liveActionArray, model.isByOrder, model.numOfLiveness);
}

// Forwards to the base class's two-argument form; the third argument has no effect here.
void ATAuthCardCheckController::warningStatus(unsigned status, const std::string& warning, bool) {
    BDFaceBaseViewController::warningStatus(status, warning);
}

void ATAuthCardCheckController::faceProcesss(const UIImagePtr& image) {
    if (hasFinished())
        return;
    std::weak_ptr<ATAuthCardCheckController> weak = weakSelf(this);
    // The animation state belongs to a view, so it is read on the main queue and left in an atomic
    // for the camera queue. The test below does not wait for this block, so it may use the value
    // obtained for an earlier frame.
    dispatch_async(dispatch_get_main_queue(), [weak] {
        if (auto self = weak.lock())
            self->isAnimating_ = self->remindAnimationView()->isActionAnimating();
    });
    // While a demonstration plays, frames are shown but not checked.
    if (isAnimating_)
        return;
    // The completion holds the controller weakly, so a frame still being judged when the page
    // closes is simply dropped.
    FaceLivenessAction::shared().checkFrame(image, previewRect(), detectRect(),
                                            [weak](unsigned code, const std::vector<FaceLivenessCrop>& images) {
                                                if (auto self = weak.lock())
                                                    self->handleResult(code, images);
                                            });
}

void ATAuthCardCheckController::handleResult(unsigned code, const std::vector<FaceLivenessCrop>& images) {
    std::weak_ptr<ATAuthCardCheckController> weak = weakSelf(this);
    // Moves the progress ring from whichever queue the code arrives on. The percent is a fraction
    // from 0 for an empty ring, and it is copied so that it outlives this call.
    auto ringTo = [weak](double percent) {
        dispatch_async(dispatch_get_main_queue(), [weak, percent] {
            if (auto self = weak.lock())
                self->circleProgressView()->setPercent(percent);
        });
    };
    if (code == FaceLivenessCodeSucceed) {
        if (images.empty() || !images.front().originalImage) {
            // A pass without a picture cannot be submitted: the sequence starts over.
            selfReplayFunction();
            ringTo(0);
            return;
        }
        // Frames already in the kit can report success more than once; exchange returns the old
        // value, so only the first caller goes on. It comes after the picture test because a
        // success without a picture must not use up this one chance.
        if (succeeded_.exchange(true))
            return;
        setHasFinished(true);
        warningStatus(0, "非常好", true);
        BDFaceImageShow::sharedInstance().setSuccessImage(images.front().originalImage);
        BDFaceImageShow::sharedInstance().setSilentliveScore(images.front().silentliveScore);
        // Must be set before the block below is posted, since didClickRetryBtn reads bestImage as
        // the third image of the upload.
        bestImage = images.front().originalImage;
        dispatch_async(dispatch_get_main_queue(), [weak] {
            if (auto self = weak.lock()) {
                self->didClickRetryBtn();
                self->closeAction();
            }
        });
        singleActionSuccess(true);
        return;
    }
    if (code == FaceLivenessCodeActionPassed) {
        // The ring shows the share of actions done: 1 of 3 gives about 0.33. A total of 0 gives 0
        // and avoids the division.
        FaceLivenessAction::shared().reportProgress(
            [ringTo](float total, float reached, int) { ringTo(total > 0 ? reached / total : 0); });
        warningStatus(0, "非常好", true);
        singleActionSuccess(true);
        return;
    }
    if (code == FaceLivenessCodeSetupError) {
        // The judge's models could not be loaded: nothing can pass, so nothing more is checked.
        setHasFinished(true);
        LOG_WARN("face check: the judge's models are not available");
        dispatch_async(dispatch_get_main_queue(), [weak] {
            if (auto self = weak.lock())
                self->remindLabel()->setText("人脸核验暂不可用，请稍后重试");
        });
        return;
    }
    if (code >= 28 && code <= 35) {
        // The class name is required: the three-argument warningStatus declared in this class
        // hides the base's two-argument one.
        BDFaceBaseViewController::warningStatus(0, "验证失败");
        return;
    }
    if (code == FaceLivenessCodeTimeOut) {
        // The kit is reset at once on this queue; the ring and the panel follow on the main queue.
        FaceLivenessAction::shared().reset();
        dispatch_async(dispatch_get_main_queue(), [weak] {
            if (auto self = weak.lock()) {
                self->circleProgressView()->setPercent(0);
                // Fifteen seconds without the action: the panel offers to start again or to leave.
                self->isTimeOut(true);
            }
        });
        return;
    }
    if (code == FaceLivenessCodeNewAction) {
        // The code alone does not say which action is wanted, so it is fetched from the kit's
        // progress report. Starting the demonstration makes isActionAnimating true, and
        // faceProcesss then holds back frames until it ends.
        FaceLivenessAction::shared().reportProgress([weak](float, float, int action) {
            dispatch_async(dispatch_get_main_queue(), [weak, action] {
                if (auto self = weak.lock()) {
                    self->remindAnimationView()->startActionAnimating(action);
                    LOG_INFO("face check: demonstrating action {}", action);
                }
            });
        });
        return;
    }
    if (code == FaceLivenessCodeFaceLost) {
        // Losing the face empties the ring whatever had been reached, so the reported totals are
        // ignored.
        FaceLivenessAction::shared().reportProgress([ringTo](float, float, int) { ringTo(0); });
        warningStatus(0, "请将脸移入取景框", false);
        return;
    }
    // Codes with their own handling have returned by now. Code 2 therefore shows "请略微低头" with
    // status 1, whereas code 0 has a text in the table but is left without effect by the next
    // test.
    const Prompt prompt = promptFor(code);
    if (code == 0 || !prompt.text)
        return; // 7, 8, 37 and every code above 39
    warningStatus(prompt.status, prompt.text, false);
    singleActionSuccess(false);
}

// Serves both the automatic upload after a success and the retry button. The button is hidden
// while work runs and shown again on each failure path.
void ATAuthCardCheckController::didClickRetryBtn() {
    retryBtn_->setHidden(true);
    auto account = ATCurrentAccountSource::currentAccount();
    std::vector<std::vector<std::uint8_t>> data;
    // The order front, back, face has to match the file names below and the address positions read
    // in reqForCommitWithUrlList. A missing image is skipped, so two images give a size of 2 and
    // fail the count test.
    for (const auto& image : {cardFrontImage, cardBackImage, bestImage})
        if (image)
            data.push_back(UIImagePNGRepresentation(image));
    if (data.size() != 3 || std::any_of(data.begin(), data.end(), [](const auto& d) { return d.empty(); })) {
        at_showError(view(), std::string("图片缺失，请重新认证"), 1.2);
        retryBtn_->setHidden(false);
        return;
    }
    at_showActivity(view());
    auto weak = weakSelf(this);
    ATUdpFileTaskManager::shared()->uploadFileWithModuleType(
        ATUdpFileTaskManager::kModuleFile, data, {"frontImage.jpg", "backImage.jpg", "bestImage.jpg"},
        account ? account->uid : 0, nullptr,
        [weak](std::int64_t result, const std::optional<std::string>&,
               const std::optional<std::vector<std::string>>& urls, const std::optional<std::string>& error) {
            auto self = weak.lock();
            if (!self)
                return;
            // The count test protects the fixed positions 0 to 2 read by the next step: a result
            // of 100 with two addresses takes the error path.
            if (result == 100 && urls && urls->size() >= 3) {
                self->reqForCommitWithUrlList(*urls);
                return;
            }
            at_showError(self->view(), error.value_or(""), 1.2);
            self->retryBtn_->setHidden(false);
        });
}

// The caller must pass at least three addresses, in upload order, as they are read here without a
// size check.
void ATAuthCardCheckController::reqForCommitWithUrlList(const std::vector<std::string>& urls) {
    nlohmann::json params = {{"card_front_pic", urls[0]},
                             {"card_reverse_pic", urls[1]},
                             {"face_info", urls[2]},
                             {"name", name},
                             {"card_no", idCardNumber},
                             {"stime", formatDateTextWithInput(scanBeginDate)},
                             {"etime", formatDateTextWithInput(scanEndDate)},
                             {"role", role},
                             {"work_age", workAge}};
    lastSubmission_ = params;
    auto weak = weakSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.member.setUserRealName", params,
        [weak](unsigned status, std::int32_t, const std::optional<std::string>& message,
               const std::optional<nlohmann::json>&) {
            auto self = weak.lock();
            // The account update and the notification come before self is tested, so an accepted
            // submission is recorded even if the page has already gone. Only the message and the
            // closing need the page.
            if (status == ATUdpNetwork::kStatusSuccess) {
                if (auto account = ATCurrentAccountSource::currentAccount()) {
                    account->authStatus = 2;
                    (void)ATAccountDBHelper::updateAccountInfo(*account);
                }
                NSNotificationCenter::defaultCenter().postNotificationName(ATPageRefreshOfAuthStatusChangeNoti);
                if (!self)
                    return;
                // The flow is dismissed from the message's completion, and the page is locked
                // again there because it may have gone in the meantime.
                at_showSuccess(self->view(), std::string("提交成功"), 1.2, [weak] {
                    auto self = weak.lock();
                    if (self && self->navigationController())
                        self->navigationController()->dismissViewControllerAnimated(true);
                });
                return;
            }
            if (!self)
                return;
            at_showError(self->view(), message, 1.2);
            self->retryBtn_->setHidden(false);
        });
}

std::string ATAuthCardCheckController::formatDateTextWithInput(const std::string& text) {
    return ATAuthDateRule::secondsTextForDisplayDate(text);
}
