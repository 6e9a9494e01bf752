// The real-name pages over the file camera and the kits' scripted twins: the reminder sheet and the gate, step 1's
// captures (full recognition, a missing field, a failure, an answer without "words_result", a refused camera),
// step 2's checks and hand-over, and step 3's result codes. PNGs for people to look at.
#include "app/LoginModule/ShellFixture.h"
#include "app/MainMudule/MessageModule/ShortVideo/CameraFixture.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "MainMudule/AuthModule/ATAuthCardCheckController.h"
#include "MainMudule/AuthModule/ATAuthCardController.h"
#include "MainMudule/AuthModule/ATAuthCardInfoController.h"
#include "MainMudule/AuthModule/ATAuthRemindController.h"
#include "MainMudule/AuthModule/BDFaceActionLiveConfig.h"
#include "Shared/ATNavigationController.h"
#include "foundation/NSTimeZone.h"
#include "kits/faceliveness/FaceLiveness.h"
#include "kits/idcard/IDCardCaptureController.h"
#include "packages/hud/ProgressHUD.h"
#include "uikit/controllers/TouchDriver.h"

namespace {

// Both builders take their texts unchecked, so a case can script any reading. The portrait side
// needs name and number; a case that wants one of them missing calls wordsResult itself with fewer
// pairs.
nlohmann::json frontAnswer(const std::string& name, const std::string& number) {
    return IDCardRecognitionService::wordsResult({{"姓名", name}, {"公民身份号码", number}});
}
// The emblem side. Dates go in as the card prints them: eight digits such as "20150312", or "长期"
// in place of an end date.
nlohmann::json backAnswer(const std::string& begin, const std::string& end) {
    return IDCardRecognitionService::wordsResult({{"签发日期", begin}, {"失效日期", end}});
}

// Looks only at direct subviews, so pass the view the HUD was added to. The first HUD found wins,
// which is why the cases let an old prompt go before they read the next. Title and detail are
// joined without a separator, and no HUD gives an empty string, so "" means that nothing is being
// said.
std::string hudText(const UIView& view) {
    for (const auto& sub : view.subviews())
        if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(sub))
            return hud->label()->text() + hud->detailsLabel()->text();
    return {};
}

// Drives the three steps with touches on the fixture's window. The recognizer is scripted first,
// then a capture is made, then the card page is read. `card` and `flow` stay null until
// openFlow(); cases for steps 2 and 3 present their own page and never use them.
struct AuthPages : CameraFixture {
    std::shared_ptr<ScriptedIDCardRecognizer> recognizer = std::make_shared<ScriptedIDCardRecognizer>();
    std::shared_ptr<ATAuthCardController> card;
    std::shared_ptr<ATNavigationController> flow;
    std::optional<TouchDriver> touch;

    AuthPages() {
        // The request channel reads the service's address from the environment at its first use, which may be any
        // case's: the embedded service sets it before that.
        shellService();
        // The recognition service is shared by the whole process, so the twin goes in for each
        // case and the destructor takes it out again; otherwise a later case would be answered
        // from this one's script.
        IDCardRecognitionService::shared().setRecognizer(recognizer);
        touch.emplace(window);
    }
    ~AuthPages() override { IDCardRecognitionService::shared().setRecognizer(nullptr); }
    // Gives window coordinates, which the touch driver expects: bounds 100 by 40 whose corner
    // stands at (20, 300) in the window give (70, 320). The point is worked out at the call, so
    // ask for it only after the screen has come to rest.
    CGPoint centre(UIView& v) {
        CGRect r = v.convertRectToView(v.bounds(), nullptr);
        return CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }
    // The card page is the root of its own navigation flow, presented over the fixture's page
    // without animation. Later pages are pushed on `flow`, and the camera is presented from it.
    void openFlow() {
        card = std::make_shared<ATAuthCardController>();
        flow = ATNavigationController::create(card);
        page->presentViewController(flow, false);
        advance(0.5);
    }
    // Null when nothing is presented or when it is some other screen, so the cases use it both to
    // reach the camera and to show that it has closed.
    std::shared_ptr<IDCardCaptureController> captureScreen() {
        return std::dynamic_pointer_cast<IDCardCaptureController>(flow->presentedViewController());
    }
    // Taps a slot, waits for the camera's picture, taps the shutter and waits for the answer to be applied.
    void captureSide(UIImageView& slot) {
        touch->tap(centre(slot));
        advance(0.6);
        auto screen = captureScreen();
        ASSERT_TRUE(screen) << "the capture screen is up";
        // The session may not exist yet when the screen is up, hence the null check before the
        // picture is asked for. A failed ASSERT here leaves only captureSide; the case that called
        // it goes on.
        ASSERT_TRUE(settle([&] {
            advance(0.1);
            return screen->session() && screen->session()->latestPicture();
        }));
        // The count runs on through the whole case, so the wait compares it with its value just
        // before the tap. On a second capture it is already 1, and waiting for "not zero" would
        // end at once.
        const std::size_t before = recognizer->calls();
        touch->tap(centre(*screen->shutterButton()));
        ASSERT_TRUE(settle([&] {
            advance(0.05);
            return recognizer->calls() > before;
        }));
        // The counted call shows only that the recognizer was asked. This time lets the card page
        // take the answer and the camera close.
        advance(0.8);
    }
};

} // namespace

