// Property lists over libplist: a tree of plist nodes turned into JSON values and back.
#include "foundation/NSPropertyListSerialization.h"

#include "foundation/NSFileManager.h"
#include "foundation/Utf16.h"

#include <plist/plist.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

namespace {

// Seconds between 1970-01-01 and 2001-01-01, the property-list epoch.
constexpr double kEpochOffset = 978307200.0;

// plist_free releases the whole tree under a node, so a Node may own only a root or a subtree that
// is not yet attached. A child that sits in a tree must stay a plain plist_t.
struct NodeDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

// Frees the key copies that plist_dict_next_item allocates for the caller. A null text is fine, as
// free ignores it.
struct MallocText {
    char* text = nullptr;
    ~MallocText() { free(text); }
};

// Declared ahead because toJson and the two container readers call each other.
PropertyListResult<nlohmann::json> toJson(plist_t node, int depth);

// The items stay owned by the array, so they are read through borrowed pointers and never freed
// here. The first item that fails ends the read and its error becomes the result of the whole
// array.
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

// Walks the dictionary with a libplist iterator, which this function must free on every way out.
// As in arrayToJson, one bad value fails the whole dictionary.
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
        // Takes the key before the end test below, so it is freed on the normal path, on the break
        // and on the early return alike.
        MallocText owned{key};
        if (!value)
            break;
        auto item = toJson(value, depth + 1);
        if (!item) {
            // The iterator has no owner object, so the error path must free it by hand, just as
            // the end of the loop does.
            free(it);
            return item;
        }
        // Assigning through operator[] means that when two keys come out of sanitize equal, the
        // later value replaces the earlier one.
        out[Utf16::sanitize(key ? key : "")] = std::move(*item);
    }
    free(it);
    return out;
}

// Copies one node and everything below it into JSON, so the result does not depend on the plist
// tree afterwards. `depth` counts the containers above the node: the root is 0, a node at 256 is
// still read and one at 257 is refused.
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
            // The cast brings negative numbers back from their unsigned storage: a stored 2^64-1
            // reads as -1.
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
            // Read by pointer and length: the copying getter asserts on a text holding a NUL, which outside bytes
            // can carry. The text ends at its first NUL, as keys do and as the writer stores it.
            uint64_t length = 0;
            const char* v = plist_get_string_ptr(node, &length);
            std::string_view text = v ? std::string_view(v, length) : std::string_view();
            // When there is no NUL, find returns npos and substr keeps the whole text.
            return nlohmann::json(Utf16::sanitize(text.substr(0, text.find('\0'))));
        }
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            // libplist counts dates from 2001, so the offset moves them to 1970. For example 86400
            // seconds and 500000 microseconds give 978307200 + 86400 + 0.5 = 978393600.5.
            return nlohmann::json(kEpochOffset + sec + usec / 1e6);
        }
        case PLIST_DATA: {
            uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            // The bytes belong to the node and go away with the tree, hence the copy. A null
            // pointer gives empty binary data, not an error.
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
            // A node type without a case above fails the whole read, so no value is dropped
            // silently.
            return failure(PropertyListError{"property list holds a value of unknown type"});
    }
}

