// Fixture answers for recognition requests.
#include "fake-service/http/FakeSpeechService.h"

#include "foundation/MD5.h"

FakeSpeechService::FakeSpeechService(FakeHttpServer& server) {
    server.answerPathWith(kPath, [this](const FakeHttpRequest& request) { return answer(request); });
}

std::string FakeSpeechService::resultText(const std::vector<std::string>& words) {
    nlohmann::json ws = nlohmann::json::array();
    for (const auto& w : words)
        ws.push_back({{"bg", 0}, {"cw", nlohmann::json::array({{{"sc", 0}, {"w", w}}})}});
    return nlohmann::json{{"sn", 1}, {"ls", false}, {"ws", ws}}.dump();
}

void FakeSpeechService::addWords(const std::string& md5, const std::vector<std::vector<std::string>>& resultGroups) {
    nlohmann::json results = nlohmann::json::array();
    for (const auto& group : resultGroups)
        results.push_back(resultText(group));
    std::lock_guard lock(mutex_);
    bodies_[md5] = nlohmann::json{{"code", 0}, {"results", results}}.dump();
}

void FakeSpeechService::addError(const std::string& md5, int code, const std::string& message) {
    std::lock_guard lock(mutex_);
    bodies_[md5] = nlohmann::json{{"code", code}, {"desc", message}, {"results", nlohmann::json::array()}}.dump();
}

void FakeSpeechService::addRawAnswer(const std::string& md5, std::string body) {
    std::lock_guard lock(mutex_);
    bodies_[md5] = std::move(body);
}

void FakeSpeechService::loadFixtures(const nlohmann::json& fixtures) {
    if (!fixtures.is_object())
        return;
    for (const auto& [md5, value] : fixtures.items()) {
        if (value.is_object()) {
            addError(md5, value.value("code", 0), value.value("desc", std::string()));
        } else if (value.is_array()) {
            std::vector<std::vector<std::string>> groups;
            for (const auto& group : value) {
                std::vector<std::string> words;
                if (group.is_array())
                    for (const auto& w : group)
                        if (w.is_string())
                            words.push_back(w.get<std::string>());
                groups.push_back(std::move(words));
            }
            addWords(md5, groups);
        }
    }
}

FakeHttpAnswer FakeSpeechService::answer(const FakeHttpRequest& request) const {
    const std::string digest = md5Hex(std::string_view(request.body));
    std::lock_guard lock(mutex_);
    auto found = bodies_.find(digest);
    return FakeHttpAnswer{
        200, found != bodies_.end() ? found->second : R"({"code":0,"results":[]})", "application/json", {}};
}
