// KeyedArchive: JSON values and keyed records survive a round trip; bytes that are not an archive give errors.
#include "foundation/KeyedArchive.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sends JSON values and records through the keyed archive and back, then feeds the reader damaged
// input. A record writes its fields by name in encodeWithCoder and rebuilds itself in the static
// initWithCoder, where an empty result rejects the whole record. archivedData turns either form
// into bytes, and unarchive, unarchiveArray or unarchiveJson return a result with the value or an
// error. Role is a record whose fields may all be absent; Sample adds other value kinds and nests
// Role. This helper turns literal text into bytes for the invalid archives.
std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

struct Role {
    std::optional<std::string> mId, uid, roleFid, roleId, ctime, isdel;
    bool operator==(const Role&) const = default;

    // The key names must match those in initWithCoder; a mismatch would read as an absent field,
    // not as an error.
    void encodeWithCoder(KeyedArchiver& coder) const {
        coder.encode("mId", mId);
        coder.encode("uid", uid);
        coder.encode("roleFid", roleFid);
        coder.encode("roleId", roleId);
        coder.encode("ctime", ctime);
        coder.encode("isdel", isdel);
    }
    // No field is required, so this accepts a record even when it has none of these keys.
    static std::optional<Role> initWithCoder(const KeyedUnarchiver& coder) {
        Role r;
        r.mId = coder.decodeString("mId");
        r.uid = coder.decodeString("uid");
        r.roleFid = coder.decodeString("roleFid");
        r.roleId = coder.decodeString("roleId");
        r.ctime = coder.decodeString("ctime");
        r.isdel = coder.decodeString("isdel");
        return r;
    }
};

// A record with every kind of keyed value, including nested records.
struct Sample {
    int64_t count = 0;
    uint64_t big = 0;
    double ratio = 0;
    bool flag = false;
    std::vector<uint8_t> blob;
    nlohmann::json extra;
    std::optional<Role> role;
    std::vector<Role> roles;
    bool operator==(const Sample&) const = default;

    void encodeWithCoder(KeyedArchiver& coder) const {
        coder.encode("count", count);
        coder.encode("big", big);
        coder.encode("ratio", ratio);
        coder.encode("flag", flag);
        coder.encodeData("blob", blob);
        coder.encodeJson("extra", extra);
        coder.encodeObject("role", role);
        coder.encodeObjects("roles", roles);
    }
    static std::optional<Sample> initWithCoder(const KeyedUnarchiver& coder) {
        Sample s;
        // Without count the whole record is refused. The fields after it may be missing or of the
        // wrong type and then just fall back to a default or stay absent.
        auto count = coder.decodeInt64("count");
        if (!count)
            return std::nullopt; // a required value
        s.count = *count;
        s.big = coder.decodeUInt64("big").value_or(0);
        s.ratio = coder.decodeDouble("ratio").value_or(0);
        s.flag = coder.decodeBool("flag").value_or(false);
        s.blob = coder.decodeData("blob").value_or(std::vector<uint8_t>{});
        s.extra = coder.decodeJson("extra").value_or(nullptr);
        s.role = coder.decodeObject<Role>("role");
        s.roles = coder.decodeObjects<Role>("roles").value_or(std::vector<Role>{});
        return s;
    }
};

TEST(KeyedArchive, JsonValuesRoundTrip) {
    nlohmann::json value = {
        {"text", "中文 \xF0\x9F\x98\x80"},
        {"zero", 0},
        {"zeroText", "0"},
        {"twoPointZero", 2.0},
        {"negative", INT64_MIN},
        {"huge", UINT64_MAX},
        {"flag", false},
        {"none", nullptr},
        {"bytes", nlohmann::json::binary({0, 1, 255})},
        {"list", {1, "a", nlohmann::json::array(), nlohmann::json::object(), {{"k", {true}}}}},
    };
    auto back = KeyedArchive::unarchiveJson(KeyedArchive::archivedData(value));
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(*back, value);
    // The comparison above treats 2 and 2.0 as equal, so the kept type is checked separately.
    EXPECT_TRUE((*back)["twoPointZero"].is_number_float());
    EXPECT_TRUE((*back)["zeroText"].is_string());
    EXPECT_TRUE((*back)["bytes"].is_binary());

    // Plain JSON has no way to write NaN, so the archive must carry it in a form of its own; isnan
    // is needed because NaN never equals itself.
    auto nan = KeyedArchive::unarchiveJson(KeyedArchive::archivedData(std::nan("")));
    ASSERT_TRUE(nan.ok());
    EXPECT_TRUE(std::isnan(nan->get<double>()));
}

