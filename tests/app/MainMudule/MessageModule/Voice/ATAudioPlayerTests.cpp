// The voice player: a run of voices with the completion sound between them and the earpiece switch on the
// proximity sensor, replacement and stop outcomes, files that do not open, and the session put back afterwards.
#include "VoiceFixture.h"

#include "MainMudule/MessageModule/Voice/ATVoicePlayModeRemindView.h"

#include <fstream>

namespace {

// Keeps one text entry per player callback, so a whole playback can be compared as a single list:
// "a:0" is a start, "a:1" a voice played to its end, "a:2" one that was stopped or replaced, "a:3"
// a file that did not open. The lambda holds a pointer to this object, so the object has to
// outlive every playback that can still report to it.
struct Calls {
    std::vector<std::string> log;
    ATAudioCallback callback() {
        return [this](bool finish, long status, const std::shared_ptr<ATAudioItem>& item) {
            // F: the finish flag (with status 0 it says whether the item is the run's last).
            log.push_back(item->guid + ":" + std::to_string(status) + (finish ? "F" : ""));
        };
    }
};

// The guid is given apart from the path so that one file can stand for several items; the log then
// still tells them apart.
std::shared_ptr<ATAudioItem> item(const std::string& path, const std::string& guid) {
    auto a = std::make_shared<ATAudioItem>();
    a->filepath = path;
    a->guid = guid;
    return a;
}

// One entry per stretch of sound on one route, in playing order. A route change in the middle of a
// file opens a new segment, so the same label can follow itself.
std::vector<std::string> speakerLog() {
    std::vector<std::string> out;
    for (const auto& s : FileSpeaker::shared().segments())
        out.push_back(s.label + "@" + s.route);
    return out;
}

using VoicePlayer = VoiceFixture;

} // namespace

TEST_F(VoicePlayer, ARunPlaysInOrderWithTheDoneSoundBetweenAndFollowsTheEar) {
    ASSERT_TRUE(ATAudioPlayer::sharedPlayer()->doneSound());
    Calls calls;
    ATAudioPlayer::playAudiosWithList(
        {item(voiceFile("one.aac", 1), "a"), item(voiceFile("two.aac", 1), "b"), item(voiceFile("three.aac", 1), "c")},
        calls.callback());
    EXPECT_EQ(ATAudioPlayer::audioPlayerCurrentID(), "a");
    // The first voice takes 1 s, so 1.5 s falls after its done sound and inside the second voice.
    // A different wait could put the sensor change on another sound and alter the segments
    // expected below.
    wait(1.5);
    // Held to the ear during the second voice, then lowered again.
    ProximitySensor::shared().setObjectNear(true);
    EXPECT_EQ(AVAudioSession::sharedInstance().currentOutputPort(), AVAudioSessionPortBuiltInReceiver);
    wait(0.3);
    ProximitySensor::shared().setObjectNear(false);
    // The banner is fetched before the long wait because it removes itself after 2 s. It appears
    // on the way back to the speaker.
    auto banner = page->view()->viewWithTag(ATVoicePlayModeRemindView::kTag);
    ASSERT_TRUE(banner);
    EXPECT_EQ(std::static_pointer_cast<ATVoicePlayModeRemindView>(banner)->titleText(), "已从听筒切换回扬声器播放");
    wait(3);
    EXPECT_FALSE(page->view()->viewWithTag(ATVoicePlayModeRemindView::kTag)) << "the banner goes after 2 s";
    // Item c carries the finish flag already at its start, so the flag alone does not mean that
    // playback is over; it has to be read together with status 1.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"a:0", "a:1", "b:0", "b:1", "c:0F", "c:1F"}));
    const std::string done = "system sound voice_voicePlay_done.wav@Speaker";
    // The second voice gives three segments, for speaker, receiver and speaker again. The done
    // sound comes three times, since it also follows the last voice.
    EXPECT_EQ(speakerLog(), (std::vector<std::string>{"one.aac@Speaker", done, "two.aac@Speaker", "two.aac@Receiver",
                                                      "two.aac@Speaker", done, "three.aac@Speaker", done}));
    EXPECT_FALSE(ATAudioPlayer::audioPlayerCurrentID());
    EXPECT_FALSE(ProximitySensor::shared().isProximityMonitoringEnabled());
}

TEST_F(VoicePlayer, EarpieceModeIgnoresTheSensor) {
    // The stored setting is written before the start because the category is checked right after
    // it. With true the player takes PlayAndRecord, where the speaker mode takes Playback.
    NSUserDefaults::standardUserDefaults().setBool(true, ATUserDefaultsOfAudioPlayState);
    Calls calls;
    ATAudioPlayer::playAudioWithAudio(item(voiceFile("e.aac", 1), "e"), calls.callback());
    EXPECT_EQ(AVAudioSession::sharedInstance().category(), AVAudioSessionCategoryPlayAndRecord);
    // Both changes are sent since in speaker mode each has its own effect: near switches to the
    // receiver, and far switches back and shows the banner.
    ProximitySensor::shared().setObjectNear(true);
    ProximitySensor::shared().setObjectNear(false);
    EXPECT_EQ(AVAudioSession::sharedInstance().category(), AVAudioSessionCategoryPlayAndRecord);
    EXPECT_FALSE(page->view()->viewWithTag(ATVoicePlayModeRemindView::kTag));
}

