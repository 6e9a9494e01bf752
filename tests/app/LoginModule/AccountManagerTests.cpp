// The account manager: sign-in, restore, sign-out and refresh, against the account table, the keychain and the
// fake service.
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "Classes/Network/ATIMClientManager.h"
#include "Classes/Network/ATLoginHelper.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "ShellFixture.h"
#include "foundation/Keychain.h"

namespace {

using Accounts = ShellFixture;

// Signs members in and out through ATAccountManager's static calls, then compares the places where
// a member leaves traces: the account in memory, the login row read back through ATAccountDBHelper
// and the token in the keychain. storedToken reads that last place directly, under the uid's own
// keychain account, so a test sees what is stored and not what the manager holds. Results that
// arrive later are waited for with runUntil before the state is checked. The refresh tests let an
// answer meet a different member and expect the signed-in account to stay as it was.
std::optional<std::string> storedToken(std::int64_t uid) {
    return Keychain::shared().password(ATAccountDBHelper::keychainService(), ATAccountDBHelper::keychainAccount(uid));
}

TEST_F(Accounts, SignInInstallsAndStoresOnlyAnAnswerWithAMember) {
    struct Case {
        const char* name;
        nlohmann::json data;
        bool installed;
    };
    // A uid of 0 counts as no member, just like a missing uid, even when a token comes with it. An
    // array or null must be refused without an exception.
    const Case cases[] = {
        {"member", {{"uid", 7}, {"session_token", "t7"}}, true},
        {"no uid", {{"session_token", "t8"}, {"tel", "1"}}, false},
        {"uid 0", {{"uid", 0}, {"session_token", "t9"}}, false},
        {"not an object", nlohmann::json::array({1, 2}), false},
        {"null", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case signed out. Otherwise the row stored by the "member" case would still
        // be there for the refused answers after it.
        ATAccountManager::exitAccount();
        EXPECT_EQ(ATAccountManager::setupAccountInfo(c.data), c.installed);
        EXPECT_EQ(ATAccountManager::isSignedIn(), c.installed);
        auto stored = ATAccountDBHelper::selectLoginAccount();
        EXPECT_EQ(stored != nullptr, c.installed);
    }
    auto account = ATAccountManager::currentAccount();
    ASSERT_FALSE(account);
}

TEST_F(Accounts, NewMemberReplacesThePreviousAndRestoreBringsTheTokenBack) {
    signIn(1, 2, "first-token");
    signIn(2, 2, "second-token");
    auto previous = ATAccountDBHelper::selectLastLoginAccount();
    ASSERT_TRUE(previous);
    auto login = ATAccountDBHelper::selectLoginAccount();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->uid, 2);
    // The login time is a whole number taken from the fixture's clock, so the cast drops any
    // fraction before the two are compared.
    EXPECT_EQ(login->loginTime, static_cast<std::int64_t>(clock.wallNow()));
    EXPECT_EQ(storedToken(2), "second-token");

    // A later launch: nothing in memory, the stored row and its token come back.
    auto keep = ATAccountManager::currentAccount();
    Keychain::shared().resetForTesting();
    EXPECT_TRUE(ATAccountManager::configLoginAccount());
    EXPECT_EQ(ATAccountManager::currentAccount()->sessionId, "second-token");
}

TEST_F(Accounts, AnAnswerWithoutATokenNeverBringsBackTheEarlierOne) {
    // Both sign-ins use uid 5, so they share one keychain account: a token left there by the first
    // would be picked up by the second.
    signIn(5, 2, "old-token");
    ATAccountManager::exitAccount();
    ASSERT_TRUE(ATAccountManager::setupAccountInfo({{"uid", 5}, {"tel", "138"}}));
    EXPECT_FALSE(ATAccountManager::currentAccount()->sessionId);
    EXPECT_FALSE(storedToken(5));
    // Empties the account in memory so that the restore has to work from the stored row. It still
    // reports true, because a missing token does not stop a restore.
    ATAccountManager::currentAccount().reset();
    EXPECT_TRUE(ATAccountManager::configLoginAccount());
    EXPECT_FALSE(ATAccountManager::currentAccount()->sessionId);
}

TEST_F(Accounts, SignOutMarksTheRowAndDropsTheServiceIdentity) {
    signIn(3, 2, "secret-3");
    ATIMClientManager::shared()->loginWithUid(3, std::string("secret-3"));
    ATLoginHelper::resetUseragentWithUid(3, std::string("secret-3"), [](const std::optional<std::string>&) {});
    // The user agent arrives later. It has to be cached before the sign-out, or finding none
    // afterwards would prove nothing.
    ASSERT_TRUE(runUntil([] { return ATLoginHelper::cachedUseragent().has_value(); }));
    ASSERT_EQ(storedToken(3), "secret-3");
    ATAccountManager::exitAccount();
    EXPECT_FALSE(ATAccountManager::currentAccount());
    EXPECT_FALSE(ATAccountDBHelper::selectLoginAccount());
    EXPECT_FALSE(storedToken(3)) << "the signed-out member's token stayed in the keychain";
    EXPECT_FALSE(ATLoginHelper::cachedUseragent());
    EXPECT_FALSE(ATDatabaseManager::userTableOfChatList());

    // The next request goes out without the member's uid or cookie.
    bool answered = false;
    shellService().clearRecords();
    ATUdpNetwork::shared()->reqWithInterface("qly.member.setUserCity", {{"city_code", "1"}},
                                             [&](auto...) { answered = true; });
    ASSERT_TRUE(runUntil([&] { return answered; }));
    const auto sent = shellService().requests("qly.member.setUserCity");
    ASSERT_FALSE(sent.empty());
    // Searches the whole identity as text, so the old token is found under whatever key it might
    // be sent.
    EXPECT_EQ(sent.back().identity.dump().find("secret-3"), std::string::npos) << sent.back().identity.dump();
}

TEST_F(Accounts, RefreshKeepsTheTokenAndIsDroppedWhenTheMemberChanged) {
    signIn(10001, 0, "session-a");
    // Empty means the completion has not run yet, which a plain bool could not tell from an answer
    // of false.
    std::optional<bool> result;
    ATAccountManager::reqCurrentUserInfoComplicationBlock([&](bool ok) { result = ok; });
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    auto refreshed = ATAccountManager::currentAccount();
    EXPECT_EQ(refreshed->sessionId, "session-a");
    EXPECT_EQ(refreshed->professionStatus, 2);
    EXPECT_EQ(refreshed->nickName, "王师傅");

    // An answer that arrives after another member signed in changes nothing.
    shellService().hold("qly.member.getUserInfo");
    result.reset();
    ATAccountManager::reqCurrentUserInfoComplicationBlock([&](bool ok) { result = ok; });
    // The request must be at the service while 10001 is still signed in. Only then is the held
    // answer one that was asked for by the member who left.
    ASSERT_TRUE(shellService().waitUntil([] { return shellService().heldCount("qly.member.getUserInfo") == 1; }));
    signIn(20002, 0, "session-b");
    shellService().releaseHeld("qly.member.getUserInfo");
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
    // A dropped answer still runs the completion, with false, so a caller waiting for it is not
    // left hanging.
    EXPECT_FALSE(*result);
    EXPECT_EQ(ATAccountManager::currentAccount()->uid, 20002);
    EXPECT_EQ(ATAccountManager::currentAccount()->professionStatus, 0);

    // Signed out: the completion says no at once.
    ATAccountManager::exitAccount();
    result.reset();
    ATAccountManager::reqCurrentUserInfoComplicationBlock([&](bool ok) { result = ok; });
    // Compared without running the loop first, so the completion has to run before the call
    // returns.
    EXPECT_EQ(result, false);
}

TEST_F(Accounts, RefreshAnswerForAnotherMemberIsIgnored) {
    signIn(444, 1, "session-c");
    // The signed-in member does not change here. Only the uid inside the answer, 555 against 444,
    // gives the mismatch away, and its profession state 2 must not replace the stored 1.
    shellService().answer("qly.member.getUserInfo",
                          {{"code", "0"}, {"data", {{"uid", 555}, {"user_info", {{"profession_state", 2}}}}}});
    std::optional<bool> result;
    ATAccountManager::reqCurrentUserInfoComplicationBlock([&](bool ok) { result = ok; });
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_EQ(ATAccountManager::currentAccount()->uid, 444);
    EXPECT_EQ(ATAccountManager::currentAccount()->professionStatus, 1);
}

} // namespace
