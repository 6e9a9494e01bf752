// JsonMapper<Record>: a record's key table, reading the record from JSON and writing it back.
//
// A record declares one table, once, as a list of fields; each field is a pointer to a member and one or more JSON
// keys. A key may be a key path: "user_info.avatar_url" is the member "avatar_url" of the object "user_info". When a
// record is read, each field's keys are tried in order and the first one present (not missing, not null) gives the
// value; members named by no field are ignored. A present value of a type the field cannot take leaves the field at
// its initial value, as an absent one does. Writing a record back uses each field's first key (a key path makes the
// nested objects; objects written at the same place are merged, the later field winning) and leaves out absent
// optionals, null pointers and null JSON members.
//
// Member types and the coercions that fill them (the rules of Json::toText, Json::toInt64... in foundation/Json.h):
//   std::string                       text, or a number as its decimal text ("12", "0.5"; integers without ".0")
//   bool                              true/false, numbers, "1"/"0"/"true"/"false"/"yes"/"no"
//   any integer type, enums           integer numbers, finite doubles (cut toward zero), numeric texts; a value
//                                     outside the member's range leaves the field alone (no overflow)
//   double, float                     numbers and numeric texts (a float only within its range)
//   nlohmann::json                    any value as it is (a dictionary such as a message's content object)
//   a record with keyTable()          a JSON object read through that record's own table
//   std::optional<T>, std::shared_ptr<T>   as T; absent stays std::nullopt / nullptr
//   std::vector<T>                    a JSON array; elements that T cannot take are skipped
//
// Declaring a table (a plain static in the record; no macros, no registry):
//
//   struct ATUserProfessionItem {
//       std::optional<std::string> mId, roleId;
//       static const JsonMapper<ATUserProfessionItem>& keyTable() {
//           static const JsonMapper<ATUserProfessionItem> table{
//               {&ATUserProfessionItem::mId, {"id"}},
//               {&ATUserProfessionItem::roleId, {"role_id"}},
//           };
//           return table;
//       }
//   };
//   struct ATAccount {
//       int32_t uid = 0;
//       std::optional<std::string> avatarUrl;
//       std::optional<std::vector<ATUserProfessionItem>> userProfessionList;
//       static const JsonMapper<ATAccount>& keyTable() {
//           static const JsonMapper<ATAccount> table{
//               {&ATAccount::uid, {"uid"}},
//               {&ATAccount::avatarUrl, {"user_info.avatar_url", "avatar_url"}},
//               {&ATAccount::userProfessionList, {"user_info.user_profession", "user_profession"}},
//           };
//           return table;
//       }
//   };
//   std::optional<ATAccount> account = ATAccount::keyTable().fromJson(data);  // std::nullopt unless an object
//
// Thread contract: a table is immutable after construction and may be used from any thread at once (function-local
// statics are initialised once, thread-safely). Reading never throws and never allocates more than the record needs.
#pragma once

#include "foundation/Json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

template <class Record>
class JsonMapper;

// A record type that declares `static const JsonMapper<T>& keyTable()`.
template <class T>
concept JsonMappedRecord = requires {
    { T::keyTable() } -> std::same_as<const JsonMapper<T>&>;
};

