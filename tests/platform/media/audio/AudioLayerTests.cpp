// The audio layer on the file backend: recording a WAV through the file microphone to AAC, decoding with limits,
// playback into the file speaker with its route, system sounds, the session's permission and broadcasts, and one
// pass through SDL's dummy driver.
#include "AudioFixture.h"

#include "foundation/NSFileManager.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "media/audio/AACFileWriter.h"
#include "media/audio/AVAudioPlayer.h"
#include "media/audio/AVAudioRecorder.h"
#include "media/audio/AudioFileReader.h"
#include "media/audio/AudioServices.h"
#include "media/audio/WavFile.h"

#include <fstream>

namespace {

// 16 kHz mono matches the rate and channel count the tests pass to decodeFile(), so a decoded
// sample index turns straight into time: index 8000 is 0.5 s.
const nlohmann::json kVoiceSettings = {{AVFormatIDKey, kAudioFormatMPEG4AAC},
                                       {AVSampleRateKey, 16000.0},
                                       {AVLinearPCMBitDepthKey, 16},
                                       {AVNumberOfChannelsKey, 1}};

// Binary mode keeps the bytes as given, with no newline translation. The stream is a temporary,
// destroyed at the end of the statement, so the data is flushed and the file closed before a test
// opens it.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Keeps the flag of each ending in order, not just a count, because the flag is what tells a
// recording that reached its limit (true) from one cut short by a lost device (false).
struct RecorderEvents : AVAudioRecorderDelegate {
    std::vector<bool> finished;
    void audioRecorderDidFinishRecording(AVAudioRecorder&, bool ok) override { finished.push_back(ok); }
};

// The two counters are separate so that a test can show that an interruption is not also reported
// as a finish.
struct PlayerEvents : AVAudioPlayerDelegate {
    int finished = 0;
    int interrupted = 0;
    void audioPlayerDidFinishPlaying(AVAudioPlayer&, bool) override { ++finished; }
    void audioPlayerBeginInterruption(AVAudioPlayer&) override { ++interrupted; }
};

// Records for `seconds` of clock time in steps of 0.1 s, as the recorder's owner's timers would poll it.
void recordFor(TestClock& clock, AVAudioRecorder& recorder, double seconds) {
    // 0.1 has no exact binary form: ten additions give 0.9999999999999999, so a plain `t < 1.0`
    // would take an eleventh step and record 1.1 s. The 1e-9 margin absorbs that error. A length
    // that is not a multiple of 0.1 is rounded up to the next step.
    for (double t = 0; t < seconds - 1e-9; t += 0.1) {
        clock.advance(0.1);
        // The meter covers what arrived since the previous update, so after the loop it holds the
        // level of the last tenth of a second, not of the whole recording.
        recorder.updateMeters();
    }
}

} // namespace

using AudioLayer = AudioFixture;

