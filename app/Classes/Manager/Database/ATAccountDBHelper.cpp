// Account rows and their session tokens in the keychain.
#include "Classes/Manager/Database/ATAccountDBHelper.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "foundation/Keychain.h"

using orm::Column;

namespace {

// Makes the keychain item of the record's uid hold the record's token; a record without one removes the item, so an
// earlier session's token never comes back with a later read.
bool storeToken(const ATAccount& account) {
    auto& keychain = Keychain::shared();
    const std::string key = ATAccountDBHelper::keychainAccount(account.uid);
    if (!account.sessionId)
        return keychain.deletePassword(ATAccountDBHelper::keychainService(), key).ok();
    return keychain.setPassword(ATAccountDBHelper::keychainService(), key, *account.sessionId).ok();
}

std::shared_ptr<ATAccount> withToken(std::shared_ptr<ATAccount> account) {
    if (!account)
        return nullptr;
    if (!account->sessionId) {
        account->sessionId = Keychain::shared().password(ATAccountDBHelper::keychainService(),
                                                         ATAccountDBHelper::keychainAccount(account->uid));
    }
    return account;
}

} // namespace

const char* ATAccountDBHelper::keychainService() {
    return "com.quillory.account.session";
}

std::string ATAccountDBHelper::keychainAccount(std::int64_t uid) {
    return std::to_string(uid);
}

bool ATAccountDBHelper::insertOrReplaceAccount(const ATAccount& account) {
    if (!storeToken(account))
        return false;
    return ATDatabaseManager::commonTableOfAccount()->insertOrReplace(account).ok();
}

bool ATAccountDBHelper::updateAccountInfo(const ATAccount& account) {
    if (!storeToken(account))
        return false;
    return ATDatabaseManager::commonTableOfAccount()
        ->update(ATAccount::profileColumns(), account, Column("uid") == account.uid)
        .ok();
}

std::shared_ptr<ATAccount> ATAccountDBHelper::selectLoginAccount() {
    auto r = ATDatabaseManager::commonTableOfAccount()->selectOne(orm::Query().where(Column("isLogin") == 1));
    return r.ok() ? withToken(r.value()) : nullptr;
}

std::shared_ptr<ATAccount> ATAccountDBHelper::selectLastLoginAccount() {
    auto r = ATDatabaseManager::commonTableOfAccount()->selectOne(orm::Query().orderBy({Column("loginTime").desc()}));
    return r.ok() ? withToken(r.value()) : nullptr;
}

void ATAccountDBHelper::moveStoredTokensToKeychain(orm::Table<ATAccount>& table) {
    auto rows = table.select(orm::Query().where(Column("sessionId").isNotNull()));
    if (!rows.ok() || rows.value().empty())
        return;
    auto& db = *table.database();
    // Freed space is zeroed, so the cleared token leaves no bytes behind in the pages it lived in (some SQLite builds
    // do so by default, not all).
    (void)db.executeScript("PRAGMA secure_delete=ON");
    bool moved = false;
    for (const auto& account : rows.value()) {
        // The column is cleared only once the keychain holds the token, so a failed move loses nothing.
        if (!storeToken(*account))
            continue;
        moved = table.update({"sessionId"}, *account, Column("uid") == account->uid).ok() || moved;
    }
    // The cleared pages go into the main file and the write-ahead log is emptied, so no copy of an old token stays
    // readable in either file.
    if (moved)
        (void)db.executeScript("PRAGMA wal_checkpoint(TRUNCATE)");
}
