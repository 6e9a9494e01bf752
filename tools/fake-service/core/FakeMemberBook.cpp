// The member book's answers: accounts with their wallet, payout binding, inviter, paged records, feedback, version.
#include "fake-service/core/FakeMemberBook.h"

#include "fake-service/core/FakeMessaging.h"
#include "fake-service/core/FakeService.h"
#include "foundation/Json.h"
#include "foundation/Utf16.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace fakeservice {

namespace {

// Keeps one Entry per member in entries_ and answers account, wallet, record, inviter, feedback
// and version calls from it. The constructor seeds the book before it installs the handlers on the
// service. Sign-in and user info start from FakeMessaging's answer, and withBook lays the member's
// profile over it; the other handlers first let takeScripted replace the answer, then check the
// parameters and read or change the book. mutex_ guards the entries, feedback, scripted answers
// and version. It is not recursive, so takeScripted must run before a handler locks, and methods
// ending in Locked expect the lock to be held.
constexpr std::int64_t kDay = 86400;
constexpr std::size_t kNoteLimit = 2000;
constexpr std::size_t kPictureLimit = 10;

std::string textOf(const nlohmann::json& object, const char* key) {
    // A missing key and a value that Json::toText cannot turn into text both give "", so callers
    // need a single check for emptiness.
    auto it = object.find(key);
    return it == object.end() ? std::string() : Json::toText(*it).value_or("");
}

std::int64_t numberOf(const nlohmann::json& object, const char* key, std::int64_t fallback) {
    auto it = object.find(key);
    return it == object.end() ? fallback : Json::toInt64(*it).value_or(fallback);
}

FakeAnswer refusal(const std::string& message) {
    // Refusals carry the code as the text "1" with null data; the message tells the cases apart.
    return FakeAnswer::envelope({{"code", "1"}, {"msg", message}, {"data", nullptr}});
}

// Local midnight of the day of `t`.
std::int64_t startOfDay(std::int64_t t) {
    std::time_t time = static_cast<std::time_t>(t);
    std::tm local{};
    localtime_r(&time, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // mktime reads the broken-down time as local time, the counterpart of localtime_r above, so
    // the result is seconds since 1970 again.
    return static_cast<std::int64_t>(std::mktime(&local));
}

// A seeded record's time: `day` days before today at `minutes` past midnight, never later than now.
std::int64_t seededTime(const nlohmann::json& record, std::int64_t now) {
    const std::int64_t day = record.value("day", 0), minutes = record.value("minutes", 0);
    const std::int64_t t = startOfDay(now) - day * kDay + minutes * 60;
    // A time still ahead today is pulled back to now minus the record's order, which keeps such
    // records distinct and newest first. At 10:00, the seeded withdrawals of 20:00 and 18:25 with
    // orders 0 and 1 become now and one second before now.
    return std::min(t, now - record.value("order", 0));
}

nlohmann::json page(const std::vector<nlohmann::json>& rows, const nlohmann::json& params, std::int64_t now) {
    std::int64_t current = std::max<std::int64_t>(1, numberOf(params, "current", 1));
    std::int64_t count = numberOf(params, "rowCount", 20);
    if (count < 1 || count > 100)
        count = 20;
    nlohmann::json list = nlohmann::json::array();
    // Turns the page number into a row offset: page 3 of 20 starts at row 40, so 45 prize records
    // leave 5 rows there. An offset past the end gives an empty list.
    const std::size_t first = static_cast<std::size_t>(std::min<std::int64_t>((current - 1) * count, 1 << 30));
    for (std::size_t i = first; i < rows.size() && i < first + static_cast<std::size_t>(count); ++i) {
        // Works on a copy, because the stored row must keep day, minutes and order for the next
        // answer, when its time is computed afresh.
        nlohmann::json row = rows[i];
        // Seeded rows have no ctime and get one here; rows added by withdraw carry their real time
        // and keep it.
        if (!row.contains("ctime"))
            row["ctime"] = std::to_string(seededTime(row, now));
        row.erase("day");
        row.erase("minutes");
        row.erase("order");
        list.push_back(std::move(row));
    }
    return list;
}

const char* const kWithdrawInfo[] = {"提现审核中，预计24小时内到账", "已到账", "提现失败，金额已退回"};

nlohmann::json withdrawalRecord(const std::string& id, int way, int state, const std::string& amount) {
    // The state picks the info text by index; a state outside 0 to 2 falls back to the text of
    // state 1, which keeps the index within the array.
    return {{"id", id},       {"title", way == 0 ? "提现到微信" : "提现到支付宝"},         {"way", way},
            {"state", state}, {"info", kWithdrawInfo[state < 0 || state > 2 ? 1 : state]}, {"amount", amount}};
}

} // namespace

FakeMemberBook::FakeMemberBook(FakeService& service, FakeMessaging& messaging) : messaging_(messaging) {
    // Seeds first, so that the handlers installed below find a filled book from their first call.
    reset();
    service.answerWith("qly.login.userApp", [this](const FakeRequest& r) {
        FakeAnswer answer = messaging_.answerSignIn(r);
        const nlohmann::json envelope = nlohmann::json::parse(answer.body, nullptr, false);
        std::int64_t uid = 0;
        // The uid is taken from the sign-in answer itself rather than from the request. It stays 0
        // when the answer has no data object, and withBook then passes the answer through
        // unchanged.
        if (envelope.is_object() && envelope.contains("data") && envelope["data"].is_object())
            uid = numberOf(envelope["data"], "uid", 0);
        return withBook(std::move(answer), uid);
    });
    service.answerWith("qly.member.getUserInfo",
                       [this](const FakeRequest& r) { return withBook(messaging_.answerUserInfo(r), r.member); });
    service.answerWith("qly.UserData.userWithdraw", [this](const FakeRequest& r) { return withdraw(r); });
    service.answerWith("qly.UserData.bindingAlipay", [this](const FakeRequest& r) { return bindPayout(r); });
    service.answerWith("qly.UserData.getUserWithdrawalList",
                       [this](const FakeRequest& r) { return withdrawalPage(r); });
    service.answerWith("qly.UserData.getUserRewardList", [this](const FakeRequest& r) { return rewardPage(r); });
    service.answerWith("qly.member.setMyInviterCode", [this](const FakeRequest& r) { return bindInviter(r); });
    service.answerWith("qly.member.addFeedback", [this](const FakeRequest& r) { return addFeedback(r); });
    service.answerWith("user.soft.getNewVersion", [this](const FakeRequest&) {
        if (auto scripted = takeScripted("user.soft.getNewVersion"))
            return *scripted;
        std::lock_guard lock(mutex_);
        return FakeAnswer::ok(version_);
    });
}

std::int64_t FakeMemberBook::nowLocked() const {
    // The clock is called with mutex_ held, so a clock set by a test must not call back into this
    // object.
    if (clock_)
        return clock_();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void FakeMemberBook::setClock(std::function<std::int64_t()> now) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(now);
}

void FakeMemberBook::reset() {
    std::lock_guard lock(mutex_);
    // Read once, so that all three registration times are offsets from the same moment. The clock
    // and the collection counter survive a reset.
    const std::int64_t t = nowLocked();
    entries_.clear();
    failures_.clear();
    scripted_.clear();
    feedback_.clear();
    version_ = {{"is_renewal", 0}, {"content", ""}, {"url", ""}, {"version", "1.0.0"}};
    seedLocked();
    // Registration times are set after seedLocked, which fills the other fields of the three
    // entries and leaves this one alone.
    entries_[10001].regTime = t - 400 * kDay;
    entries_[10002].regTime = t - 2 * kDay;
    entries_[10004].regTime = t - 200 * kDay;
}

void FakeMemberBook::seedLocked() {
    Entry& verified = entries_[10001];
    verified.totalCents = 12850;
    verified.availableCents = 12345;
    // Derived, so that total equals withdrawn plus available: 12850 - 12345 = 505 cents, shown as
    // 5.05.
    verified.withdrawnCents = verified.totalCents - verified.availableCents;
    verified.payoutName = "王师傅";
    verified.payoutAccount = "wang.shifu@example.com";
    verified.inviterUid = 10004;
    verified.inviteCode = "QLY10001";
    verified.attestation = 1;
    verified.collectTotal = "4";
    verified.browsingTotal = "20";
    verified.recommendTotal = "6";
    static const char* const kAmounts[] = {"50.00", "12.30", "100.00", "8.88", "20.00", "66.60", "5.00", "30.50"};
    // 23 withdrawals: five today, five yesterday, five earlier this week, eight older.
    static const int kDays[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 3, 3, 4, 9, 12, 15, 20, 31, 45, 60, 90};
    for (int i = 0; i < 23; ++i) {
        const int way = i % 7 == 3 ? 0 : 2;
        // Record 0 is in state 0, records 2, 8, 14 and 20 are in state 2, and the rest are in
        // state 1. The way is 0 for records 3, 10 and 17, and 2 otherwise.
        const int state = i == 0 ? 0 : (i % 6 == 2 ? 2 : 1);
        nlohmann::json record =
            withdrawalRecord("W10001-" + std::to_string(23 - i), way, state, kAmounts[i % std::size(kAmounts)]);
        // Only offsets are stored, and page turns them into a time when it answers, so "today"
        // stays today however long the service runs. Minutes step back by 95 from 20:00 within
        // each group of five: 1200, 1105, 1010, 915, 820.
        record["day"] = kDays[i];
        record["minutes"] = 20 * 60 - (i % 5) * 95;
        record["order"] = i;
        verified.withdrawals.push_back(std::move(record));
    }
    static const char* const kBrands[] = {"欧派橱柜", "马可波罗瓷砖", "TATA木门", "九牧卫浴", "大自然地板"};
    static const char* const kOwners[] = {"陈女士", "刘先生", "张女士", "周先生"};
    for (int i = 0; i < 45; ++i) {
        // Two records fall on each day, at 18:00 and 13:00, going back to day 22 for record 44.
        // Amounts cycle through nine steps from 5.00 to 25.00, and ids count down so that the
        // newest has the highest.
        verified.rewards.push_back({{"id", "R10001-" + std::to_string(45 - i)},
                                    {"title", std::string("推荐奖金-") + kBrands[i % std::size(kBrands)]},
                                    {"info", std::string("业主 ") + kOwners[i % std::size(kOwners)] + " 已成交"},
                                    {"amount", yuan(500 + (i % 9) * 250)},
                                    {"day", i / 2},
                                    {"minutes", 18 * 60 - (i % 2) * 300},
                                    {"order", i}});
    }

    Entry& fresh = entries_[10002];
    fresh.inviteCode = "QLY10002";

    Entry& staff = entries_[10004];
    staff.inviteCode = "QLY10004";
    staff.employee = true;
    staff.attestation = 1;
    staff.collectTotal = "12";
    staff.browsingTotal = "58";
    staff.recommendTotal = "31";
}

FakeMemberBook::Entry& FakeMemberBook::entryLocked(std::int64_t member) {
    auto it = entries_.find(member);
    if (it != entries_.end())
        return it->second;
    // The map keeps references valid while other members are added, so callers may hold the
    // returned entry for as long as they hold the lock.
    Entry& entry = entries_[member];
    entry.inviteCode = "QLY" + std::to_string(member);
    entry.regTime = nowLocked();
    return entry;
}

nlohmann::json FakeMemberBook::profileLocked(const Entry& e) const {
    // Money goes out as decimal text and the inviter's uid and registration time as text, while
    // the two flags are numbers.
    nlohmann::json info = {{"brokerage", yuan(e.totalCents)},
                           {"brokerage_grant", yuan(e.withdrawnCents)},
                           {"brokerage_withdrawal", yuan(e.availableCents)},
                           {"ali_payment_name", e.payoutName},
                           {"ali_payment_account", e.payoutAccount},
                           {"inviter_uid", std::to_string(e.inviterUid)},
                           {"invite_code", e.inviteCode},
                           {"reg_time", std::to_string(e.regTime)},
                           {"is_employee", e.employee ? 1 : 0},
                           {"is_attestation", e.attestation},
                           {"collect_total", e.collectTotal},
                           {"browsing_total", e.browsingTotal},
                           {"recommend_total", e.recommendTotal}};
    // Overrides come last so that they win over the book's values; null removes the key instead of
    // sending a null.
    for (const auto& [key, value] : e.overrides.items()) {
        if (value.is_null())
            info.erase(key);
        else
            info[key] = value;
    }
    return info;
}

FakeAnswer FakeMemberBook::withBook(FakeAnswer answer, std::int64_t member) {
    // An answer without a member, with a non-zero code or without a data object is returned as it
    // came, so failures from FakeMessaging reach the caller unaltered.
    if (member <= 0 || answer.code != 0)
        return answer;
    nlohmann::json envelope = nlohmann::json::parse(answer.body, nullptr, false);
    if (!envelope.is_object() || !envelope.contains("data") || !envelope["data"].is_object())
        return answer;
    nlohmann::json& info = envelope["data"]["user_info"];
    if (!info.is_object())
        info = nlohmann::json::object();
    const bool counted = bool(counter_);
    // The counter runs before mutex_ is taken, so it may use locks of its own or read this book
    // without a deadlock.
    const Counts counts = counted ? counter_(member) : Counts{};
    {
        std::lock_guard lock(mutex_);
        const Entry& entry = entryLocked(member);
        // Leaving a key out of the profile is not enough to hide it, since FakeMessaging may
        // already have put it into user_info; it has to be erased here as well.
        for (const auto& [key, value] : entry.overrides.items())
            if (value.is_null())
                info.erase(key);
        nlohmann::json profile = profileLocked(entry);
        // A scripted raw value stays as the test set it.
        if (counted && !entry.overrides.contains("collect_total"))
            profile["collect_total"] = std::to_string(counts.favourites);
        // An override counts even when it is null, because writing the number here would bring
        // back a key the test removed.
        if (counted && !entry.overrides.contains("browsing_total"))
            profile["browsing_total"] = std::to_string(counts.visits);
        for (const auto& [key, value] : profile.items())
            info[key] = value;
    }
    return FakeAnswer::envelope(envelope);
}

void FakeMemberBook::setCollectionCounter(std::function<Counts(std::int64_t member)> counter) {
    counter_ = std::move(counter);
}

std::optional<std::int64_t> FakeMemberBook::centsOf(const std::string& text) {
    std::size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string part = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    auto digits = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // At most 12 digits before the point keep the multiplication by 100 well inside 64 bits. ".5",
    // "-1" and "1.234" are refused, while "12." passes as 1200 because an empty fraction is
    // allowed.
    if (whole.empty() || whole.size() > 12 || !digits(whole) || part.size() > 2 || !digits(part))
        return std::nullopt;
    std::int64_t cents = std::stoll(whole) * 100;
    // A single decimal digit means tenths: "0.5" gives 5 * 10 = 50 cents, while "0.05" gives 5.
    if (!part.empty())
        cents += part.size() == 1 ? (part[0] - '0') * 10 : std::stoll(part);
    return cents;
}

std::string FakeMemberBook::yuan(std::int64_t cents) {
    // The sign is handled apart, because -5 / 100 is 0 in integer division and would lose it; -5
    // becomes "-0.05". The padding below turns 1205 into "12.05" rather than "12.5".
    const bool negative = cents < 0;
    const std::int64_t v = negative ? -cents : cents;
    std::string part = std::to_string(v % 100);
    if (part.size() < 2)
        part.insert(0, "0");
    return (negative ? "-" : "") + std::to_string(v / 100) + "." + part;
}

FakeAnswer FakeMemberBook::withdraw(const FakeRequest& r) {
    if (auto scripted = takeScripted("qly.UserData.userWithdraw"))
        return *scripted;
    const nlohmann::json params = r.params();
    std::lock_guard lock(mutex_);
    const std::int64_t t = nowLocked();
    Entry& entry = entryLocked(r.member);
    // All checks come before the first change, so a refused request leaves the balance and the
    // records as they were.
    if (entry.payoutName.empty() || entry.payoutAccount.empty())
        return refusal("请先绑定支付宝账号");
    if (textOf(params, "way") != "2")
        return refusal("暂不支持该提现方式");
    const auto cents = centsOf(textOf(params, "amount"));
    if (!cents)
        return refusal("提现金额格式错误");
    if (*cents <= 0)
        return refusal("提现金额必须大于0");
    if (*cents > entry.availableCents)
        return refusal("提现金额不能大于可提现金额");
    // The amount moves from available to withdrawn and the total stays put. Withdrawing 23.45 from
    // the seeded 123.45 leaves 100.00 available and raises withdrawn from 5.05 to 28.50.
    entry.availableCents -= *cents;
    entry.withdrawnCents += *cents;
    // The id is numbered from the record count before the insertion, so member 10001's first new
    // withdrawal after the 23 seeded ones is W10001-24.
    nlohmann::json record = withdrawalRecord(
        "W" + std::to_string(r.member) + "-" + std::to_string(entry.withdrawals.size() + 1), 2, 0, yuan(*cents));
    record["ctime"] = std::to_string(t);
    // Inserted at the front, because page serves rows in stored order and the list runs newest
    // first.
    entry.withdrawals.insert(entry.withdrawals.begin(), std::move(record));
    return FakeAnswer::ok(nullptr, "提现申请已提交");
}

FakeAnswer FakeMemberBook::bindPayout(const FakeRequest& r) {
    if (auto scripted = takeScripted("qly.UserData.bindingAlipay"))
        return *scripted;
    const nlohmann::json params = r.params();
    const std::string name = textOf(params, "alipay_name"), account = textOf(params, "alipay_account");
    // Trimming serves the emptiness check alone; the name and account are stored as they were
    // sent, and a later binding replaces them.
    if (Utf16::trimWhitespaceAndNewlines(name).empty())
        return refusal("请输入姓名");
    if (Utf16::trimWhitespaceAndNewlines(account).empty())
        return refusal("请输入支付宝账号");
    std::lock_guard lock(mutex_);
    Entry& entry = entryLocked(r.member);
    entry.payoutName = name;
    entry.payoutAccount = account;
    return FakeAnswer::ok(nullptr, "绑定成功");
}

FakeAnswer FakeMemberBook::withdrawalPage(const FakeRequest& r) {
    if (auto scripted = takeScripted("qly.UserData.getUserWithdrawalList"))
        return *scripted;
    std::lock_guard lock(mutex_);
    const std::int64_t t = nowLocked();
    return FakeAnswer::ok({{"list", page(entryLocked(r.member).withdrawals, r.params(), t)}});
}

FakeAnswer FakeMemberBook::rewardPage(const FakeRequest& r) {
    if (auto scripted = takeScripted("qly.UserData.getUserRewardList"))
        return *scripted;
    std::lock_guard lock(mutex_);
    const std::int64_t t = nowLocked();
    const Entry& entry = entryLocked(r.member);
    // The rows and the totals are read under one lock, so a withdrawal cannot slip in between
    // them.
    return FakeAnswer::ok({{"list", page(entry.rewards, r.params(), t)},
                           {"info",
                            {{"brokerage", yuan(entry.totalCents)},
                             {"brokerage_grant", yuan(entry.withdrawnCents)},
                             {"overage", yuan(entry.availableCents)}}}});
}

FakeAnswer FakeMemberBook::bindInviter(const FakeRequest& r) {
    if (auto scripted = takeScripted("qly.member.setMyInviterCode"))
        return *scripted;
    const std::string code = textOf(r.params(), "invite_code");
    std::lock_guard lock(mutex_);
    // Fetching the entry first also creates it for a new member, so the search below can find the
    // member's own code and give the specific refusal.
    Entry& entry = entryLocked(r.member);
    if (entry.inviterUid > 0)
        return refusal("您已绑定过邀请人");
    std::int64_t inviter = 0;
    // Only members who already have an entry can be found. An empty code matches nobody, leaves
    // inviter at 0 and is refused as unknown.
    for (const auto& [uid, other] : entries_)
        if (!code.empty() && other.inviteCode == code)
            inviter = uid;
    if (inviter == 0)
        return refusal("邀请码不存在");
    if (inviter == r.member)
        return refusal("不能绑定自己的邀请码");
    entry.inviterUid = inviter;
    return FakeAnswer::ok(nullptr, "绑定成功");
}

FakeAnswer FakeMemberBook::addFeedback(const FakeRequest& r) {
    if (auto scripted = takeScripted("qly.member.addFeedback"))
        return *scripted;
    const nlohmann::json params = r.params();
    const std::string type = textOf(params, "type"), note = textOf(params, "note");
    // The type must be exactly one character from '0' to '4'; the size test comes first, so
    // type[0] is read from a text that has one.
    if (type.size() != 1 || type[0] < '0' || type[0] > '4')
        return refusal("请选择反馈类型");
    const std::size_t length = Utf16::length(note);
    if (length == 0 || length > kNoteLimit)
        return refusal("反馈内容应为1到2000个字");
    if (params.contains("pic")) {
        const std::string pic = textOf(params, "pic");
        std::size_t count = 0, start = 0;
        // The loop also runs when start equals the size, so an empty text or a trailing comma
        // yields an empty address and is refused. Two 8-character addresses make 17 characters:
        // start goes 0, 9, 18, and count ends at 2.
        while (start <= pic.size()) {
            const std::size_t end = std::min(pic.find(',', start), pic.size());
            const std::string address = pic.substr(start, end - start);
            if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0)
                return refusal("图片地址错误");
            ++count;
            start = end + 1;
        }
        if (count > kPictureLimit)
            return refusal("最多上传10张图片");
    }
    std::lock_guard lock(mutex_);
    feedback_.push_back(params);
    return FakeAnswer::ok(nullptr, "感谢您的反馈");
}