// Builds the tree from the leaves up. Each subtree is held by a Node until its parent takes it, so
// when a nested value fails, the half-built containers are freed on the way out.
PropertyListResult<Node> fromJson(const nlohmann::json& value, int depth) {
    if (depth > NSPropertyListSerialization::kMaximumDepth)
        return failure(PropertyListError{"value is nested too deeply for a property list"});
    switch (value.type()) {
        case nlohmann::json::value_t::boolean:
            return Node(plist_new_bool(value.get<bool>() ? 1 : 0));
        case nlohmann::json::value_t::number_integer:
            // A negative number is stored as its two's complement, -1 as 2^64-1, which the cast in
            // toJson turns back into -1.
            return Node(plist_new_uint(static_cast<uint64_t>(value.get<int64_t>())));
        case nlohmann::json::value_t::number_unsigned:
            return Node(plist_new_uint(value.get<uint64_t>()));
        case nlohmann::json::value_t::number_float:
            return Node(plist_new_real(value.get<double>()));
        case nlohmann::json::value_t::string:
            return Node(plist_new_string(value.get_ref<const std::string&>().c_str()));
        case nlohmann::json::value_t::binary: {
            const auto& bytes = value.get_binary();
            // The length is passed along, so zero bytes inside the data are kept.
            return Node(plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        }
        case nlohmann::json::value_t::array: {
            Node array(plist_new_array());
            for (const auto& item : value) {
                auto child = fromJson(item, depth + 1);
                if (!child)
                    return child;
                // The array takes ownership of the child, so the Node must let go of it here;
                // otherwise both would free it.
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
                // Ownership moves to the dictionary in the same way as for arrays.
                plist_dict_set_item(dict.get(), key.c_str(), child->release());
            }
            return dict;
        }
        default:
            // A single null anywhere in the value refuses all of it, since the error travels up
            // through each enclosing container.
            return failure(PropertyListError{"null has no property-list form"});
    }
}

// Big-endian unsigned integer of `width` bytes at `at`, or nothing when it does not fit in the data.
std::optional<uint64_t> readBigEndian(const std::vector<uint8_t>& data, uint64_t at, unsigned width) {
    // The order of the tests matters: once `at` is known to be within the data, size - at cannot
    // wrap, and at + width, which could overflow, is never computed. With 10 bytes, at 8 and width
    // 4, only 2 bytes remain and the result is empty.
    if (width == 0 || width > 8 || at > data.size() || data.size() - at < width)
        return std::nullopt;
    // Each step shifts the earlier bytes up by eight bits: 01 02 becomes 0x01 * 256 + 0x02 = 258.
    uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i)
        value = (value << 8) | data[at + i];
    return value;
}

// True when a text object of a binary property list holds a NUL character. libplist keeps such a text with its
// full length but hands it out as a C string and asserts that the two agree, so these lists are refused up front.
// Objects the table points outside the data are left to libplist, which rejects them.
bool binaryListHoldsNul(const std::vector<uint8_t>& data) {
    // A binary list has an 8-byte header and ends in a 32-byte trailer, so anything under 40 bytes
    // cannot be one and is left to libplist.
    constexpr uint64_t kTrailer = 32;
    if (data.size() < 8 + kTrailer)
        return false;
    const uint64_t trailer = data.size() - kTrailer;
    // The trailer gives the width of an offset-table entry at byte 6, the object count at 8 and
    // the position of the table at 24.
    const unsigned offsetWidth = data[trailer + 6];
    auto count = readBigEndian(data, trailer + 8, 8);
    auto table = readBigEndian(data, trailer + 24, 8);
    if (!count || !table || offsetWidth == 0 || offsetWidth > 8 || *table >= trailer)
        return false;
    // The declared count can be far larger than the data, so the loop is capped by the entries
    // that fit between table and trailer. A table at 100, a trailer at 160 and 2-byte entries
    // leave room for 30. The cap also keeps i * offsetWidth from overflowing.
    const uint64_t fits = (trailer - *table) / offsetWidth;
    for (uint64_t i = 0; i < std::min(*count, fits); ++i) {
        auto offset = readBigEndian(data, *table + i * offsetWidth, offsetWidth);
        if (!offset || *offset >= data.size())
            continue;
        // The high four bits of the marker are the kind and the low four the length: 0x53 is kind
        // 5 with 3 units.
        const uint8_t marker = data[*offset];
        const unsigned kind = marker >> 4;
        if (kind != 0x5 && kind != 0x6 && kind != 0x7)
            continue;
        uint64_t length = marker & 0x0f;
        uint64_t start = *offset + 1;
        // A low half of 0x0f says that the real length follows as an integer object, whose low two
        // bits give its width as a power of two. For 5F 10 80 the width is 1, the length 128, and
        // the text starts 3 bytes after the marker.
        if (length == 0x0f) {
            if (start >= data.size() || (data[start] >> 4) != 0x1)
                continue;
            const unsigned width = 1u << (data[start] & 0x03);
            auto declared = readBigEndian(data, start + 1, width);
            if (!declared)
                continue;
            length = *declared;
            start += 1 + width;
        }
        // Kind 0x6 counts its length in 16-bit units, the other two kinds in bytes.
        const uint64_t unit = kind == 0x6 ? 2 : 1;
        if (start > data.size())
            continue;
        // Dividing by the unit size drops an odd last byte, so data[at + 1] below stays within the
        // data.
        const uint64_t available = (data.size() - start) / unit;
        for (uint64_t k = 0; k < std::min(length, available); ++k) {
            const uint64_t at = start + k * unit;
            // In two-byte text a single zero byte is normal ("A" is 00 41); only a unit with both
            // bytes zero is a NUL.
            if (data[at] == 0 && (unit == 1 || data[at + 1] == 0))
                return true;
        }
    }
    return false;
}

