// HttpResumeRecordFuzz: reading a download's resume file (HttpResumeRecord::decode) from arbitrary bytes, as a damaged
// or foreign temporary file gives them.
//
// Properties: nothing throws; a decoded record encodes to bytes that decode to the same record; the agent's resume
// check accepts nothing that does not decode.
#include "Classes/Network/ATNetworkUtils.h"
#include "FuzzCheck.h"
#include "kits/http/HttpResumeRecord.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    auto record = HttpResumeRecord::decode(bytes);
    if (record) {
        auto again = HttpResumeRecord::decode(record->encoded());
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(again->url == record->url && again->received == record->received && again->etag == record->etag &&
                   again->lastModified == record->lastModified);
    }
    if (ATNetworkUtils::validateResumeData(bytes))
        FUZZ_CHECK(record.has_value());
    return 0;
}
