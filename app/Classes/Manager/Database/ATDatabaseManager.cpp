// Opening, creating and closing the common and per-user databases; the sign-out fence.
#include "Classes/Manager/Database/ATDatabaseManager.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATAccountDBHelper.h"
#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Model/ATChatListItem.h"
#include "Classes/Model/ATContactItem.h"
#include "Classes/Model/ATContactListBranchItem.h"
#include "Classes/Model/ATMessageItem.h"
#include "Classes/Model/ATMessageReadRecordItem.h"
#include "Classes/Model/ATNoticeMessageItem.h"
#include "Classes/Model/ATSyncTallyItem.h"
#include "Classes/Model/IDEmoji.h"
#include "foundation/Log.h"
#include "foundation/Sandbox.h"

struct ATDatabaseManager::CommonTables {
    std::shared_ptr<orm::Database> db;
    TablePtr<ATAccount> account;
};

struct ATDatabaseManager::UserTables {
    std::shared_ptr<orm::Database> db;
    TablePtr<ATContactListBranchItem> contactBranch;
    TablePtr<ATContactItem> contactList;
    TablePtr<ATMessageItem> message;
    TablePtr<ATNoticeMessageItem> notice;
    TablePtr<ATMessageReadRecordItem> readRecord;
    TablePtr<ATChatListItem> chatList;
    TablePtr<IDEmoji> recentEmoji;
    TablePtr<ATSyncTallyItem> syncTally;
};

namespace {

// An error-level line of the app log, written before the call returns. The line is fixed text, so it goes straight
// to the log without a format step.
void logError(const char* line) {
    Log::log(false, LOG_LEVEL_DEBUG, LOG_FLAG_ERROR, 0, __FILE__, __func__, __LINE__, std::string(line));
}

// Creates or updates one table and hands out its handle; a failure is logged and the handle is still made, so later
// operations on it fail like any store error.
template <class T>
std::shared_ptr<orm::Table<T>> openTable(const std::shared_ptr<orm::Database>& db, const char* name,
                                         const char* failureLine) {
    orm::Status s = db->createOrAlterTable(name, T::binding().schema());
    if (!s)
        logError(failureLine);
    return std::make_shared<orm::Table<T>>(db, name, T::binding());
}

} // namespace

ATDatabaseManager& ATDatabaseManager::sharedManager() {
    static ATDatabaseManager* instance = new ATDatabaseManager(); // lives for the whole process
    return *instance;
}

std::string ATDatabaseManager::commonDatabasePath() const {
    return ATFileManagerHelper::pathForDocumentsDirectory() + "/CommonDB";
}

std::string ATDatabaseManager::userDatabasePath() const {
    std::int64_t uid = ATCurrentAccountSource::currentUid();
    if (uid == 0)
        return "";
    return ATFileManagerHelper::documentsDirectoryWithUid(uid) + "/UserDB";
}

std::shared_ptr<ATDatabaseManager::CommonTables> ATDatabaseManager::common() {
    std::shared_ptr<CommonTables> stale;
    std::shared_ptr<CommonTables> result;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (common_ && commonGeneration_ != Sandbox::generation())
            stale = std::move(common_);
        if (!common_) {
            auto tables = std::make_shared<CommonTables>();
            commonGeneration_ = Sandbox::generation();
            tables->db = orm::Database::open(commonDatabasePath());
            tables->account = openTable<ATAccount>(tables->db, "AccountTable", "ATAccount table ubs fail");
            ATAccountDBHelper::moveStoredTokensToKeychain(*tables->account);
            common_ = tables;
        }
        result = common_;
    }
    if (stale)
        stale->db->close();
    return result;
}