// The input lasts 2.0 s and the recording 2.5 s, so one file holds both a stretch of tone and a
// stretch of silence. The tone half checks level and resampling, the silent half checks that
// recording goes on after the input has run out.
TEST_F(AudioLayer, RecordsTheMicrophoneFileToAacOfTheSameLength) {
    // The fixture is 44.1 kHz stereo, so the microphone also has to resample it to the recorder's 16 kHz mono.
    ASSERT_TRUE(WavFile::write(path("in.wav"), sineTone(2.0, 44100, 440, 0.5, 2)));
    ASSERT_TRUE(FileMicrophone::shared().setInputFile(path("in.wav")));
    auto recorder = AVAudioRecorder::initWithURL(path("voice.aac"), kVoiceSettings);
    ASSERT_TRUE(recorder);
    (*recorder)->setMeteringEnabled(true);
    ASSERT_TRUE((*recorder)->record());
    // Twenty-five steps; the last five fall after the end of the input file, which is why the
    // meter then reads its floor of -160.
    recordFor(clock, **recorder, 2.5);
    // -6 dB of full scale gives an average power near -9 dB (the RMS of a sine is 0.707 of its peak).
    EXPECT_NEAR((*recorder)->averagePowerForChannel(0), -160, 1) << "the last 0.5 s is silence after the file";
    // Has to be read before stop(), which sets the time back to 0.
    EXPECT_DOUBLE_EQ((*recorder)->currentTime(), 2.5);
    (*recorder)->stop();
    EXPECT_EQ((*recorder)->currentTime(), 0);

    auto decoded = AudioFileReader::decodeFile(path("voice.aac"), 16000, 1);
    ASSERT_TRUE(decoded) << decoded.error().localizedDescription;
    // The encoder pads the last frame: the decoded length is the recorded one, rounded up to a 1024-sample frame.
    EXPECT_NEAR(decoded->duration(), 2.5, 1024.0 / 16000 + 0.01);
    // Samples 8000 to 24000 are 0.5 s to 1.5 s, clear of both ends of the tone. A sine of peak 0.5
    // has an RMS of 0.5 / 1.414 = 0.354, so a lost channel mix or a wrong gain would show here.
    EXPECT_NEAR(rmsOf(decoded->samples, 8000, 24000), 0.5 / std::sqrt(2.0), 0.05);
    // Samples 34000 to 39000 are 2.125 s to 2.44 s. The window starts a little after the tone ends
    // at 2.0 s and stops before the recording does, so neither edge disturbs it.
    EXPECT_LT(rmsOf(decoded->samples, 34000, 39000), 0.01);
    // The duration is asked for without decoding to samples here, and must agree with the decoded
    // length within about one frame: 1024 / 16000 = 0.064 s.
    auto duration = AudioFileReader::durationOfFile(path("voice.aac"));
    ASSERT_TRUE(duration);
    EXPECT_NEAR(*duration, 2.5, 0.08);
}

TEST_F(AudioLayer, MetersTheLevelOfWhatArrivedSinceTheLastUpdate) {
    FileMicrophone::shared().setInput(sineTone(1.0, 16000, 440, 0.5));
    auto recorder = AVAudioRecorder::initWithURL(path("m.aac"), kVoiceSettings);
    ASSERT_TRUE(recorder);
    (*recorder)->setMeteringEnabled(true);
    ASSERT_TRUE((*recorder)->record());
    // One single step, not recordFor(), because that helper updates the meters itself and would
    // leave nothing new for the update under test.
    clock.advance(0.5);
    (*recorder)->updateMeters();
    // Average power follows the RMS: 20 * log10(0.354) is about -9.03 dB. Peak power follows the
    // highest sample: 20 * log10(0.5) is about -6.02 dB.
    EXPECT_NEAR((*recorder)->averagePowerForChannel(0), 20 * std::log10(0.5 / std::sqrt(2.0)), 0.2);
    EXPECT_NEAR((*recorder)->peakPowerForChannel(0), 20 * std::log10(0.5), 0.2);
    (*recorder)->updateMeters(); // nothing new arrived
    EXPECT_EQ((*recorder)->averagePowerForChannel(0), -160);
}

// record() still succeeds on a silent device. currentTime() counts the audio that arrived and not
// the clock, so it stays at 0 although two seconds go by.
TEST_F(AudioLayer, AMicrophoneThatDeliversNothingRecordsNothing) {
    FileMicrophone::shared().setDeliversNothing(true);
    auto recorder = AVAudioRecorder::initWithURL(path("n.aac"), kVoiceSettings);
    ASSERT_TRUE(recorder);
    ASSERT_TRUE((*recorder)->record());
    recordFor(clock, **recorder, 2);
    EXPECT_EQ((*recorder)->currentTime(), 0);
}

