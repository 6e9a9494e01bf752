// Key table and column binding of the account record.
#include "Classes/Manager/Account/ATAccount.h"

#include "foundation/KeyedArchive.h"

namespace {

// Fields 4-32 are read from "user_info.<key>" first and then from the top-level "<key>".
std::vector<std::string> profile(const std::string& key) {
    // The order is the precedence. "gender" gives "user_info.gender", then "gender"; a dotted key
    // works the same way, so "official_kf.uid" gives "user_info.official_kf.uid", then
    // "official_kf.uid".
    return {"user_info." + key, key};
}

orm::Blob archiveProfessions(const std::optional<std::vector<ATUserProfessionItem>>& list) {
    // An absent list becomes an empty blob, which unarchiveProfessions turns back into an absent
    // list; the two functions have to keep this pairing.
    if (!list)
        return {};
    return KeyedArchive::archivedData(*list);
}

std::optional<std::vector<ATUserProfessionItem>> unarchiveProfessions(std::span<const std::uint8_t> bytes) {
    if (bytes.empty())
        return std::nullopt;
    auto list =
        KeyedArchive::unarchiveArray<ATUserProfessionItem>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (!list)
        return std::nullopt; // bytes we cannot read: the list reads absent, the row itself stays
    return std::move(list).value();
}

} // namespace

std::shared_ptr<ATAccount> ATAccount::accountWithJson(const nlohmann::json& data) {
    auto account = std::make_shared<ATAccount>();
    // When the table cannot read the data, the partly filled account is dropped and the caller
    // gets a null pointer, which it must check for.
    if (!keyTable().read(data, *account))
        return nullptr;
    return account;
}

const JsonMapper<ATAccount>& ATAccount::keyTable() {
    using A = ATAccount;
    // Built once, on first use. The uid, session token and phone are read from the top level only;
    // the other rows go through profile and prefer the value under "user_info". loginTime and
    // isLogin have no row because they do not come from this JSON. A new server field needs a row
    // here, and a column in binding() as well if it is to be stored.
    static const JsonMapper<ATAccount> table{
        {&A::uid, {"uid"}},
        {&A::sessionId, {"session_token"}},
        {&A::phone, {"tel"}},
        {&A::workAge, profile("work_age")},
        {&A::inviteCode, profile("invite_code")},
        {&A::inviterUid, profile("inviter_uid")},
        {&A::regTime, profile("reg_time")},
        {&A::nickName, profile("true_name")},
        {&A::avatarUrl, profile("avatar_url")},
        {&A::genderType, profile("gender")},
        {&A::officialAgent, profile("official_kf")},
        {&A::authStatus, profile("is_attestation")},
        {&A::cityCode, profile("city_code")},
        {&A::professionStatus, profile("profession_state")},
        {&A::checkNote, profile("audit_remark")},
        {&A::isWorkOpen, profile("work_task_state")},
        {&A::brokerage, profile("brokerage")},
        {&A::brokerageGrant, profile("brokerage_grant")},
        {&A::browsingTotal, profile("browsing_total")},
        {&A::brokerageWithdrawal, profile("brokerage_withdrawal")},
        {&A::recommendTotal, profile("recommend_total")},
        {&A::regTotal, profile("reg_total")},
        {&A::collectTotal, profile("collect_total")},
        {&A::isEmployee, profile("is_employee")},
        {&A::aliPaymentAccount, profile("ali_payment_account")},
        {&A::aliPaymentName, profile("ali_payment_name")},
        {&A::officialUid, profile("official_kf.uid")},
        {&A::officialGid, profile("official_kf.gid")},
        {&A::officialName, profile("official_kf.nickname")},
        {&A::officialHeadUrl, profile("official_kf.image")},
        {&A::officialTel, profile("official_kf.contact_tel")},
        {&A::userProfessionList, profile("user_profession")},
    };
    return table;
}

const orm::Binding<ATAccount>& ATAccount::binding() {
    using A = ATAccount;
    // Also built once and shared. primaryKey() applies to the column named just before it, so it
    // must stay directly after uid. The names are the database's column names and differ from the
    // JSON keys: nickName is read from "true_name" but stored as "nickName". profileColumns() is
    // derived from this list, so a column added here appears there too.
    static const auto b =
        orm::Binding<ATAccount>()
            .column("uid", &A::uid)
            .primaryKey()
            .column(
                "sessionId", orm::ColumnType::Text,
                // The token never goes to the column; the account helper keeps it in the keychain.
                [](const A&, orm::Statement& s, int p) { s.bindNull(p); },
                [](A& a, const orm::Statement& s, int c) {
                    // A null column leaves sessionId as it was. Since the writer above binds null,
                    // a row it wrote loads without a token, and the token has to be supplied
                    // separately.
                    if (!s.columnIsNull(c))
                        a.sessionId = std::string(s.columnText(c));
                })
            .column("phone", &A::phone)
            .column("workAge", &A::workAge)
            .column("inviteCode", &A::inviteCode)
            .column("inviterUid", &A::inviterUid)
            .column("regTime", &A::regTime)
            .column("nickName", &A::nickName)
            .column("avatarUrl", &A::avatarUrl)
            .column("genderType", &A::genderType)
            .column("officialAgent", &A::officialAgent)
            .column("authStatus", &A::authStatus)
            .column("cityCode", &A::cityCode)
            .column("professionStatus", &A::professionStatus)
            .column("checkNote", &A::checkNote)
            .column("isWorkOpen", &A::isWorkOpen)
            .column("brokerage", &A::brokerage)
            .column("brokerageGrant", &A::brokerageGrant)
            .column("browsingTotal", &A::browsingTotal)
            .column("brokerageWithdrawal", &A::brokerageWithdrawal)
            .column("recommendTotal", &A::recommendTotal)
            .column("regTotal", &A::regTotal)
            .column("collectTotal", &A::collectTotal)
            .column("isEmployee", &A::isEmployee)
            .column("aliPaymentAccount", &A::aliPaymentAccount)
            .column("aliPaymentName", &A::aliPaymentName)
            .column("officialUid", &A::officialUid)
            .column("officialGid", &A::officialGid)
            .column("officialName", &A::officialName)
            .column("officialHeadUrl", &A::officialHeadUrl)
            .column("officialTel", &A::officialTel)
            .blobColumn("userProfessionList", &A::userProfessionList, archiveProfessions, unarchiveProfessions)
            .column("loginTime", &A::loginTime)
            .column("isLogin", &A::isLogin);
    return b;
}

const std::vector<std::string>& ATAccount::profileColumns() {
    // Worked out once from the binding, so the two lists cannot drift apart: 34 columns less these
    // three leave 31.
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> out;
        for (const auto& c : binding().schema().columns)
            if (c.name != "uid" && c.name != "loginTime" && c.name != "isLogin")
                out.push_back(c.name);
        return out;
    }();
    return columns;
}
