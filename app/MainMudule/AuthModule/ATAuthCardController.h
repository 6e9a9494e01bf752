// ATAuthCardController: step 1 of real-name verification. The member photographs both sides of the ID card
// through the ID-card kit's capture screen; each picture is recognised by the kit's service, and the page keeps the
// name and number of the portrait side and the validity dates of the emblem side. "提交" is enabled once all four
// are present and hands both pictures and the four values (dates in display form) to step 2.
//
// Always the root of its own navigation container, presented modally; its back button closes the whole flow.
//
// A side's picture and texts change together: a picture is kept, and shown in its slot, only when its recognition
// gave both of the side's fields; an answer without one of them replaces that side's texts and shows
// "扫描失败，请重试"; a failure keeps everything and shows "识别异常，请重试". The recogniser answers on its own queue;
// the texts are written, and the button recomputed, on the main thread after each answer.
//
// Main thread only (the kit's handlers hop to it).
#pragma once

#include "Shared/ATGradientButton.h"
#include "kits/idcard/IDCardRecognition.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/views/UIScrollView.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

class ATAuthCardController : public UIViewController {
public:
    const char* className() const override { return "ATAuthCardController"; }

    void tapFrontView();
    void tapBackView();
    void configNextBtnStatus();
    void didClickNextBtn();
    void navGoBack();
    // The two texts a recognition answer gives for a side (a field that is missing or not text reads as "").
    static std::pair<std::string, std::string> fieldsOf(const nlohmann::json& result, IDCardSide side);

    UIImagePtr frontImage, backImage;
    std::string scanName, scanCode, scanBeginDate, scanEndDate;

    const std::shared_ptr<UIImageView>& frontImageView() const { return frontImageView_; }
    const std::shared_ptr<UIImageView>& backImageView() const { return backImageView_; }
    const std::shared_ptr<ATGradientButton>& nextBtn() const { return nextBtn_; }
    std::shared_ptr<UIViewController> captureCtl() const { return captureCtl_.lock(); }

protected:
    void viewDidLoad() override;
    // The button at the bottom and the scroll view above it follow the view's size (the navigation container
    // lays the page out below its bar).
    void viewWillLayoutSubviews() override;

private:
    void createUI();
    void capture(IDCardSide side);
    void recognised(IDCardSide side, UIImagePtr picture, const nlohmann::json& result);
    void recognitionFailed();
    // Dismisses the capture screen (when it is still up), then runs `then`.
    void closeCapture(std::function<void()> then);

    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIImageView> frontImageView_, backImageView_;
    std::shared_ptr<ATGradientButton> nextBtn_;
    std::weak_ptr<UIViewController> captureCtl_;
};