// Losing the device ends the recording in another way than stop(): the time reached stays
// readable, the delegate gets false, and the file is closed so that it can be decoded.
TEST_F(AudioLayer, AMicrophoneThatVanishesEndsTheRecordingKeepingWhatWasRecorded) {
    FileMicrophone::shared().setInput(sineTone(5.0));
    auto events = std::make_shared<RecorderEvents>();
    auto recorder = AVAudioRecorder::initWithURL(path("v.aac"), kVoiceSettings);
    ASSERT_TRUE(recorder);
    (*recorder)->setDelegate(events);
    ASSERT_TRUE((*recorder)->record());
    recordFor(clock, **recorder, 1.5);
    FileMicrophone::shared().disconnect();
    // Gives the recorder a further second in which to notice the loss. The time must stay at 1.5
    // and not move on to 2.5.
    clock.advance(1);
    EXPECT_DOUBLE_EQ((*recorder)->currentTime(), 1.5);
    EXPECT_FALSE((*recorder)->isRecording());
    // The delegate is told from the main loop, so the loop has to turn before the event can be
    // checked.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !events->finished.empty(); }, 1));
    EXPECT_EQ(events->finished, std::vector<bool>{false});
    auto decoded = AudioFileReader::decodeFile(path("v.aac"), 16000, 1);
    ASSERT_TRUE(decoded);
    EXPECT_NEAR(decoded->duration(), 1.5, 0.07);
    // A new recording cannot open a device that is gone.
    auto again = AVAudioRecorder::initWithURL(path("w.aac"), kVoiceSettings);
    ASSERT_TRUE(again);
    // Creating the recorder works without a device; it is record() that opens the microphone,
    // fails, and leaves the reason in lastError().
    EXPECT_FALSE((*again)->record());
    ASSERT_TRUE((*again)->lastError());
    EXPECT_EQ((*again)->lastError()->code, AudioErrorDevice);
}

// The clock runs for 2 s against a limit of 1 s, so the recorder has to stop by itself. No
// microphone input is set, yet the time still counts up, unlike with a microphone told to deliver
// nothing.
TEST_F(AudioLayer, RecordForDurationEndsAtTheLimit) {
    auto events = std::make_shared<RecorderEvents>();
    auto recorder = AVAudioRecorder::initWithURL(path("l.aac"), kVoiceSettings);
    ASSERT_TRUE(recorder);
    (*recorder)->setDelegate(events);
    ASSERT_TRUE((*recorder)->recordForDuration(1.0));
    recordFor(clock, **recorder, 2);
    EXPECT_DOUBLE_EQ((*recorder)->currentTime(), 1.0);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !events->finished.empty(); }, 1));
    // Reaching the limit is a normal end, hence true where a lost device gives false.
    EXPECT_EQ(events->finished, std::vector<bool>{true});
}

