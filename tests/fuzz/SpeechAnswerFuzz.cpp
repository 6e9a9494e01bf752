// SpeechAnswerFuzz: the speech kit's reader of a recognition answer body (SpeechRecognizer::readAnswer), as the
// recognition service's 200 answers give it.
//
// Properties: no body throws or crashes; an empty body is a success without results; an error carries no results;
// a success has errorCode 0.
#include "FuzzCheck.h"
#include "kits/speech/SpeechRecognizer.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const auto answer = SpeechRecognizer::readAnswer(body);
    if (body.empty())
        FUZZ_CHECK(answer.error.errorCode == 0 && answer.results.empty());
    if (answer.error.errorCode != 0)
        FUZZ_CHECK(answer.results.empty());
    return 0;
}
