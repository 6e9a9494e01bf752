/*
 * Runs card recognition on a serial queue through a replaceable recogniser, and supplies a
 * scripted recogniser that plays back queued answers. recogniseCard picks the engine on the
 * calling thread, then does the reading and calls one of the two handlers on the queue. The
 * service's lock guards only the recogniser pointer and is not held while an engine or a handler
 * runs.
 */
#include "kits/idcard/IDCardRecognition.h"

void ScriptedIDCardRecognizer::answer(nlohmann::json result) {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(result));
}

void ScriptedIDCardRecognizer::fail(std::string error) {
    std::lock_guard lock(mutex_);
    answers_.push_back(failure(std::move(error)));
}

Result<nlohmann::json, std::string> ScriptedIDCardRecognizer::recognise(const UIImage&, IDCardSide) {
    std::lock_guard lock(mutex_);
    // Counted before the empty check, so calls that fail for want of an answer are included.
    ++calls_;
    if (answers_.empty())
        return failure(std::string("no scripted answer left"));
    auto next = std::move(answers_.front());
    answers_.pop_front();
    return next;
}

std::size_t ScriptedIDCardRecognizer::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

IDCardRecognitionService& IDCardRecognitionService::shared() {
    static IDCardRecognitionService service;
    return service;
}

void IDCardRecognitionService::setRecognizer(std::shared_ptr<IDCardRecognizer> recognizer) {
    std::lock_guard lock(mutex_);
    recognizer_ = std::move(recognizer);
}

std::shared_ptr<IDCardRecognizer> IDCardRecognitionService::recognizer() const {
    std::lock_guard lock(mutex_);
    return recognizer_;
}

void IDCardRecognitionService::recogniseCard(UIImagePtr picture, IDCardSide side, const nlohmann::json&,
                                             Success success, Failure failure) {
    // Taken now rather than on the queue: a later setRecognizer does not affect this call, and the
    // captured pointer keeps the old engine alive until it is done.
    auto engine = recognizer();
    dispatch_async(queue_, [engine, picture = std::move(picture), side, success = std::move(success),
                            failure = std::move(failure)] {
        // With both the engine and the picture missing, the error reported is "no recogniser".
        if (!engine || !picture || !picture->CGImage()) {
            if (failure)
                failure(engine ? "no picture" : "no recogniser");
            return;
        }
        auto result = engine->recognise(*picture, side);
        if (result) {
            if (success)
                success(result.value());
        } else if (failure) {
            failure(result.error());
        }
    });
}

nlohmann::json IDCardRecognitionService::wordsResult(const std::vector<std::pair<std::string, std::string>>& fields) {
    // Starts as an object so that an empty list gives {"words_result": {}} and not null. A caption
    // that occurs twice keeps its last text.
    nlohmann::json words = nlohmann::json::object();
    for (const auto& [caption, text] : fields)
        words[caption] = {{"words", text}};
    return {{"words_result", words}};
}
