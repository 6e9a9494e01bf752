// Opening, creating, closing and reopening the two databases.
#include <atomic>
#include <filesystem>
#include <thread>

#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Model/ATMessageItem.h"
#include "DatabaseFixture.h"

namespace {

// Runs the database manager through the table helpers and checks the result with raw SQLite reads
// of the file on disk. The tests count on the fixture starting with user 1234 signed in, and they
// change users with signOut followed by signIn. The per-user file is opened by the first helper or
// manager call after a sign-in. A test that needs an older or odd file therefore writes it with
// sqlite3 before making any such call.
ATMessageItem message(const std::string& guid, std::int64_t chatId = 7) {
    ATMessageItem m;
    m.guid = guid;
    m.chatId = chatId;
    return m;
}

using ATDatabaseManagerTest = DatabaseFixture;

TEST_F(ATDatabaseManagerTest, NobodySignedInDoesNothingAndMakesNoFile) {
    signOut();
    // Without an account there is no file to work on, so writes report false and reads give their
    // empty value: an empty list, 0 or a null pointer.
    EXPECT_FALSE(ATMessageDBHelper::insertMessage(message("a")));
    EXPECT_TRUE(ATMessageDBHelper::selectMessageListWithChatId(7, 0).empty());
    EXPECT_EQ(ATMessageDBHelper::selectLocalMaxMessageId(), 0);
    EXPECT_EQ(ATChatListDBHelper::selectUnReadMessageCount(), 0);
    EXPECT_EQ(ATDatabaseManager::userDatabaseForTransactionUse(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(sandbox.path("Documents/0")));
    // The missing folder of 1234 also shows that signing in alone creates nothing.
    EXPECT_FALSE(std::filesystem::exists(sandbox.path("Documents/1234")));
}

TEST_F(ATDatabaseManagerTest, EachUserGetsOwnFileAndComesBackToIt) {
    ASSERT_TRUE(ATMessageDBHelper::insertMessage(message("first-user")));
    signOut();
    signIn(5678);
    // A handle kept open from user 1234 would still find this row.
    EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid("first-user"), nullptr);
    ASSERT_TRUE(ATMessageDBHelper::insertMessage(message("second-user")));
    signOut();
    signIn(1234);
    EXPECT_NE(ATMessageDBHelper::selectMessageWithGuid("first-user"), nullptr);
    EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid("second-user"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(userDbPath(5678)));
    // 64-bit uids name their folder in full.
    signOut();
    // 2^40 has only zero bits in its low half, so a uid cut to 32 bits would name the folder 0.
    signIn(std::int64_t(1) << 40);
    ASSERT_TRUE(ATMessageDBHelper::insertMessage(message("big-uid")));
    EXPECT_TRUE(std::filesystem::exists(userDbPath(std::int64_t(1) << 40)));
}

TEST_F(ATDatabaseManagerTest, TablesCarryTheirDeclaredIndexNames) {
    // Asking for a table opens the file and creates its schema, which the raw queries below need.
    ASSERT_NE(ATDatabaseManager::userTableOfMessage(), nullptr);
    // SQLite leaves the sql column null for the indexes it makes itself for key constraints, so
    // the filter keeps only those made by CREATE INDEX.
    auto names = rawQuery(userDbPath(1234), "SELECT name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL "
                                            "ORDER BY name");
    EXPECT_EQ(names,
              (std::vector<std::string>{"MessageTablechatIdIndex", "MessageTablechatPageIndex", "MessageTableguidIndex",
                                        "MessageTablemultiIndex", "NoticeTable_multiIndexSubfix"}));
    // In a new file the rowid follows creation, so this list fixes the order of the tables as well
    // as their names.
    auto tables = rawQuery(userDbPath(1234), "SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid");
    EXPECT_EQ(tables,
              (std::vector<std::string>{"ContactBranchTable", "ContactListTable", "MessageTable", "NoticeTable",
                                        "ReadRecordTable", "ChatListTable", "RecentEmojiTable", "SyncTallyTable"}));
}

TEST_F(ATDatabaseManagerTest, OlderFileGainsMissingColumnsAndKeepsRows) {
    // sqlite3_open creates a missing file but not a missing folder.
    std::filesystem::create_directories(sandbox.path("Documents/1234"));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(userDbPath(1234).c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TABLE MessageTable (chatId INTEGER, content TEXT, guid TEXT, "
                           "CONSTRAINT MUTIPRIMARY PRIMARY KEY(guid));"
                           "INSERT INTO MessageTable VALUES (7, 'old text', 'old-guid');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    auto old = ATMessageDBHelper::selectMessageWithGuid("old-guid");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->content, "old text");
    // Columns the old row never had read as 0, false, empty text or null JSON, and the read itself
    // does not fail.
    EXPECT_EQ(old->msgid, 0);
    EXPECT_FALSE(old->isRead);
    EXPECT_TRUE(old->voiceTranslateText.empty());
    EXPECT_TRUE(old->contentParamer.is_null());
    // The insert shows that the added columns can be written too. The page then holds one old and
    // one new row.
    EXPECT_TRUE(ATMessageDBHelper::insertMessage(message("new-guid")));
    EXPECT_EQ(ATMessageDBHelper::selectMessageListWithChatId(7, 0).size(), 2u);
}

TEST_F(ATDatabaseManagerTest, TableThatCannotBeCreatedLeavesTheOthersWorking) {
    std::filesystem::create_directories(sandbox.path("Documents/1234"));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(userDbPath(1234).c_str(), &raw), SQLITE_OK);
    // A view holds the notice table's name, so the table cannot be made.
    ASSERT_EQ(sqlite3_exec(raw, "CREATE VIEW NoticeTable AS SELECT 1 AS x", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);

    // Tables and views share one set of names in SQLite, so the view blocks the table. The table
    // object is handed out all the same, so a non-null pointer does not prove that the table
    // exists.
    ASSERT_NE(ATDatabaseManager::userTableOfNoticeMessage(), nullptr);
    // The type filter leaves the view out. The seven other tables are there, including those
    // created after NoticeTable.
    auto tables = rawQuery(userDbPath(1234), "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
    EXPECT_EQ(tables,
              (std::vector<std::string>{"ChatListTable", "ContactBranchTable", "ContactListTable", "MessageTable",
                                        "ReadRecordTable", "RecentEmojiTable", "SyncTallyTable"}));
    EXPECT_TRUE(ATMessageDBHelper::insertMessage(message("still-works")));
}

TEST_F(ATDatabaseManagerTest, CommonDatabaseOutlivesSignOutAndCloseTwiceIsHarmless) {
    auto common = ATDatabaseManager::sharedManager().commonDatabase();
    signOut();
    ATDatabaseManager::closeUserTableDatabase();
    EXPECT_TRUE(common->isOpen());
    EXPECT_EQ(ATDatabaseManager::sharedManager().commonDatabase(), common);
    EXPECT_EQ(ATDatabaseManager::sharedManager().commonDatabasePath(), sandbox.path("Documents/CommonDB"));
}

TEST_F(ATDatabaseManagerTest, SignOutWhileAnotherThreadQueriesNeverReopensTheClosedFile) {
    // With 50 rows the first page is full at 20, so a read cut short by the close would show as a
    // size from 1 to 19.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(ATMessageDBHelper::insertMessage(message("m" + std::to_string(i))));
    // Kept across the close to check that an old table object reports Closed afterwards and does
    // not reach the file again.
    auto held = ATDatabaseManager::userTableOfMessage();
    std::atomic<bool> stop{false};
    std::atomic<int> afterClose{0};
    std::atomic<bool> closed{false};
    std::thread worker([&] {
        while (!stop) {
            auto page = ATMessageDBHelper::selectMessageListWithChatId(7, 0);
            // A page is whole or empty, never cut short.
            EXPECT_TRUE(page.empty() || page.size() == 20u);
            if (closed) {
                ++afterClose;
                EXPECT_TRUE(page.empty());
                EXPECT_FALSE(ATMessageDBHelper::insertMessage(message("late")));
            }
        }
    });
    // The sign-out: the file is closed while the account is still loaded, then the account goes.
    ATDatabaseManager::closeUserTableDatabase();
    closed = true;
    // The account stays loaded until the worker has counted 20 rounds after the close. In that
    // window a helper call still finds a user, so this is where opening on first use could bring
    // the file back.
    while (afterClose < 20)
        std::this_thread::yield();
    EXPECT_EQ(ATDatabaseManager::userTableOfMessage(), nullptr);
    {
        // The worker is still making helper calls, so the account is changed under its mutex.
        std::lock_guard<std::mutex> lock(accountMutex);
        account = nullptr;
    }
    stop = true;
    // The join must come before the test returns: the worker uses local variables by reference,
    // and destroying a joinable thread ends the program.
    worker.join();
    EXPECT_EQ(held->select().error().code, orm::ErrorCode::Closed);
    // Nothing was written after the close, and a new sign-in of the same user opens the file again.
    signIn(1234);
    EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid("late"), nullptr);
    EXPECT_EQ(ATMessageDBHelper::selectMessageListWithChatId(7, 0).size(), 20u);
}

} // namespace
