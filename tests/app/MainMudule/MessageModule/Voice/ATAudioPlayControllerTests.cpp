// The voice message player page as a person uses it: open over a page, play, pause, scrub with a finger, play to the
// end and replay, go to the background, download a missing voice, fail to play; all on the manual clock.
#include "VoiceFixture.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Model/ATMessageItem.h"
#include "Classes/Network/Messaging/ATChatLoadManager.h"
#include "MainMudule/MessageModule/Voice/ATAudioPlayController.h"
#include "MainMudule/MessageModule/Voice/IDSlider.h"
#include "fake-service/http/FakeHttpServer.h"
#include "foundation/NSNotificationCenter.h"
#include "packages/hud/ProgressHUD.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"

#include <fstream>

namespace {

// Runs the voice player page with real touches on a window and checks the sound, the labels, the
// slider, the audio session and the idle timer together. Opening the page loads its view, which
// either plays the local file or asks the download hook for it; the base fixture records those
// requests so a test can finish them by hand. The derived fixture puts the default download back
// and serves files from a local HTTP server through the shared voice queue. Time moves only when a
// test waits, so progress can be compared with exact positions.
struct PlayerPage : VoiceFixture {
    TouchDriver touches{window};
    std::shared_ptr<ATAudioPlayController> controller = std::make_shared<ATAudioPlayController>();
    // Holding on to the callback lets a test look at the page while the download is still pending
    // and then choose its outcome by calling done with true or false.
    struct Request {
        std::string url, path;
        std::function<void(bool)> done;
    };
    std::vector<Request> downloads;

    PlayerPage() {
        ATVoiceHooks::downloadVoice() = [this](const std::string& url, const std::string& path,
                                               std::function<void(bool)> done) {
            downloads.push_back({url, path, std::move(done)});
        };
    }
    void open(const std::string& filepath, const std::string& fileurl = "") {
        auto item = std::make_shared<ATAudioItem>();
        item->filepath = filepath;
        item->fileurl = fileurl;
        // The item has to be set before the page is presented, because loading the view is what
        // starts the playing or the download.
        controller->setAudio(item);
        page->presentViewController(controller, false);
        settle();
    }
    std::string buttonImage() const { return controller->playerBtn()->currentImage()->name(); }
    // A point on the slider's track at `fraction` of its width, in window coordinates.
    CGPoint onSlider(double fraction) const {
        auto& slider = *controller->sliderView();
        return slider.convertPointToView(CGPointMake(slider.bounds().size.width * fraction, 2), window.get());
    }
    std::string hudText() const {
        // Both places are searched because a message can outlive the page: when a file does not
        // play, the page is closed and the text must still be found. Title and details are joined,
        // so a caller need not know which label holds the text.
        for (auto* view : {controller->view().get(), static_cast<UIView*>(window.get())})
            if (auto hud = ProgressHUD::HUDForView(*view); hud && !hud->isHidden())
                return hud->label()->text() + hud->detailsLabel()->text();
        return "";
    }
};

} // namespace