namespace jsonmapper_detail {

// Codec<T>: read(value, out) assigns `out` only when `value` can stand for a T; write(in) gives the JSON form, or
// std::nullopt when the value is absent (an empty optional or a null pointer).
template <class T, class Enable = void>
struct Codec;

template <>
struct Codec<std::string> {
    static bool read(const nlohmann::json& v, std::string& out) {
        if (v.is_string()) {
            out = v.get_ref<const std::string&>();
            return true;
        }
        if (auto text = Json::toText(v)) {
            out = std::move(*text);
            return true;
        }
        return false;
    }
    static std::optional<nlohmann::json> write(const std::string& in) { return nlohmann::json(in); }
};

template <>
struct Codec<bool> {
    static bool read(const nlohmann::json& v, bool& out) {
        if (auto b = Json::toBool(v)) {
            out = *b;
            return true;
        }
        return false;
    }
    static std::optional<nlohmann::json> write(bool in) { return nlohmann::json(in); }
};

template <class I>
struct Codec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static bool read(const nlohmann::json& v, I& out) {
        if constexpr (std::is_signed_v<I>) {
            auto n = Json::toInt64(v);
            if (!n || *n < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
                *n > static_cast<int64_t>(std::numeric_limits<I>::max()))
                return false;
            out = static_cast<I>(*n);
        } else {
            auto n = Json::toUInt64(v);
            if (!n || *n > static_cast<uint64_t>(std::numeric_limits<I>::max()))
                return false;
            out = static_cast<I>(*n);
        }
        return true;
    }
    static std::optional<nlohmann::json> write(I in) { return nlohmann::json(in); }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    using U = std::underlying_type_t<E>;
    static bool read(const nlohmann::json& v, E& out) {
        U raw{};
        if (!Codec<U>::read(v, raw))
            return false;
        out = static_cast<E>(raw);
        return true;
    }
    static std::optional<nlohmann::json> write(E in) { return nlohmann::json(static_cast<U>(in)); }
};

template <class F>
struct Codec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static bool read(const nlohmann::json& v, F& out) {
        auto d = Json::toDouble(v);
        if (!d)
            return false;
        // Converting a double outside a float's range is undefined behaviour: such values leave the field alone.
        if constexpr (!std::is_same_v<F, double>) {
            if (std::isfinite(*d) && std::fabs(*d) > static_cast<double>(std::numeric_limits<F>::max()))
                return false;
        }
        out = static_cast<F>(*d);
        return true;
    }
    static std::optional<nlohmann::json> write(F in) { return nlohmann::json(in); }
};

template <>
struct Codec<nlohmann::json> {
    static bool read(const nlohmann::json& v, nlohmann::json& out) {
        out = v;
        return true;
    }
    static std::optional<nlohmann::json> write(const nlohmann::json& in) {
        if (in.is_null())
            return std::nullopt;
        return in;
    }
};

template <JsonMappedRecord R>
struct Codec<R> {
    static bool read(const nlohmann::json& v, R& out) { return R::keyTable().read(v, out); }
    static std::optional<nlohmann::json> write(const R& in) { return R::keyTable().toJson(in); }
};

template <class T>
struct Codec<std::optional<T>> {
    static bool read(const nlohmann::json& v, std::optional<T>& out) {
        T value{};
        if (!Codec<T>::read(v, value))
            return false;
        out = std::move(value);
        return true;
    }
    static std::optional<nlohmann::json> write(const std::optional<T>& in) {
        if (!in)
            return std::nullopt;
        return Codec<T>::write(*in);
    }
};