TEST_F(AudioLayer, BadFilesFailWithAClearError) {
    ASSERT_TRUE(AACFileWriter::writeFile(path("good.aac"), sineTone(1.0)));
    auto good = AudioFileReader::readFile(path("good.aac"), 1 << 20);
    ASSERT_TRUE(good);
    // The first five bytes of a real file: the start is right, but there is too little of it to be
    // recognised as audio.
    const std::string truncatedHeader(reinterpret_cast<const char*>(good->data()), 5);
    writeBytes(path("empty.aac"), "");
    writeBytes(path("short.aac"), truncatedHeader);
    writeBytes(path("text.aac"), "this is not audio at all, only words in a file that says it is AAC\n");
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // The padding makes this file longer than the truncated one, so it is its content and not its
    // length that gets it refused.
    png.append(200, '\0');
    writeBytes(path("png.aac"), png);
    // One refusal per row. The limits are bytes first, then seconds: {100, 600} trips on size and
    // {1 << 20, 0.5} on the length of the one-second tone. An empty {} keeps the default limits.
    struct Case {
        const char* name;
        std::string file;
        AudioDecodeLimits limits;
        long code;
    } cases[] = {
        {"missing", path("none.aac"), {}, AudioErrorFileMissing},
        {"empty", path("empty.aac"), {}, AudioErrorNotAudio},
        {"truncated header", path("short.aac"), {}, AudioErrorNotAudio},
        {"text", path("text.aac"), {}, AudioErrorNotAudio},
        {"another format", path("png.aac"), {}, AudioErrorNotAudio},
        {"over the size limit", path("good.aac"), {100, 600}, AudioErrorTooLarge},
        {"over the duration limit", path("good.aac"), {1 << 20, 0.5}, AudioErrorTooLong},
    };
    for (const auto& c : cases) {
        auto decoded = AudioFileReader::decodeFile(c.file, 16000, 1, c.limits);
        // Must be an ASSERT: the next line reads error(), which exists only when decoding failed.
        ASSERT_FALSE(decoded) << c.name;
        EXPECT_EQ(decoded.error().code, c.code) << c.name << ": " << decoded.error().localizedDescription;
        // The player takes the same limits and has to refuse each of these files too.
        EXPECT_FALSE(AVAudioPlayer::initWithContentsOfURL(c.file, c.limits)) << c.name;
    }
    // A file cut in the middle of its frames decodes what it holds.
    writeBytes(path("half.aac"), std::string(reinterpret_cast<const char*>(good->data()), good->size() / 2));
    // Half the bytes of a one-second tone hold roughly half a second. The wide tolerance allows
    // for the frame lost at the cut and for encoder padding.
    auto half = AudioFileReader::decodeFile(path("half.aac"), 16000, 1);
    ASSERT_TRUE(half);
    EXPECT_NEAR(half->duration(), 0.5, 0.15);
}

TEST_F(AudioLayer, WavHeadersFromOutsideAreCheckedBeforeUse) {
    // 0.1 s at 8000 Hz is 800 mono samples of two bytes each, hence the data size of 1600 expected
    // below.
    auto wav = WavFile::encode(sineTone(0.1, 8000));
    auto info = WavFile::readInfo(wav);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sampleRate, 8000);
    EXPECT_EQ(info->dataSize, 1600u);
    auto cut = wav;
    cut.resize(100); // the data chunk claims more than the file holds
    ASSERT_TRUE(WavFile::readInfo(cut));
    // The header takes 44 bytes, so 100 - 44 = 56 bytes of sound remain. The reader reports what
    // is there and not the 1600 the header claims.
    EXPECT_EQ(WavFile::readInfo(cut)->dataSize, 56u);
    // Nothing at all, one byte less than the 12-byte RIFF header, and a cut inside the fmt chunk,
    // whose body covers bytes 20 to 35.
    for (std::size_t size : {0, 11, 30}) {
        std::vector<std::uint8_t> head(wav.begin(), wav.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(WavFile::readInfo(head)) << size;
    }
    auto huge = wav;
    // Bytes 16 to 19 hold the chunk size, lowest byte first. Setting the lower two to 0xff turns
    // 16 into 65535, far more than the 1644 bytes of the file.
    huge[16] = 0xff; // fmt chunk size runs past the end
    huge[17] = 0xff;
    EXPECT_FALSE(WavFile::readInfo(huge));
}

