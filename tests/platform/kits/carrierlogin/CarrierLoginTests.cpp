// The carrier one-tap kit stand-in: default outcome, the pre-login cache and delivery after the call returns.
#include "kits/carrierlogin/CarrierLogin.h"

#include "foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace carrierlogin;

namespace {
std::vector<int> preLoginCodes() {
    std::vector<int> codes;
    CarrierLogin::preLogin(10000, [&](const CarrierResult& r) { codes.push_back(r.code); });
    EXPECT_TRUE(codes.empty()); // delivered later, on the main queue
    (void)RunLoop::main().runUntil([&] { return !codes.empty(); }, 1);
    return codes;
}
} // namespace

TEST(CarrierLoginKit, PreLoginFollowsTheSettingAndItsCacheUntilCleared) {
    CarrierLogin::reset();
    unsetenv("QUILLORY_CARRIER_LOGIN");
    EXPECT_EQ(preLoginCodes(), std::vector<int>{kPreLoginUnavailable});
    setenv("QUILLORY_CARRIER_LOGIN", "available", 1);
    EXPECT_EQ(preLoginCodes(), std::vector<int>{kPreLoginUnavailable}); // the cached answer
    CarrierLogin::clearPreLoginCache();
    EXPECT_EQ(preLoginCodes(), std::vector<int>{kPreLoginSuccess});
    CarrierLogin::setPreLoginCode(1999);
    CarrierLogin::clearPreLoginCache();
    EXPECT_EQ(preLoginCodes(), std::vector<int>{1999});
    EXPECT_EQ(CarrierLogin::preLoginCount(), 4);
    unsetenv("QUILLORY_CARRIER_LOGIN");
    CarrierLogin::reset();
}

TEST(CarrierLoginKit, AuthorisationWithoutASuccessfulPreLoginAnswersWithoutAPage) {
    CarrierLogin::reset();
    CarrierLogin::setPreLoginCode(kPreLoginUnavailable);
    (void)preLoginCodes();
    std::vector<int> codes;
    CarrierLogin::quickAuth(std::make_shared<UIViewController>(), false,
                            [&](const CarrierResult& r) { codes.push_back(r.code); });
    (void)RunLoop::main().runUntil([&] { return !codes.empty(); }, 1);
    EXPECT_EQ(codes, std::vector<int>{kAuthCancelled});
    EXPECT_FALSE(CarrierLogin::authorisationPage());
    bool finished = false;
    CarrierLogin::finishAuthorisation(false, [&] { finished = true; });
    EXPECT_TRUE(finished); // nothing up: the completion still runs
    CarrierLogin::reset();
}