template <class T>
struct Codec<std::shared_ptr<T>> {
    static bool read(const nlohmann::json& v, std::shared_ptr<T>& out) {
        auto value = std::make_shared<T>();
        if (!Codec<T>::read(v, *value))
            return false;
        out = std::move(value);
        return true;
    }
    static std::optional<nlohmann::json> write(const std::shared_ptr<T>& in) {
        if (!in)
            return std::nullopt;
        return Codec<T>::write(*in);
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static bool read(const nlohmann::json& v, std::vector<T>& out) {
        if (!v.is_array())
            return false;
        std::vector<T> items;
        items.reserve(v.size());
        for (const auto& element : v) {
            if (element.is_null())
                continue;
            T item{};
            if (Codec<T>::read(element, item))
                items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
    static std::optional<nlohmann::json> write(const std::vector<T>& in) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& item : in) {
            if (auto element = Codec<T>::write(item))
                array.push_back(std::move(*element));
        }
        return array;
    }
};

template <class T>
concept Mappable = requires(const nlohmann::json& v, T& out, const T& in) {
    { Codec<T>::read(v, out) } -> std::same_as<bool>;
    { Codec<T>::write(in) } -> std::same_as<std::optional<nlohmann::json>>;
};

// Splits "a.b.c" at its dots.
inline std::vector<std::string> splitKeyPath(std::string_view key) {
    std::vector<std::string> names;
    size_t start = 0;
    while (true) {
        size_t dot = key.find('.', start);
        names.emplace_back(key.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return names;
}

} // namespace jsonmapper_detail

template <class Record>
class JsonMapper {
public:
    // One row of the table: a member and its JSON keys, tried in the order given.
    class Field {
    public:
        template <class M>
        requires jsonmapper_detail::Mappable<M> Field(M Record::*member, std::vector<std::string> keys)
            : keys_(std::move(keys)) {
            for (const auto& key : keys_)
                paths_.push_back(jsonmapper_detail::splitKeyPath(key));
            read_ = [member](const nlohmann::json& v, Record& record) {
                jsonmapper_detail::Codec<M>::read(v, record.*member);
            };
            write_ = [member](const Record& record) { return jsonmapper_detail::Codec<M>::write(record.*member); };
        }

        const std::vector<std::string>& keys() const { return keys_; }

    private:
        friend class JsonMapper;
        std::vector<std::string> keys_;
        std::vector<std::vector<std::string>> paths_;
        std::function<void(const nlohmann::json&, Record&)> read_;
        std::function<std::optional<nlohmann::json>(const Record&)> write_;
    };

    JsonMapper(std::initializer_list<Field> fields) : fields_(fields) {}

    const std::vector<Field>& fields() const { return fields_; }

    // Fills the mapped fields of `record` from `object`; fields without a present key keep their values. Returns
    // false, touching nothing, when `object` is not a JSON object.
    bool read(const nlohmann::json& object, Record& record) const {
        if (!object.is_object())
            return false;
        for (const auto& field : fields_) {
            if (const nlohmann::json* value = firstPresent(object, field))
                field.read_(*value, record);
        }
        return true;
    }

    // A new record read from `object`; std::nullopt when it is not a JSON object.
    std::optional<Record> fromJson(const nlohmann::json& object) const {
        Record record{};
        if (!read(object, record))
            return std::nullopt;
        return record;
    }

    // One record per object element of `array`; other elements are skipped, a non-array gives no records.
    std::vector<Record> arrayFromJson(const nlohmann::json& array) const {
        std::vector<Record> records;
        if (!array.is_array())
            return records;
        records.reserve(array.size());
        for (const auto& element : array) {
            if (auto record = fromJson(element))
                records.push_back(std::move(*record));
        }
        return records;
    }

    // The record as a JSON object, each field under its first key.
    nlohmann::json toJson(const Record& record) const {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& field : fields_) {
            if (field.paths_.empty())
                continue;
            auto value = field.write_(record);
            if (!value)
                continue;
            nlohmann::json* slot = &object;
            const auto& path = field.paths_.front();
            for (size_t i = 0; i + 1 < path.size(); ++i) {
                nlohmann::json& next = (*slot)[path[i]];
                if (!next.is_object())
                    next = nlohmann::json::object();
                slot = &next;
            }
            nlohmann::json& target = (*slot)[path.back()];
            if (target.is_object() && value->is_object()) {
                // Another field's key path already wrote into this object (a whole content dictionary and the
                // paths into it): keep both, this field's members winning.
                for (auto it = value->begin(); it != value->end(); ++it)
                    target[it.key()] = std::move(it.value());
            } else {
                target = std::move(*value);
            }
        }
        return object;
    }

private:
    static const nlohmann::json* firstPresent(const nlohmann::json& object, const Field& field) {
        for (const auto& path : field.paths_) {
            const nlohmann::json* current = &object;
            for (const auto& name : path) {
                if (!current->is_object()) {
                    current = nullptr;
                    break;
                }
                auto it = current->find(name);
                if (it == current->end()) {
                    current = nullptr;
                    break;
                }
                current = &*it;
            }
            if (current && !current->is_null())
                return current;
        }
        return nullptr;
    }

    std::vector<Field> fields_;
};
