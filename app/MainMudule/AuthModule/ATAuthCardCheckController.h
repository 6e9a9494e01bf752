// ATAuthCardCheckController: step 3 of real-name verification and the end of the flow. Over the face capture
// screen it runs the face-liveness kit's action check on every camera frame and turns the kit's result codes into
// prompts and ring progress. When the kit reports success it keeps the best face image, uploads the two card
// photos and that image, and submits "qly.member.setUserRealName"; a successful submission marks the account as
// waiting for review (authStatus 2, stored), posts "ATPageRefreshOfAuthStatusChangeNoti" and closes the flow.
//
// A success is handled once (an atomic exchange); a success without images resets the kit and checks again; an
// upload that answers fewer than three addresses is a failure; a set-up error of the configuration shows a message
// and checks nothing. "重新提交" uploads all three images again after any failure.
//
// BDFaceImageShow: the process-wide holder of the last success image and its score.
//
// Threads: main, except faceProcesss (camera queue) and the kit's completions (the kit's queue), which post every
// view change to the main queue.
#pragma once

#include "MainMudule/AuthModule/BDFaceBaseViewController.h"
#include "Shared/ATGradientButton.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

inline constexpr const char* ATPageRefreshOfAuthStatusChangeNoti = "ATPageRefreshOfAuthStatusChangeNoti";

class BDFaceImageShow {
public:
    static BDFaceImageShow& sharedInstance();
    void setSuccessImage(UIImagePtr image);
    void setSilentliveScore(float score);
    UIImagePtr getSuccessImage() const;
    float getSilentliveScore() const;
    void reset();

private:
    mutable std::mutex mutex_;
    UIImagePtr image_;
    float score_ = 0;
};

class ATAuthCardCheckController : public BDFaceBaseViewController {
public:
    ATAuthCardCheckController();
    ~ATAuthCardCheckController() override;
    const char* className() const override { return "ATAuthCardCheckController"; }

    void livenesswithList(const std::vector<int>& list, bool order, long long numberOfLiveness);
    void faceProcesss(const UIImagePtr& image) override;
    void warningStatus(unsigned status, const std::string& warning, bool conditionMeet);
    void selfReplayFunction() override;
    void didClickRetryBtn();
    void reqForCommitWithUrlList(const std::vector<std::string>& urlList);
    // The submitted form of a display date ("2020.1.1" -> seconds text).
    static std::string formatDateTextWithInput(const std::string& text);
    // What a kit result code does (the completion of one frame check), on the kit's queue.
    void handleResult(unsigned code, const std::vector<struct FaceLivenessCrop>& images);

    std::string name, idCardNumber, scanBeginDate, scanEndDate, role, workAge;
    UIImagePtr cardFrontImage, cardBackImage, bestImage;
    const std::vector<int>& livenessArray() const { return livenessArray_; }
    const std::shared_ptr<ATGradientButton>& retryBtn() const { return retryBtn_; }
    // The submission's parameters as last sent (tests read them).
    const nlohmann::json& lastSubmission() const { return lastSubmission_; }

    void onAppWillResignAction() override;
    void onAppBecomeActive() override;

protected:
    void viewDidLoad() override;
    // "重新提交" keeps its place above the bottom as the navigation container lays the page out below its bar.
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    std::vector<int> livenessArray_;
    bool order_ = true;
    long long numberOfLiveness_ = 0;
    std::atomic<bool> isAnimating_{false};
    std::atomic<bool> succeeded_{false};
    std::shared_ptr<ATGradientButton> retryBtn_;
    nlohmann::json lastSubmission_;
};
