// NSPropertyListSerializationFuzz: property-list reading of arbitrary bytes (bundle lists, stored archives), XML or
// binary as the bytes tell.
//
// Properties: reading never crashes and gives a value or an error; a value read is no deeper than the reader's
// limit and holds no null; it writes in both forms; the binary form reads back to the same value; the XML form
// reads back.
#include "FuzzCheck.h"
#include "foundation/NSPropertyListSerialization.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Depth of containers (a scalar is depth 0); false when a null appears.
bool inspect(const nlohmann::json& value, int depth, int& deepest) {
    deepest = std::max(deepest, depth);
    if (value.is_null())
        return false;
    if (value.is_structured()) {
        for (const auto& child : value)
            if (!inspect(child, depth + 1, deepest))
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    auto read = NSPropertyListSerialization::propertyListWithData(bytes);
    if (!read) {
        FUZZ_CHECK(!read.error().message.empty());
        return 0;
    }
    const nlohmann::json& value = read.value();
    int deepest = 0;
    FUZZ_CHECK(inspect(value, 0, deepest));
    FUZZ_CHECK(deepest <= NSPropertyListSerialization::kMaximumDepth);

    auto binary = NSPropertyListSerialization::dataWithPropertyList(value, NSPropertyListFormat::binary);
    FUZZ_CHECK(binary);
    auto again = NSPropertyListSerialization::propertyListWithData(binary.value());
    FUZZ_CHECK(again);
    // dump() spells numbers so that they read back exactly and a NaN as null, so equal texts mean equal values.
    FUZZ_CHECK(again.value().dump() == value.dump());

    auto xml = NSPropertyListSerialization::dataWithPropertyList(value, NSPropertyListFormat::xml);
    FUZZ_CHECK(xml);
    FUZZ_CHECK(NSPropertyListSerialization::propertyListWithData(xml.value()));
    return 0;
}
