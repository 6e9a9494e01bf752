// The current account and its sign-in, refresh and sign-out.
#include "LoginModule/ATAccountManager.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATAccountSellerItem.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATAccountDBHelper.h"
#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "Classes/Model/ATChatListItem.h"
#include "Classes/Model/ATContactItem.h"
#include "Classes/Network/ATLoginHelper.h"
#include "Classes/Network/ATUdpConfig.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "Classes/Network/Messaging/ATMessageParserManager.h"
#include "foundation/Clock.h"
#include "foundation/Contract.h"
#include "foundation/Log.h"
#include "kits/crashreport/CrashReport.h"

#include <cmath>
#include <mutex>

namespace {

// Holds the signed-in member for the app and takes it through sign-in, refresh and sign-out. Slots
// keeps the current account behind a mutex, and its first use installs it as the source
// ATCurrentAccountSource reads. configLoginAccount restores a stored account, setupAccountInfo
// takes one from a sign-in answer, reqCurrentUserInfoComplicationBlock swaps in fresh data and
// exitAccount empties the slot. Sign-in fills the slot before didSignIn runs, and sign-out runs
// willSignOut before clearing it, so both steps find the account in place.
class Slots {
public:
    static Slots& shared() {
        static Slots* instance = [] {
            // Created once, under the thread-safe initialisation of a local static, and not
            // deleted, so the raw pointer in the installed lambda stays valid until the process
            // ends.
            auto* made = new Slots;
            ATCurrentAccountSource::install([made] { return made->account(); });
            return made;
        }();
        return *instance;
    }

