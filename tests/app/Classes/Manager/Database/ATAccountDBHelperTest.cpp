// Account rows in the common database, with the session token in the keychain.
#include "Classes/Manager/Database/ATAccountDBHelper.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "DatabaseFixture.h"
#include "foundation/Keychain.h"

namespace {

using ATAccountDBHelperTest = DatabaseFixture;

ATAccount stored(std::int64_t uid, std::int64_t loginTime, std::int32_t isLogin, const std::string& token) {
    ATAccount a;
    a.uid = uid;
    a.loginTime = loginTime;
    a.isLogin = isLogin;
    a.sessionId = token;
    a.nickName = "名字";
    a.userProfessionList = std::vector<ATUserProfessionItem>{{"1", "9", "0", "12", std::nullopt, "0"}};
    return a;
}

TEST_F(ATAccountDBHelperTest, TokenLivesInTheKeychainNeverInTheTable) {
    ASSERT_TRUE(ATAccountDBHelper::insertOrReplaceAccount(stored(9, 100, 1, "secret-token")));
    std::string common = sandbox.path("Documents/CommonDB");
    EXPECT_EQ(rawQuery(common, "SELECT sessionId FROM AccountTable"), std::vector<std::string>{"NULL"});
    EXPECT_EQ(Keychain::shared().password(ATAccountDBHelper::keychainService(), "9"), "secret-token");

    TestSandbox::relaunch(); // the keychain reads its file again
    auto back = ATAccountDBHelper::selectLoginAccount();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sessionId, "secret-token");
    EXPECT_EQ(back->nickName, "名字");
    ASSERT_TRUE(back->userProfessionList);
    EXPECT_EQ(*back->userProfessionList, *stored(9, 0, 0, "").userProfessionList);
    EXPECT_FALSE((*back->userProfessionList)[0].ctime.has_value());

    // A profile update writes no token to the column either.
    ASSERT_TRUE(ATAccountDBHelper::updateAccountInfo(*back));
    EXPECT_EQ(rawQuery(common, "SELECT sessionId FROM AccountTable"), std::vector<std::string>{"NULL"});
}

TEST_F(ATAccountDBHelperTest, TokenLeftInAnOlderFileMovesToTheKeychain) {
    std::filesystem::create_directories(sandbox.path("Documents"));
    const std::string common = sandbox.path("Documents/CommonDB");
    const std::string token = "old-token-5f3a9c";
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(common.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           ("CREATE TABLE AccountTable (uid INTEGER PRIMARY KEY, sessionId TEXT, isLogin INTEGER);"
                            "INSERT INTO AccountTable VALUES (5, '" +
                            token + "', 1);")
                               .c_str(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    auto back = ATAccountDBHelper::selectLoginAccount();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->uid, 5);
    EXPECT_EQ(back->sessionId, token);
    EXPECT_EQ(rawQuery(common, "SELECT sessionId FROM AccountTable"), std::vector<std::string>{"NULL"});
    EXPECT_EQ(Keychain::shared().password(ATAccountDBHelper::keychainService(), "5"), token);
    // The token's bytes are gone from the database file and from its write-ahead log, with the database still open.
    for (const char* suffix : {"", "-wal"}) {
        std::ifstream in(common + suffix, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find(token), std::string::npos) << "CommonDB" << suffix;
    }
}

TEST_F(ATAccountDBHelperTest, AccountWrittenWithoutATokenRemovesTheStoredOne) {
    const auto keychainToken = [](std::int64_t uid) {
        return Keychain::shared().password(ATAccountDBHelper::keychainService(),
                                           ATAccountDBHelper::keychainAccount(uid));
    };
    ASSERT_TRUE(ATAccountDBHelper::insertOrReplaceAccount(stored(3, 100, 1, "first-session")));
    ASSERT_TRUE(ATAccountDBHelper::insertOrReplaceAccount(stored(4, 100, 0, "other-member")));
    // A later sign-in of the same member whose answer brought no token.
    ATAccount again = stored(3, 300, 1, "");
    again.sessionId.reset();
    ASSERT_TRUE(ATAccountDBHelper::insertOrReplaceAccount(again));
    EXPECT_EQ(keychainToken(3), std::nullopt);
    TestSandbox::relaunch();
    auto back = ATAccountDBHelper::selectLoginAccount();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->loginTime, 300);
    EXPECT_EQ(back->sessionId, std::nullopt);

    // A profile update without a token does the same; other members' tokens stay.
    ASSERT_TRUE(ATAccountDBHelper::insertOrReplaceAccount(stored(3, 400, 1, "second-session")));
    ATAccount profile;
    profile.uid = 3;
    ASSERT_TRUE(ATAccountDBHelper::updateAccountInfo(profile));
    EXPECT_EQ(ATAccountDBHelper::selectLoginAccount()->sessionId, std::nullopt);
    EXPECT_EQ(keychainToken(4), "other-member");
}

TEST_F(ATAccountDBHelperTest, SignInSignOutAndProfileUpdates) {
    ASSERT_TRUE(ATAccountDBHelper::insertOrReplaceAccount(stored(1, 100, 1, "a")));
    auto a = stored(1, 100, 0, "a"); // sign-out of A
    ASSERT_TRUE(ATAccountDBHelper::insertOrReplaceAccount(a));
    EXPECT_EQ(ATAccountDBHelper::selectLoginAccount(), nullptr);
    ASSERT_TRUE(ATAccountDBHelper::insertOrReplaceAccount(stored(2, 200, 1, "b")));
    EXPECT_EQ(ATAccountDBHelper::selectLoginAccount()->uid, 2);
    EXPECT_EQ(ATAccountDBHelper::selectLastLoginAccount()->uid, 2);

    ATAccount refresh;
    refresh.uid = 2;
    refresh.isLogin = 0;
    refresh.loginTime = 5;
    refresh.nickName = "新名字";
    refresh.sessionId = "b"; // a refresh carries the current token over
    ASSERT_TRUE(ATAccountDBHelper::updateAccountInfo(refresh));
    auto b = ATAccountDBHelper::selectLoginAccount();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->nickName, "新名字");
    EXPECT_EQ(b->loginTime, 200);
    EXPECT_EQ(b->sessionId, "b");
    refresh.uid = 77;
    EXPECT_TRUE(ATAccountDBHelper::updateAccountInfo(refresh)); // not stored: nothing changes
    EXPECT_EQ(rawQuery(sandbox.path("Documents/CommonDB"), "SELECT count(*) FROM AccountTable"),
              std::vector<std::string>{"2"});
}

} // namespace
