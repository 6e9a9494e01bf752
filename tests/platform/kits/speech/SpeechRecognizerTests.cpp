// The speech kit against hostile recognition answers from a local endpoint: wrong field types, codes past 32 bits,
// oversized and empty bodies each end in one clear completion, and nothing the answer holds can end the process.
#include "kits/speech/SpeechRecognizer.h"

#include "fake-service/http/FakeHttpServer.h"
#include "foundation/RunLoop.h"

#include <gtest/gtest.h>

namespace {

// Keeps what one recognition delivers. Each batch is reduced to the first key of its first
// element, so a batch must hold a non-empty JSON object at its front. completed stays empty until
// the completion arrives, which is what recognise waits for.
struct Recorder : SpeechRecognizerDelegate {
    std::vector<std::string> results;
    std::optional<SpeechError> completed;
    void onResults(const std::vector<nlohmann::json>& batch, bool) override {
        results.push_back(batch.front().begin().key());
    }
    void onCompleted(const SpeechError& error) override { completed = error; }
};

// Runs the kit against a local HTTP server. The server starts first because the settings take its
// base URL, and the kit is configured before setup; teardown shuts the kit down before its server
// stops.
struct SpeechAnswers : ::testing::Test {
    FakeHttpServer server;
    void SetUp() override {
        ASSERT_TRUE(server.start());
        SpeechKitSettings settings{server.baseUrl() + "/speech", 5};
        // A low cap lets a body of about 2000 bytes count as oversized.
        settings.maxAnswerBytes = 1024;
        SpeechKit::configure(settings);
        SpeechKit::setup();
    }
    void TearDown() override {
        SpeechKit::shutdown();
        server.stop();
    }
    // Plays one full session against the given body. The answer is registered before listening
    // starts, and a fresh recorder keeps earlier cases out of the result. On a timeout the
    // recorder comes back with completed empty, so callers must check it before reading.
    std::shared_ptr<Recorder> recognise(const std::string& body) {
        server.answerPath("/speech", {200, body, "application/json", {}});
        auto recorder = std::make_shared<Recorder>();
        auto recognizer = SpeechRecognizer::sharedInstance();
        recognizer->setDelegate(recorder);
        EXPECT_TRUE(recognizer->startListening());
        recognizer->writeAudio({1, 2, 3, 4});
        recognizer->stopListening();
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return recorder->completed.has_value(); }, 10));
        return recorder;
    }
};

TEST_F(SpeechAnswers, EachAnswerEndsInOneClearCompletion) {
    struct Case {
        const char* what;
        std::string body;
        int code;
        std::vector<std::string> results;
        // Null means the description is not compared.
        const char* desc;
    };
    // 4294967296 is 2^32, whose low 32 bits are all 0, so a narrowing read would take it for
    // success. The oversized body is otherwise well formed, so only its length can get it refused.
    const Case cases[] = {
        {"two results", R"({"code":0,"results":["a","b"]})", 0, {"a", "b"}, ""},
        {"a service error", R"({"code":10114,"desc":"busy"})", 10114, {}, "busy"},
        {"a desc that is no text", R"({"code":7,"desc":{"x":1}})", 7, {}, "recognition failed"},
        {"a code past 32 bits that truncates to 0", R"({"code":4294967296})", kSpeechErrorBadAnswer, {}, nullptr},
        {"a code of text", R"({"code":"0"})", kSpeechErrorBadAnswer, {}, nullptr},
        {"results that are no list", R"({"code":0,"results":{"a":1}})", kSpeechErrorBadAnswer, {}, nullptr},
        {"an empty 200", "", 0, {}, ""},
        {"an answer past the cap",
         R"({"code":0,"results":[")" + std::string(2000, 'w') + R"("]})",
         kSpeechErrorBadAnswer,
         {},
         nullptr},
    };
    for (const auto& c : cases) {
        const auto recorder = recognise(c.body);
        ASSERT_TRUE(recorder->completed) << c.what;
        EXPECT_EQ(recorder->completed->errorCode, c.code) << c.what;
        EXPECT_EQ(recorder->results, c.results) << c.what;
        if (c.desc) {
            EXPECT_EQ(recorder->completed->errorDesc, c.desc) << c.what;
        }
    }
}

} // namespace