TEST(KeyedArchive, RecordsRoundTripWithAbsentFieldsStayingAbsent) {
    // The last record has no fields set and still has to count as an element.
    std::vector<Role> roles = {{"1", "7", "0", "10", "1600000000", "0"}, {"2", "7", "10", "11", std::nullopt, "0"}, {}};
    auto back = KeyedArchive::unarchiveArray<Role>(KeyedArchive::archivedData(roles));
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(*back, roles);
    EXPECT_FALSE((*back)[1].ctime.has_value());

    // Values follow Sample's declaration order, from count to roles, so a member added in the
    // middle shifts them.
    Sample sample{-5, UINT64_MAX, -0.5, true, {9, 8}, {{"a", {1, 2}}}, Role{"r", {}, {}, {}, {}, {}}, roles};
    auto single = KeyedArchive::unarchive<Sample>(KeyedArchive::archivedData(sample));
    ASSERT_TRUE(single.ok()) << single.error().message;
    EXPECT_EQ(*single, sample);
}

TEST(KeyedArchive, WrongTypeDecodesAsAbsent) {
    KeyedArchiver coder;
    coder.encode("n", int64_t{5});
    coder.encode("s", "5");
    coder.encode("neg", int64_t{-1});
    KeyedUnarchiver reader(coder.values());
    EXPECT_EQ(reader.decodeString("n"), std::nullopt);
    EXPECT_EQ(reader.decodeInt64("s"), std::nullopt);
    EXPECT_EQ(reader.decodeBool("n"), std::nullopt);
    EXPECT_EQ(reader.decodeData("s"), std::nullopt);
    EXPECT_EQ(reader.decodeUInt64("neg"), std::nullopt);
    // An integer may be read as a double; it is the one conversion these checks allow.
    EXPECT_EQ(reader.decodeDouble("n"), 5.0);
    EXPECT_FALSE(reader.decodeObject<Role>("n").has_value());
    EXPECT_FALSE(reader.containsValueForKey("missing"));
}

TEST(KeyedArchive, GarbageGivesAnError) {
    // The rows break one layer after another: the text itself, the $archiver name, the $version
    // (another number, then text), the $root, and at last the tagged values. A tagged value is an
    // object whose single key names its type, so {"int":"5"} fails on its content, two tags at
    // once fail, and an unknown tag inside an array spoils the entire archive.
    const char* archives[] = {
        "",
        "not json",
        "{}",
        "[1,2]",
        R"({"$archiver":"Other","$version":1,"$root":{"null":null}})",
        R"({"$archiver":"QuilloryKeyedArchive","$version":2,"$root":{"null":null}})",
        R"({"$archiver":"QuilloryKeyedArchive","$version":"1","$root":{"null":null}})",
        R"({"$archiver":"QuilloryKeyedArchive","$version":1})",
        R"({"$archiver":"QuilloryKeyedArchive","$version":1,"$root":5})",
        R"({"$archiver":"QuilloryKeyedArchive","$version":1,"$root":{"int":"5"}})",
        R"({"$archiver":"QuilloryKeyedArchive","$version":1,"$root":{"int":1.5}})",
        R"({"$archiver":"QuilloryKeyedArchive","$version":1,"$root":{"data":"@@@@"}})",
        R"({"$archiver":"QuilloryKeyedArchive","$version":1,"$root":{"string":"a","int":1}})",
        R"({"$archiver":"QuilloryKeyedArchive","$version":1,"$root":{"array":[{"int":1},{"oops":1}]}})",
        R"({"$archiver":"QuilloryKeyedArchive","$version":1,"$root":{"dict":{"a":{"double":"x"}}}})",
    };
    for (const char* text : archives) {
        SCOPED_TRACE(text);
        auto bytes = bytesOf(text);
        EXPECT_FALSE(KeyedArchive::unarchiveJson(bytes).ok());
        EXPECT_FALSE(KeyedArchive::unarchiveArray<Role>(bytes).ok());
        EXPECT_FALSE(KeyedArchive::unarchive<Sample>(bytes).ok());
    }
    // Well-formed archives that hold something else than the reader wants.
    auto dict = KeyedArchive::archivedData(nlohmann::json{{"a", 1}});
    EXPECT_FALSE(KeyedArchive::unarchiveArray<Role>(dict).ok());
    EXPECT_FALSE(KeyedArchive::unarchive<Sample>(KeyedArchive::archivedData(Role{})).ok()); // no "count"
    // The outer array is right, but its elements are numbers and not records.
    EXPECT_FALSE(KeyedArchive::unarchiveArray<Role>(KeyedArchive::archivedData(nlohmann::json{1, 2})).ok());
}

TEST(KeyedArchive, EveryTruncationOrFlippedByteFailsCleanlyOrReadsWhole) {
    Sample sample{3, 4, 0.5, true, {1, 2, 3}, {{"k", "v"}}, Role{"a", "b", {}, {}, {}, {}}, {Role{}}};
    auto bytes = KeyedArchive::archivedData(sample);
    // n runs from 0 to one less than the size, so each proper prefix is tried. All must fail,
    // which means the archive may not end in bytes the reader can do without.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        EXPECT_FALSE(KeyedArchive::unarchive<Sample>(cut).ok()) << n;
        std::vector<uint8_t> flipped = bytes;
        // XOR with a nonzero value never gives the same byte back: a quote, 0x22, becomes 0x78,
        // the letter x.
        flipped[n] ^= 0x5A;
        (void)KeyedArchive::unarchive<Sample>(flipped); // must not crash; either outcome is fine
    }
}

} // namespace
