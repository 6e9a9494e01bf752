// Speech-to-text against the fake service: a recorded voice converted to 16 kHz mono WAV and recognised, errors,
// empty, malformed and late answers, a sibling WAV of the wrong rate, the WAV path rule, requests during a run, and
// clearManager reporting each cancelled item once.
#include "VoiceFixture.h"

#include "MainMudule/MessageModule/Voice/ATVoiceTranslateManager.h"
#include "fake-service/http/FakeSpeechService.h"
#include "foundation/MD5.h"
#include "kits/aac_to_wav/aac_to_wav.h"
#include "media/audio/AudioFileReader.h"
#include "media/audio/WavFile.h"

namespace {

struct Translate : VoiceFixture {
    FakeHttpServer server;
    std::unique_ptr<FakeSpeechService> speech;
    std::shared_ptr<ATVoiceTranslateManager> manager = ATVoiceTranslateManager::create();
    std::vector<std::string> log;
    Translate() {
        EXPECT_TRUE(server.start());
        speech = std::make_unique<FakeSpeechService>(server);
        SpeechKit::configure({server.baseUrl() + FakeSpeechService::kPath, 2});
    }
    ~Translate() override {
        manager.reset();
        server.stop();
    }
    ATAudioCallback callback() {
        return [this](bool finish, long status, const std::shared_ptr<ATAudioItem>& item) {
            std::string entry = item->guid + ":" + std::to_string(status) + (finish ? "F" : "");
            if (status == 1)
                entry += "=" + item->translateText;
            log.push_back(entry);
        };
    }
    std::shared_ptr<ATAudioItem> item(const std::string& path, const std::string& guid) {
        auto a = std::make_shared<ATAudioItem>();
        a->filepath = path;
        a->guid = guid;
        return a;
    }
    // The digest of the WAV the conversion makes of `aac` (the conversion is deterministic).
    std::string wavDigest(const std::string& aac) {
        const std::string probe = sandbox.path("probe.wav");
        EXPECT_EQ(aac_to_wav(aac.c_str(), probe.c_str(), 16000, 1), 0);
        auto bytes = AudioFileReader::readFile(probe, 1 << 24);
        std::remove(probe.c_str());
        return md5Hex(*bytes);
    }
    bool waitFor(std::size_t entries) {
        return RunLoop::main().runUntil([&] { return log.size() >= entries && !manager->translating(); }, 10);
    }
};

} // namespace

TEST_F(Translate, ConvertsRecordedVoicesAndRecognisesThemThroughTheService) {
    const auto a = voiceFile("VoiceRecord.aac.d/a.aac", 1.2);
    const auto b = voiceFile("b.aac", 0.8);
    speech->addWords(wavDigest(a), {{"你好", "，"}, {"世界"}});
    speech->addError(wavDigest(b), 10118, "no speech");
    manager->translateVoiceWithList({item(a, "a"), item(b, "b")}, callback());
    EXPECT_TRUE(manager->translating());
    ASSERT_TRUE(waitFor(4));
    EXPECT_EQ(log, (std::vector<std::string>{"a:0", "a:1=你好，世界", "b:0F", "b:3F"}));
    // The WAV beside the voice is 16 kHz mono, and only the file's own extension was replaced.
    auto wav = AudioFileReader::readFile(sandbox.path("VoiceRecord.aac.d/a.wav"), 1 << 24);
    ASSERT_TRUE(wav);
    auto info = WavFile::readInfo(*wav);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sampleRate, 16000);
    EXPECT_EQ(info->channels, 1);
    EXPECT_TRUE(RunLoop::main().runUntil([] { return !SpeechKit::isSetup(); }, 1))
        << "the kit shuts down when the queue runs out";
    const auto requests = server.requestCount(FakeSpeechService::kPath);
    EXPECT_EQ(requests, 2u);
}

TEST_F(Translate, EmptyMalformedLateAndWrongRateAnswers) {
    const auto v = voiceFile("v.aac", 0.5);
    const auto m = voiceFile("m.aac", 0.6);
    const auto late = voiceFile("late.aac", 0.7);
    speech->addRawAnswer(wavDigest(m), "{\"code\":0,\"results\":");
    // A WAV of the wrong rate already beside the voice is fed as it is and refused by the kit.
    const auto w = voiceFile("w.aac", 0.5);
    ASSERT_TRUE(WavFile::write(sandbox.path("w.wav"), voiceTone(0.5, 0.5, 44100)));
    manager->translateVoiceWithList({item(v, "empty"), item(m, "malformed"), item(w, "rate")}, callback());
    ASSERT_TRUE(waitFor(6));
    EXPECT_EQ(log,
              (std::vector<std::string>{"empty:0", "empty:1=", "malformed:0", "malformed:3", "rate:0F", "rate:3F"}));
    log.clear();
    SpeechKit::configure({server.baseUrl() + FakeSpeechService::kPath, 0.3});
    server.setDelay(FakeSpeechService::kPath, 1.0);
    manager->translateVoiceWithList({item(late, "late")}, callback());
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(log, (std::vector<std::string>{"late:0F", "late:3F"}));
}

TEST_F(Translate, WavPathRule) {
    struct Case {
        const char* voice;
        const char* wav;
    } cases[] = {{"/u/VoiceRecord/x.aac", "/u/VoiceRecord/x.wav"},
                 {"/u/my.aac.files/x.aac", "/u/my.aac.files/x.wav"},
                 {"/u/x.aac.aac", "/u/x.aac.wav"},
                 {"/u/x.m4a", "/u/x.wav"},
                 {"/u/x.mp3", ""},
                 {"/u/x.aacx", ""},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ATVoiceTranslateManager::wavPathForVoicePath(c.voice), c.wav) << c.voice;
}

TEST_F(Translate, RequestsDuringARunAndClearingReportEachItemOnce) {
    const auto a = voiceFile("a.aac", 0.5);
    const auto b = voiceFile("b.aac", 0.5);
    server.hold(FakeSpeechService::kPath);
    manager->translateVoiceWithList({item(a, "a")}, callback());
    auto bItem = item(b, "b");
    manager->translateVoiceWithList({bItem, item(b, "b")}, callback()); // one "b" is queued
    EXPECT_EQ(manager->dataList().size(), 1u);
    RunLoop::main().runUntil([&] { return server.heldCount(FakeSpeechService::kPath) == 1; }, 5);
    manager->clearManager();
    server.release(FakeSpeechService::kPath);
    EXPECT_EQ(log, (std::vector<std::string>{"a:0F", "b:0", "a:2"}));
    // A new run: the cleared item is not reported a second time.
    log.clear();
    manager->translateVoiceWithList({bItem}, callback());
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(log, (std::vector<std::string>{"b:0F", "b:1F="}));
}
