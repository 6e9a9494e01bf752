// ATAccountDBHelper: the accounts that signed in on the device, in "AccountTable" of the common database. Works at
// any time (the common database does not depend on a signed-in user); any thread; no state.
//
// The session token never goes to the table: every write puts it into the keychain item of the account's uid, and a
// record without a token removes that item (before the row is written; a keychain that cannot be written fails the
// call and writes no row), and every read fills it from there. A row that still holds a token in its column is moved to the keychain when the database opens.
#pragma once

#include <memory>
#include <string>

#include "packages/orm/Table.h"

struct ATAccount;

class ATAccountDBHelper {
public:
    ATAccountDBHelper() = delete;

    // Insert-or-replace of the whole record.
    static bool insertOrReplaceAccount(const ATAccount& account);
    // Every column but "uid", "loginTime" and "isLogin" on the row of the record's uid; no such row is success.
    static bool updateAccountInfo(const ATAccount& account);
    // One row with isLogin 1 (no order), or null.
    static std::shared_ptr<ATAccount> selectLoginAccount();
    // The row with the largest loginTime, or null.
    static std::shared_ptr<ATAccount> selectLastLoginAccount();

    // Keychain item naming: service, and the account key of one uid.
    static const char* keychainService();
    static std::string keychainAccount(std::int64_t uid);

    // Moves tokens still held in the "sessionId" column into the keychain and clears the column, with the freed
    // space zeroed, then checkpoints the database (truncating its write-ahead log) so the old tokens are gone from
    // the files. Called at open.
    static void moveStoredTokensToKeychain(orm::Table<ATAccount>& table);
};