std::shared_ptr<ATDatabaseManager::UserTables> ATDatabaseManager::user() {
    std::shared_ptr<UserTables> stale;
    std::shared_ptr<UserTables> result;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (user_ && userGeneration_ != Sandbox::generation())
            stale = std::move(user_);
        if (!user_) {
            auto account = ATCurrentAccountSource::currentAccount();
            std::int64_t uid = account ? account->uid : 0;
            if (uid == 0)
                return nullptr;
            // The account whose file was closed at sign-out may not open it again; a new sign-in brings a new account.
            if (fenced_) {
                // The weak reference keeps the closed account's control block alive, so no new account can look the same.
                if (fencedAccount_.lock() == account && fencedUid_ == uid)
                    return nullptr;
                fenced_ = false;
                fencedAccount_.reset();
            }
            auto tables = std::make_shared<UserTables>();
            userGeneration_ = Sandbox::generation();
            tables->db = orm::Database::open(ATFileManagerHelper::documentsDirectoryWithUid(uid) + "/UserDB");
            tables->contactBranch = openTable<ATContactListBranchItem>(tables->db, "ContactBranchTable",
                                                                       "contactBranchResult table ubs fail");
            tables->contactList =
                openTable<ATContactItem>(tables->db, "ContactListTable", "contactResult table ubs fail");
            tables->message = openTable<ATMessageItem>(tables->db, "MessageTable", "chatMessageResult table ubs fail");
            tables->notice = openTable<ATNoticeMessageItem>(tables->db, "NoticeTable", "noticeResult table ubs fail");
            tables->readRecord =
                openTable<ATMessageReadRecordItem>(tables->db, "ReadRecordTable", "readRecordResult table ubs fail");
            tables->chatList = openTable<ATChatListItem>(tables->db, "ChatListTable", "chatListResult table ubs fail");
            tables->recentEmoji = openTable<IDEmoji>(tables->db, "RecentEmojiTable", "emojiResult table ubs fail");
            tables->syncTally =
                openTable<ATSyncTallyItem>(tables->db, "SyncTallyTable", "syncTallyResult table ubs fail");
            user_ = tables;
        }
        result = user_;
    }
    if (stale)
        stale->db->close();
    return result;
}

std::shared_ptr<orm::Database> ATDatabaseManager::commonDatabase() {
    return common()->db;
}

std::shared_ptr<orm::Database> ATDatabaseManager::userDatabase() {
    auto tables = user();
    return tables ? tables->db : nullptr;
}

void ATDatabaseManager::closeUserDB() {
    std::shared_ptr<UserTables> closing;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing = std::move(user_);
        auto account = ATCurrentAccountSource::currentAccount();
        if (account && account->uid != 0) {
            fenced_ = true;
            fencedAccount_ = account;
            fencedUid_ = account->uid;
        }
    }
    // Closed outside the manager's lock: the close waits for an operation in progress on another thread, and that
    // operation may itself ask the manager for a table.
    if (closing)
        closing->db->close();
}

ATDatabaseManager::TablePtr<ATAccount> ATDatabaseManager::commonTableOfAccount() {
    return sharedManager().common()->account;
}

ATDatabaseManager::TablePtr<ATContactListBranchItem> ATDatabaseManager::userTableOfContactBranch() {
    auto tables = sharedManager().user();
    return tables ? tables->contactBranch : nullptr;
}

ATDatabaseManager::TablePtr<ATContactItem> ATDatabaseManager::userTableOfContactList() {
    auto tables = sharedManager().user();
    return tables ? tables->contactList : nullptr;
}

ATDatabaseManager::TablePtr<ATMessageItem> ATDatabaseManager::userTableOfMessage() {
    auto tables = sharedManager().user();
    return tables ? tables->message : nullptr;
}

ATDatabaseManager::TablePtr<ATNoticeMessageItem> ATDatabaseManager::userTableOfNoticeMessage() {
    auto tables = sharedManager().user();
    return tables ? tables->notice : nullptr;
}

ATDatabaseManager::TablePtr<ATMessageReadRecordItem> ATDatabaseManager::userTableOfReadRecord() {
    auto tables = sharedManager().user();
    return tables ? tables->readRecord : nullptr;
}

ATDatabaseManager::TablePtr<ATChatListItem> ATDatabaseManager::userTableOfChatList() {
    auto tables = sharedManager().user();
    return tables ? tables->chatList : nullptr;
}

ATDatabaseManager::TablePtr<IDEmoji> ATDatabaseManager::userTableOfRecentEmoji() {
    auto tables = sharedManager().user();
    return tables ? tables->recentEmoji : nullptr;
}

ATDatabaseManager::TablePtr<ATSyncTallyItem> ATDatabaseManager::userTableOfSyncTally() {
    auto tables = sharedManager().user();
    return tables ? tables->syncTally : nullptr;
}

std::shared_ptr<orm::Database> ATDatabaseManager::userDatabaseForTransactionUse() {
    return sharedManager().userDatabase();
}

void ATDatabaseManager::closeUserTableDatabase() {
    sharedManager().closeUserDB();
}