TEST(AudioPlayTime, TextOfWholeSeconds) {
    // Up to and including 3600 seconds the text is minutes and seconds, with minutes running to
    // 60. Beyond that only whole hours remain, rounded down: 3601 gives 1 and 7300 / 3600 = 2.03
    // gives 2.
    const std::pair<long, const char*> cases[] = {{0, "00:00"},   {5, "00:05"},    {59, "00:59"},   {65, "01:05"},
                                                  {600, "10:00"}, {3600, "60:00"}, {3601, "1小时"}, {7300, "2小时"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ATAudioPlayController::calculateTime(seconds), text) << seconds;
}

TEST(AudioPlaySlider, ThinTrackAndInsetThumb) {
    IDSlider slider(CGRectMake(0, 0, 200, 4));
    EXPECT_EQ(slider.sliderHeight(), 2);
    // At 4 points the track fills the height of the bounds, so its rectangle equals them and its
    // middle lies at y = 2, which the thumb check uses.
    slider.setSliderHeight(4);
    EXPECT_EQ(slider.trackRectForBounds(slider.bounds()), CGRectMake(0, 0, 200, 4));
    slider.setThumbImage(UIImage::imageNamed("btn_slide_voice"));
    const CGSize thumb = slider.thumbImage()->size();
    const CGRect track = slider.trackRectForBounds(slider.bounds());
    // At both ends the thumb reaches 2 pt past the track, then loses 10 pt on every side.
    EXPECT_EQ(slider.thumbRectForBounds(slider.bounds(), track, 0),
              CGRectMake(-2 + 10, 2 - thumb.height / 2 + 10, thumb.width - 20, thumb.height - 20));
    // The right end of the track is 200, plus the 2 point overhang makes 202. Taking off the
    // thumb's width gives its left edge, and the inset moves that edge 10 points to the right.
    EXPECT_EQ(slider.thumbRectForBounds(slider.bounds(), track, 1).origin.x, 202 - thumb.width + 10);
}

TEST_F(PlayerPage, AVoiceOnTheDevicePlaysAtOnce) {
    auto other = std::make_shared<ATAudioItem>();
    other->filepath = voiceFile("other.aac", 3);
    // Something has to be playing in the shared player first, otherwise the check that opening the
    // page stops it would prove nothing.
    ATAudioPlayer::playAudioWithAudio(other, nullptr);
    settle();
    ASSERT_TRUE(ATAudioPlayer::sharedPlayer()->player());
    open(voiceFile("voice.aac", 7.9));

    EXPECT_FALSE(ATAudioPlayer::sharedPlayer()->player()) << "the conversation's player stops first";
    ASSERT_TRUE(controller->audioPlayer());
    EXPECT_TRUE(controller->audioPlayer()->isPlaying());
    EXPECT_FALSE(controller->playerContainerView()->isHidden());
    // The length is cut to whole seconds, not rounded: 7.9 becomes 7, both in the label and in the
    // item's duration.
    EXPECT_EQ(controller->totalTimeLabel()->text(), "00:07");
    EXPECT_EQ(controller->audio()->duration, 7);
    EXPECT_EQ(AVAudioSession::sharedInstance().category(), AVAudioSessionCategoryPlayback);
    EXPECT_TRUE(UIApplication::sharedApplication().isIdleTimerDisabled());
    EXPECT_EQ(buttonImage(), "btn_pause_voice");

    wait(3.5);
    EXPECT_EQ(controller->currentTimeLabel()->text(), "00:03");
    // Progress is divided by the whole-second length. 3.5 / 7 = 0.5, whereas dividing by the real
    // 7.9 would give 0.44 and fall outside the tolerance.
    EXPECT_NEAR(controller->sliderView()->value(), 3.5 / 7, 0.02);
    saveVoiceScreenshot(*window, "voice-player-page");

    // The touch driver works in window coordinates, so a point inside the button is converted
    // first.
    touches.tap(controller->playerBtn()->convertPointToView(CGPointMake(20, 20), window.get()));
    EXPECT_FALSE(controller->audioPlayer()->isPlaying());
    EXPECT_EQ(buttonImage(), "btn_play_voice");
    // A pause gives back what playing took: the category returns to solo ambient, the session is
    // deactivated and the screen may sleep again.
    EXPECT_EQ(AVAudioSession::sharedInstance().category(), AVAudioSessionCategorySoloAmbient);
    EXPECT_FALSE(AVAudioSession::sharedInstance().isActive());
    EXPECT_FALSE(UIApplication::sharedApplication().isIdleTimerDisabled());
    const double paused = controller->audioPlayer()->currentTime();
    wait(1);
    EXPECT_DOUBLE_EQ(controller->audioPlayer()->currentTime(), paused);
    EXPECT_EQ(controller->currentTimeLabel()->text(), "00:03") << "the parked timer does not fire";
}

TEST_F(PlayerPage, AVoiceMessageOpensFromTheConversationsNavigation) {
    auto navigation = UINavigationController::create(std::make_shared<UIViewController>());
    // The page is presented from this controller, so it has to be in the window before the message
    // is opened.
    window->setRootViewController(navigation);
    ATMessageItem message;
    message.msgType = ATMessageItem::kTypeVoice;
    message.setFilepath(voiceFile("Documents/42/VoiceRecord/m.aac", 2));
    message.fileurl = "http://files.example/v/m.aac";
    ATAudioPlayController::presentWithMessage(message, navigation);
    settle();
    auto shown = std::dynamic_pointer_cast<ATAudioPlayController>(navigation->presentedViewController());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->audio()->fileurl, message.fileurl);
    ASSERT_TRUE(shown->audioPlayer());
    EXPECT_TRUE(shown->audioPlayer()->isPlaying());
    // The message has both a local file and an address. The file on the device wins, and the
    // address is carried along without being used.
    EXPECT_TRUE(downloads.empty());
}

