// ATNetworkUtilsFuzz: the HTTP layer's reading of an answer's character set (from its Content-Type) and the decoding
// of its body into UTF-8.
//
// Input (FuzzedDataProvider): a Content-Type value, then the body.
// Properties: nothing throws; the named character set is never empty; every decoded body is well-formed UTF-8, and a
// UTF-8 body that is already well-formed decodes to itself.
#include "Classes/Network/ATNetworkUtils.h"
#include "FuzzCheck.h"
#include "foundation/Utf16.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string contentType = input.ConsumeRandomLengthString(64);
    const std::vector<uint8_t> body = input.ConsumeRemainingBytes<uint8_t>();

    const std::string encoding = ATNetworkUtils::stringEncodingWithHeaders({{"content-type", contentType}});
    FUZZ_CHECK(!encoding.empty());
    for (const std::string& charset : {encoding, std::string("utf-8"), std::string("gbk"), std::string("gb18030"),
                                       std::string("iso-8859-1"), std::string("utf-16"), contentType}) {
        const std::string decoded = ATNetworkUtils::decodeBody(body, charset);
        FUZZ_CHECK(Utf16::isValidUtf8(decoded));
    }
    const std::string_view asText(reinterpret_cast<const char*>(body.data()), body.size());
    if (Utf16::isValidUtf8(asText))
        FUZZ_CHECK(ATNetworkUtils::decodeBody(body, "utf-8") == asText);
    return 0;
}
