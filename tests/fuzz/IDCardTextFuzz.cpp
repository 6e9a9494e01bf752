// IDCardTextFuzz: the text Tesseract read from an ID-card picture, as the recogniser finds its fields
// (TesseractIDCardRecognizer::fieldsFromText), for both sides. The first byte picks the side.
//
// Properties: nothing crashes, whatever the text (invalid UTF-8 included); the result is an object whose leaves are
// strings, numbers or nothing, and it writes out as JSON.
#include "FuzzCheck.h"
#include "kits/idcard/IDCardTesseract.h"

#include <cstdint>
#include <string>

namespace {

void checkValues(const nlohmann::json& value) {
    if (value.is_object() || value.is_array()) {
        for (const auto& element : value)
            checkValues(element);
        return;
    }
    FUZZ_CHECK(value.is_string() || value.is_number() || value.is_null());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const IDCardSide side = data[0] % 2 ? IDCardSide::back : IDCardSide::front;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const nlohmann::json fields = TesseractIDCardRecognizer::fieldsFromText(text, side);
    FUZZ_CHECK(fields.is_object());
    checkValues(fields);
    (void)fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return 0;
}
