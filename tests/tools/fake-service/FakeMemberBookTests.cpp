// The member book over frames with the repository's fixtures: account answers carry the book, withdrawals lower the
// balance and add a record (and are refused for an unbound account, a bad or too large amount), payout binding,
// paged records computed at answer time, inviter codes, feedback and the version switch.
#include "fake-service/core/FakeMember.h"
#include "fake-service/core/FakeMemberBook.h"
#include "fake-service/core/FakeMessaging.h"
#include "fake-service/core/FakeService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using fakeservice::FakeMember;
using fakeservice::FakeMemberBook;

namespace {

// Each test gets its own service, fixtures and book on a pinned clock, and speaks to them over
// real member connections. The fields are destroyed in reverse order, so the signed-in members go
// first, then the book, then the messaging and service it was built on.
class MemberBook : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal check in SetUp also skips the test body, so a missing variable ends the test
        // here instead of building a string from a null pointer.
        const char* source = std::getenv("QUILLORY_SOURCE_DIR");
        ASSERT_TRUE(source);
        service = fakeservice::FakeService::start();
        ASSERT_TRUE(service);
        messaging = std::make_unique<fakeservice::FakeMessaging>(*service);
        messaging->loadFixtureFolder(std::string(source) + "/resources/fake-service", nullptr, "http://pics");
        book = std::make_unique<FakeMemberBook>(*service, *messaging);
        // 2026-12-30 14:00 local time, a Wednesday.
        std::tm local{};
        // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026. The -1
        // below lets mktime work out daylight saving itself.
        local.tm_year = 126;
        local.tm_mon = 11;
        local.tm_mday = 30;
        local.tm_hour = 14;
        local.tm_isdst = -1;
        nowTime = std::int64_t(std::mktime(&local));
        // The clock reads nowTime at each call, so a test moves the book's time just by changing
        // that field.
        book->setClock([this] { return nowTime; });
        book->reset();
    }
    // Signs a member in at first use and keeps the connection, so later calls for the same uid go
    // over the same one.
    FakeMember& as(std::int64_t uid) {
        auto& slot = members[uid];
        if (!slot)
            slot = FakeMember::signIn(service->port(), uid);
        EXPECT_TRUE(slot);
        return *slot;
    }
    // A call without an answer comes back as a null value, which then fails the comparisons on it.
    nlohmann::json call(std::int64_t uid, const std::string& method,
                        const nlohmann::json& params = nlohmann::json::object()) {
        auto envelope = as(uid).call(method, params);
        return envelope ? *envelope : nlohmann::json();
    }
    // The lookups run on a temporary that may be changed, so a missing answer gives null here
    // rather than an exception.
    nlohmann::json info(std::int64_t uid) { return call(uid, "qly.member.getUserInfo")["data"]["user_info"]; }

    std::unique_ptr<fakeservice::FakeService> service;
    std::unique_ptr<fakeservice::FakeMessaging> messaging;
    std::unique_ptr<FakeMemberBook> book;
    std::map<std::int64_t, std::unique_ptr<FakeMember>> members;
    std::int64_t nowTime = 0;
};

TEST_F(MemberBook, AccountAnswersCarryEachMembersBook) {
    const nlohmann::json verified = info(10001);
    EXPECT_EQ(verified["brokerage"], "128.50");
    EXPECT_EQ(verified["brokerage_withdrawal"], "123.45");
    EXPECT_EQ(verified["ali_payment_name"], "王师傅");
    // Uids inside the profile are strings, and "0" stands for no inviter, as the fresh member
    // below shows.
    EXPECT_EQ(verified["inviter_uid"], "10004");
    EXPECT_EQ(verified["is_attestation"], 1);
    EXPECT_EQ(verified["true_name"], "王师傅") << "the relaying members' own fields stay";
    EXPECT_TRUE(verified.contains("official_kf"));

    const nlohmann::json fresh = info(10002);
    EXPECT_EQ(fresh["ali_payment_name"], "");
    EXPECT_EQ(fresh["inviter_uid"], "0");
    // Registration is relative to the book's clock: two days, or 172800 seconds, before nowTime,
    // sent as a decimal string.
    EXPECT_EQ(fresh["reg_time"], std::to_string(nowTime - 2 * 86400));
    EXPECT_EQ(fresh["brokerage_withdrawal"], "0.00");
    EXPECT_EQ(info(10004)["is_employee"], 1);

    // The sign-in answer is made out the same way, chosen by the phone.
    auto signIn = call(10003, "qly.login.userApp", {{"phone", "13600000000"}, {"smscode", "1357"}});
    // The connection belongs to 10003 but the phone is 10004's, so an answer made out for the
    // caller would fail here.
    EXPECT_EQ(signIn["data"]["uid"], 10004);
    EXPECT_EQ(signIn["data"]["user_info"]["is_employee"], 1);

    // A field set this way goes out in the type it was given, the number 5 and not "5.00". Null
    // takes the field out of the answer altogether.
    book->setProfileField(10001, "brokerage_withdrawal", 5);
    book->setProfileField(10001, "official_kf", nullptr);
    EXPECT_EQ(info(10001)["brokerage_withdrawal"], 5);
    EXPECT_FALSE(info(10001).contains("official_kf"));
}

