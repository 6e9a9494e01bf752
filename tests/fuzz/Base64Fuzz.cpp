// Base64Fuzz: strict Base64 decoding of arbitrary text (data values inside archives and server JSON).
//
// Properties: decoding never crashes; decoded bytes encode to text that decodes to the same bytes; any bytes encode
// to text that decodes back to them.
#include "FuzzCheck.h"
#include "foundation/Base64.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto decoded = Base64::decode(text)) {
        FUZZ_CHECK(text.size() % 4 == 0);
        FUZZ_CHECK(decoded->size() <= text.size() / 4 * 3);
        auto again = Base64::decode(Base64::encode(*decoded));
        FUZZ_CHECK(again && *again == *decoded);
    }
    const std::vector<uint8_t> bytes(data, data + size);
    const std::string encoded = Base64::encode(bytes);
    auto back = Base64::decode(encoded);
    FUZZ_CHECK(back && *back == bytes);
    return 0;
}
