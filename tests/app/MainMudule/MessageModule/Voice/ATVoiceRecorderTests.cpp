// The voice recorder from the file microphone: outcomes and their order, rounding, the cap, permission, busy
// starts, endings during preparation, the session queue, interruptions and a vanishing microphone, and what is left
// on disk.
#include "VoiceFixture.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"

#include "MainMudule/MessageModule/Voice/ATVideoItem.h"
#include "MainMudule/MessageModule/Voice/ATVoiceRecorder.h"
#include "Shared/ATSafeTimer.h"
#include "foundation/NSFileManager.h"
#include "media/audio/AudioFileReader.h"

#include <fstream>

namespace {

// Turns the delegate calls into words in one list, so that their order can be checked. Levels are
// kept apart because they arrive all through a recording and would break up that order. The
// duration starts at -1, which tells "nothing delivered" from a delivered zero.
struct Events : ATVoiceRecorderDelegate {
    std::vector<std::string> log;
    std::vector<double> levels;
    std::string path;
    std::int32_t duration = -1;
    void voiceRecorderStopWithPermissionDenied() override { log.push_back("denied"); }
    void voiceRecorderWillRecord() override { log.push_back("will"); }
    void voiceRecorderStartFailWithError(const AudioError& e) override {
        log.push_back("fail:" + e.localizedDescription);
    }
    void voiceRecorderStartFailWithLastRunning() override { log.push_back("busy"); }
    // Reported on every count tick; the log keeps each new value once.
    void voiceRecorderDidVoiceDurationChanged(double d) override {
        // The cast drops the fraction, so 1.0 to 1.9 all give "t1". Comparing with the last entry
        // alone is enough, as the ticks of one second follow each other.
        const std::string entry = "t" + std::to_string(int(d));
        if (log.empty() || log.back() != entry)
            log.push_back(entry);
    }
    void voiceRecorderPeakPowerForChannel(double level) override { levels.push_back(level); }
    void voiceRecorderFailWithRecordVoiceShort() override { log.push_back("short"); }
    void voiceRecorderDidFinishRecordWithPath(const std::string& p, std::int32_t d) override {
        log.push_back("done");
        path = p;
        duration = d;
    }
    void voiceRecorderDidCancelRecord() override { log.push_back("cancel"); }
};

// Gives each test its own recorder with the event log attached.
struct VoiceRecorder : VoiceFixture {
    std::shared_ptr<ATVoiceRecorder> recorder = ATVoiceRecorder::create();
    std::shared_ptr<Events> events = std::make_shared<Events>();
    VoiceRecorder() { recorder->setRecorderDelegate(events); }
    // Returns once the queued preparation has run, so the recorder is then recording or has
    // already reported why not. Tests of the preparing state call startVoiceRecorder themselves
    // and leave the settling for later.
    void start() {
        recorder->startVoiceRecorder();
        settle();
    }
    // A folder that cannot be listed counts as empty, because it need not exist when nothing has
    // been recorded.
    std::vector<std::string> voiceFiles() const {
        auto listed =
            NSFileManager::defaultManager().contentsOfDirectoryAtPath(sandbox.path("Documents/42/VoiceRecord"));
        return listed ? *listed : std::vector<std::string>{};
    }
};

} // namespace

