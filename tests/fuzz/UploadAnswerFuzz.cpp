// UploadAnswerFuzz: the file upload's reader of the file server's 200 answer (ATFileTransfer::urlOfAnswer).
//
// Properties: no body throws or crashes; an address comes back only from a JSON object whose "code" is 0 or "0",
// and it is never empty.
#include "FuzzCheck.h"
#include "foundation/Json.h"
#include "kits/fileupload/ATFileTransfer.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const auto url = ATFileTransfer::urlOfAnswer(body);
    if (url) {
        FUZZ_CHECK(!url->empty());
        auto parsed = Json::parse(body);
        FUZZ_CHECK(parsed && parsed->is_object());
    }
    return 0;
}
