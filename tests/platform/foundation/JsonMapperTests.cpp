// JsonMapper: key order and key paths, the coercions per member type, nested records, arrays and the way back.
#include "foundation/JsonMapper.h"

#include <gtest/gtest.h>

namespace {

// Exercises the mapper that fills C++ records from JSON and writes them back. Each record type
// offers a static table pairing its members with one or more key paths; reading takes the first
// path that holds a value, coerces that value to the member's type, and leaves the member at its
// initial value when it cannot. Member carries the field kinds under test, and Role serves as the
// nested record. The tests parse short texts, compare the result with an expected record, and
// finally send a filled record out to JSON and back.
struct Role {
    std::optional<std::string> mId;
    std::optional<std::string> roleId;
    bool operator==(const Role&) const = default;
    static const JsonMapper<Role>& keyTable() {
        // Built once, on the first call, and shared after that. A JSON key need not match its
        // member: mId is read from "id".
        static const JsonMapper<Role> table{
            {&Role::mId, {"id"}},
            {&Role::roleId, {"role_id"}},
        };
        return table;
    }
};

enum class Gender : uint64_t { Unknown = 0, Male = 1, Female = 2 };

// The initial values are part of what is tested: a missing or unusable JSON value must leave them
// as they are.
struct Member {
    int32_t uid = 0;
    std::optional<std::string> phone;
    std::optional<std::string> avatarUrl;
    std::optional<std::string> officialUid;
    std::string brokerage;
    int64_t msgid = 0;
    uint64_t status = 0;
    Gender gender = Gender::Unknown;
    bool isWorkOpen = false;
    double longitude = 0;
    float ratio = 0;
    nlohmann::json content;
    std::optional<std::vector<Role>> roles;
    std::vector<std::shared_ptr<Role>> sharedRoles;
    Role mainRole;
    std::vector<std::string> tags;
    // Written by hand because a defaulted comparison would compare the shared_ptr addresses, which
    // differ between records that were read separately.
    bool operator==(const Member& o) const {
        auto sameShared = [](const auto& a, const auto& b) {
            if (a.size() != b.size())
                return false;
            // A null pointer makes the lists unequal, even against another null.
            for (size_t i = 0; i < a.size(); ++i)
                if (!a[i] || !b[i] || !(*a[i] == *b[i]))
                    return false;
            return true;
        };
        return uid == o.uid && phone == o.phone && avatarUrl == o.avatarUrl && officialUid == o.officialUid &&
               brokerage == o.brokerage && msgid == o.msgid && status == o.status && gender == o.gender &&
               isWorkOpen == o.isWorkOpen && longitude == o.longitude && ratio == o.ratio && content == o.content &&
               roles == o.roles && sameShared(sharedRoles, o.sharedRoles) && mainRole == o.mainRole && tags == o.tags;
    }