// The presented controller is checked inside the action itself, since a check after the tap could
// not tell which came first. A counter rather than a flag also shows that one tap runs the action
// once.
TEST_F(AuthPages, TheReminderSheetClosesFirstAndThenRunsItsAction) {
    auto remind = std::make_shared<ATAuthRemindController>();
    int ran = 0;
    remind->setAuthBtnClickBlock([&] {
        EXPECT_FALSE(page->presentedViewController()) << "the sheet has gone first";
        ++ran;
    });
    page->presentViewController(remind, false);
    advance(0.2);
    EXPECT_EQ(remind->sheetView()->frame().size.height, 299);
    saveCameraScreenshot(*window, "auth-remind");
    touch->tap(CGPointMake(187, 200)); // the dimmed area
    advance(0.2);
    // A tap beside the sheet must leave it up.
    EXPECT_EQ(page->presentedViewController(), remind);
    touch->tap(centre(*remind->authBtn()));
    advance(0.5);
    EXPECT_EQ(ran, 1);
    // Without an action the button only closes; the close button too.
    auto bare = std::make_shared<ATAuthRemindController>();
    page->presentViewController(bare, false);
    advance(0.2);
    touch->tap(centre(*bare->closeBtn()));
    advance(0.2);
    EXPECT_FALSE(page->presentedViewController());
}

TEST_F(AuthPages, BothSidesRecognisedEnableSubmitAndHandTheDatesOnAsDisplayText) {
    // The default time zone belongs to the process. It is fixed here so that the dates cannot
    // depend on the machine, and put back at the end of the case.
    NSTimeZone::setDefaultTimeZone(*NSTimeZone::timeZoneWithName("Asia/Shanghai"));
    openFlow();
    EXPECT_EQ(card->title(), "实名认证");
    EXPECT_FALSE(card->nextBtn()->isEnabled());
    saveCameraScreenshot(*window, "auth-card-empty");
    recognizer->answer(frontAnswer("王师傅", "11010519491231002X"));
    // The steps of captureSide written out, with two differences: the open camera is photographed,
    // and the wait ends when the name has reached the card page, not when the recognizer has been
    // called.
    touch->tap(centre(*card->frontImageView()));
    advance(0.8);
    saveCameraScreenshot(*window, "idcard-capture");
    auto screen = captureScreen();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(settle([&] {
        advance(0.1);
        return screen->session()->latestPicture() != nullptr;
    }));
    touch->tap(centre(*screen->shutterButton()));
    ASSERT_TRUE(settle([&] {
        advance(0.05);
        return card->scanName == "王师傅";
    }));
    advance(0.8);
    EXPECT_FALSE(captureScreen()) << "closed after the answer";
    EXPECT_TRUE(card->frontImage);
    EXPECT_EQ(card->frontImageView()->image(), card->frontImage);
    EXPECT_FALSE(card->nextBtn()->isEnabled()) << "the emblem side is still missing";

    recognizer->answer(backAnswer("20150312", "长期"));
    captureSide(*card->backImageView());
    EXPECT_TRUE(card->nextBtn()->isEnabled());
    saveCameraScreenshot(*window, "auth-card-both");
    touch->tap(centre(*card->nextBtn()));
    advance(0.6);
    auto info = std::dynamic_pointer_cast<ATAuthCardInfoController>(flow->topViewController());
    ASSERT_TRUE(info);
    // Month and day lose their leading zeros: "20150312" is cut into 2015, 03 and 12 and shown as
    // 2015.3.12. Step 2 works with this display form, not with the card's digits.
    EXPECT_EQ(info->scanBeginDate, "2015.3.12");
    EXPECT_EQ(info->scanEndDate, "3099.1.1") << "a long-term card shows the far date, seen before it is sent";
    EXPECT_EQ(info->scanCode, "11010519491231002X");
    EXPECT_EQ(info->cardFrontImage, card->frontImage);
    NSTimeZone::setDefaultTimeZone(NSTimeZone::systemTimeZone());
}

