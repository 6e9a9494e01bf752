// KeyedArchive: our own archive format, turning values and records into bytes and back (BLOB columns, files).
//
// Format. An archive is UTF-8 JSON text:
//   {"$archiver":"QuilloryKeyedArchive","$version":1,"$root":VALUE}
// where every VALUE is an object of exactly one member whose name is the value's type:
//   {"null":null}   {"string":"text"}   {"int":-12}   {"double":0.5}   {"bool":true}   {"data":"<base64>"}
//   {"array":[VALUE,...]}   {"dict":{"key":VALUE,...}}   {"record":{"codingKey":VALUE,...}}
// A double that JSON cannot hold is written as the text "nan", "inf" or "-inf". Integers keep their full 64-bit
// range (signed or unsigned). A record is the set of keyed values its encodeWithCoder wrote; an absent optional is
// simply not written, so it reads back absent. Readers refuse another archiver name or a newer version.
//
// Two ways in:
//  - JSON values (dictionaries and arrays, as nlohmann::json; binary values become "data"):
//      archivedData(json) / unarchiveJson(bytes)
//  - records with keyed coding (KeyedCodable):
//      struct Item {
//          std::optional<std::string> mId;
//          void encodeWithCoder(KeyedArchiver& coder) const { coder.encode("mId", mId); }
//          static std::optional<Item> initWithCoder(const KeyedUnarchiver& coder) {
//              Item item;
//              item.mId = coder.decodeString("mId");
//              return item;
//          }
//      };
//      std::vector<uint8_t> blob = KeyedArchive::archivedData(items);            // a std::vector<Item>
//      auto back = KeyedArchive::unarchiveArray<Item>(blob);                     // Result<std::vector<Item>, ...>
//
// Decoding never throws: bytes that are not an archive, or whose values do not have the shape the reader asks for,
// give an ArchiveError. The typed decode calls answer std::nullopt for a missing key or a value of another type.
// Pure functions and plain value objects: thread-safe as long as one coder object is not shared between threads.
#pragma once

#include "foundation/Result.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ArchiveError {
    std::string message;
};

template <class T>
using ArchiveResult = Result<T, ArchiveError>;

class KeyedArchiver;
class KeyedUnarchiver;

// A record that writes itself as keyed values and is rebuilt from them.
template <class T>
concept KeyedCodable = requires(const T& record, KeyedArchiver& archiver, const KeyedUnarchiver& unarchiver) {
    {record.encodeWithCoder(archiver)};
    { T::initWithCoder(unarchiver) } -> std::same_as<std::optional<T>>;
};

// Collects one record's keyed values. Writing a key twice keeps the last value.
class KeyedArchiver {
public:
    void encode(std::string_view key, const std::string& value);
    void encode(std::string_view key, const char* value);
    void encode(std::string_view key, const std::optional<std::string>& value); // absent: nothing written
    void encode(std::string_view key, int64_t value);
    void encode(std::string_view key, int32_t value) { encode(key, static_cast<int64_t>(value)); }
    void encode(std::string_view key, uint64_t value);
    void encode(std::string_view key, uint32_t value) { encode(key, static_cast<uint64_t>(value)); }
    void encode(std::string_view key, double value);
    void encode(std::string_view key, bool value);
    void encodeData(std::string_view key, const std::vector<uint8_t>& bytes);
    // A JSON value (dictionary, array or scalar) in its archived form.
    void encodeJson(std::string_view key, const nlohmann::json& value);

    template <KeyedCodable T>
    void encodeObject(std::string_view key, const T& record) {
        put(key, taggedRecord(record));
    }
    template <KeyedCodable T>
    void encodeObject(std::string_view key, const std::optional<T>& record) {
        if (record)
            encodeObject(key, *record);
    }
    template <KeyedCodable T>
    void encodeObjects(std::string_view key, const std::vector<T>& records) {
        put(key, taggedRecords(records));
    }

    // The archived form of the values written so far: the payload of a "record" value.
    const nlohmann::json& values() const { return values_; }

    // The tagged value of one record ({"record":{...}}) and of a list of records ({"array":[...]}).
    template <KeyedCodable T>
    static nlohmann::json taggedRecord(const T& record) {
        KeyedArchiver coder;
        record.encodeWithCoder(coder);
        return nlohmann::json{{"record", std::move(coder.values_)}};
    }
    template <KeyedCodable T>
    static nlohmann::json taggedRecords(const std::vector<T>& records) {
        nlohmann::json items = nlohmann::json::array();
        for (const auto& record : records)
            items.push_back(taggedRecord(record));
        return nlohmann::json{{"array", std::move(items)}};
    }

private:
    void put(std::string_view key, nlohmann::json tagged);
    nlohmann::json values_ = nlohmann::json::object();
};