TEST_F(MemberBook, WithdrawalsLowerTheBalanceAddARecordAndRefuseWhatTheyMust) {
    struct Case {
        std::int64_t uid;
        const char* amount;
        const char* message; // nullptr: accepted
    } cases[] = {
        {10002, "1.00", "请先绑定支付宝账号"},
        {10001, "", "提现金额格式错误"},
        {10001, ".", "提现金额格式错误"},
        {10001, "0.", "提现金额必须大于0"},
        {10001, "0.009", "提现金额格式错误"},
        {10001, "abc", "提现金额格式错误"},
        {10001, "1e3", "提现金额格式错误"},
        {10001, "123.46", "提现金额不能大于可提现金额"},
        {10001, "0.01", nullptr},
        {10001, "123.44", nullptr},
        {10001, "0.01", "提现金额不能大于可提现金额"},
    };
    // The order of the cases matters, since they share one book. From 123.45, one cent too much is
    // refused, 0.01 leaves 123.44, taking that leaves 0.00, and the last 0.01 is refused. Member
    // 10002 also has a zero balance, yet gets the binding message, so binding is checked before
    // the balance. "0." is well formed but zero, while a third decimal as in "0.009" is a format
    // error and is not rounded.
    for (const Case& c : cases) {
        const auto answer = call(c.uid, "qly.UserData.userWithdraw", {{"way", "2"}, {"amount", c.amount}});
        if (c.message) {
            EXPECT_EQ(answer["code"], "1") << c.amount;
            EXPECT_EQ(answer["msg"], c.message) << c.amount;
        } else {
            EXPECT_EQ(answer["code"], "0") << c.amount;
        }
    }
    EXPECT_EQ(info(10001)["brokerage_withdrawal"], "0.00");
    const auto list = call(10001, "qly.UserData.getUserWithdrawalList", {{"current", "1"}, {"rowCount", "20"}});
    // The 23 seeded records and the two new ones make 25, so the first page is full.
    ASSERT_EQ(list["data"]["list"].size(), 20u);
    // Both withdrawals carry the same second because the clock stands still, so the later one must
    // come first by its place in the book, not by its time.
    EXPECT_EQ(list["data"]["list"][0]["amount"], "123.44");
    EXPECT_EQ(list["data"]["list"][0]["state"], 0);
    EXPECT_EQ(list["data"]["list"][0]["ctime"], std::to_string(nowTime));
    EXPECT_EQ(list["data"]["list"][1]["amount"], "0.01");
    // The reward list reports the same balance under another name, so it has to follow the
    // withdrawals too.
    EXPECT_EQ(call(10001, "qly.UserData.getUserRewardList")["data"]["info"]["overage"], "0.00");
}