TEST_F(AuthPages, AMissingFieldOrAFailureKeepsTheLastPictureAndAnAnswerWithoutWordsKeepsTheCameraUp) {
    openFlow();
    recognizer->answer(frontAnswer("王师傅", "11010519491231002X"));
    captureSide(*card->frontImageView());
    // The picture of the one complete reading; the later captures are measured against it.
    const auto kept = card->frontImage;
    ASSERT_TRUE(kept);
    // A retake whose answer lacks the number: the texts are replaced, the picture and the slot stay.
    recognizer->answer(IDCardRecognitionService::wordsResult({{"姓名", "李"}}));
    captureSide(*card->frontImageView());
    EXPECT_EQ(card->scanName, "李");
    // The missing number empties the old one. Keeping it would pair the new name with another
    // reading's number.
    EXPECT_EQ(card->scanCode, "");
    EXPECT_EQ(card->frontImage, kept) << "never a new photo with old texts";
    EXPECT_EQ(card->frontImageView()->image(), kept);
    EXPECT_EQ(hudText(*card->view()), "扫描失败，请重试");
    // Lets this prompt leave the view, or hudText could find it again after the next capture.
    advance(1.5);
    // A failure: everything stays, the button is recomputed.
    recognizer->fail();
    captureSide(*card->frontImageView());
    // Still the name from the incomplete retake, not the first one: a failure changes no text,
    // while an incomplete answer does.
    EXPECT_EQ(card->scanName, "李");
    EXPECT_EQ(hudText(*card->view()), "识别异常，请重试");
    advance(1.5);
    // No "words_result": the capture screen stays open.
    recognizer->answer({{"error_code", 216633}});
    captureSide(*card->frontImageView());
    // captureSide has already waited the 0.8 s in which a usable answer closes the camera, so a
    // screen still up here is staying up.
    EXPECT_TRUE(captureScreen());
}

TEST_F(AuthPages, ARefusedCameraShowsOnTheCaptureScreenAndTheShutterDoesNothing) {
    auto settings = AVCaptureDevice::settings();
    settings.cameraAuthorization = AVAuthorizationStatus::denied;
    // settings() is changed as a local value and handed back through configure(). This comes
    // before the flow opens, so the camera screen meets the refusal from the start. captureSide
    // cannot be used in this case, as it waits for a picture that does not come.
    AVCaptureDevice::configure(settings);
    openFlow();
    touch->tap(centre(*card->frontImageView()));
    advance(0.6);
    auto screen = captureScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->statusLabel()->text(), "无法使用相机，请在设置中允许访问相机");
    touch->tap(centre(*screen->shutterButton()));
    advance(0.5);
    EXPECT_EQ(recognizer->calls(), 0u);
}