TEST_F(VoiceRecorder, RecordsTheMicrophoneIntoTheUsersVoiceFolder) {
    FileMicrophone::shared().setInput(voiceTone(3, 0.5));
    start();
    // Status 2 is a running recording and 0 an idle recorder.
    EXPECT_EQ(recorder->recorderStatus(), 2u);
    EXPECT_EQ(AVAudioSession::sharedInstance().category(), AVAudioSessionCategoryPlayAndRecord);
    // 2.4 s passes two whole seconds, giving "t1" and "t2", and rounds down to a delivered
    // duration of 2.
    wait(2.4);
    recorder->stopVoiceRecorder();
    settle();
    EXPECT_EQ(events->log, (std::vector<std::string>{"will", "t1", "t2", "done"}));
    EXPECT_EQ(events->duration, 2);
    EXPECT_EQ(recorder->recorderStatus(), 0u);
    // The category is put back by queued work, so this holds only after the settle above.
    EXPECT_EQ(AVAudioSession::sharedInstance().category(), AVAudioSessionCategoryAmbient);
    // The file name is the messaging utilities' fresh name for "MySound.aac": 12 digest digits and ".aac".
    const auto slash = events->path.rfind('/');
    EXPECT_EQ(events->path.substr(0, slash + 1), ATFileManagerHelper::voiceDirectoryPathOfCurrentUser() + "/");
    const std::string name = events->path.substr(slash + 1);
    // The size is tested first: substr(12) throws on a name shorter than 12 characters, and the
    // short circuit keeps it from being reached.
    EXPECT_TRUE(name.size() == 16 && name.substr(12) == ".aac" &&
                name.substr(0, 12).find_first_not_of("0123456789abcdef") == std::string::npos)
        << events->path;
    // The file is decoded to prove that the sound itself is there at its true length, which the
    // rounded duration of 2 could not show.
    auto decoded = AudioFileReader::decodeFile(events->path, 16000, 1);
    ASSERT_TRUE(decoded);
    EXPECT_NEAR(decoded->duration(), 2.4, 0.07);
    // A -9 dB voice reads near 10^(0.015 x -9) = 0.73; never above 1.
    ASSERT_FALSE(events->levels.empty());
    EXPECT_NEAR(events->levels.back(), std::pow(10.0, 0.015 * 20 * std::log10(0.5 / std::sqrt(2.0))), 0.02);
    EXPECT_EQ(ATVoiceRecorder::audioDurationWithFilepath(events->path), 2);
}

TEST_F(VoiceRecorder, LevelTimerIsNotABusyLoop) {
    start();
    ASSERT_TRUE(recorder->levelTimer());
    // At least 0.02 s between ticks means at most 50 level readings a second. The count timer
    // below ticks ten times a second, which is why the log has to drop repeats.
    EXPECT_GE(recorder->levelTimer()->aTimer()->timeInterval(), 0.02);
    EXPECT_DOUBLE_EQ(recorder->countTimer()->aTimer()->timeInterval(), 0.1);
}

// The length is rounded to whole seconds and a result of 0 is too short: 0.45 gives 0 and "short",
// 1.45 gives 1, and 1.6 gives 2.
TEST_F(VoiceRecorder, RoundingDecidesShortOrDelivered) {
    struct Case {
        double seconds;
        const char* outcome;
        std::int32_t duration;
    } cases[] = {{0.45, "short", -1}, {1.45, "done", 1}, {1.6, "done", 2}};
    for (const auto& c : cases) {
        events->log.clear();
        // Reset for each case, so that a duration left by an earlier delivery cannot pass for this
        // one.
        events->duration = -1;
        start();
        wait(c.seconds);
        recorder->stopVoiceRecorder();
        settle();
        ASSERT_FALSE(events->log.empty());
        EXPECT_EQ(events->log.back(), c.outcome) << c.seconds;
        EXPECT_EQ(events->duration, c.duration) << c.seconds;
    }
    // Only the two delivered recordings are left on disk.
    EXPECT_EQ(voiceFiles().size(), 2u);
}

TEST_F(VoiceRecorder, DiscardedRecordingsAreDeleted) {
    start();
    // Two seconds is long enough to be delivered, so the file goes because of the cancel and not
    // because it was too short.
    wait(2);
    recorder->cancelVoiceRecorder();
    settle();
    EXPECT_EQ(events->log.back(), "cancel");
    EXPECT_TRUE(voiceFiles().empty());
}

