// The hold-to-talk panel and the recording page, driven by touches on the manual clock: hold and release, slide to
// the bin, a press too short, tap to record, the status line's texts and level pictures, and a start that fails
// after the begin callback.
#include "VoiceFixture.h"

#include "MainMudule/MessageModule/Voice/ATVoiceRecordStateView.h"
#include "MainMudule/MessageModule/Voice/ATVoiceRecorderController.h"
#include "MainMudule/MessageModule/Voice/ATVoiceRecorderView.h"
#include "foundation/NSFileManager.h"
#include "packages/hud/ProgressHUD.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"

namespace {

// Records the panel's callbacks in order, along with the last delivered path and length. The
// blocks keep a pointer to this object, so it must stay in place for as long as the panel can call
// them.
struct Host {
    std::vector<std::string> log;
    std::string path;
    std::int32_t seconds = 0;
    // A template because the panel and the recording page are separate types that share only the
    // names of these five blocks.
    template <class Panel>
    void attach(Panel& panel) {
        panel.preparebeginRecordBlock = [this] { log.push_back("prepare"); };
        panel.beginRecordBlock = [this] { log.push_back("begin"); };
        panel.finishRecordBlock = [this](const std::string& p, std::int32_t s) {
            log.push_back("finish");
            path = p;
            seconds = s;
        };
        panel.cancelRecordBlock = [this] { log.push_back("cancel"); };
        panel.failRecordBlock = [this] { log.push_back("fail"); };
    }
};

// Sets the panel along the bottom of a 375 by 812 page and drives it by touches alone, so each
// test goes through the same path as a finger.
struct VoicePanel : VoiceFixture {
    std::shared_ptr<ATVoiceRecorderView> panel = ATVoiceRecorderView::create(CGRectMake(0, 572, 375, 240));
    TouchDriver touches{window};
    Host host;
    // The centre of the panel: 375 / 2 = 187.5 across and 572 + 240 / 2 = 692 down. It has to move
    // along with the panel's frame.
    const CGPoint button{187.5, 692};
    const CGPoint bin{314.5, 672};
    VoicePanel() {
        page->view()->setFrame(CGRectMake(0, 0, 375, 812));
        page->view()->addSubview(panel);
        host.attach(*panel);
        FileMicrophone::shared().setInput(voiceTone(10));
    }
    // Returns the text the user would see: the cancel label wins while it exists, and otherwise
    // the duration shows when the state label is hidden.
    std::string status() const {
        auto& state = *panel->stateView();
        if (state.cancelLabel())
            return state.cancelLabel()->text();
        return state.stateLabel()->isHidden() ? state.durationLabel()->text() : state.stateLabel()->text();
    }
    // Joins both labels so that a test need not know which one carries the message; with no HUD up
    // the text is empty.
    std::string hudText() const {
        auto hud = ProgressHUD::HUDForView(*window);
        return hud ? hud->detailsLabel()->text() + hud->label()->text() : "";
    }
};

} // namespace

TEST_F(VoicePanel, HoldToTalkSendsOnRelease) {
    auto finger = touches.touchDown(button);
    wait(0.2);
    // State 1 is a recording held by the finger, 2 one started by a tap, and 0 is idle.
    EXPECT_EQ(panel->voiceRecordState(), 1);
    EXPECT_EQ(panel->hudTitleLabel()->text(), "正在说话，松开发送");
    EXPECT_FALSE(panel->hudShadowView()->isHidden());
    EXPECT_EQ(panel->hudShadowView()->frame().size.height, 812 - 240 - 34);
    EXPECT_EQ(panel->recordImage(), "icon_chat_record_gray_high");
    // Together with the 0.2 s above the recording is about 2.3 s long, which shows as "0:02" and
    // is delivered as 2 seconds.
    wait(2.1);
    EXPECT_EQ(status(), "0:02");
    saveVoiceScreenshot(*window, "voice-panel-recording");
    touches.touchUp(finger);
    settle();
    EXPECT_EQ(host.log, (std::vector<std::string>{"prepare", "begin", "finish"}));
    EXPECT_EQ(host.seconds, 2);
    EXPECT_EQ(panel->voiceRecordState(), 0);
    EXPECT_TRUE(panel->hudShadowView()->isHidden());
    EXPECT_TRUE(panel->isUserInteractionEnabled());
    EXPECT_EQ(status(), "长按说话/点击录音");
}