TEST_F(PlayerPage, ScrubbingWithAFingerSeeksAndStopsOneSecondBeforeTheEnd) {
    open(voiceFile("voice.aac", 8.2));
    ASSERT_EQ(controller->audio()->duration, 8);
    // The drag ends at half of the track, and half of the whole-second length 8 is 4 seconds.
    touches.pan(onSlider(0.1), onSlider(0.5), 0.2, 4);
    EXPECT_NEAR(controller->sliderView()->value(), 0.5, 0.01);
    EXPECT_NEAR(controller->audioPlayer()->currentTime(), 4, 0.1);
    EXPECT_EQ(controller->currentTimeLabel()->text(), "00:04");

    // The far end would mean second 8, but the seek is held one second short, at 8 - 1 = 7. That
    // leaves sound to play, so the page is still playing after the finger lifts instead of running
    // into the end.
    touches.pan(onSlider(0.5), onSlider(1.0), 0.2, 4);
    EXPECT_NEAR(controller->audioPlayer()->currentTime(), 7, 0.1);
    EXPECT_EQ(controller->currentTimeLabel()->text(), "00:07");
    EXPECT_TRUE(controller->audioPlayer()->isPlaying());
}

TEST_F(PlayerPage, AtTheEndItStopsAtZeroAndTheButtonReplaysFromTheStart) {
    open(voiceFile("voice.aac", 2.5));
    // Three seconds go past the real end at 2.5, so the finish has been handled by the time the
    // checks run.
    wait(3);
    ASSERT_TRUE(controller->audioPlayer()) << "kept for the replay";
    EXPECT_FALSE(controller->audioPlayer()->isPlaying());
    EXPECT_EQ(controller->currentTimeLabel()->text(), "00:00");
    EXPECT_EQ(controller->sliderView()->value(), 0);
    EXPECT_EQ(buttonImage(), "btn_play_voice");
    EXPECT_FALSE(UIApplication::sharedApplication().isIdleTimerDisabled());
    EXPECT_FALSE(AVAudioSession::sharedInstance().isActive());

    touches.tap(controller->playerBtn()->convertPointToView(CGPointMake(20, 20), window.get()));
    EXPECT_TRUE(controller->audioPlayer()->isPlaying());
    EXPECT_EQ(buttonImage(), "btn_pause_voice");
    // The whole-second length is 2, so 1.2 seconds put the slider near 0.6. A replay whose
    // progress timer did not start again would leave it at 0.
    wait(1.2);
    EXPECT_EQ(controller->currentTimeLabel()->text(), "00:01");
    EXPECT_GT(controller->sliderView()->value(), 0.4);
}

TEST_F(PlayerPage, AVoiceShorterThanOneSecondMovesTheSliderByItsRealLength) {
    open(voiceFile("short.aac", 0.6));
    // 0.6 is cut to 0, so the whole-second length cannot serve as a divisor here. With the real
    // length the slider stands near 0.2 / 0.6 = 0.33.
    ASSERT_EQ(controller->audio()->duration, 0);
    EXPECT_EQ(controller->totalTimeLabel()->text(), "00:00");
    wait(0.2);
    const float value = controller->sliderView()->value();
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_GT(value, 0.1);
    EXPECT_LT(value, 0.7) << "the slider follows the sound, not a division by a zero length";

    // One second before the end of so short a voice would be a negative time. The seek has to stay
    // between 0 and the real length.
    touches.pan(onSlider(0.3), onSlider(1.0), 0.04, 2);
    EXPECT_GE(controller->audioPlayer()->currentTime(), 0);
    EXPECT_LT(controller->audioPlayer()->currentTime(), 0.6);
}

TEST_F(PlayerPage, BackgroundPausesAndComingBackDoesNotResume) {
    open(voiceFile("voice.aac", 5));
    wait(1);
    NSNotificationCenter::defaultCenter().postNotificationName(UIApplicationDidEnterBackgroundNotification);
    EXPECT_FALSE(controller->audioPlayer()->isPlaying());
    EXPECT_EQ(buttonImage(), "btn_play_voice");
    // Becoming active again must not start the sound. The second of waiting that follows would
    // reveal a delayed resume too.
    NSNotificationCenter::defaultCenter().postNotificationName(UIApplicationDidBecomeActiveNotification);
    wait(1);
    EXPECT_FALSE(controller->audioPlayer()->isPlaying());
}

