// The keyed archive format: type-tagged JSON values inside a versioned envelope.
#include "foundation/KeyedArchive.h"

#include "foundation/Base64.h"
#include "foundation/Json.h"

#include <cmath>
#include <limits>

namespace {

// Builds the one-member object that the readers expect: tag("int", 5) gives {"int":5}.
nlohmann::json tag(const char* name, nlohmann::json payload) {
    nlohmann::json tagged = nlohmann::json::object();
    tagged[name] = std::move(payload);
    return tagged;
}

// JSON has no numeral for NaN or infinity, and the library would write them as null, which
// doubleFromPayload refuses. Text payloads let them survive a round trip.
nlohmann::json taggedDouble(double value) {
    if (std::isnan(value))
        return tag("double", "nan");
    if (std::isinf(value))
        return tag("double", value > 0 ? "inf" : "-inf");
    return tag("double", value);
}

// Reverses taggedDouble. Any JSON number is accepted, so {"double":2} reads as 2.0, but the only
// texts accepted are the three that taggedDouble writes.
std::optional<double> doubleFromPayload(const nlohmann::json& payload) {
    if (payload.is_number())
        return payload.get<double>();
    if (!payload.is_string())
        return std::nullopt;
    const auto& text = payload.get_ref<const std::string&>();
    if (text == "nan")
        return std::numeric_limits<double>::quiet_NaN();
    if (text == "inf")
        return std::numeric_limits<double>::infinity();
    if (text == "-inf")
        return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

} // namespace

// ---- KeyedArchiver

void KeyedArchiver::put(std::string_view key, nlohmann::json tagged) {
    // Assignment replaces an earlier value under the same key, where an insert would keep the
    // first one.
    values_[std::string(key)] = std::move(tagged);
}

void KeyedArchiver::encode(std::string_view key, const std::string& value) {
    put(key, tag("string", value));
}
// Without this overload a string literal would pick the bool one, since pointer to bool is a
// standard conversion and is preferred over building a std::string. A null pointer is stored as an
// empty string, so the key is still present.
void KeyedArchiver::encode(std::string_view key, const char* value) {
    put(key, tag("string", value ? value : ""));
}
void KeyedArchiver::encode(std::string_view key, const std::optional<std::string>& value) {
    if (value)
        encode(key, *value);
}
void KeyedArchiver::encode(std::string_view key, int64_t value) {
    put(key, tag("int", value));
}
// Shares the "int" tag with signed values. The JSON number stays unsigned, so values above the
// int64_t maximum are kept exactly.
void KeyedArchiver::encode(std::string_view key, uint64_t value) {
    put(key, tag("int", value));
}
void KeyedArchiver::encode(std::string_view key, double value) {
    put(key, taggedDouble(value));
}
void KeyedArchiver::encode(std::string_view key, bool value) {
    put(key, tag("bool", value));
}
void KeyedArchiver::encodeData(std::string_view key, const std::vector<uint8_t>& bytes) {
    put(key, tag("data", Base64::encode(bytes)));
}
// Tags nested values as well, so the result can be read back with decodeJson.
void KeyedArchiver::encodeJson(std::string_view key, const nlohmann::json& value) {
    put(key, KeyedArchive::taggedValue(value));
}

// ---- KeyedUnarchiver

const nlohmann::json* KeyedUnarchiver::payload(const nlohmann::json& tagged, std::string_view name) {
    // Exactly one member is required, since with two there would be no telling which one names the
    // type.
    if (!tagged.is_object() || tagged.size() != 1)
        return nullptr;
    auto it = tagged.begin();
    if (it.key() != name)
        return nullptr;
    // Points into the tagged value, so it is valid only as long as that value lives.
    return &it.value();
}

const nlohmann::json* KeyedUnarchiver::find(std::string_view key) const {
    return Json::find(values_, key);
}

// Tests presence only. A key can be present and still give std::nullopt from a typed decode call,
// for example an "int" read with decodeString.
bool KeyedUnarchiver::containsValueForKey(std::string_view key) const {
    return find(key) != nullptr;
}

std::optional<std::string> KeyedUnarchiver::decodeString(std::string_view key) const {
    const nlohmann::json* tagged = find(key);
    const nlohmann::json* value = tagged ? payload(*tagged, "string") : nullptr;
    if (!value || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

std::optional<int64_t> KeyedUnarchiver::decodeInt64(std::string_view key) const {
    const nlohmann::json* tagged = find(key);
    const nlohmann::json* value = tagged ? payload(*tagged, "int") : nullptr;
    if (!value)
        return std::nullopt;
    // Tested first because is_number_integer() is also true for unsigned numbers. Without the
    // range check, 9223372036854775808 would turn into a negative int64_t.
    if (value->is_number_unsigned()) {
        auto u = value->get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (value->is_number_integer())
        return value->get<int64_t>();
    return std::nullopt;
}

std::optional<uint64_t> KeyedUnarchiver::decodeUInt64(std::string_view key) const {
    const nlohmann::json* tagged = find(key);
    const nlohmann::json* value = tagged ? payload(*tagged, "int") : nullptr;
    if (!value)
        return std::nullopt;
    if (value->is_number_unsigned())
        return value->get<uint64_t>();
    // Only signed numbers get here. Parsed text gives unsigned numbers for values without a minus
    // sign, but values built in memory may be signed and still fit, such as int64_t 7.
    if (value->is_number_integer()) {
        auto n = value->get<int64_t>();
        if (n < 0)
            return std::nullopt;
        return static_cast<uint64_t>(n);
    }
    return std::nullopt;
}

std::optional<double> KeyedUnarchiver::decodeDouble(std::string_view key) const {
    const nlohmann::json* tagged = find(key);
    if (!tagged)
        return std::nullopt;
    // A "double" tag settles the answer, even when its payload is unusable. The "int" case below
    // is tried only for another tag.
    if (const nlohmann::json* value = payload(*tagged, "double"))
        return doubleFromPayload(*value);
    // Lets a whole number written as an integer be read as a double. Above 2^53 this can round:
    // 9007199254740993 becomes 9007199254740992.
    if (const nlohmann::json* value = payload(*tagged, "int"); value && value->is_number_integer())
        return value->get<double>();
    return std::nullopt;
}

std::optional<bool> KeyedUnarchiver::decodeBool(std::string_view key) const {
    const nlohmann::json* tagged = find(key);
    const nlohmann::json* value = tagged ? payload(*tagged, "bool") : nullptr;
    if (!value || !value->is_boolean())
        return std::nullopt;
    return value->get<bool>();
}

std::optional<std::vector<uint8_t>> KeyedUnarchiver::decodeData(std::string_view key) const {
    const nlohmann::json* tagged = find(key);
    const nlohmann::json* value = tagged ? payload(*tagged, "data") : nullptr;
    if (!value || !value->is_string())
        return std::nullopt;
    // Text that does not decode as Base64 gives std::nullopt, the same answer as a missing key.
    return Base64::decode(value->get_ref<const std::string&>());
}

std::optional<nlohmann::json> KeyedUnarchiver::decodeJson(std::string_view key) const {
    const nlohmann::json* tagged = find(key);
    if (!tagged)
        return std::nullopt;
    // A stored null comes back as an optional holding JSON null, which differs from the
    // std::nullopt given for a missing or malformed value.
    return KeyedArchive::untaggedValue(*tagged);
}

// ---- KeyedArchive

nlohmann::json KeyedArchive::taggedValue(const nlohmann::json& value) {
    using T = nlohmann::json::value_t;
    // Chooses the tag from the value's JSON type and calls itself for array items and object
    // members, so every level of the result is tagged. For example, [1,"a"] becomes
    // {"array":[{"int":1},{"string":"a"}]}.
    switch (value.type()) {
        case T::string:
            return tag("string", value);
        case T::boolean:
            return tag("bool", value);
        case T::number_integer:
        case T::number_unsigned:
            // Signed and unsigned share one tag, and the value is passed on as it is, so neither
            // loses range.
            return tag("int", value);
        case T::number_float:
            // Goes through taggedDouble so that NaN and infinities nested in arrays or
            // dictionaries also survive.
            return taggedDouble(value.get<double>());
        case T::binary: {
            const auto& bytes = value.get_binary();
            // Only the bytes are kept; a binary subtype is not recorded.
            return tag("data", Base64::encode(bytes.data(), bytes.size()));
        }
        case T::array: {
            nlohmann::json items = nlohmann::json::array();
            for (const auto& item : value)
                items.push_back(taggedValue(item));
            return tag("array", std::move(items));
        }
        case T::object: {
            nlohmann::json members = nlohmann::json::object();
            for (auto it = value.begin(); it != value.end(); ++it)
                members[it.key()] = taggedValue(it.value());
            return tag("dict", std::move(members));
        }
        case T::null:
        case T::discarded:
            break;
    }
    // Reached by null and discarded values, which both end up as {"null":null}.
    return tag("null", nullptr);
}

// The reverse of taggedValue. It checks that each payload fits its tag, and one bad value at any
// depth makes the whole result std::nullopt, so callers never receive a partly decoded tree.
std::optional<nlohmann::json> KeyedArchive::untaggedValue(const nlohmann::json& tagged) {
    if (!tagged.is_object() || tagged.size() != 1)
        return std::nullopt;
    const std::string& name = tagged.begin().key();
    const nlohmann::json& payload = tagged.begin().value();
    if (name == "null") {
        if (!payload.is_null())
            return std::nullopt;
        return nlohmann::json(nullptr);
    }
    if (name == "string") {
        if (!payload.is_string())
            return std::nullopt;
        return payload;
    }
    if (name == "int") {
        // Also true for unsigned numbers, so the full 64-bit range passes, while a payload such as
        // 1.5 is refused.
        if (!payload.is_number_integer())
            return std::nullopt;
        return payload;
    }
    if (name == "double") {
        auto d = doubleFromPayload(payload);
        if (!d)
            return std::nullopt;
        // Always rebuilt as a floating-point value, so {"double":2} comes back as 2.0 and is
        // tagged "double" again if archived once more.
        return nlohmann::json(*d);
    }
    if (name == "bool") {
        if (!payload.is_boolean())
            return std::nullopt;
        return payload;
    }
    if (name == "data") {
        if (!payload.is_string())
            return std::nullopt;
        auto bytes = Base64::decode(payload.get_ref<const std::string&>());
        if (!bytes)
            return std::nullopt;
        // Becomes a binary JSON value rather than text, so archiving it again gives "data" and not
        // "string".
        return nlohmann::json::binary(std::move(*bytes));
    }
    if (name == "array") {
        if (!payload.is_array())
            return std::nullopt;
        nlohmann::json items = nlohmann::json::array();
        for (const auto& item : payload) {
            auto value = untaggedValue(item);
            if (!value)
                return std::nullopt;
            items.push_back(std::move(*value));
        }
        return items;
    }
    // The two tags give the same plain object, so the difference is lost: a record archived again
    // from this result is written as "dict", which recordFrom does not accept.
    if (name == "dict" || name == "record") {
        // A record read as plain JSON shows its keyed values as a dictionary.
        if (!payload.is_object())
            return std::nullopt;
        nlohmann::json members = nlohmann::json::object();
        for (auto it = payload.begin(); it != payload.end(); ++it) {
            auto value = untaggedValue(it.value());
            if (!value)
                return std::nullopt;
            members[it.key()] = std::move(*value);
        }
        return members;
    }
    // An unknown tag is an error, not a null, so it can't be mistaken for a stored null.
    return std::nullopt;
}

// The root must already be tagged, since wrap adds only the envelope. Both the JSON and the record
// forms of archivedData end here.
std::vector<uint8_t> KeyedArchive::wrap(nlohmann::json root) {
    nlohmann::json envelope = nlohmann::json::object();
    envelope["$archiver"] = kArchiverName;
    envelope["$version"] = kVersion;
    envelope["$root"] = std::move(root);
    std::string text = Json::dump(envelope);
    return std::vector<uint8_t>(text.begin(), text.end());
}

ArchiveResult<nlohmann::json> KeyedArchive::unwrap(const std::vector<uint8_t>& bytes) {
    auto parsed = Json::parse(bytes);
    if (!parsed)
        return failure(ArchiveError{"not an archive: " + parsed.error().message});
    const nlohmann::json& envelope = *parsed;
    // A missing name gives an empty optional, which is unequal to the expected text, so ordinary
    // JSON is refused here.
    if (Json::getString(envelope, "$archiver") != std::string(kArchiverName))
        return failure(ArchiveError{"not an archive of this format"});
    auto version = Json::getInt64(envelope, "$version");
    // With kVersion at 1 only version 1 passes; 0, 2 and a missing version are refused.
    if (!version || *version < 1 || *version > kVersion)
        return failure(ArchiveError{"unsupported archive version"});
    const nlohmann::json* root = Json::find(envelope, "$root");
    if (!root)
        return failure(ArchiveError{"archive has no root value"});
    // Returns a copy, because root points into parsed, which ends with this call. The root's own
    // shape is not checked here; that is left to untaggedValue, recordFrom or recordsFrom.
    return *root;
}

std::vector<uint8_t> KeyedArchive::archivedData(const nlohmann::json& value) {
    return wrap(taggedValue(value));
}

ArchiveResult<nlohmann::json> KeyedArchive::unarchiveJson(const std::vector<uint8_t>& bytes) {
    auto root = unwrap(bytes);
    // Envelope errors are passed on unchanged, so the caller can tell a wrong format or version
    // from the malformed value reported below.
    if (!root)
        return failure(root.error());
    auto value = untaggedValue(*root);
    if (!value)
        return failure(ArchiveError{"archive holds a malformed value"});
    // Moves the decoded tree out; returning *value alone would copy it, as it is only part of a
    // local.
    return std::move(*value);
}
