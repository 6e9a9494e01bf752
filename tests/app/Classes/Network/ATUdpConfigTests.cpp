// Request identity: what configuration sets on the service client, the user agents, device names and the
// device identifier.
#include "Classes/Network/ATKeyChain.h"
#include "Classes/Network/ATLoginHelper.h"
#include "Classes/Network/ATUdpConfig.h"
#include "foundation/DeviceProfile.h"
#include "foundation/Keychain.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/RunLoop.h"
#include "kits/imclient/ConfigApi.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

namespace {

DeviceProfile::Values iPhoneX() {
    DeviceProfile::Values values = DeviceProfile::current();
    values.modelIdentifier = "iPhone10,6";
    return values;
}

} // namespace

class ATUdpConfigTest : public ::testing::Test {
protected:
    void TearDown() override {
        ATLoginHelper::setWebUserAgentSource({});
        ATUdpConfig::configApp(3, 0);
    }

    TestSandbox sandbox;
    TestClock clock;
    DeviceProfile::Override device{iPhoneX()};
    std::string version = ATLoginHelper::currentVersion();
};

TEST_F(ATUdpConfigTest, ConfigureSetsProjectEnvironmentAndSignedOutUserAgent) {
    struct Case {
        unsigned app;
        unsigned env;
        const char* project;
        const char* environment;
        std::string userAgent;
    } cases[] = {
        {3, 0, "AT_QLY", "test", "VandleReqUAID/qly/18/iPhone X//IOS/" + version + "/deviceId/"},
        {4, 1, "AT_QLY", "release", "VandleReqUAID/zev/19/iPhone X//IOS/" + version + "/deviceId/"},
        {1, 2, "AT_SELLER", "test", "VandleReqUAID///iPhone X//IOS/" + version + "/deviceId/"},
        {2, 1, "AT_CUSTOM", "release", "VandleReqUAID///iPhone X//IOS/" + version + "/deviceId/"},
        // No project for other types: the one set before stays.
        {9, 0, "AT_CUSTOM", "test", "VandleReqUAID///iPhone X//IOS/" + version + "/deviceId/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.app);
        ATUdpConfig::configApp(c.app, c.env);
        auto identity = ConfigApi::identity();
        EXPECT_EQ(ATUdpConfig::currentApp(), c.app);
        EXPECT_EQ(identity.project, c.project);
        EXPECT_EQ(identity.env, c.environment);
        EXPECT_EQ(identity.userAgent, c.userAgent);
    }
}

TEST_F(ATUdpConfigTest, RequestUserAgentCarriesSessionAndUserId) {
    ATUdpConfig::configApp(3, 0);
    EXPECT_EQ(ATLoginHelper::resetReqUseragentWithUid(123, "tok"),
              "VandleReqUAID/qly/18/iPhone X/tok/IOS/" + version + "/deviceId/123");
    EXPECT_EQ(ATLoginHelper::resetReqUseragentWithUid(0, std::nullopt),
              "VandleReqUAID/qly/18/iPhone X//IOS/" + version + "/deviceId/");
}

TEST_F(ATUdpConfigTest, DeviceNamesFollowTheTableAndUnknownModelsPassThrough) {
    struct Case {
        const char* model;
        const char* name;
    } cases[] = {
        {"i386", "iPhone Simulator"}, {"x86_64", "iPad Simulator"}, {"iPhone2,1", "iPhone"},
        {"iPhone8,4", "iPhone SE"},   {"iPhone10,3", "iPhone X"},   {"iPhone10,5", "iPhone 8 Plus"},
        {"iPad4,4", "iPad Mini"},     {"iPad2,5", "iPad Mini"},     {"iPod5,1", "iPod Touch"},
        {"iPhone9,3", "iPhone9,3"},   {"iPhone12,1", "iPhone12,1"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ATLoginHelper::deviceNameForModel(c.model), c.name) << c.model;
    EXPECT_EQ(ATLoginHelper::currentDeviceName(), "iPhone X");
}

TEST_F(ATUdpConfigTest, WebUserAgentIsBuiltOnceThenServedFromTheKeychainCache) {
    ATUdpConfig::configApp(3, 0);
    ATLoginHelper::setWebUserAgentSource([](auto answer) { answer(std::string("Mozilla/5.0 (iPhone)")); });
    std::optional<std::string> first;
    ATLoginHelper::resetUseragentWithUid(123, "tok", [&](const auto& ua) { first = ua; });
    ASSERT_TRUE(first);
    const std::string expected = "Mozilla/5.0 (iPhone)/VandleUAID/qly/18/iPhone X/tok/IOS/" + version + "/deviceId/123";
    EXPECT_EQ(*first, expected);
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey("UserAgent"), expected);
    // The text carries the session token: it is kept in the keychain, not in the user defaults file.
    EXPECT_EQ(ATLoginHelper::cachedUseragent(), expected);

    std::optional<std::string> second;
    ATLoginHelper::resetUseragentWithUid(456, "other", [&](const auto& ua) { second = ua; });
    EXPECT_EQ(second, expected);

    ATLoginHelper::clearUseragentCache();
    EXPECT_FALSE(ATLoginHelper::cachedUseragent());
}

TEST_F(ATUdpConfigTest, RebuildOverARegisteredUserAgentKeepsOneSuffix) {
    ATUdpConfig::configApp(3, 0);
    // The default source answers the registered "UserAgent", as the platform's web view does.
    std::optional<std::string> ua;
    ATLoginHelper::resetUseragentWithUid(1, "a", [&](const auto& text) { ua = text; });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return ua.has_value(); }));
    ATLoginHelper::clearUseragentCache();

    ua.reset();
    ATLoginHelper::resetUseragentWithUid(2, "b", [&](const auto& text) { ua = text; });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return ua.has_value(); }));
    auto marker = ua->find("/VandleUAID");
    ASSERT_NE(marker, std::string::npos);
    EXPECT_EQ(ua->find("/VandleUAID", marker + 1), std::string::npos);
    EXPECT_EQ(ua->substr(marker), "/VandleUAID/qly/18/iPhone X/b/IOS/" + version + "/deviceId/2");
}