TEST_F(PlayerPage, AfterAnInterruptionATapResumesWithProgress) {
    open(voiceFile("voice.aac", 5));
    wait(1);
    AVAudioSession::sharedInstance().postInterruption(true);
    settle();
    EXPECT_FALSE(controller->audioPlayer()->isPlaying());
    EXPECT_EQ(buttonImage(), "btn_play_voice");
    // The interruption drops the progress timer, so the tap has to create a new one as well as
    // restart the sound. If only the sound came back, the slider would stay put; one second of
    // five should move it by about 0.2.
    EXPECT_FALSE(controller->countTimer());
    const float before = controller->sliderView()->value();

    touches.tap(controller->playerBtn()->convertPointToView(CGPointMake(20, 20), window.get()));
    EXPECT_TRUE(controller->audioPlayer()->isPlaying());
    wait(1);
    EXPECT_GT(controller->sliderView()->value(), before + 0.1);
}

TEST_F(PlayerPage, AMissingVoiceDownloadsIntoTheVoiceFolderThenPlays) {
    const std::string folder = ATFileManagerHelper::voiceDirectoryPathOfCurrentUser();
    // The file name is the last part of the address. When that part is empty or "..", a fallback
    // name is used: an empty one would name the folder itself and ".." its parent.
    const std::pair<std::string, std::string> names[] = {
        {"http://files.example/v/abc.aac", "abc.aac"},
        {"http://files.example/v/", "1700000000"},
        {"http://files.example/v/..", "1700000000"},
    };
    for (const auto& [url, name] : names) {
        // These controllers are never presented. Asking for the view is enough to trigger the
        // download request.
        auto other = std::make_shared<ATAudioPlayController>();
        auto item = std::make_shared<ATAudioItem>();
        item->fileurl = url;
        other->setAudio(item);
        (void)other->view();
        ASSERT_FALSE(downloads.empty());
        EXPECT_EQ(downloads.back().path, folder + "/" + name) << url;
        EXPECT_EQ(downloads.back().url, url);
    }
    // The loop left its own requests in the list, and the check below expects exactly the one made
    // by the opened page.
    downloads.clear();

    open("", "http://files.example/v/peer.aac");
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(hudText(), "正在下载");
    EXPECT_TRUE(controller->playerContainerView()->isHidden());
    // The file must be in place before success is reported, because the page then plays from the
    // path it asked for.
    std::filesystem::copy_file(voiceFile("source.aac", 2), downloads[0].path);
    downloads[0].done(true);
    settle();
    ASSERT_TRUE(controller->audioPlayer());
    EXPECT_TRUE(controller->audioPlayer()->isPlaying());
    EXPECT_EQ(controller->totalTimeLabel()->text(), "00:02");
}

TEST_F(PlayerPage, AFailedDownloadKeepsThePageUntilATap) {
    open("", "http://files.example/v/peer.aac");
    ASSERT_EQ(downloads.size(), 1u);
    downloads[0].done(false);
    settle();
    EXPECT_EQ(hudText(), "语音下载失败，请稍后重试");
    // Unlike a file that does not play, a failed download leaves the page up, with the player
    // controls still hidden.
    EXPECT_EQ(page->presentedViewController(), controller);
    EXPECT_TRUE(controller->playerContainerView()->isHidden());
    wait(3.5);
    touches.tap({100, 100});
    settle();
    EXPECT_FALSE(page->presentedViewController());
}

TEST_F(PlayerPage, AFileThatDoesNotPlayClosesThePage) {
    const std::string path = sandbox.path("broken.aac");
    // The stream is a temporary and closes at the end of this statement, so the bytes are written
    // before the page opens the file.
    std::ofstream(path) << "not a voice at all";
    open(path);
    EXPECT_EQ(hudText(), "播放失败");
    EXPECT_FALSE(page->presentedViewController());
    EXPECT_FALSE(controller->audioPlayer());
}

TEST_F(PlayerPage, ClosingReleasesThePlayerAndDeactivatesTheSession) {
    open(voiceFile("voice.aac", 5));
    wait(0.5);
    // This point lies outside the player controls, and a tap there closes the page.
    touches.tap({100, 100});
    settle();
    EXPECT_FALSE(page->presentedViewController());
    EXPECT_FALSE(controller->audioPlayer());
    EXPECT_FALSE(controller->countTimer());
    EXPECT_EQ(AVAudioSession::sharedInstance().category(), AVAudioSessionCategorySoloAmbient);
    EXPECT_FALSE(AVAudioSession::sharedInstance().isActive());
    EXPECT_FALSE(UIApplication::sharedApplication().isIdleTimerDisabled());
    // Checks that sound really came out before the page closed: one segment with samples on the
    // speaker route is enough.
    bool heard = false;
    for (const auto& segment : FileSpeaker::shared().segments())
        heard = heard || (segment.route == "Speaker" && !segment.samples.empty());
    EXPECT_TRUE(heard);
}