TEST_F(AuthPages, StepTwoPreselectsTheAccountsRolesAndChecksTheFieldsWithStepThreesDateReading) {
    shellService();
    ATUdpConfig::configApp(3, 0);
    auto account = ATCurrentAccountSource::currentAccount();
    // Below what the stepper can show; the form is expected to begin at "1" and to hand that on.
    account->workAge = "0";
    ATUserProfessionItem role, sub;
    role.roleId = "1";
    sub.roleId = "12";
    // The account's list is flat: role 1 and sub-role 12 stand side by side. The page has to tick
    // role 1 in its table and find 12 among that role's sub-roles, where it is the second.
    account->userProfessionList = std::vector<ATUserProfessionItem>{role, sub};
    auto info = std::make_shared<ATAuthCardInfoController>();
    info->scanName = "王师傅";
    info->scanCode = "11010519491231002X";
    info->scanBeginDate = "2015.3.12";
    info->scanEndDate = "2035.3.12";
    auto nav = ATNavigationController::create(info);
    page->presentViewController(nav, false);
    // The next button does not exist until the role list has been answered, so its presence marks
    // the moment from which the fields can be used.
    ASSERT_TRUE(settle([&] {
        advance(0.05);
        return info->nextBtn() != nullptr;
    })) << "the form comes with the role list";
    advance(0.5);
    ASSERT_EQ(info->dataList().size(), 5u);
    EXPECT_TRUE(info->dataList()[0].isSelected);
    EXPECT_FALSE(info->dataList()[0].subList[0].isSelected);
    EXPECT_TRUE(info->dataList()[0].subList[1].isSelected);
    EXPECT_EQ(info->workYear(), "1") << "the years start at what the stepper shows";
    EXPECT_TRUE(info->nextBtn()->isEnabled());
    saveCameraScreenshot(*window, "auth-card-info");
    // One bad value per row, the other fields staying valid: a name of one character, a number of
    // 17 characters instead of 18, "长期" as a begin date, 30 February, and an end date long before
    // the begin date 2015.3.12.
    const struct {
        std::shared_ptr<ATTextField> field;
        const char* text;
    } blockers[] = {{info->nameTextField(), "王"},
                    {info->codeTextField(), "11010519491231002"},
                    {info->dateBeginTextField(), "长期"},
                    {info->dateEndTextField(), "2015.2.30"},
                    {info->dateEndTextField(), "1979.12.31"}};
    for (const auto& b : blockers) {
        const std::string before = b.field->text();
        b.field->setText(b.text);
        // Setting the text from code is not an edit by the user, so the change handler is called
        // by hand to have the button worked out again.
        info->at_textFieldTextChange(*b.field);
        EXPECT_FALSE(info->nextBtn()->isEnabled()) << b.text;
        // Putting the old text back must enable the button again. That proves the row's own value
        // was the blocker and gives the next row a valid form.
        b.field->setText(before);
        info->at_textFieldTextChange(*b.field);
        EXPECT_TRUE(info->nextBtn()->isEnabled()) << before;
    }
    // Selecting toggles. Role 1 came preselected, so this call unticks it, and the one below ticks
    // it again without its sub-role 12. With index 3, whose id is 4, the result is "1,4" and not
    // "1,12,4".
    info->selectRoleAtIndex(0);
    EXPECT_FALSE(info->nextBtn()->isEnabled()) << "no role ticked";
    EXPECT_TRUE(info->tagView()->isHidden());
    info->selectRoleAtIndex(0);
    info->selectRoleAtIndex(3);
    touch->tap(centre(*info->nextBtn()));
    advance(0.6);
    auto check = std::dynamic_pointer_cast<ATAuthCardCheckController>(nav->topViewController());
    ASSERT_TRUE(check);
    EXPECT_EQ(check->role, "1,4") << "the deselected role's sub-roles were cleared";
    EXPECT_EQ(check->workAge, "1");
    EXPECT_EQ(check->scanEndDate, "2035.3.12");
}

