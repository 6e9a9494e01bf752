// KeyedArchiveFuzz: keyed-archive decoding of arbitrary bytes (BLOB columns and files written by older or damaged
// installs), as JSON values and as a real record with keyed coding (ATUserProfessionItem).
//
// Properties: decoding never throws; what decodes archives again to bytes that decode to the same archive (so the
// second archive equals the first); a decoded record archives and decodes back equal.
#include "Classes/Manager/Account/ATUserProfessionItem.h"
#include "FuzzCheck.h"
#include "foundation/KeyedArchive.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);

    auto value = KeyedArchive::unarchiveJson(bytes);
    if (value) {
        const auto archived = KeyedArchive::archivedData(value.value());
        auto again = KeyedArchive::unarchiveJson(archived);
        FUZZ_CHECK(again.ok());
        FUZZ_CHECK(KeyedArchive::archivedData(again.value()) == archived);
    }

    if (auto root = KeyedArchive::unwrap(bytes))
        (void)KeyedArchive::untaggedValue(root.value());

    auto record = KeyedArchive::unarchive<ATUserProfessionItem>(bytes);
    if (record) {
        auto again = KeyedArchive::unarchive<ATUserProfessionItem>(KeyedArchive::archivedData(record.value()));
        FUZZ_CHECK(again.ok() && again.value() == record.value());
    }

    auto records = KeyedArchive::unarchiveArray<ATUserProfessionItem>(bytes);
    if (records) {
        auto again = KeyedArchive::unarchiveArray<ATUserProfessionItem>(KeyedArchive::archivedData(records.value()));
        FUZZ_CHECK(again.ok() && again.value() == records.value());
    }
    return 0;
}