TEST_F(VoicePlayer, ReplacingStoppingAndFilesThatDoNotOpen) {
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before the player tries to open it.
    std::ofstream(sandbox.path("junk.aac")) << "not a voice";
    Calls calls;
    const auto v1 = voiceFile("v1.aac", 2);
    ATAudioPlayer::playAudiosWithList({item(sandbox.path("junk.aac"), "bad"), item(v1, "a"), item(v1, "dropped")},
                                      calls.callback());
    // No wait comes before this check: the failure and the start of the next item both happen
    // inside the play call. Neither entry has the flag, because "dropped" is still to come.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"bad:3", "a:0"})) << "a failed file goes straight to the next";
    EXPECT_TRUE(UIApplication::sharedApplication().isIdleTimerDisabled() == false) << "a run leaves the idle timer";
    wait(0.5);
    ATAudioPlayer::playAudioWithAudio(item(v1, "single"), calls.callback());
    // A single voice turns the idle timer off while it plays, unlike the list above, and stopAudio
    // turns it back on.
    EXPECT_TRUE(UIApplication::sharedApplication().isIdleTimerDisabled());
    wait(0.5);
    ATAudioPlayer::stopAudio();
    // The replaced voice is reported as stopped before the new one starts, and without the flag
    // because "dropped" stood behind it. An item that never started gets no callback at all.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"bad:3", "a:0", "a:2", "single:0F", "single:2F"}));
    EXPECT_FALSE(UIApplication::sharedApplication().isIdleTimerDisabled());
    calls.log.clear();
    ATAudioPlayer::stopAudio(); // nothing plays: nothing happens
    EXPECT_TRUE(calls.log.empty());
}

TEST_F(VoicePlayer, TheSessionIsPutBackWhenTheRunStops) {
    auto& session = AVAudioSession::sharedInstance();
    // Options are set along with the category so that a restore which brings back only the
    // category would be noticed.
    ASSERT_TRUE(session.setCategory(AVAudioSessionCategoryAmbient, AVAudioSessionCategoryOptionMixWithOthers));
    ASSERT_TRUE(session.setActive(true));
    Calls calls;
    // Every file of the run fails: the run still winds down and restores the session.
    ATAudioPlayer::playAudiosWithList({item(sandbox.path("none.aac"), "x")}, calls.callback());
    // A failing last item is reported twice, first as failed and then as stopped, both with the
    // flag. A callback must therefore bear two endings for one item, while a failed item in
    // mid-run, such as "bad" above, gets only the first.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"x:3F", "x:2F"}));
    EXPECT_EQ(session.category(), AVAudioSessionCategoryAmbient);
    EXPECT_EQ(session.categoryOptions(), AVAudioSessionCategoryOptionMixWithOthers);
    EXPECT_TRUE(session.isActive());
    ATAudioPlayer::playAudioWithAudio(item(voiceFile("s.aac", 0.5), "s"), calls.callback());
    EXPECT_EQ(session.category(), AVAudioSessionCategoryPlayback);
    // Half a second of voice and the done sound fit well inside 2 s, so this covers the restore
    // after a natural end, without a stop call.
    wait(2);
    EXPECT_EQ(session.category(), AVAudioSessionCategoryAmbient);
}

TEST_F(VoicePlayer, ARequestDuringTheDoneSoundSupersedesTheRun) {
    Calls calls;
    const auto v = voiceFile("v.aac", 0.5);
    ATAudioPlayer::playAudiosWithList({item(v, "a"), item(v, "b")}, calls.callback());
    wait(0.55); // "a" has ended; the done sound plays
    ATAudioPlayer::playAudioWithAudio(item(v, "new"), calls.callback());
    wait(1.5);
    // Item a had already ended, so the new request adds no "a:2", and b never starts: the old run
    // must not go on when its done sound would have finished.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"a:0", "a:1", "new:0F", "new:1F"}));
}

TEST_F(VoicePlayer, AnInterruptionStopsTheRun) {
    Calls calls;
    const auto v = voiceFile("v.aac", 2);
    ATAudioPlayer::playAudiosWithList({item(v, "a"), item(v, "b")}, calls.callback());
    wait(0.5);
    AVAudioSession::sharedInstance().postInterruption(true);
    // Item a had 1.5 s left, so 3 s is long enough for b to show up in the log if the run had gone
    // on.
    wait(3);
    // The flag is set although b was still waiting, because an interruption ends the whole run. A
    // replacement in the same position reports "a:2" without it.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"a:0", "a:2F"}));
}

TEST_F(VoicePlayer, ANewerBannerReplacesTheOlder) {
    ATVoicePlayModeRemindView::initWithImage("icon_audioPlay_status_playback_mode", "当前为扬声器播放模式")
        ->showWithSuperView(page->view(), 1.5);
    ATVoicePlayModeRemindView::initWithImage("icon_audioPlay_status_playrecord_mode", "当前为听筒播放模式")
        ->showWithSuperView(page->view(), 1.5);
    // The subviews are counted because viewWithTag returns a single match and would hide a
    // leftover older banner.
    int banners = 0;
    for (const auto& v : page->view()->subviews())
        banners += v->tag() == ATVoicePlayModeRemindView::kTag;
    EXPECT_EQ(banners, 1);
    auto shown =
        std::static_pointer_cast<ATVoicePlayModeRemindView>(page->view()->viewWithTag(ATVoicePlayModeRemindView::kTag));
    EXPECT_EQ(shown->titleText(), "当前为听筒播放模式");
    // The frame is read only after a forced layout pass, since no run of the loop has laid the
    // banner out yet.
    page->view()->layoutIfNeeded();
    EXPECT_EQ(shown->frame().size.height, 45);
    EXPECT_EQ(shown->frame().size.width, page->view()->bounds().size.width);
}