TEST_F(VoicePanel, SlidingOntoTheBinAndReleasingDiscards) {
    auto finger = touches.touchDown(button);
    wait(1.5);
    // The steps depend on their order, since the bin arms and disarms at different distances. At
    // 40 it is not yet armed, 29 arms it, 45 keeps it armed although that is farther than 40, and
    // 51 lets go. The gap keeps a trembling finger from flipping the text.
    struct Step {
        double dx; // distance left of the bin's centre
        double side;
        std::string status;
    } steps[] = {{40, 50, "0:01"},
                 {29, 60, "松开取消发送"},
                 {45, 45, "松开取消发送"},
                 {51, 40, "0:01"},
                 {10, 60, "松开取消发送"}};
    for (const auto& s : steps) {
        // The finger stays at the bin's height, so dx is the whole distance to its centre.
        touches.touchMove(finger, CGPointMake(bin.x - s.dx, bin.y));
        settle();
        EXPECT_EQ(panel->rubishView()->frame().size.width, s.side) << s.dx;
        EXPECT_EQ(status(), s.status) << s.dx;
    }
    touches.touchUp(finger);
    settle();
    // The last step left the bin armed, so the release ends in "cancel" and no "finish" is sent.
    EXPECT_EQ(host.log, (std::vector<std::string>{"prepare", "begin", "cancel"}));
    auto listed = NSFileManager::defaultManager().contentsOfDirectoryAtPath(sandbox.path("Documents/42/VoiceRecord"));
    EXPECT_TRUE(!listed || listed->empty()) << "the discarded recording is deleted";
}

TEST_F(VoicePanel, APressTooShortSaysSoAndThePanelIsUsableAtOnce) {
    // 0.4 s rounds to 0 seconds, which the recorder reports as too short after it has begun; that
    // is why "begin" comes before "fail".
    touches.longPress(button, 0.4);
    settle();
    EXPECT_EQ(host.log, (std::vector<std::string>{"prepare", "begin", "fail"}));
    EXPECT_EQ(hudText(), "按键时间太短");
    // Checked while the message is still showing: the HUD must not block the next press.
    EXPECT_TRUE(panel->isUserInteractionEnabled());
    EXPECT_EQ(panel->voiceRecordState(), 0);
}

TEST_F(VoicePanel, TapToRecordThenTapToSendAndTheTapBinDiscards) {
    touches.tap(button);
    settle();
    EXPECT_EQ(panel->voiceRecordState(), 2);
    EXPECT_EQ(panel->recordImage(), "ID_红色录音");
    EXPECT_EQ(panel->hudTitleLabel()->text(), "正在录音，点击发送");
    ASSERT_TRUE(panel->tapRubishView());
    wait(0.5);
    touches.tap(button); // within 1 s of the first tap: ignored
    settle();
    EXPECT_EQ(panel->voiceRecordState(), 2);
    // With the 0.5 s before it the recording is about 2.5 s long, which rounds to the 3 expected
    // below. Had the second tap counted, it would have ended long before.
    wait(2);
    touches.tap(button);
    settle();
    EXPECT_EQ(host.log.back(), "finish");
    EXPECT_EQ(host.seconds, 3);
    // Lets the 1 s guard after the last tap run out; otherwise the next tap would be ignored and
    // no recording would start.
    wait(1.1);
    touches.tap(button);
    settle();
    wait(1.5);
    // In tap mode the bin sits at the height of the button, not at the height used for the slide.
    touches.tap(CGPointMake(bin.x, button.y));
    settle();
    EXPECT_EQ(host.log.back(), "cancel");
    EXPECT_EQ(panel->voiceRecordState(), 0);
}

