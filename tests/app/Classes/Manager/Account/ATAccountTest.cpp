// The account record's key table, and the seller record's.
#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATAccountSellerItem.h"

#include <gtest/gtest.h>

namespace {

TEST(ATAccount, KeyTableReadsUserInfoFirstThenTopLevel) {
    auto data = nlohmann::json::parse(R"({
    "uid": 42, "session_token": "tok", "tel": 13800000000,
    "brokerage": "top", "true_name": "top name",
    "user_info": {"uid": 99, "true_name": "inner name", "profession_state": "2",
                  "official_kf": {"uid": "8000000001", "gid": "77", "nickname": "客服", "image": "i", "contact_tel": "t"},
                  "user_profession": [{"id": "1", "role_id": "12", "mId": "ignored"}, {"id": "2"}, 5]}
  })");
    auto a = ATAccount::accountWithJson(data);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->uid, 42);
    EXPECT_EQ(a->sessionId, "tok");
    EXPECT_EQ(a->phone, "13800000000");
    EXPECT_EQ(a->nickName, "inner name");
    EXPECT_EQ(a->brokerage, "top");
    EXPECT_EQ(a->professionStatus, 2);
    EXPECT_EQ(a->officialUid, "8000000001");
    EXPECT_EQ(a->officialName, "客服");
    ASSERT_TRUE(a->userProfessionList);
    ASSERT_EQ(a->userProfessionList->size(), 2u);
    EXPECT_EQ((*a->userProfessionList)[0].mId, "1");
    EXPECT_FALSE((*a->userProfessionList)[1].roleId.has_value());
    EXPECT_EQ(a->loginTime, 0);

    auto inner = ATAccount::accountWithJson(nlohmann::json::parse(R"({"user_info": {"uid": 5}})"));
    EXPECT_EQ(inner->uid, 0);
    auto top = ATAccount::accountWithJson(nlohmann::json::parse(R"({"official_kf": {"uid": "3"}, "isLogin": 1})"));
    EXPECT_EQ(top->officialUid, "3");
    EXPECT_EQ(top->isLogin, 0);
    EXPECT_EQ(ATAccount::accountWithJson(nlohmann::json::array()), nullptr);
    EXPECT_EQ(ATAccount::accountWithJson(nullptr), nullptr);
    EXPECT_EQ(ATAccount::binding().schema().columns.size(), 34u);
    EXPECT_EQ(ATAccount::profileColumns().size(), 31u);
}

TEST(ATAccountSellerItem, ReadsSellerIdOnly) {
    const auto& table = ATAccountSellerItem::keyTable();
    EXPECT_EQ(table.fromJson(nlohmann::json::parse(R"({"seller_id": "S-1", "uid": 3})"))->sellerId, "S-1");
    EXPECT_EQ(table.fromJson(nlohmann::json::parse(R"({"seller_id": 12})"))->sellerId, "12");
    EXPECT_EQ(table.fromJson(nlohmann::json::parse(R"({"sellerId": "x"})"))->sellerId, std::nullopt);
    EXPECT_EQ(table.fromJson(nlohmann::json::parse("[1]")), std::nullopt);
    EXPECT_EQ(table.toJson(ATAccountSellerItem{"S-1"}), nlohmann::json::parse(R"({"seller_id": "S-1"})"));
}

} // namespace
