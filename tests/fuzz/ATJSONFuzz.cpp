// ATJSONFuzz: the message-content JSON conversions (at_JSONObject, at_JSONString, at_JSONData) over arbitrary
// bytes.
//
// Properties: nothing throws; a read value is an array or an object; its text and bytes read back to the same value;
// bytes give text exactly when they are well-formed UTF-8.
#include "FuzzCheck.h"
#include "Shared/NSObject+ATJSON.h"
#include "foundation/Utf16.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    const std::string text(bytes.begin(), bytes.end());

    auto fromText = at_JSONObject(text);
    auto fromBytes = at_JSONObject(bytes);
    FUZZ_CHECK(fromText.has_value() == fromBytes.has_value());
    if (fromText) {
        FUZZ_CHECK(fromText->is_array() || fromText->is_object());
        auto printed = at_JSONString(*fromText);
        auto dataForm = at_JSONData(*fromText);
        if (printed) {
            auto back = at_JSONObject(*printed);
            FUZZ_CHECK(back && *back == *fromText);
        }
        if (dataForm) {
            auto back = at_JSONObject(*dataForm);
            FUZZ_CHECK(back && *back == *fromText);
        }
    }

    auto asText = at_JSONString(bytes);
    FUZZ_CHECK(asText.has_value() == Utf16::isValidUtf8(std::string_view(text)));
    if (asText)
        FUZZ_CHECK(*asText == text);
    return 0;
}