TEST_F(VoicePanel, PermissionDeniedShowsTheAccessAlert) {
    AVAudioSession::sharedInstance().setRecordPermission(AVAudioSessionRecordPermission::denied);
    touches.tap(button);
    settle();
    auto alert = std::dynamic_pointer_cast<UIAlertController>(page->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle, "无法使用麦克风");
    EXPECT_EQ(alert->message, "请在设备的 设置-隐私-麦克风 中允许访问麦克风");
    // A refusal sends neither "begin" nor "fail", so anything a host sets up in "prepare" cannot
    // rely on "fail" to undo it.
    EXPECT_EQ(host.log, std::vector<std::string>{"prepare"});
}

TEST(VoiceRecordStateView, LevelBandsAndTimeText) {
    // Each level maps to one of six pictures, with 0.1 still in the first band and 0.15 in the
    // second. Levels outside 0 to 1, such as 1.2 and -1, fall back to the first picture and not to
    // the nearest one.
    struct Case {
        double level;
        const char* image;
    } cases[] = {{0.05, "1"}, {0.1, "1"}, {0.15, "2"}, {0.3, "3"}, {0.4, "4"}, {0.45, "4"},
                 {0.8, "5"},  {0.9, "6"}, {1.0, "6"},  {1.2, "1"}, {-1, "1"}};
    for (const auto& c : cases)
        EXPECT_EQ(ATVoiceRecordStateView::levelImageName(c.level), std::string("icon_chat_recorder_volume") + c.image)
            << c.level;
    auto view = ATVoiceRecordStateView::create();
    view->updateVoiceRecorderViewDuration(5); // idle: ignored
    // Durations are shown only in the recording status, so the status has to be set before the
    // same value is sent again.
    view->updateVoiceRecorderViewStatus(2);
    view->updateVoiceRecorderViewDuration(5);
    EXPECT_EQ(view->durationLabel()->text(), "0:05");
    view->updateVoiceRecorderViewDuration(59);
    EXPECT_EQ(view->durationLabel()->text(), "0:59");
    // 60 is where the seconds carry into the minute, giving "1:00" and not "0:60".
    view->updateVoiceRecorderViewDuration(60);
    EXPECT_EQ(view->durationLabel()->text(), "1:00");
}

TEST_F(VoicePanel, ThePageRestoresTheIdleTimerWhenAStartFailsAfterItsBegin) {
    auto recorderPage = std::make_shared<ATVoiceRecorderController>();
    recorderPage->recorderVCType = 1;
    Host pageHost;
    pageHost.attach(*recorderPage);
    window->setRootViewController(recorderPage);
    settle();
    EXPECT_EQ(recorderPage->backGroudView()->backgroundColor()->alpha(), 0.5);
    // A microphone that is gone fails the start after the begin callback.
    FileMicrophone::shared().disconnect();
    // On the page the button's centre is 274 / 2 = 137 above the bottom edge, at 675, and not at
    // the 692 of the bare panel.
    touches.tap(CGPointMake(187.5, 812 - 274 / 2.0));
    settle();
    EXPECT_EQ(pageHost.log, (std::vector<std::string>{"prepare", "begin", "fail"}));
    // The begin callback has already turned the idle timer off by then, so the failure path has to
    // turn it on again or the screen would stay lit.
    EXPECT_FALSE(UIApplication::sharedApplication().isIdleTimerDisabled());
    // A delivered recording restores it too, and the page stays open.
    FileMicrophone::shared().reconnect();
    // Waits out the 1 s guard after the failed tap, so that this one is accepted.
    wait(1.1);
    touches.tap(CGPointMake(187.5, 812 - 274 / 2.0));
    settle();
    // Shows that the timer really is disabled during a recording, which gives the two checks for
    // false their meaning.
    EXPECT_TRUE(UIApplication::sharedApplication().isIdleTimerDisabled());
    wait(2);
    touches.tap(CGPointMake(187.5, 812 - 274 / 2.0));
    settle();
    EXPECT_EQ(pageHost.log.back(), "finish");
    EXPECT_FALSE(UIApplication::sharedApplication().isIdleTimerDisabled());
}