TEST_F(AuthPages, StepThreeTurnsResultCodesIntoPromptsAndTheRing) {
    FaceLivenessConfig::shared().setJudge(std::make_shared<ScriptedFaceJudge>());
    auto check = std::make_shared<ATAuthCardCheckController>();
    // The sequence is given before the page is shown; a restart further down must ask for the same
    // two actions in the same order.
    check->livenesswithList({0, 1}, true, 2);
    auto nav = ATNavigationController::create(check);
    page->presentViewController(nav, false);
    advance(0.3);
    // The camera's own frames would prompt as well: the codes below are handed over directly.
    check->closeAction();
    advance(0.2);
    // The order of the rows matters: the second line is hidden, shown, then hidden again, so a
    // label left over from the row before would be caught.
    const struct {
        unsigned code;
        const char* main;
        const char* detail; // null: the second line is hidden
    } prompts[] = {
        {6, "请将脸移入取景框", nullptr}, {3, "请将脸移入取景框", "请略微向左转头"}, {13, "脸部有遮挡", "嘴巴有遮挡"},
        {7, "脸部有遮挡", "嘴巴有遮挡"},  {8, "脸部有遮挡", "嘴巴有遮挡"},           {37, "脸部有遮挡", "嘴巴有遮挡"},
        {40, "脸部有遮挡", "嘴巴有遮挡"}, {1000, "脸部有遮挡", "嘴巴有遮挡"},        {30, "验证失败", nullptr},
        {20, "眨眨眼", nullptr},
    };
    for (const auto& p : prompts) {
        check->handleResult(p.code, {});
        advance(0.05);
        EXPECT_EQ(check->remindLabel()->text(), p.main) << p.code;
        // With no detail only the hiding is checked; the hidden label may still hold an earlier
        // text.
        if (p.detail) {
            EXPECT_FALSE(check->remindDetailLabel()->isHidden()) << p.code;
            EXPECT_EQ(check->remindDetailLabel()->text(), p.detail) << p.code;
        } else {
            EXPECT_TRUE(check->remindDetailLabel()->isHidden()) << p.code;
        }
    }
    saveCameraScreenshot(*window, "auth-face");
    // A pass without a picture starts over and uploads nothing.
    check->handleResult(0, {});
    advance(0.2);
    // Equal to the list given at the start, so the restart neither drops nor reorders an action.
    EXPECT_EQ(FaceLivenessAction::shared().actions(), (std::vector<int>{0, 1})) << "the sequence is asked again";
    EXPECT_TRUE(check->retryBtn()->isHidden());
    EXPECT_EQ(hudText(*check->view()), "") << "no upload";
    EXPECT_FALSE(check->bestImage);
    // The upload needs all three pictures: without them it says so and offers "重新提交" again.
    check->didClickRetryBtn();
    advance(0.1);
    EXPECT_EQ(hudText(*check->view()), "图片缺失，请重新认证");
    EXPECT_FALSE(check->retryBtn()->isHidden());
    saveCameraScreenshot(*window, "auth-face-retry");
    // Fifteen seconds without the action: the time-out panel, whose "重新采集" hides it and asks again.
    check->handleResult(FaceLivenessCodeTimeOut, {});
    advance(0.1);
    EXPECT_TRUE(check->timeOutShown());
    EXPECT_EQ(check->remindLabel()->text(), "");
    saveCameraScreenshot(*window, "auth-face-timeout");
    touch->tap(centre(*check->timeOutRestartButton()));
    advance(0.2);
    EXPECT_FALSE(check->timeOutShown());
    // A judge whose models are missing stops the check with the set-up text.
    check->handleResult(FaceLivenessCodeSetupError, {});
    advance(0.1);
    EXPECT_TRUE(check->hasFinished());
    EXPECT_EQ(check->remindLabel()->text(), "人脸核验暂不可用，请稍后重试");
    // The judge is shared by the process too, so it is taken out before the next case.
    FaceLivenessConfig::shared().setJudge(nullptr);
}

