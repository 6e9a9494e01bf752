// Property lists over libplist: a tree of plist nodes turned into JSON values and back.
#include "foundation/NSPropertyListSerialization.h"

#include "foundation/NSFileManager.h"
#include "foundation/Utf16.h"

#include <plist/plist.h>

#include <limits>
#include <memory>

namespace {

// Seconds between 1970-01-01 and 2001-01-01, the property-list epoch.
constexpr double kEpochOffset = 978307200.0;

struct NodeDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

struct MallocText {
    char* text = nullptr;
    ~MallocText() { free(text); }
};

PropertyListResult<nlohmann::json> toJson(plist_t node, int depth);

PropertyListResult<nlohmann::json> arrayToJson(plist_t node, int depth) {
    nlohmann::json out = nlohmann::json::array();
    const uint32_t n = plist_array_get_size(node);
    for (uint32_t i = 0; i < n; ++i) {
        auto item = toJson(plist_array_get_item(node, i), depth + 1);
        if (!item)
            return item;
        out.push_back(std::move(*item));
    }
    return out;
}

PropertyListResult<nlohmann::json> dictToJson(plist_t node, int depth) {
    nlohmann::json out = nlohmann::json::object();
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(node, &it);
    if (!it)
        return out;
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, it, &key, &value);
        MallocText owned{key};
        if (!value)
            break;
        auto item = toJson(value, depth + 1);
        if (!item) {
            free(it);
            return item;
        }
        out[Utf16::sanitize(key ? key : "")] = std::move(*item);
    }
    free(it);
    return out;
}

PropertyListResult<nlohmann::json> toJson(plist_t node, int depth) {
    if (!node)
        return failure(PropertyListError{"property list has an empty value"});
    if (depth > NSPropertyListSerialization::kMaximumDepth)
        return failure(PropertyListError{"property list is nested too deeply"});
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t v = 0;
            plist_get_bool_val(node, &v);
            return nlohmann::json(v != 0);
        }
        case PLIST_UINT: {
            uint64_t v = 0;
            plist_get_uint_val(node, &v);
            return nlohmann::json(static_cast<int64_t>(v));
        }
        case PLIST_UID: {
            uint64_t v = 0;
            plist_get_uid_val(node, &v);
            return nlohmann::json(static_cast<int64_t>(v));
        }
        case PLIST_REAL: {
            double v = 0;
            plist_get_real_val(node, &v);
            return nlohmann::json(v);
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            char* v = nullptr;
            plist_get_string_val(node, &v);
            MallocText owned{v};
            return nlohmann::json(Utf16::sanitize(v ? v : ""));
        }
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            return nlohmann::json(kEpochOffset + sec + usec / 1e6);
        }
        case PLIST_DATA: {
            uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            std::vector<uint8_t> copy;
            if (bytes)
                copy.assign(bytes, bytes + length);
            return nlohmann::json::binary(std::move(copy));
        }
        case PLIST_ARRAY:
            return arrayToJson(node, depth);
        case PLIST_DICT:
            return dictToJson(node, depth);
        default:
            return failure(PropertyListError{"property list holds a value of unknown type"});
    }
}

PropertyListResult<Node> fromJson(const nlohmann::json& value, int depth) {
    if (depth > NSPropertyListSerialization::kMaximumDepth)
        return failure(PropertyListError{"value is nested too deeply for a property list"});
    switch (value.type()) {
        case nlohmann::json::value_t::boolean:
            return Node(plist_new_bool(value.get<bool>() ? 1 : 0));
        case nlohmann::json::value_t::number_integer:
            return Node(plist_new_uint(static_cast<uint64_t>(value.get<int64_t>())));
        case nlohmann::json::value_t::number_unsigned:
            return Node(plist_new_uint(value.get<uint64_t>()));
        case nlohmann::json::value_t::number_float:
            return Node(plist_new_real(value.get<double>()));
        case nlohmann::json::value_t::string:
            return Node(plist_new_string(value.get_ref<const std::string&>().c_str()));
        case nlohmann::json::value_t::binary: {
            const auto& bytes = value.get_binary();
            return Node(plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        }
        case nlohmann::json::value_t::array: {
            Node array(plist_new_array());
            for (const auto& item : value) {
                auto child = fromJson(item, depth + 1);
                if (!child)
                    return child;
                plist_array_append_item(array.get(), child->release());
            }
            return array;
        }
        case nlohmann::json::value_t::object: {
            Node dict(plist_new_dict());
            for (const auto& [key, item] : value.items()) {
                auto child = fromJson(item, depth + 1);
                if (!child)
                    return child;
                plist_dict_set_item(dict.get(), key.c_str(), child->release());
            }
            return dict;
        }
        default:
            return failure(PropertyListError{"null has no property-list form"});
    }
}

nlohmann::json rootOfShape(const std::string& path, bool array) {
    auto read = NSPropertyListSerialization::propertyListWithContentsOfFile(path);
    if (read && (array ? read->is_array() : read->is_object()))
        return std::move(*read);
    return array ? nlohmann::json::array() : nlohmann::json::object();
}

} // namespace

PropertyListResult<nlohmann::json> NSPropertyListSerialization::propertyListWithData(const std::vector<uint8_t>& data) {
    if (data.empty())
        return failure(PropertyListError{"property list is empty"});
    if (data.size() > std::numeric_limits<uint32_t>::max())
        return failure(PropertyListError{"property list is too large"});
    plist_t root = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(data.data()), static_cast<uint32_t>(data.size()), &root);
    if (!root)
        return failure(PropertyListError{"bytes are not a readable property list"});
    Node owned(root);
    return toJson(root, 0);
}

PropertyListResult<nlohmann::json>
NSPropertyListSerialization::propertyListWithContentsOfFile(const std::string& path) {
    auto bytes = NSFileManager::defaultManager().contentsAtPath(path);
    if (!bytes)
        return failure(PropertyListError{"cannot read " + path + ": " + bytes.error().message});
    return propertyListWithData(*bytes);
}

PropertyListResult<std::vector<uint8_t>>
NSPropertyListSerialization::dataWithPropertyList(const nlohmann::json& value, NSPropertyListFormat format) {
    auto node = fromJson(value, 0);
    if (!node)
        return failure(node.error());
    char* out = nullptr;
    uint32_t length = 0;
    if (format == NSPropertyListFormat::xml)
        plist_to_xml(node->get(), &out, &length);
    else
        plist_to_bin(node->get(), &out, &length);
    if (!out)
        return failure(PropertyListError{"property list could not be written"});
    std::vector<uint8_t> bytes(out, out + length);
    if (format == NSPropertyListFormat::xml)
        plist_to_xml_free(out);
    else
        plist_to_bin_free(out);
    return bytes;
}

nlohmann::json NSPropertyListSerialization::arrayWithContentsOfFile(const std::string& path) {
    return rootOfShape(path, true);
}

nlohmann::json NSPropertyListSerialization::dictionaryWithContentsOfFile(const std::string& path) {
    return rootOfShape(path, false);
}
