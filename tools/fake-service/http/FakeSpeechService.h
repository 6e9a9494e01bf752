// The speech-recognition endpoint of the fake service: answers "POST /speech/recognize" (the audio as the body)
// from fixtures keyed by the MD5 of the audio bytes, in the shape the speech kit stand-in reads:
//   {"code": 0, "results": ["<result JSON text>", ...]}
// where each result text is {"ws": [{"cw": [{"w": "<word>"}]}, ...]}. Audio without a fixture gets code 0 and no
// results (nothing recognised); a fixture may also carry a non-zero code (a recognition error) or a raw body (a
// malformed answer). Lateness is scripted on the server itself (setDelay on the path).
//
// Thread-safe: fixtures may change while the server answers.
#pragma once

#include "fake-service/http/FakeHttpServer.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FakeSpeechService {
public:
    inline static const std::string kPath = "/speech/recognize";

    // Installs the endpoint on `server`; the service must outlive the server's answering (stop the server first).
    explicit FakeSpeechService(FakeHttpServer& server);

    // The words recognised for audio whose digest is `md5`, one result text per group of words.
    void addWords(const std::string& md5, const std::vector<std::vector<std::string>>& resultGroups);
    // A recognition error for that audio.
    void addError(const std::string& md5, int code, const std::string& message);
    // A raw answer body for that audio (malformed answers).
    void addRawAnswer(const std::string& md5, std::string body);
    // Fixtures from a JSON object: {"<md5>": [["word", ...], ...]} or {"<md5>": {"code": n, "desc": "..."}}.
    void loadFixtures(const nlohmann::json& fixtures);

    // {"ws": [...]} text for one group of words.
    static std::string resultText(const std::vector<std::string>& words);

private:
    FakeHttpAnswer answer(const FakeHttpRequest& request) const;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> bodies_;
};