// True when an XML property list holds a NUL byte or a character reference to U+0000 (neither is XML).
bool xmlListHoldsNul(const std::vector<uint8_t>& data) {
    // holdsNul sends here whatever does not start with the binary magic, so text in UTF-16, whose
    // markup is full of zero bytes, is refused as well.
    if (std::find(data.begin(), data.end(), uint8_t{0}) != data.end())
        return true;
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    // Looks for references made only of zeros, decimal or hexadecimal. "&#0;" and "&#x00;" match.
    // "&#10;" does not, as no zero comes first, nor does "&#x0A;", where the zero is followed by A
    // and not by a semicolon.
    for (size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        size_t k = at + 2;
        const bool hex = k < text.size() && (text[k] == 'x' || text[k] == 'X');
        if (hex)
            ++k;
        const size_t digits = k;
        while (k < text.size() && text[k] == '0')
            ++k;
        if (k > digits && k < text.size() && text[k] == ';')
            return true;
    }
    return false;
}

// The children of the binary list's object at `offset`: where its object references start and how many there are
// (a dictionary's keys and values both count). Nothing for a scalar or an object that does not fit in the data.
std::optional<std::pair<uint64_t, uint64_t>> binaryChildren(const std::vector<uint8_t>& data, uint64_t offset,
                                                            uint64_t end, unsigned refWidth) {
    if (offset >= end)
        return std::nullopt;
    const unsigned kind = data[offset] >> 4;
    // Only these kinds hold references to other objects; the rest count as leaves in the depth
    // walk.
    if (kind != 0xA && kind != 0xC && kind != 0xD)
        return std::nullopt;
    uint64_t count = data[offset] & 0x0f;
    uint64_t start = offset + 1;
    if (count == 0x0f) {
        if (start >= end || (data[start] >> 4) != 0x1)
            return std::nullopt;
        const unsigned width = 1u << (data[start] & 0x03);
        auto declared = readBigEndian(data, start + 1, width);
        if (!declared)
            return std::nullopt;
        count = *declared;
        start += 1 + width;
    }
    // Each dictionary entry has a key and a value reference, so 3 entries make 6 references.
    // Doubling a huge count could wrap, which is why the next test checks `count` itself against
    // `end` before `refs` is relied on.
    const uint64_t refs = kind == 0xD ? count * 2 : count;
    if (count > end || start > end || (end - start) / refWidth < refs)
        return std::nullopt;
    return std::make_pair(start, refs);
}