TEST_F(AudioLayer, PlaysIntoTheSpeakerOnTheSessionsRoute) {
    ASSERT_TRUE(AACFileWriter::writeFile(path("p.aac"), sineTone(1.0)));
    auto player = AVAudioPlayer::initWithContentsOfURL(path("p.aac"));
    ASSERT_TRUE(player);
    auto events = std::make_shared<PlayerEvents>();
    (*player)->setDelegate(events);
    EXPECT_NEAR((*player)->duration(), 1.0, 0.07);
    // Set before play(), so that the first segment begins on the loudspeaker.
    ASSERT_TRUE(AVAudioSession::sharedInstance().setCategory(AVAudioSessionCategoryPlayback));
    ASSERT_TRUE((*player)->play());
    clock.advance(0.4);
    EXPECT_NEAR((*player)->currentTime(), 0.4, 1e-3);
    // Sound moves to the earpiece with the category, as on the phone.
    ASSERT_TRUE(AVAudioSession::sharedInstance().setCategory(AVAudioSessionCategoryPlayAndRecord));
    // The test does not advance the clock for the rest of the tone; it plays out while runUntil()
    // waits for the finish event.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return events->finished == 1; }, 5));
    EXPECT_EQ((*player)->currentTime(), 0) << "a finished player rewinds";
    auto segments = FileSpeaker::shared().segments();
    // A change of route in the middle of playback closes one segment and opens the next, so one
    // play() leaves two.
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].label, "p.aac");
    EXPECT_EQ(segments[0].route, AVAudioSessionPortBuiltInSpeaker);
    EXPECT_NEAR(segments[0].duration(), 0.4, 1e-3);
    EXPECT_EQ(segments[1].route, AVAudioSessionPortBuiltInReceiver);
    // The two parts add up to the whole sound: nothing is lost or played twice at the switch.
    EXPECT_NEAR(segments[0].duration() + segments[1].duration(), (*player)->duration(), 1e-3);
}

TEST_F(AudioLayer, SeekingPausingAndInterruption) {
    ASSERT_TRUE(AACFileWriter::writeFile(path("s.aac"), sineTone(3.0)));
    auto bytes = AudioFileReader::readFile(path("s.aac"), 1 << 20);
    ASSERT_TRUE(bytes);
    // Plays from bytes in memory, where the other playback test opens a file.
    auto player = AVAudioPlayer::initWithData(*bytes);
    ASSERT_TRUE(player);
    auto events = std::make_shared<PlayerEvents>();
    (*player)->setDelegate(events);
    ASSERT_TRUE((*player)->play());
    clock.advance(0.5);
    (*player)->setCurrentTime(2.0);
    clock.advance(0.25);
    // Time counts on from the seek target: 2.0 + 0.25, not the 0.75 s that were really played.
    EXPECT_NEAR((*player)->currentTime(), 2.25, 1e-3);
    (*player)->pause();
    // Far longer than the 0.75 s or so left to play, so an end timer still armed after pause()
    // would fire here. The turn of the loop below gives such an event the chance to arrive.
    clock.advance(5);
    RunLoop::main().runOnce();
    EXPECT_EQ(events->finished, 0) << "a paused player never reaches its end";
    EXPECT_NEAR((*player)->currentTime(), 2.25, 1e-3);
    ASSERT_TRUE((*player)->play());
    AVAudioSession::sharedInstance().postInterruption(true);
    // The interruption reaches the player through the main loop, so it shows only after a turn.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return events->interrupted == 1; }, 1));
    EXPECT_FALSE((*player)->isPlaying());
    EXPECT_EQ(events->finished, 0);
}

TEST_F(AudioLayer, SystemSoundsPlayFromStartEachTime) {
    ASSERT_TRUE(WavFile::write(path("ding.wav"), sineTone(0.2, 22050, 880)));
    SystemSoundID id = 0;
    ASSERT_EQ(AudioServicesCreateSystemSoundID(path("ding.wav"), &id), kAudioServicesNoError);
    SystemSoundID unused = 0;
    EXPECT_EQ(AudioServicesCreateSystemSoundID(path("none.wav"), &unused), kAudioServicesBadSpecifierSizeError);
    AudioServicesPlaySystemSound(id);
    // Longer than the 0.2 s sound, so the first play has ended before the second begins and the
    // two give separate segments.
    clock.advance(0.3);
    AudioServicesPlaySystemSound(id);
    AudioServicesPlaySystemSound(id + 999); // unknown: nothing
    clock.advance(0.3);
    RunLoop::main().runUntil([] { return false; }, 0.5);
    auto segments = FileSpeaker::shared().segments();
    ASSERT_EQ(segments.size(), 2u);
    for (const auto& s : segments) {
        EXPECT_EQ(s.label, "system sound ding.wav");
        EXPECT_NEAR(s.duration(), 0.2, 1e-3);
    }
    // Two plays of this id; the request for the unknown id does not count.
    EXPECT_EQ(AudioServicesPlayCount(id), 2u);
}