TEST_F(ATUdpConfigTest, UnreadableWebUserAgentCachesNothing) {
    ATLoginHelper::setWebUserAgentSource([](auto answer) { answer(std::nullopt); });
    bool called = false;
    std::optional<std::string> ua = "unset";
    ATLoginHelper::resetUseragentWithUid(1, "a", [&](const auto& text) {
        called = true;
        ua = text;
    });
    EXPECT_TRUE(called);
    EXPECT_FALSE(ua);
    EXPECT_FALSE(ATLoginHelper::cachedUseragent());
}

TEST_F(ATUdpConfigTest, DeviceIdentifierIsMadeOnceLowerCaseAndSurvivesRelaunch) {
    std::string id = ATKeyChain::gen_uuid();
    ASSERT_EQ(id.size(), 36u);
    EXPECT_EQ(id, [&] {
        std::string lower = id;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        return lower;
    }());
    EXPECT_EQ(ATKeyChain::gen_uuid(), id);
    TestSandbox::relaunch();
    EXPECT_EQ(ATKeyChain::gen_uuid(), id);
}

TEST_F(ATUdpConfigTest, NoVendorIdentifierMeansNoDeviceIdentifierYet) {
    DeviceProfile::Values values = iPhoneX();
    values.identifierForVendorAvailable = false;
    {
        DeviceProfile::Override unavailable(values);
        EXPECT_EQ(ATKeyChain::gen_uuid(), "");
    }
    values.identifierForVendorAvailable = true;
    values.fixedIdentifierForVendor = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
    DeviceProfile::Override available(values);
    EXPECT_EQ(ATKeyChain::gen_uuid(), "e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
}
