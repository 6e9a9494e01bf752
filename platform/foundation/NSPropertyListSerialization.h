// NSPropertyListSerialization: property lists (XML or binary) to and from JSON values, over libplist.
//
// Values map one to one: dictionary <-> object, array <-> array, string <-> string, integer <-> integer, real <->
// floating-point number, boolean <-> boolean, data <-> binary (nlohmann::json::binary). A date reads as a number
// of seconds since 1970 and a keyed-archive UID as an integer; JSON null has no property-list form and is refused
// when writing. Integers are read as signed 64-bit values (libplist keeps them as two's complement).
//
// Reading never throws and never crashes on outside bytes: empty, truncated or corrupt data, or a value nested
// deeper than kMaximumDepth, gives a PropertyListError. Stateless functions, any thread.
#pragma once

#include "foundation/Result.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

struct PropertyListError {
    std::string message;
};

template <class T>
using PropertyListResult = Result<T, PropertyListError>;

enum class NSPropertyListFormat { xml, binary };

class NSPropertyListSerialization {
public:
    static constexpr int kMaximumDepth = 256;

    // The value held by XML or binary property-list bytes (the form is told from the bytes).
    [[nodiscard]] static PropertyListResult<nlohmann::json> propertyListWithData(const std::vector<uint8_t>& data);
    // The same for a file; a missing or unreadable file is an error too.
    [[nodiscard]] static PropertyListResult<nlohmann::json> propertyListWithContentsOfFile(const std::string& path);
    // The bytes of a value in the given form.
    [[nodiscard]] static PropertyListResult<std::vector<uint8_t>> dataWithPropertyList(const nlohmann::json& value,
                                                                                       NSPropertyListFormat format);

    // The platform's arrayWithContentsOfFile / dictionaryWithContentsOfFile: the file's root when it has that
    // shape, an empty value otherwise (missing file, corrupt bytes, another root type).
    static nlohmann::json arrayWithContentsOfFile(const std::string& path);
    static nlohmann::json dictionaryWithContentsOfFile(const std::string& path);
};
