// FakeMemberBook: the service's book of each member's wallet and profile for tests and local runs, on top of a
// FakeService and the relaying members of FakeMessaging, answering per member (the member is the connection's uid).
//
// The book keeps, per member: the bonus totals in cents (all bonuses, withdrawn, available), the bound payout
// account (holder name and account), the inviter, the invite code, the registration time, the staff and real-name
// flags, the counters, the withdrawal records and the prize records. Three members are seeded:
//   10001 (13800000000)  verified, payout account bound, an inviter, 128.50 in all and 123.45 to withdraw,
//                        23 withdrawals (today, yesterday, earlier this week and older) and 45 prize records;
//   10002 (13900000000)  a new member registered two days ago: nothing bound, no inviter, no money, no records;
//   10004 (13600000000)  a staff member, verified, nothing bound.
// Any other member gets an empty entry on first use, registered then.
//
// Methods answered (data as the app reads it):
//   "qly.login.userApp", "qly.member.getUserInfo"  FakeMessaging's answer with the book's fields in "user_info"
//   "qly.UserData.userWithdraw"        "way", "amount": refuses an unbound account, an amount that is not a
//                                      decimal of at most two places above 0, and one above the available amount;
//                                      else lowers the balance and adds a record (state 0) on top
//   "qly.UserData.bindingAlipay"       "alipay_name", "alipay_account", both required
//   "qly.UserData.getUserWithdrawalList"  {"list"} paged by "current" / "rowCount", times computed at answer time
//   "qly.UserData.getUserRewardList"   {"list", "info": {"brokerage", "brokerage_grant", "overage"}}, paged
//   "qly.member.setMyInviterCode"      "invite_code": refuses an unknown code, the member's own and a second
//                                      binding; stores the inviter's uid
//   "qly.member.addFeedback"           "type" (0-4), "note" (1-2000 characters), optional "pic" (addresses)
//   "user.soft.getNewVersion"          {"is_renewal", "content", "url", "version"} as set (0 by default)
// Page numbers below 1 count as 1; row counts outside 1..100 as 20. Payout accounts are never written to a log.
//
// Thread contract: every member is safe from any thread (the answers run on the service's I/O thread).
#pragma once

#include "fake-service/core/FakeFailures.h"
#include "fake-service/core/FakeService.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fakeservice {

class FakeService;
class FakeMessaging;
struct FakeAnswer;
struct FakeRequest;

class FakeMemberBook {
public:
    // Installs the answers on `service`; both must outlive this object's use.
    FakeMemberBook(FakeService& service, FakeMessaging& messaging);

    struct Entry {
        std::int64_t totalCents = 0;     // every bonus credited
        std::int64_t withdrawnCents = 0; // paid out
        std::int64_t availableCents = 0; // left to withdraw
        std::string payoutName, payoutAccount;
        std::int64_t inviterUid = 0;
        std::string inviteCode;
        std::int64_t regTime = 0;
        bool employee = false;
        int attestation = 0;
        std::string collectTotal = "0", browsingTotal = "0", recommendTotal = "0";
        // Withdrawal records, newest first; "ctime" of a seeded one is made from "age" (seconds before now).
        std::vector<nlohmann::json> withdrawals;
        std::vector<nlohmann::json> rewards;
        // Raw values put into "user_info" over the book's own (a balance sent as a number, a missing contact).
        nlohmann::json overrides = nlohmann::json::object();
    };

    // --- scripting -------------------------------------------------------------------------------------------
    // Back to the three seeded members, version answer 0, nothing failing, no feedback kept.
    void reset();
    // "user.soft.getNewVersion": 0 none, 1 optional, 2 forced.
    void setVersion(int renewal, const std::string& content = "修复了已知问题，提升了稳定性。",
                    const std::string& url = "https://www.quillory.cn/download", const std::string& version = "2.0.0");
    // A raw value under "user_info" of the member's account answers (null removes the key from the answer).
    void setProfileField(std::int64_t member, const std::string& key, const nlohmann::json& value);
    void setAvailable(std::int64_t member, std::int64_t cents);
    // The next `count` calls of the method get {"code": 500, "msg": "服务繁忙"}.
    void failNext(const std::string& method, int count);
    // The next call of the method gets `envelope` as it stands (answers of the wrong shape, for the pages' tests).
    void answerNextWith(const std::string& method, const nlohmann::json& envelope);
    // The clock of the records and registrations, in seconds since 1970 (the system clock by default).
    void setClock(std::function<std::int64_t()> now);
    // Where "collect_total" and "browsing_total" come from: the favourites and visits the member's lists hold
    // (called without the book's lock); unset, the entries' own texts.
    struct Counts {
        std::size_t favourites = 0, visits = 0;
    };
    void setCollectionCounter(std::function<Counts(std::int64_t member)> counter);

    // --- a later service goes on from here -------------------------------------------------------------------
    // Every member's entry and the feedback kept; importState replaces them with what an exportState gave (a state
    // of the wrong shape changes nothing and answers false).
    nlohmann::json exportState() const;
    bool importState(const nlohmann::json& state);

    // --- reading ---------------------------------------------------------------------------------------------
    Entry entry(std::int64_t member) const;
    std::vector<nlohmann::json> feedback() const; // the parameters of each accepted "qly.member.addFeedback"

    // "12.30" for 1230.
    static std::string yuan(std::int64_t cents);
    // The cents of a decimal text of at most two places ("0.5", "12", "12.30"); nothing for anything else.
    static std::optional<std::int64_t> centsOf(const std::string& text);

private:
    FakeAnswer withBook(FakeAnswer answer, std::int64_t member);
    FakeAnswer withdraw(const FakeRequest& request);
    FakeAnswer bindPayout(const FakeRequest& request);
    FakeAnswer withdrawalPage(const FakeRequest& request);
    FakeAnswer rewardPage(const FakeRequest& request);
    FakeAnswer bindInviter(const FakeRequest& request);
    FakeAnswer addFeedback(const FakeRequest& request);
    // A failure or a scripted envelope for this call, when one is waiting.
    std::optional<FakeAnswer> takeScripted(const std::string& method);
    std::int64_t nowLocked() const;

    // With mutex_ held.
    Entry& entryLocked(std::int64_t member);
    void seedLocked();
    nlohmann::json profileLocked(const Entry& entry) const;

    mutable std::mutex mutex_;
    std::map<std::int64_t, Entry> entries_;
    FakeFailures failures_;
    std::vector<nlohmann::json> feedback_;
    std::vector<std::pair<std::string, nlohmann::json>> scripted_;
    nlohmann::json version_;
    std::function<std::int64_t()> clock_;
    std::function<Counts(std::int64_t)> counter_; // set before the service answers
    FakeMessaging& messaging_;
};

} // namespace fakeservice
