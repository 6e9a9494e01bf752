// Web page addresses and the web host setting.
#include "Classes/Network/ATInterfaceConfig.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

// Checks how ATInterfaceConfig builds web page addresses from a host, how a setter overrides a
// built one, and how the host itself is chosen from the environment. The address tests each make
// their own instance with a fixed host. The shared instance is compared with its own hostUrl(), so
// that check does not depend on which host is set.
TEST(ATInterfaceConfig, EveryPageAddressOnTheHost) {
    // The trailing slash is deliberate: it must be dropped, or the addresses below would contain
    // "//mobile".
    ATInterfaceConfig config("https://web.example/");
    EXPECT_EQ(config.hostUrl(), "https://web.example");
    const std::string pages = "https://web.example/mobile/embedded/index.html#/pages/";
    const std::pair<std::string (ATInterfaceConfig::*)(), std::string> cases[] = {
        {&ATInterfaceConfig::userProtocolUrl, "other/agreement"}, {&ATInterfaceConfig::privacyUrl, "other/privacy"},
        {&ATInterfaceConfig::logoutUrl, "other/log_off"},         {&ATInterfaceConfig::stepUrl, "other/step"},
        {&ATInterfaceConfig::ruleUrl, "other/issue_bill"},        {&ATInterfaceConfig::rankUrl, "other/rank"},
        {&ATInterfaceConfig::reviewUrl, "other/examine"},         {&ATInterfaceConfig::questionUrl, "other/problem"},
        {&ATInterfaceConfig::helpUrl, "other/help_center"},       {&ATInterfaceConfig::earnUrl, "invite/money"},
        {&ATInterfaceConfig::recommendlUrl, "other/recommend"},
    };
    for (const auto& [getter, page] : cases) {
        EXPECT_EQ((config.*getter)(), pages + page);
        // Reading twice covers both the call that builds the address and the one that follows it.
        EXPECT_EQ((config.*getter)(), (config.*getter)());
    }
}

TEST(ATInterfaceConfig, AnAddressIsKeptOnceBuiltAndASetterReplacesIt) {
    ATInterfaceConfig config("https://web.example");
    const std::string first = config.rankUrl();
    config.setRankUrl("https://other.example/rank");
    EXPECT_EQ(config.rankUrl(), "https://other.example/rank");
    // Setting the rank address must leave the other pages on the configured host.
    EXPECT_EQ(config.helpUrl(), "https://web.example/mobile/embedded/index.html#/pages/other/help_center");
    EXPECT_NE(first, config.rankUrl());
}

TEST(ATInterfaceConfig, HostSettingComesFromTheEnvironmentWhenItIsAWebAddress) {
    const std::string fallback = "https://h5.quillory.example";
    // A null value stands for the variable being unset. A value needs an http or https scheme and
    // no space to be used, and one trailing slash is removed; the other rows give the fallback.
    const std::pair<const char*, std::string> cases[] = {
        {nullptr, fallback},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
        {"https://staging.example", "https://staging.example"},
        {"", fallback},
        {"staging.example", fallback},
        {"ftp://files.example", fallback},
        {"javascript:alert(1)", fallback},
        {"https://bad host", fallback},
    };
    for (const auto& [value, expected] : cases) {
        ScopedEnvironment environment("QUILLORY_WEB_HOST", value);
        EXPECT_EQ(ATInterfaceConfig::webHostSetting(), expected) << (value ? value : "(unset)");
    }
}

TEST(ATInterfaceConfig, SharedIsOneInstance) {
    EXPECT_EQ(&ATInterfaceConfig::shared(), &ATInterfaceConfig::shared());
    EXPECT_TRUE(
        ATInterfaceConfig::shared().privacyUrl().starts_with(ATInterfaceConfig::shared().hostUrl() + "/mobile/"));
}

} // namespace
