// ATDatabaseManager: the single owner of the two database handles. The common database ("CommonDB" in Documents,
// table "AccountTable") opens on first use and stays open; the per-user database ("UserDB" in Documents/<uid>, eight
// tables) opens on first use while somebody is signed in and closes at sign-out. Opening creates each table from its
// record's binding, or adds the columns an older file lacks. The manager runs no query of its own.
//
// Thread contract: any thread. Opening and closing take the manager's lock, so two first uses open one handle.
// Closing at sign-out fences the account that was signed in: until the signed-in account changes (another object or
// another uid), no table access can open that user's file again, so a background operation that runs while the
// sign-out finishes gets nil instead of reopening the previous user's file. A closed handle still held by someone
// fails every operation. Both handles also follow a change of the sandbox home (tests).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "packages/orm/Database.h"
#include "packages/orm/Table.h"

struct ATAccount;
struct ATContactListBranchItem;
struct ATContactItem;
struct ATMessageItem;
struct ATNoticeMessageItem;
struct ATMessageReadRecordItem;
struct ATChatListItem;
struct IDEmoji;
struct ATSyncTallyItem;

class ATDatabaseManager {
public:
    template <class T>
    using TablePtr = std::shared_ptr<orm::Table<T>>;

    static ATDatabaseManager& sharedManager();

    // "AccountTable" of the common database; never null (a file that cannot be opened fails its operations).
    static TablePtr<ATAccount> commonTableOfAccount();
    // Tables of the per-user database; null while nobody is signed in.
    static TablePtr<ATContactListBranchItem> userTableOfContactBranch();
    static TablePtr<ATContactItem> userTableOfContactList();
    static TablePtr<ATMessageItem> userTableOfMessage();
    static TablePtr<ATNoticeMessageItem> userTableOfNoticeMessage();
    static TablePtr<ATMessageReadRecordItem> userTableOfReadRecord();
    static TablePtr<ATChatListItem> userTableOfChatList();
    static TablePtr<IDEmoji> userTableOfRecentEmoji();
    // The tally of an unfinished post-connect sync (ATMessagePreloadManager).
    static TablePtr<ATSyncTallyItem> userTableOfSyncTally();
    // The per-user database itself, for running a batch in one transaction; null while nobody is signed in.
    static std::shared_ptr<orm::Database> userDatabaseForTransactionUse();
    // Closes the per-user database (sign-out). Closing twice is harmless.
    static void closeUserTableDatabase();

    // The two file paths, built afresh from the on-disk layout on each call ("" for the user file with uid 0).
    std::string commonDatabasePath() const;
    std::string userDatabasePath() const;

    std::shared_ptr<orm::Database> commonDatabase();
    std::shared_ptr<orm::Database> userDatabase();
    void closeUserDB();

    // The per-user tables of one open file, made together with the handle.
    struct UserTables;

private:
    ATDatabaseManager() = default;
    struct CommonTables;
    std::shared_ptr<CommonTables> common();
    std::shared_ptr<UserTables> user();

    std::mutex mutex_;
    std::shared_ptr<CommonTables> common_;
    std::uint64_t commonGeneration_ = 0;
    std::shared_ptr<UserTables> user_;
    std::uint64_t userGeneration_ = 0;
    // The account that was signed in when the per-user file was last closed.
    std::weak_ptr<ATAccount> fencedAccount_;
    std::int64_t fencedUid_ = 0;
    bool fenced_ = false;
};