// The page's default download goes through the messaging core's voice queue to the service's file server.
struct PlayerPageOverTheQueue : PlayerPage {
    FakeHttpServer http;
    PlayerPageOverTheQueue() {
        // The base constructor has just installed the recording hook, and this removes it so that
        // the default download runs. The controller hook is set afterwards so that the reset
        // cannot wipe it.
        ATVoiceHooks::reset();
        ATVoiceHooks::topDisplayController() = [this] { return page; };
        EXPECT_TRUE(http.start());
    }
    // The queue is shared by the whole process, so jobs left over would reach the next test. This
    // body runs before the members are destroyed, while the server and the controller still exist.
    ~PlayerPageOverTheQueue() override { ATChatLoadManager::shared().resetForSignOut(); }
};

TEST_F(PlayerPageOverTheQueue, APeerVoiceDownloadsThroughTheQueueAndPlays) {
    std::ifstream source(voiceFile("peer-source.aac", 3.2), std::ios::binary);
    http.serveFile("/voice/peer.aac", std::string(std::istreambuf_iterator<char>(source), {}));
    open("", http.baseUrl() + "/voice/peer.aac");
    // The answer comes over a real local connection, so the loop runs until the player appears,
    // with a limit, instead of settling once.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return controller->audioPlayer() != nullptr; }, 20));
    EXPECT_EQ(http.requestCount("/voice/peer.aac"), 1u);
    EXPECT_EQ(controller->audio()->filepath, ATFileManagerHelper::voiceDirectoryPathOfCurrentUser() + "/peer.aac");
    EXPECT_TRUE(controller->audioPlayer()->isPlaying());
    EXPECT_EQ(controller->totalTimeLabel()->text(), "00:03");
    EXPECT_EQ(ATChatLoadManager::shared().queuedCount(), 0u);
}

TEST_F(PlayerPageOverTheQueue, AFailingAddressFailsAfterTheQueuesRetries) {
    http.answerPath("/voice/broken.aac", {500, "no", "text/plain", {}});
    open("", http.baseUrl() + "/voice/broken.aac");
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return hudText() == "语音下载失败，请稍后重试"; }, 60));
    // A 500 counts as worth retrying: one first request and five repeats before the page is told
    // of the failure.
    EXPECT_EQ(http.requestCount("/voice/broken.aac"), 6u);
    EXPECT_FALSE(controller->audioPlayer());
    EXPECT_EQ(page->presentedViewController(), controller);
}

// The server has no such file: the failure shows after its first answer, not after the retries.
TEST_F(PlayerPageOverTheQueue, AMissingFileFailsAtOnce) {
    open("", http.baseUrl() + "/voice/missing.aac");
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return hudText() == "语音下载失败，请稍后重试"; }, 5));
    // A missing file is treated as final, so a single request is made. The short limit on the wait
    // above also fails the test if retries delay the message.
    EXPECT_EQ(http.requestCount("/voice/missing.aac"), 1u);
    EXPECT_EQ(page->presentedViewController(), controller);
}

TEST_F(PlayerPageOverTheQueue, ASignOutTellsEveryWaitingCallerOnce) {
    auto& queue = ATChatLoadManager::shared();
    std::vector<bool> heard;
    const std::string url = http.baseUrl() + "/voice/slow.aac";
    const std::string path = sandbox.path("slow.aac");
    queue.loadVoiceFile(url, path, [&](bool ok) { heard.push_back(ok); });
    // The same address and path join the job already queued, but each caller keeps its own
    // callback.
    queue.loadVoiceFile(url, path, [&](bool ok) { heard.push_back(ok); });
    EXPECT_EQ(queue.queuedCount(), 1u) << "one download for one address and path";
    // The reset comes before the loop is run again, so both callers are still waiting. Each has to
    // hear false exactly once, and the exact list comparison would show a lost or doubled answer.
    queue.resetForSignOut();
    settle();
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));
    EXPECT_EQ(queue.queuedCount(), 0u);
}