TEST_F(AudioLayer, PermissionAnswersAtOnceOnlyWhenAlreadyDecided) {
    auto& session = AVAudioSession::sharedInstance();
    std::vector<bool> answers;
    // Relies on the fixture's reset() leaving the permission undecided; the callback is then held
    // until the answer is given.
    session.requestRecordPermission([&](bool granted) { answers.push_back(granted); });
    EXPECT_TRUE(answers.empty()) << "the system is asking the user";
    session.answerPendingRecordPermission(true);
    EXPECT_EQ(answers, std::vector<bool>{true});
    session.setRecordPermission(AVAudioSessionRecordPermission::denied);
    // With the decision already made, the callback runs inside the call itself, so the answer can
    // be checked without turning the loop.
    session.requestRecordPermission([&](bool granted) { answers.push_back(granted); });
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST_F(AudioLayer, SessionBroadcastsReachObserversOnTheMainThread) {
    auto owner = std::make_shared<int>(0);
    std::vector<std::pair<std::string, nlohmann::json>> seen;
    for (const auto& name : {AVAudioSessionInterruptionNotification, AVAudioSessionRouteChangeNotification})
        NSNotificationCenter::defaultCenter().addObserver(owner, name, [&](const NSNotification& n) {
            EXPECT_TRUE(RunLoop::isMainThread());
            seen.emplace_back(n.name, n.userInfo);
        });
    auto& session = AVAudioSession::sharedInstance();
    // Five calls follow, but three broadcasts are expected: a category that keeps the same route
    // sends none, the next two each move the sound, and the interruption is the third. The refused
    // change adds nothing.
    ASSERT_TRUE(session.setCategory(AVAudioSessionCategoryPlayback));      // speaker to speaker
    ASSERT_TRUE(session.setCategory(AVAudioSessionCategoryPlayAndRecord)); // to the earpiece
    ASSERT_TRUE(session.setCategory(AVAudioSessionCategoryPlayAndRecord,
                                    AVAudioSessionCategoryOptionDefaultToSpeaker)); // back
    session.postInterruption(true);
    // Makes the next setCategory() fail with this error; the session must then keep the category
    // it had.
    session.failNextSetCategory(makeAudioError(-50, "refused"));
    EXPECT_FALSE(session.setCategory(AVAudioSessionCategoryAmbient));
    EXPECT_EQ(session.category(), AVAudioSessionCategoryPlayAndRecord);
    RunLoop::main().runUntil([&] { return seen.size() == 3; }, 1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, AVAudioSessionRouteChangeNotification);
    EXPECT_EQ(seen[0].second[AVAudioSessionRouteChangeReasonKey], AVAudioSessionRouteChangeReasonCategoryChange);
    EXPECT_EQ(seen[2].first, AVAudioSessionInterruptionNotification);
    EXPECT_EQ(seen[2].second[AVAudioSessionInterruptionTypeKey], 1);
    EXPECT_FALSE(session.isActive());
}

TEST_F(AudioLayer, ProximityChangesAreBroadcastOnlyWhileMonitoring) {
    auto owner = std::make_shared<int>(0);
    int changes = 0;
    NSNotificationCenter::defaultCenter().addObserver(owner, UIDeviceProximityStateDidChangeNotification,
                                                      [&](const NSNotification&) { ++changes; });
    auto& sensor = ProximitySensor::shared();
    // While monitoring is off the sensor neither reports the object nor broadcasts it, but it
    // remembers it: switching monitoring on makes the state true at once.
    sensor.setObjectNear(true);
    EXPECT_FALSE(sensor.proximityState());
    sensor.setProximityMonitoringEnabled(true);
    EXPECT_TRUE(sensor.proximityState());
    sensor.setObjectNear(false);
    // Only moving the object away counts. Switching monitoring on changed the visible state
    // without a broadcast.
    EXPECT_EQ(changes, 1);
}

// SDL's dummy driver needs no sound card and plays in real time; the manual clock is not involved.
TEST(AudioSdlBackend, DummyDriverPlaysToTheEnd) {
    // These tests do not use the fixture, so the choice of backend, which is shared by the whole
    // process, has to be put back at the end.
    AudioDevices::configure(AudioDeviceSettings{AudioBackend::sdl, "dummy"});
    PcmAudio tone = sineTone(0.1, 16000);
    auto stream = AudioDevices::openOutput(std::make_shared<const PcmAudio>(tone), "tone");
    ASSERT_TRUE(stream) << stream.error().localizedDescription;
    bool ended = false;
    ASSERT_TRUE((*stream)->play(0, [&] { ended = true; }));
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return ended; }, 10));
    // A finished stream stays at its end, here 1600 frames, whereas a finished AVAudioPlayer goes
    // back to 0.
    EXPECT_EQ((*stream)->position(), tone.frameCount());
    auto input = AudioDevices::openInput(16000, 1);
    if (input) { // the dummy driver captures silence where SDL offers it
        std::vector<std::int16_t> got;
        (*input)->read(got);
        EXPECT_FALSE((*input)->isLost());
    }
    AudioDevices::useFileBackend();
}