// Reads one record's keyed values. Every decode call answers std::nullopt for a missing key or another type.
class KeyedUnarchiver {
public:
    explicit KeyedUnarchiver(const nlohmann::json& values) : values_(values) {}

    bool containsValueForKey(std::string_view key) const;
    std::optional<std::string> decodeString(std::string_view key) const;
    std::optional<int64_t> decodeInt64(std::string_view key) const;   // also an unsigned value that fits
    std::optional<uint64_t> decodeUInt64(std::string_view key) const; // also a signed value that is not negative
    std::optional<double> decodeDouble(std::string_view key) const;   // also an integer
    std::optional<bool> decodeBool(std::string_view key) const;
    std::optional<std::vector<uint8_t>> decodeData(std::string_view key) const;
    std::optional<nlohmann::json> decodeJson(std::string_view key) const;

    template <KeyedCodable T>
    std::optional<T> decodeObject(std::string_view key) const {
        const nlohmann::json* tagged = find(key);
        if (!tagged)
            return std::nullopt;
        return recordFrom<T>(*tagged);
    }
    // The records of an array value; std::nullopt when it is missing, not an array, or any element fails.
    template <KeyedCodable T>
    std::optional<std::vector<T>> decodeObjects(std::string_view key) const {
        const nlohmann::json* tagged = find(key);
        if (!tagged)
            return std::nullopt;
        return recordsFrom<T>(*tagged);
    }

    // The record held by a tagged value ({"record":{...}}), std::nullopt for anything else.
    template <KeyedCodable T>
    static std::optional<T> recordFrom(const nlohmann::json& tagged) {
        const nlohmann::json* values = payload(tagged, "record");
        if (!values || !values->is_object())
            return std::nullopt;
        return T::initWithCoder(KeyedUnarchiver(*values));
    }
    template <KeyedCodable T>
    static std::optional<std::vector<T>> recordsFrom(const nlohmann::json& tagged) {
        const nlohmann::json* items = payload(tagged, "array");
        if (!items || !items->is_array())
            return std::nullopt;
        std::vector<T> records;
        records.reserve(items->size());
        for (const auto& item : *items) {
            auto record = recordFrom<T>(item);
            if (!record)
                return std::nullopt;
            records.push_back(std::move(*record));
        }
        return records;
    }

    // The payload of a tagged value when its one member is named `tag`; nullptr otherwise.
    static const nlohmann::json* payload(const nlohmann::json& tagged, std::string_view tag);

private:
    const nlohmann::json* find(std::string_view key) const;
    const nlohmann::json& values_;
};

class KeyedArchive {
public:
    static constexpr const char* kArchiverName = "QuilloryKeyedArchive";
    static constexpr int kVersion = 1;

    // A JSON value as archive bytes. Binary values (nlohmann::json::binary) are kept as data.
    static std::vector<uint8_t> archivedData(const nlohmann::json& value);
    [[nodiscard]] static ArchiveResult<nlohmann::json> unarchiveJson(const std::vector<uint8_t>& bytes);

    template <KeyedCodable T>
    static std::vector<uint8_t> archivedData(const T& record) {
        return wrap(KeyedArchiver::taggedRecord(record));
    }
    template <KeyedCodable T>
    static std::vector<uint8_t> archivedData(const std::vector<T>& records) {
        return wrap(KeyedArchiver::taggedRecords(records));
    }
    template <KeyedCodable T>
    [[nodiscard]] static ArchiveResult<T> unarchive(const std::vector<uint8_t>& bytes) {
        auto root = unwrap(bytes);
        if (!root)
            return failure(root.error());
        auto record = KeyedUnarchiver::recordFrom<T>(*root);
        if (!record)
            return failure(ArchiveError{"archive does not hold a readable record"});
        return std::move(*record);
    }
    template <KeyedCodable T>
    [[nodiscard]] static ArchiveResult<std::vector<T>> unarchiveArray(const std::vector<uint8_t>& bytes) {
        auto root = unwrap(bytes);
        if (!root)
            return failure(root.error());
        auto records = KeyedUnarchiver::recordsFrom<T>(*root);
        if (!records)
            return failure(ArchiveError{"archive does not hold a readable list of records"});
        return std::move(*records);
    }

    // The tagged form of a JSON value, and back (std::nullopt when `tagged` is not a well-formed value).
    static nlohmann::json taggedValue(const nlohmann::json& value);
    static std::optional<nlohmann::json> untaggedValue(const nlohmann::json& tagged);

    // The envelope around a tagged root value, and the checked root of archive bytes.
    static std::vector<uint8_t> wrap(nlohmann::json root);
    [[nodiscard]] static ArchiveResult<nlohmann::json> unwrap(const std::vector<uint8_t>& bytes);
};