    std::shared_ptr<ATAccount> account() const {
        // The lock guards the pointer, not the account's fields. The caller gets its own shared
        // pointer, which keeps the account alive even if clear() runs right after.
        std::lock_guard lock(mutex_);
        return account_;
    }
    void setAccount(std::shared_ptr<ATAccount> account) {
        std::lock_guard lock(mutex_);
        account_ = std::move(account);
    }
    void clear() {
        std::lock_guard lock(mutex_);
        account_.reset();
        seller_.reset();
    }
    std::shared_ptr<ATAccountSellerItem> seller() const {
        std::lock_guard lock(mutex_);
        return seller_;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<ATAccount> account_;
    std::shared_ptr<ATAccountSellerItem> seller_;
};

std::int64_t integerValue(const std::optional<std::string>& text) {
    if (!text)
        return 0;
    return ATUdpNetwork::leadingInteger(*text);
}

// The platform's customer-service contact of a refreshed account, as a contact and as its chat row.
void storeOfficialContact(const ATAccount& account) {
    ATContactItem contact;
    contact.groupId = integerValue(account.officialGid);
    contact.contactId = integerValue(account.officialUid);
    contact.phone = account.officialTel.value_or("");
    contact.setNickname(account.officialName.value_or(""));
    contact.avatarUrl = account.officialHeadUrl.value_or("");
    (void)ATContactListDBHelper::insertOrReplaceContact(contact);

    // Filled from the contact, not from the account again, so that the chat row and the contact
    // carry the same ids, name and picture.
    ATChatListItem row;
    row.groupId = contact.groupId;
    row.contactId = contact.contactId;
    row.nickname = contact.nickname();
    row.avatarUrl = contact.avatarUrl;
    (void)ATChatListDBHelper::updateChatListInfo(row);
}

// What a log line may say about sign-in data: its shape, never its content (it carries the session token).
std::string describeShape(const nlohmann::json& data) {
    return std::string("<") + data.type_name() + ">";
}

void runStep(const std::function<void()>& step) {
    // An unset step is skipped; calling an empty std::function would throw.
    if (step)
        step();
}

} // namespace

ATAccountSteps& ATAccountSteps::shared() {
    static ATAccountSteps steps;
    return steps;
}

bool ATAccountManager::configLoginAccount() {
    QUILLORY_ASSERT_MAIN_THREAD();
    auto stored = ATAccountDBHelper::selectLoginAccount();
    if (!stored)
        return false;
    Slots::shared().setAccount(std::move(stored));
    runStep(ATAccountSteps::shared().didSignIn);
    return true;
}

void ATAccountManager::exitAccount() {
    QUILLORY_ASSERT_MAIN_THREAD();
    // Only an account with a uid is written back. The rest of the sign-out runs in any case, so a
    // call with nobody signed in still resets the service identity.
    if (auto account = Slots::shared().account(); account && account->uid != 0) {
        account->isLogin = 0;
        // The row is written without the token, which removes the member's keychain item: a signed-out member's
        // token is nowhere on the device.
        ATAccount signedOut = *account;
        // Removed from the copy only: the account in the slot keeps its token while willSignOut
        // runs.
        signedOut.sessionId.reset();
        (void)ATAccountDBHelper::insertOrReplaceAccount(signedOut);
    }
    ATMessageParserManager::shared().updateParserState(0);
    // Has to come before the two calls below: the step runs while the user database is still open
    // and the slot still filled.
    runStep(ATAccountSteps::shared().willSignOut);
    ATDatabaseManager::closeUserTableDatabase();
    Slots::shared().clear();
    // The service identity of the member who left: no later request or web page carries the old token.
    ATUdpConfig::setupUid(0);
    ATUdpConfig::setupCookie(std::nullopt);
    ATUdpConfig::setupUserAgent(ATLoginHelper::resetReqUseragentWithUid(0, std::nullopt));
    ATLoginHelper::clearUseragentCache();
}

bool ATAccountManager::setupAccountInfo(const nlohmann::json& data) {
    QUILLORY_ASSERT_MAIN_THREAD();
    auto read = ATAccount::accountWithJson(data);
    if (read && read->uid <= 0)
        read.reset(); // an answer without a member is no sign-in
    // A failed answer returns before the slot is touched, so an account already there stays.
    if (!read) {
        LOG_ERROR("登录成功解析用户信息错误！={}", describeShape(data));
        CrashReport::setUserIdentifier("0");
        return false;
    }
    read->isLogin = 1;
    // The fraction of the clock value is dropped: 1700.9 is stored as 1700.
    read->loginTime = static_cast<std::int64_t>(std::floor(Clock::current()->wallNow()));
    Slots::shared().setAccount(read);
    (void)ATAccountDBHelper::insertOrReplaceAccount(*read);
    CrashReport::setUserIdentifier(std::to_string(read->uid));
    // Comes last, when the slot, the stored row and the crash report identifier already name the
    // new member.
    runStep(ATAccountSteps::shared().didSignIn);
    return true;
}

std::shared_ptr<ATAccount> ATAccountManager::currentAccount() {
    return Slots::shared().account();
}

std::shared_ptr<ATAccountSellerItem> ATAccountManager::currentAccountSeller() {
    return Slots::shared().seller();
}

bool ATAccountManager::isSignedIn() {
    // Works on one copy of the pointer, so a sign-out between the two tests cannot leave it null
    // for the second.
    auto account = currentAccount();
    return account && account->uid > 0;
}

void ATAccountManager::reqCurrentUserInfoComplicationBlock(std::function<void(bool)> completion) {
    QUILLORY_ASSERT_MAIN_THREAD();
    auto asked = currentAccount();
    if (!asked || asked->uid <= 0) {
        if (completion)
            completion(false);
        return;
    }
    // Remembers the account object as the mark of this sign-in, weakly, so that a pending request
    // does not keep a signed-out account alive.
    std::weak_ptr<ATAccount> askedFor = asked;
    ATUdpNetwork::shared()->reqWithInterface("qly.member.getUserInfo", nlohmann::json::object(),
                                             [askedFor, completion](unsigned status, std::int32_t,
                                                                    const std::optional<std::string>&,
                                                                    const std::optional<nlohmann::json>& data) {
                                                 if (status != ATUdpNetwork::kStatusSuccess) {
                                                     if (completion)
                                                         completion(false);
                                                     return;
                                                 }
                                                 // The answer belongs to the member who asked; after a sign-out or a change of member it is stale.
                                                 auto current = currentAccount();
                                                 // Compares objects, not uids: signing out and in
                                                 // again as the same member makes a new object, and
                                                 // the old answer is dropped. The same happens to the
                                                 // second of two overlapping refreshes, because the
                                                 // first one's success replaced the object. If the
                                                 // old account is gone, lock() gives null, which
                                                 // differs from the current one.
                                                 if (!current || current != askedFor.lock()) {
                                                     if (completion)
                                                         completion(false);
                                                     return;
                                                 }
                                                 auto fresh = data ? ATAccount::accountWithJson(*data) : nullptr;
                                                 if (fresh && fresh->uid != current->uid) {
                                                     LOG_WARN("user info answer for another member ignored");
                                                     if (completion)
                                                         completion(false);
                                                     return;
                                                 }
                                                 if (fresh) {
                                                     // The session token is carried over from the current
                                                     // account whatever the answer held. This has to
                                                     // precede the next two steps, so that both the
                                                     // stored row and the new current account have it.
                                                     fresh->sessionId = current->sessionId;
                                                     (void)ATAccountDBHelper::updateAccountInfo(*fresh);
                                                     Slots::shared().setAccount(fresh);
                                                     if (fresh->officialUid)
                                                         storeOfficialContact(*fresh);
                                                 }
                                                 // Also reached when a successful answer held no
                                                 // readable account: nothing was changed then, and
                                                 // the caller still gets true.
                                                 if (completion)
                                                     completion(true);
                                             });
}