// True when the containers of a binary list nest deeper than `limit` (or refer back into themselves). libplist
// reads nested containers by recursion and a list nested deeply enough overflows its stack, so the depth is measured
// here first, on the object table, without recursion: a walk that keeps one frame per level and stops past the limit,
// remembering each object's depth so an object shared by many containers is measured once. A table it cannot read
// is left to libplist, which rejects it.
bool binaryListTooDeep(const std::vector<uint8_t>& data, int limit) {
    constexpr uint64_t kTrailer = 32;
    if (data.size() < 8 + kTrailer)
        return false;
    const uint64_t trailer = data.size() - kTrailer;
    const unsigned offsetWidth = data[trailer + 6];
    const unsigned refWidth = data[trailer + 7];
    auto count = readBigEndian(data, trailer + 8, 8);
    auto top = readBigEndian(data, trailer + 16, 8);
    auto table = readBigEndian(data, trailer + 24, 8);
    // Past this test the whole offset table lies before the trailer, so the count is bounded by
    // the size of the data. The two vectors below are sized by that count and would otherwise
    // follow whatever number the trailer declares.
    if (!count || !top || !table || offsetWidth == 0 || offsetWidth > 8 || refWidth == 0 || refWidth > 8 ||
        *table >= trailer || (trailer - *table) / offsetWidth < *count || *top >= *count)
        return false;
    const auto offsetOf = [&](uint64_t object) {
        return readBigEndian(data, *table + object * offsetWidth, offsetWidth);
    };
    // An object is `open` while it is on the current path and `measured` once all its children are
    // done. Meeting an open one again means a cycle.
    enum : uint8_t { unseen, open, measured };
    std::vector<uint8_t> state(*count, unseen);
    // While an object is open this holds the greatest depth found among its children so far; once
    // measured, its own depth. A scalar or an empty container has 0, an array of numbers 1, an
    // array of such arrays 2.
    std::vector<int> depth(*count, 0);
    struct Frame {
        uint64_t object, next, refs, start;
    };
    std::vector<Frame> path;
    // An object without readable children still gets a frame, with zero references, and is closed
    // on the next turn of the loop.
    const auto enter = [&](uint64_t object) {
        state[object] = open;
        auto offset = offsetOf(object);
        auto children = offset ? binaryChildren(data, *offset, trailer, refWidth) : std::nullopt;
        path.push_back({object, 0, children ? children->second : 0, children ? children->first : 0});
    };
    enter(*top);
    while (!path.empty()) {
        // The root is frame 1 at depth 0, so limit + 1 frames reach exactly depth `limit`. With
        // 256, the 258th frame is refused, the same node that toJson would refuse at depth 257.
        if (static_cast<int>(path.size()) > limit + 1)
            return true;
        // This reference points into `path` and may dangle once enter() grows the vector. That is
        // why the frame is advanced first and enter() is the last step of the loop.
        Frame& frame = path.back();
        if (frame.next == frame.refs) {
            state[frame.object] = measured;
            // All children are done: a container is one deeper than its deepest child. The result
            // is then passed up to the parent frame.
            const int reached = depth[frame.object] + (frame.refs > 0 ? 1 : 0);
            depth[frame.object] = reached;
            path.pop_back();
            if (!path.empty())
                depth[path.back().object] = std::max(depth[path.back().object], reached);
            continue;
        }
        auto child = readBigEndian(data, frame.start + frame.next * refWidth, refWidth);
        ++frame.next;
        // A reference that cannot be read or names no object is skipped; judging it is left to
        // libplist.
        if (!child || *child >= *count)
            continue;
        if (state[*child] == open)
            return true; // a container inside itself never ends
        if (state[*child] == measured) {
            if (depth[*child] + static_cast<int>(path.size()) > limit + 1)
                return true;
            // The stored depth replaces a second walk of the shared object, so the work grows with
            // the number of references and not with the number of paths through them.
            depth[frame.object] = std::max(depth[frame.object], depth[*child]);
            continue;
        }
        enter(*child);
    }
    return false;
}