void FakeMemberBook::setVersion(int renewal, const std::string& content, const std::string& url,
                                const std::string& version) {
    std::lock_guard lock(mutex_);
    version_ = {{"is_renewal", renewal}, {"content", content}, {"url", url}, {"version", version}};
}

void FakeMemberBook::setProfileField(std::int64_t member, const std::string& key, const nlohmann::json& value) {
    std::lock_guard lock(mutex_);
    entryLocked(member).overrides[key] = value;
}

void FakeMemberBook::setAvailable(std::int64_t member, std::int64_t cents) {
    std::lock_guard lock(mutex_);
    Entry& entry = entryLocked(member);
    entry.availableCents = cents;
    // The total is raised when needed to cover withdrawn plus available, but never lowered.
    // Setting 20000 for seeded member 10001 lifts it from 12850 to 505 + 20000 = 20505.
    entry.totalCents = std::max(entry.totalCents, entry.withdrawnCents + cents);
}

void FakeMemberBook::failNext(const std::string& method, int count) {
    failures_.add(method, count);
}

void FakeMemberBook::answerNextWith(const std::string& method, const nlohmann::json& envelope) {
    std::lock_guard lock(mutex_);
    scripted_.emplace_back(method, envelope);
}

std::optional<FakeAnswer> FakeMemberBook::takeScripted(const std::string& method) {
    // Pending failures go first, so a scripted envelope for the same method waits until they are
    // used up.
    if (failures_.take(method))
        return FakeAnswer::envelope({{"code", 500}, {"msg", "服务繁忙"}});
    std::lock_guard lock(mutex_);
    // The earliest envelope queued for the method is taken and removed, so several for one method
    // are served in the order they were added.
    for (auto it = scripted_.begin(); it != scripted_.end(); ++it)
        if (it->first == method) {
            FakeAnswer answer = FakeAnswer::envelope(it->second);
            scripted_.erase(it);
            return answer;
        }
    return std::nullopt;
}

FakeMemberBook::Entry FakeMemberBook::entry(std::int64_t member) const {
    std::lock_guard lock(mutex_);
    // Looks up without creating: an unknown member reads as a default Entry with no invite code
    // and registration time 0, and the book stays unchanged.
    auto it = entries_.find(member);
    return it == entries_.end() ? Entry{} : it->second;
}

std::vector<nlohmann::json> FakeMemberBook::feedback() const {
    std::lock_guard lock(mutex_);
    return feedback_;
}

} // namespace fakeservice