TEST_F(VoiceRecorder, TheCapDeliversSixtySeconds) {
    start();
    // Nobody stops this recording; it runs 1 s past the limit so that the recorder has to end it
    // by itself.
    wait(61, 0.1);
    settle();
    EXPECT_EQ(events->log.back(), "done");
    EXPECT_EQ(events->duration, 60);
    // The tick before the delivery is 59: reaching 60 ends the recording and is not reported as a
    // tick of its own.
    EXPECT_EQ(events->log[events->log.size() - 2], "t59");
}

TEST_F(VoiceRecorder, PermissionOutcomes) {
    auto& session = AVAudioSession::sharedInstance();
    session.setRecordPermission(AVAudioSessionRecordPermission::denied);
    start();
    session.setRecordPermission(AVAudioSessionRecordPermission::undetermined);
    start();
    session.answerPendingRecordPermission(true); // a late answer starts nothing
    settle();
    // A refusal gives "denied", and a start with the question still open gives "cancel". Neither
    // gets as far as "will", so the user has to press again after granting access.
    EXPECT_EQ(events->log, (std::vector<std::string>{"denied", "cancel"}));
    EXPECT_EQ(recorder->recorderStatus(), 0u);
}

TEST_F(VoiceRecorder, AStartWhileBusyLeavesTheRecordingAlone) {
    recorder->startVoiceRecorder(); // preparing
    recorder->startVoiceRecorder();
    settle();
    recorder->startVoiceRecorder(); // recording
    // The first "busy" comes before "will" because a refusal is reported inside the call, while
    // the accepted start reports only once the loop runs. For the same reason the third start
    // needs no settle before this check.
    EXPECT_EQ(events->log, (std::vector<std::string>{"busy", "will", "busy"}));
    EXPECT_EQ(recorder->recorderStatus(), 2u);
}

TEST_F(VoiceRecorder, AnEndingAskedWhilePreparingIsTooShort) {
    for (bool cancel : {false, true}) {
        events->log.clear();
        recorder->startVoiceRecorder();
        // The ending is asked for before the loop has run, while the recorder is still preparing.
        cancel ? recorder->cancelVoiceRecorder() : recorder->stopVoiceRecorder();
        settle();
        // Even a cancel ends as "short" here, after a "will" that is still sent, so a host cannot
        // count on the cancel callback for every cancel it asks for.
        EXPECT_EQ(events->log, (std::vector<std::string>{"will", "short"})) << cancel;
        EXPECT_EQ(recorder->recorderStatus(), 0u);
    }
    EXPECT_TRUE(voiceFiles().empty());
}

TEST_F(VoiceRecorder, TheSessionResetNeverLandsOnTheNextRecording) {
    start();
    wait(1.2);
    // Stop and start again in the same turn: the reset of the first recording is queued before the second one's
    // set-up, so the second records with PlayAndRecord.
    recorder->stopVoiceRecorder();
    // There is no settle between the two calls; one would let the reset finish first and leave no
    // overlap to test.
    recorder->startVoiceRecorder();
    settle();
    EXPECT_EQ(recorder->recorderStatus(), 2u);
    EXPECT_EQ(AVAudioSession::sharedInstance().category(), AVAudioSessionCategoryPlayAndRecord);
    auto history = AVAudioSession::sharedInstance().categoryHistory();
    // The last three entries are PlayAndRecord for the first recording, Ambient for its reset and
    // PlayAndRecord for the second. The size is asserted so that the index below stays in range.
    ASSERT_GE(history.size(), 3u);
    EXPECT_EQ(history[history.size() - 2], AVAudioSessionCategoryAmbient);
}

TEST_F(VoiceRecorder, OtherAudioMakesEveryLaterRecordingActivateAndDeactivate) {
    AVAudioSession::sharedInstance().setOtherAudioPlaying(true);
    start();
    EXPECT_TRUE(AVAudioSession::sharedInstance().isActive());
    // The other audio ends before the stop, so the deactivation below rests on what was seen at
    // the start. The recorder remembers it, and shouldDeactivation stays true afterwards.
    AVAudioSession::sharedInstance().setOtherAudioPlaying(false);
    wait(1.1);
    recorder->stopVoiceRecorder();
    settle();
    EXPECT_FALSE(AVAudioSession::sharedInstance().isActive());
    EXPECT_TRUE(recorder->shouldDeactivation());
}