// A machine without a sound card (here: an SDL driver that does not exist): the microphone hears the microphone
// file in real time, sounds still play to their end, and with no file either the microphone fails with the text the
// panel shows. Run in a child process, so that no earlier SDL start in this process hides the missing device.
TEST(AudioSdlBackend, WithoutDevicesTheMicrophoneHearsItsFileAndSoundsStillEnd) {
    // In this style the child starts the test program afresh and runs this test from the top,
    // instead of carrying on from a fork of a process that may already have SDL threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string file = ::testing::TempDir() + "microphone-" + std::to_string(::getpid()) + ".wav";
    // The same rate and channel count as the input opened below, so no resampling takes place and
    // the samples can be compared exactly.
    const PcmAudio tone = sineTone(2.0, 16000);
    const auto wav = WavFile::encode(tone);
    writeBytes(file, std::string(wav.begin(), wav.end()));
    // The exit code names the step that failed: 10 no input opened, 11 wrong or too little sound
    // heard, 12 output not played to its end, 13 no error or another text when the file is
    // missing. 0 means that all of them passed. _Exit leaves without running destructors.
    EXPECT_EXIT(
        {
            ::setenv("QUILLORY_MICROPHONE_FILE", file.c_str(), 1);
            AudioDevices::configure(AudioDeviceSettings{AudioBackend::sdl, "no-such-driver"});
            auto input = AudioDevices::openInput(16000, 1);
            if (!input)
                std::_Exit(10);
            std::vector<std::int16_t> heard;
            RunLoop::main().runUntil(
                [&] {
                    (*input)->read(heard);
                    // 1600 samples are 0.1 s at 16 kHz, enough to compare with the start of the
                    // tone.
                    return heard.size() >= 1600;
                },
                5);
            if (heard.size() < 1600 || !std::equal(heard.begin(), heard.begin() + 1600, tone.samples.begin()))
                std::_Exit(11);
            auto output = AudioDevices::openOutput(std::make_shared<const PcmAudio>(sineTone(0.1, 16000)), "tone");
            bool ended = false;
            if (!output || !(*output)->play(0, [&] { ended = true; }) ||
                !RunLoop::main().runUntil([&] { return ended; }, 10))
                std::_Exit(12);
            ::setenv("QUILLORY_MICROPHONE_FILE", (file + ".missing").c_str(), 1);
            auto none = AudioDevices::openInput(16000, 1);
            if (none || none.error().localizedDescription != kNoMicrophoneText)
                std::_Exit(13);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    std::remove(file.c_str());
}
