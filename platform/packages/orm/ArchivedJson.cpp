// Keyed-archive form of JSON values in BLOB columns.
#include "packages/orm/ArchivedJson.h"

#include "foundation/KeyedArchive.h"

namespace orm {

// Converts JSON to keyed-archive bytes and back, pairing null with an empty blob.
Blob archiveJson(const nlohmann::json& value) {
    if (value.is_null())
        return {};
    return KeyedArchive::archivedData(value);
}

nlohmann::json unarchiveJson(std::span<const std::uint8_t> bytes) {
    if (bytes.empty())
        return nullptr;
    // The span only borrows the row's bytes, so they are copied into a vector for the decoder.
    auto decoded = KeyedArchive::unarchiveJson(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (!decoded)
        return nullptr;
    return std::move(decoded).value();
}

} // namespace orm