// The demonstration: an action asked for before the frames are loaded is held (counted as playing, so no camera
// frame is checked before it) and plays once they are; each action's frames are pictures of ours (a missing name
// would be a 24-point placeholder) played once over 3 s. In the step the kit's new action (38) plays the asked
// action's frames, and camera frames wait unjudged until it has finished.
TEST_F(AuthPages, ANewActionPlaysItsDemonstrationOnceAndFramesWaitForIt) {
    // This view is in no window and is driven by hand. Asking first and loading second is the
    // order under test: the request is remembered, and startPendingAction() plays it.
    BDFaceRemindAnimationView demo(CGRectMake(0, 0, 262.5, 262.5));
    demo.startActionAnimating(1);
    EXPECT_TRUE(demo.isActionAnimating()) << "held until the frames are loaded";
    EXPECT_TRUE(demo.imageView()->animationImages().empty());
    demo.setActionImages();
    demo.startPendingAction();
    EXPECT_EQ(demo.imageView()->animationImages().size(), 12u) << "the held action plays once the frames are there";
    advance(3.2);
    EXPECT_FALSE(demo.isActionAnimating()) << "the held action played once";
    // Frames per action, 0 to 6. Only action 1 has 12, so a count of 12 elsewhere in this case
    // identifies that action without looking at the pictures.
    const std::size_t counts[BDFaceRemindAnimationView::kActionCount] = {16, 12, 18, 18, 18, 18, 18};
    for (int action = 0; action < BDFaceRemindAnimationView::kActionCount; ++action) {
        const auto names = BDFaceRemindAnimationView::frameNames(action);
        ASSERT_EQ(names.size(), counts[action]) << action;
        EXPECT_EQ(names.front(), std::to_string(action) + "_01");
        for (const auto& name : names) {
            auto image = UIImage::imageNamed(name);
            EXPECT_FALSE(image->isPlaceholder()) << name;
            // One size for all frames, so the figure does not jump or rescale between them.
            EXPECT_EQ(image->size(), (CGSize{87, 113})) << name;
        }
    }
    // Actions run from 0 to 6, so 7 is the first number past the end. It must be ignored, not used
    // to look up frames.
    demo.startActionAnimating(7);
    EXPECT_FALSE(demo.isActionAnimating()) << "no such action";
    demo.startActionAnimating(1);
    EXPECT_TRUE(demo.isActionAnimating());
    EXPECT_EQ(demo.imageView()->animationImages().size(), 12u);
    // The two waits close in on the 3 s length: still playing at 2.8 s, finished at 3.2 s.
    advance(2.8);
    EXPECT_TRUE(demo.isActionAnimating());
    advance(0.4);
    EXPECT_FALSE(demo.isActionAnimating()) << "played once over 3 s";

    auto judge = std::make_shared<ScriptedFaceJudge>();
    FaceLivenessConfig::shared().setJudge(judge);
    auto check = std::make_shared<ATAuthCardCheckController>();
    // Action 1 comes first because its 12 frames cannot be taken for the 16 of action 0.
    check->livenesswithList({1, 0}, true, 2);
    auto nav = ATNavigationController::create(check);
    page->presentViewController(nav, false);
    // The camera's first checked frame starts the first action: the mouth's demonstration plays.
    ASSERT_TRUE(settle([&] {
        advance(0.05);
        return check->remindAnimationView()->isActionAnimating();
    }));
    EXPECT_EQ(check->remindAnimationView()->imageView()->animationImages().size(), 12u) << "action 1's frames";
    saveCameraScreenshot(*window, "auth-face-demonstration");
    advance(0.5); // a frame in flight as it started may still be judged
    // Counted half a second into the demonstration. Two more seconds make about 2.5 s, still
    // inside its 3 s, so the number must not move in that time.
    const std::size_t judged = judge->framesJudged();
    advance(2);
    EXPECT_EQ(judge->framesJudged(), judged) << "frames are not checked while it plays";
    ASSERT_TRUE(settle([&] {
        advance(0.05);
        return judge->framesJudged() > judged;
    })) << "checked again once it has finished";
    EXPECT_FALSE(check->remindAnimationView()->isActionAnimating());
    // The check is closed before its judge is taken away, so the camera is no longer feeding it
    // when the judge goes.
    check->closeAction();
    FaceLivenessConfig::shared().setJudge(nullptr);
}

// One account object goes through three states: 2 shows only the waiting prompt, 1 does nothing, 0
// opens the reminder sheet. The wait after the first lets its prompt go.
TEST_F(AuthPages, TheGateFollowsTheMembersState) {
    auto account = ATCurrentAccountSource::currentAccount();
    account->authStatus = 2;
    ATAuthRemindController::runRealNameGate(page);
    advance(0.1);
    EXPECT_EQ(hudText(*page->view()), "等待审核中");
    EXPECT_FALSE(page->presentedViewController());
    advance(1.5);
    account->authStatus = 1;
    ATAuthRemindController::runRealNameGate(page);
    advance(0.1);
    EXPECT_FALSE(page->presentedViewController()) << "verified: nothing";
    account->authStatus = 0;
    ATAuthRemindController::runRealNameGate(page);
    advance(0.1);
    auto remind = std::dynamic_pointer_cast<ATAuthRemindController>(page->presentedViewController());
    ASSERT_TRUE(remind);
    touch->tap(centre(*remind->authBtn()));
    // Long enough for two changes in a row: the sheet closes, then the card flow is presented from
    // the same page. The page's presented controller is therefore a navigation controller now and
    // no longer the sheet.
    advance(0.8);
    auto opened = std::dynamic_pointer_cast<UINavigationController>(page->presentedViewController());
    ASSERT_TRUE(opened);
    EXPECT_TRUE(std::dynamic_pointer_cast<ATAuthCardController>(opened->topViewController()));
}