TEST_F(VoiceRecorder, PreparationFailuresReportTheSessionError) {
    // Only the next category change fails, so the second half of the test meets a working session
    // again.
    AVAudioSession::sharedInstance().failNextSetCategory(makeAudioError(561017449, "session busy"));
    start();
    // A session error comes before "will", whereas the missing microphone below fails after it.
    // Hosts have to handle a failure on either side of the begin callback.
    EXPECT_EQ(events->log, std::vector<std::string>{"fail:session busy"});
    EXPECT_EQ(recorder->recorderStatus(), 0u);
    // Without a microphone the recording cannot start: a clear failure, no file.
    events->log.clear();
    FileMicrophone::shared().disconnect();
    start();
    ASSERT_EQ(events->log.size(), 2u);
    EXPECT_EQ(events->log[0], "will");
    // Searching backwards from position 0 tests for the prefix alone, which leaves the wording of
    // the error open.
    EXPECT_EQ(events->log[1].rfind("fail:", 0), 0u);
    EXPECT_TRUE(voiceFiles().empty());
    EXPECT_EQ(recorder->recorderStatus(), 0u);
}

TEST_F(VoiceRecorder, InterruptionsAndAVanishingMicrophoneDeliverWhatWasRecorded) {
    for (bool vanish : {false, true}) {
        FileMicrophone::shared().reconnect();
        events->log.clear();
        start();
        // 1.6 s rounds to the 2 expected below. No stop is called, so the delivery has to come
        // from the recorder's own reaction to the event.
        wait(1.6);
        if (vanish)
            FileMicrophone::shared().disconnect();
        else
            AVAudioSession::sharedInstance().postInterruption(true);
        wait(0.3);
        EXPECT_EQ(events->log.back(), "done") << vanish;
        EXPECT_EQ(events->duration, 2) << vanish;
        EXPECT_EQ(recorder->recorderStatus(), 0u);
    }
}

// Lengths are rounded and then raised to at least 1: 0.4 gives 0 and becomes 1, 1.4 gives 1, and
// 1.5 gives 2. A file that is missing or cannot be decoded also counts as 1.
TEST_F(VoiceRecorder, VoiceFileLengths) {
    std::ofstream(sandbox.path("junk.aac")) << "junk";
    struct Case {
        std::string path;
        std::int32_t seconds;
    } cases[] = {{sandbox.path("missing.aac"), 1}, {sandbox.path("junk.aac"), 1}, {voiceFile("a.aac", 0.4), 1},
                 {voiceFile("b.aac", 1.4), 1},     {voiceFile("c.aac", 1.5), 2},  {voiceFile("d.aac", 2.4), 2}};
    for (const auto& c : cases)
        EXPECT_EQ(ATVoiceRecorder::audioDurationWithFilepath(c.path), c.seconds) << c.path;
    // For a peer's file the unreadable case stays visible as an empty result in place of the 1
    // above, so callers must test it before reading the value.
    EXPECT_FALSE(ATVoiceRecorder::audioDurationOfPeerFile(sandbox.path("junk.aac")));
    EXPECT_EQ(*ATVoiceRecorder::audioDurationOfPeerFile(cases[4].path), 2);
    EXPECT_EQ(ATVideoItem::factorySelectVoiceModelWithFilename("x", sandbox.path("missing.aac"), "3")->filesize, "0");
    // The size is the byte count as text, 4 for "junk", and does not depend on whether the file
    // can be played.
    EXPECT_EQ(ATVideoItem::factorySelectVoiceModelWithFilename("j", sandbox.path("junk.aac"), "1")->filesize, "4");
}