    static const JsonMapper<Member>& keyTable() {
        // Order within a key list matters: reading tries the paths from left to right, and writing
        // uses the first. content and content.longitude overlap, so one JSON object feeds two
        // members.
        static const JsonMapper<Member> table{
            {&Member::uid, {"uid"}},
            {&Member::phone, {"tel"}},
            {&Member::avatarUrl, {"user_info.avatar_url", "avatar_url"}},
            {&Member::officialUid, {"user_info.official_kf.uid", "official_kf.uid"}},
            {&Member::brokerage, {"user_info.brokerage", "brokerage"}},
            {&Member::msgid, {"msgid"}},
            {&Member::status, {"status"}},
            {&Member::gender, {"gender"}},
            {&Member::isWorkOpen, {"work_task_state"}},
            {&Member::longitude, {"content.longitude"}},
            {&Member::ratio, {"ratio"}},
            {&Member::content, {"content"}},
            {&Member::roles, {"user_info.user_profession", "user_profession"}},
            {&Member::sharedRoles, {"shared"}},
            {&Member::mainRole, {"main_role"}},
            {&Member::tags, {"tags"}},
        };
        return table;
    }
};

Member read(const char* text) {
    auto member = Member::keyTable().fromJson(nlohmann::json::parse(text));
    EXPECT_TRUE(member.has_value()) << text;
    return member.value_or(Member{});
}

TEST(JsonMapper, FirstPresentKeyWins) {
    // Each row states all three members, so a value landing in the wrong one shows up. With uid 77
    // under user_info.official_kf and "8" under the top-level official_kf, the nested one wins and
    // becomes the text "77".
    struct Case {
        const char* json;
        std::optional<std::string> avatar;
        std::optional<std::string> officialUid;
        std::string brokerage;
    } cases[] = {
        {R"({"user_info":{"avatar_url":"in"},"avatar_url":"top"})", "in", std::nullopt, ""},
        {R"({"user_info":{},"avatar_url":"top","brokerage":"9"})", "top", std::nullopt, "9"},
        {R"({"user_info":{"avatar_url":null},"avatar_url":"top"})", "top", std::nullopt, ""}, // null is absent
        {R"({"user_info":"not an object","avatar_url":"top"})", "top", std::nullopt, ""},
        {R"({"user_info":{"official_kf":{"uid":77}},"official_kf":{"uid":"8"}})", std::nullopt, "77", ""},
        {R"({"official_kf":{"uid":"8"}})", std::nullopt, "8", ""},
        // A present value of the wrong type wins and leaves the field at its initial value.
        {R"({"user_info":{"brokerage":{}},"brokerage":"9"})", std::nullopt, std::nullopt, ""},
        {R"({"unknown":1,"user_info":{"unknown":[]}})", std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Member m = read(c.json);
        EXPECT_EQ(m.avatarUrl, c.avatar);
        EXPECT_EQ(m.officialUid, c.officialUid);
        EXPECT_EQ(m.brokerage, c.brokerage);
    }
}

TEST(JsonMapper, TopLevelKeyIsNotSearchedInsideNestedObjects) {
    // The table lists plain "uid" and "tel", so the same names one level down are not found.
    Member m = read(R"({"user_info":{"uid":5,"tel":"1"}})");
    EXPECT_EQ(m.uid, 0);
    EXPECT_EQ(m.phone, std::nullopt);
}

// Each row: one JSON member text and the field it must produce (checked against a default Member otherwise).
TEST(JsonMapper, CoercionPerMemberType) {
    struct Case {
        const char* json;
        // Edits a default Member into the expected one; an empty body means the record must come
        // out unchanged.
        std::function<void(Member&)> expect;
    };
    // Fractions are cut off, so 12.9 and "12.5" both give 12. A number outside the member's range
    // is refused rather than wrapped or clamped: 2147483648 is one above INT32_MAX and leaves uid
    // at 0.
    Case cases[] = {
        {R"({"uid":"2147483647"})", [](Member& m) { m.uid = INT32_MAX; }},
        {R"({"uid":2147483648})", [](Member&) {}},
        {R"({"uid":"-2147483649"})", [](Member&) {}},
        {R"({"uid":1e300})", [](Member&) {}},
        {R"({"uid":12.9})", [](Member& m) { m.uid = 12; }},
        {R"({"uid":"12.5"})", [](Member& m) { m.uid = 12; }},
        {R"({"uid":"abc"})", [](Member&) {}},
        {R"({"uid":true})", [](Member&) {}},
        {R"({"msgid":9223372036854775807})", [](Member& m) { m.msgid = INT64_MAX; }},
        {R"({"msgid":"9223372036854775807"})", [](Member& m) { m.msgid = INT64_MAX; }},
        {R"({"msgid":9223372036854775808})", [](Member&) {}},
        {R"({"msgid":"99999999999999999999999"})", [](Member&) {}},
        {R"({"status":18446744073709551615})", [](Member& m) { m.status = UINT64_MAX; }},
        {R"({"status":-1})", [](Member&) {}},
        {R"({"gender":"2"})", [](Member& m) { m.gender = Gender::Female; }},
        {R"({"tel":13800000000})", [](Member& m) { m.phone = "13800000000"; }},
        {R"({"tel":12.0})", [](Member& m) { m.phone = "12"; }},
        {R"({"tel":0.5})", [](Member& m) { m.phone = "0.5"; }},
        {R"({"tel":"00"})", [](Member& m) { m.phone = "00"; }},
        {R"({"tel":true})", [](Member&) {}},
        {R"({"tel":["1"]})", [](Member&) {}},
        {R"({"work_task_state":1})", [](Member& m) { m.isWorkOpen = true; }},
        {R"({"work_task_state":"1"})", [](Member& m) { m.isWorkOpen = true; }},
        {R"({"work_task_state":"true"})", [](Member& m) { m.isWorkOpen = true; }},
        {R"({"work_task_state":true})", [](Member& m) { m.isWorkOpen = true; }},
        {R"({"work_task_state":"0"})", [](Member&) {}},
        {R"({"work_task_state":"maybe"})", [](Member&) {}},
        {R"({"ratio":1.5})", [](Member& m) { m.ratio = 1.5f; }},
        {R"({"ratio":1e300})", [](Member&) {}}, // beyond a float: left alone rather than overflowing
        {R"({"content":{"longitude":"121.5","type":3}})",
         [](Member& m) {
             // The path into content coerces the text to a double, while content itself keeps the
             // text as it came.
             m.longitude = 121.5;
             m.content = {{"longitude", "121.5"}, {"type", 3}};
         }},
        {R"({"content":"text"})", [](Member& m) { m.content = "text"; }},
        {R"({"tags":["a",1,null,{}]})",
         [](Member& m) {
             // The number 1 becomes "1"; null and {} cannot become text and are dropped, so two of
             // four elements remain.
             m.tags = {"a", "1"};
         }},
        {R"({"tags":"a"})", [](Member&) {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.json);
        Member expected;
        c.expect(expected);
        EXPECT_TRUE(read(c.json) == expected);
    }
}

TEST(JsonMapper, NestedRecordsAndArraysOfRecords) {
    // The text among the four array elements is skipped, not kept as an empty record, so the role
    // with "30" lands at index 2. "mId" is a member name and not a JSON key in the table, so it is
    // ignored.
    Member m = read(R"({
        "user_info": {"user_profession": [
            {"id": "1", "role_id": "10", "mId": "ignored"},
            {"id": 2},
            "not an object",
            {"role_id": "30"}
        ]},
        "shared": [{"id": "s"}],
        "main_role": {"id": "m", "role_id": 5}
    })");
    ASSERT_TRUE(m.roles.has_value());
    ASSERT_EQ(m.roles->size(), 3u);
    EXPECT_EQ((*m.roles)[0], (Role{"1", "10"}));
    EXPECT_EQ((*m.roles)[1], (Role{"2", std::nullopt}));
    EXPECT_EQ((*m.roles)[2], (Role{std::nullopt, "30"}));
    ASSERT_EQ(m.sharedRoles.size(), 1u);
    EXPECT_EQ(*m.sharedRoles[0], (Role{"s", std::nullopt}));
    EXPECT_EQ(m.mainRole, (Role{"m", "5"}));

    // A wrong type leaves the optional list absent, but an empty array makes it present and empty.
    EXPECT_FALSE(read(R"({"user_profession": {}})").roles.has_value());
    EXPECT_EQ(read(R"({"user_profession": []})").roles, std::vector<Role>{});
}

TEST(JsonMapper, OnlyObjectsMakeRecords) {
    for (const char* text : {"[]", "\"x\"", "null", "1", "true"})
        EXPECT_FALSE(Member::keyTable().fromJson(nlohmann::json::parse(text)).has_value()) << text;
    // The 3 is dropped, so "b" moves up to index 1.
    auto roles = Role::keyTable().arrayFromJson(nlohmann::json::parse(R"([{"id":"a"}, 3, {"id":"b"}])"));
    ASSERT_EQ(roles.size(), 2u);
    EXPECT_EQ(roles[1].mId, "b");
    EXPECT_TRUE(Role::keyTable().arrayFromJson(nlohmann::json::object()).empty());
}

TEST(JsonMapper, ToJsonUsesFirstKeysAndReadsBackTheSame) {
    Member m;
    m.uid = 123;
    m.avatarUrl = "a.png";
    m.officialUid = "9";
    m.brokerage = "1.50";
    // Both 64-bit extremes must come back exactly; INT64_MIN would survive a detour through
    // double, but UINT64_MAX below would not.
    m.msgid = INT64_MIN;
    m.status = UINT64_MAX;
    m.gender = Gender::Male;
    m.isWorkOpen = true;
    // 0.25 and 121.5 are exact in binary, so the comparison at the end needs no tolerance.
    m.ratio = 0.25f;
    m.longitude = 121.5;
    // The longitude here must equal m.longitude, since both are written to the same place and read
    // back from it.
    m.content = {{"type", 3}, {"longitude", 121.5}};
    m.roles = std::vector<Role>{{"1", "10"}, {std::nullopt, "20"}};
    m.sharedRoles = {std::make_shared<Role>(Role{"s", "t"})};
    m.mainRole = {"m", std::nullopt};
    m.tags = {"x"};

    nlohmann::json j = Member::keyTable().toJson(m);
    // On a non-const value, operator[] adds a null for a missing key, so a wrong path fails the
    // comparison instead of being undefined. Absence is checked with contains for the same reason.
    EXPECT_EQ(j["user_info"]["avatar_url"], "a.png");
    EXPECT_EQ(j["user_info"]["official_kf"]["uid"], "9");
    EXPECT_FALSE(j.contains("tel"));    // absent optional left out
    EXPECT_EQ(j["content"], m.content); // the dictionary and the path into it share one object
    EXPECT_FALSE(j["user_info"]["user_profession"][1].contains("id"));
    EXPECT_TRUE(read(j.dump().c_str()) == m);
}

} // namespace