// True when the arrays and dictionaries of an XML list nest deeper than `limit` (libplist's XML reader recurses
// too). Tags are counted in one pass; "<array/>" and "<dict/>" open nothing.
bool xmlListTooDeep(const std::vector<uint8_t>& data, int limit) {
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    int level = 0;
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        // Seven characters are enough for a slash and either name. If the "<" is the last
        // character the view is empty and matches nothing.
        const std::string_view tag = text.substr(at + 1, 7);
        const bool closing = tag.starts_with('/');
        const std::string_view name = tag.substr(closing ? 1 : 0);
        // Only the start of the name is compared, so a tag with attributes counts too.
        if (!name.starts_with("array") && !name.starts_with("dict"))
            continue;
        const size_t end = text.find('>', at);
        if (end == std::string_view::npos)
            break;
        // The level never drops below zero, since surplus closing tags would otherwise hide the
        // same amount of nesting later on. In "<dict><array/></dict>" the level goes to 1, stays
        // there, and returns to 0.
        if (closing)
            level = std::max(0, level - 1);
        else if (text[end - 1] != '/' && ++level > limit)
            return true;
    }
    return false;
}

// Picks the check by the leading bytes; whatever lacks the binary magic is measured as XML. The
// size is tested first because std::equal would read past shorter data.
bool nestsTooDeep(const std::vector<uint8_t>& data) {
    static constexpr std::string_view kBinaryMagic = "bplist";
    const bool binary =
        data.size() >= kBinaryMagic.size() && std::equal(kBinaryMagic.begin(), kBinaryMagic.end(), data.begin());
    return binary ? binaryListTooDeep(data, NSPropertyListSerialization::kMaximumDepth)
                  : xmlListTooDeep(data, NSPropertyListSerialization::kMaximumDepth);
}

// Must tell the two forms apart exactly as nestsTooDeep does, so change both tests together.
bool holdsNul(const std::vector<uint8_t>& data) {
    static constexpr std::string_view kBinaryMagic = "bplist";
    const bool binary =
        data.size() >= kBinaryMagic.size() && std::equal(kBinaryMagic.begin(), kBinaryMagic.end(), data.begin());
    return binary ? binaryListHoldsNul(data) : xmlListHoldsNul(data);
}

// Folds each kind of failure into the empty value, so a caller cannot tell a missing file from an
// empty list. Use propertyListWithContentsOfFile where that matters.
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
    // libplist takes a 32-bit length, so a larger size would be cut short by the cast below and
    // only part of the data parsed.
    if (data.size() > std::numeric_limits<uint32_t>::max())
        return failure(PropertyListError{"property list is too large"});
    // This check and the next must come before plist_from_memory: libplist would abort on the
    // first condition and could exhaust the stack on the second, and neither can be caught
    // afterwards.
    if (holdsNul(data))
        return failure(PropertyListError{"property list holds a text with a NUL character"});
    if (nestsTooDeep(data))
        return failure(PropertyListError{"property list nests deeper than " + std::to_string(kMaximumDepth)});
    plist_t root = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(data.data()), static_cast<uint32_t>(data.size()), &root);
    if (!root)
        return failure(PropertyListError{"bytes are not a readable property list"});
    // Owns the tree from here on, so it is freed whether toJson succeeds or fails.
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

// Builds a plist tree with fromJson, has libplist write it into a buffer of its own, and copies
// that into the vector returned.
PropertyListResult<std::vector<uint8_t>>
NSPropertyListSerialization::dataWithPropertyList(const nlohmann::json& value, NSPropertyListFormat format) {
    auto node = fromJson(value, 0);
    if (!node)
        return failure(node.error());
    // Stays null when libplist cannot write the tree, which is how failure is noticed for both
    // forms.
    char* out = nullptr;
    uint32_t length = 0;
    if (format == NSPropertyListFormat::xml)
        plist_to_xml(node->get(), &out, &length);
    else
        plist_to_bin(node->get(), &out, &length);
    if (!out)
        return failure(PropertyListError{"property list could not be written"});
    // Copied before the buffer is released; each form has its own matching free function.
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
