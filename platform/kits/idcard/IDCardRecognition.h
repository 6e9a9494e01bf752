// The ID-card recognition kit: a recognition service that reads the printed fields of one side of a Chinese
// resident identity card from a picture, on a queue of its own, and answers as the recognition dictionary the app
// reads: {"words_result": {"<caption>": {"words": "<text>"}, ...}}. Portrait side captions: "姓名",
// "公民身份号码"; emblem side: "签发日期", "失效日期" (dates as eight digits, or "长期").
//
// The work is done by an IDCardRecognizer: TesseractIDCardRecognizer (IDCardTesseract.h) over Tesseract's
// simplified-Chinese model, or ScriptedIDCardRecognizer, which answers from a list (tests and the window).
//
// Threads: the service and the recognisers may be used from any thread; recogniseCard's handlers run on the
// service's serial queue "com.quillory.idcard.recognition", exactly one of them per call.
#pragma once

#include "foundation/Dispatch.h"
#include "foundation/Result.h"
#include "uikit/drawing/UIImage.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

enum class IDCardSide { front, back }; // front: the portrait side; back: the national-emblem side

class IDCardRecognizer {
public:
    virtual ~IDCardRecognizer() = default;
    // The recognition dictionary, or an error text.
    virtual Result<nlohmann::json, std::string> recognise(const UIImage& picture, IDCardSide side) = 0;
};

// Answers from a list, one answer per call, in order; with the list used up, every call fails.
class ScriptedIDCardRecognizer : public IDCardRecognizer {
public:
    void answer(nlohmann::json result);
    void fail(std::string error = "recognition failed");
    Result<nlohmann::json, std::string> recognise(const UIImage& picture, IDCardSide side) override;
    std::size_t calls() const;

private:
    mutable std::mutex mutex_;
    std::deque<Result<nlohmann::json, std::string>> answers_;
    std::size_t calls_ = 0;
};

class IDCardRecognitionService {
public:
    static IDCardRecognitionService& shared();
    void setRecognizer(std::shared_ptr<IDCardRecognizer> recognizer);
    std::shared_ptr<IDCardRecognizer> recognizer() const;

    using Success = std::function<void(const nlohmann::json& result)>;
    using Failure = std::function<void(const std::string& error)>;
    // No recogniser, or a picture without pixels, is a failure.
    void recogniseCard(UIImagePtr picture, IDCardSide side, const nlohmann::json& options, Success success,
                       Failure failure);

    // The words_result dictionary of recognised texts (a helper for recognisers).
    static nlohmann::json wordsResult(const std::vector<std::pair<std::string, std::string>>& fields);

private:
    mutable std::mutex mutex_;
    std::shared_ptr<IDCardRecognizer> recognizer_;
    dispatch_queue_t queue_ = dispatch_queue_create("com.quillory.idcard.recognition");
};