TEST_F(MemberBook, RecordsArePagedWithTimesComputedWhenAsked) {
    auto pageOf = [&](const char* method, const char* current) {
        return call(10001, method, {{"current", current}, {"rowCount", "20"}})["data"]["list"];
    };
    const auto first = pageOf("qly.UserData.getUserWithdrawalList", "1");
    const auto second = pageOf("qly.UserData.getUserWithdrawalList", "2");
    ASSERT_EQ(first.size(), 20u);
    ASSERT_EQ(second.size(), 3u);
    std::tm local{};
    std::time_t t = std::time_t(nowTime);
    localtime_r(&t, &local);
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    // Start of the pinned day in local time, normally 50400 seconds before 14:00. It stays fixed
    // when nowTime moves later in the test.
    const std::int64_t midnight = std::mktime(&local);
    auto ctime = [](const nlohmann::json& row) { return std::stoll(row["ctime"].get<std::string>()); };
    EXPECT_GE(ctime(first[0]), midnight) << "today";
    EXPECT_LE(ctime(first[0]), nowTime);
    // Row 5 must fall within the 86400 seconds before midnight, which the next check bounds from
    // below.
    EXPECT_LT(ctime(first[5]), midnight) << "yesterday";
    EXPECT_GE(ctime(first[5]), midnight - 86400);
    EXPECT_LT(ctime(second[2]), midnight - 30 * 86400) << "older";
    nowTime += 86400; // a day later the seeded records still stand today, yesterday and so on
    // The new day begins at midnight + 86400. A time stored at seeding would be no later than
    // 14:00 of the old day and would fail this.
    EXPECT_GE(ctime(pageOf("qly.UserData.getUserWithdrawalList", "1")[0]), midnight + 86400);

    // Two full pages and 5 rows on the third make 45 seeded rewards.
    EXPECT_EQ(pageOf("qly.UserData.getUserRewardList", "3").size(), 5u);
    EXPECT_EQ(pageOf("qly.UserData.getUserRewardList", "0").size(), 20u) << "page 0 counts as 1";
    EXPECT_TRUE(call(10002, "qly.UserData.getUserRewardList")["data"]["list"].empty());
}

TEST_F(MemberBook, PayoutBindingAndInviterCodes) {
    // A name of one space counts as missing.
    EXPECT_EQ(call(10002, "qly.UserData.bindingAlipay", {{"alipay_name", " "}, {"alipay_account", "x"}})["msg"],
              "请输入姓名");
    EXPECT_EQ(
        call(10002, "qly.UserData.bindingAlipay", {{"alipay_name", "李师傅"}, {"alipay_account", "li@ex.cn"}})["code"],
        "0");
    // The binding is checked twice, in the book itself and in the profile answer made from it.
    EXPECT_EQ(book->entry(10002).payoutAccount, "li@ex.cn");
    EXPECT_EQ(info(10002)["ali_payment_account"], "li@ex.cn");

    struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        {"", "邀请码不存在"},     {"QLY 10001", "邀请码不存在"},    {"QLY10002", "不能绑定自己的邀请码"},
        {"QLY10001", "绑定成功"}, {"QLY10004", "您已绑定过邀请人"},
    };
    // The cases run in order on one member: the refused codes must leave 10002 unbound, so that
    // QLY10001 still succeeds and only then QLY10004 meets an existing inviter. A space inside the
    // code is not skipped.
    for (const Case& c : cases)
        EXPECT_EQ(call(10002, "qly.member.setMyInviterCode", {{"invite_code", c.code}})["msg"], c.message) << c.code;
    EXPECT_EQ(info(10002)["inviter_uid"], "10001") << "the inviter's uid, not the code";
}

TEST_F(MemberBook, FeedbackAndVersion) {
    const std::string longNote(2001, 'a');
    EXPECT_EQ(call(10001, "qly.member.addFeedback", {{"type", "5"}, {"note", "x"}})["code"], "1");
    EXPECT_EQ(call(10001, "qly.member.addFeedback", {{"type", "1"}, {"note", longNote}})["code"], "1");
    // Pictures are a comma-separated list of web addresses; plain words in it refuse the whole
    // feedback.
    EXPECT_EQ(call(10001, "qly.member.addFeedback", {{"type", "1"}, {"note", "x"}, {"pic", "a,b"}})["code"], "1");
    EXPECT_EQ(call(10001, "qly.member.addFeedback",
                   {{"type", "0"}, {"note", "很好"}, {"pic", "http://a/1.jpg,http://a/2.jpg"}})["code"],
              "0");
    // The three refused calls must leave nothing behind, so the accepted one is the only entry.
    ASSERT_EQ(book->feedback().size(), 1u);
    EXPECT_EQ(book->feedback()[0]["pic"], "http://a/1.jpg,http://a/2.jpg");

    EXPECT_EQ(call(10001, "user.soft.getNewVersion")["data"]["is_renewal"], 0);
    // The number set here goes out unchanged as is_renewal.
    book->setVersion(2);
    EXPECT_EQ(call(10001, "user.soft.getNewVersion")["data"]["is_renewal"], 2);
    // The failure answer carries the number 500 as its code, unlike the string codes "0" and "1"
    // of the book's own answers.
    book->failNext("user.soft.getNewVersion", 1);
    EXPECT_EQ(call(10001, "user.soft.getNewVersion")["code"], 500);
}

} // namespace
