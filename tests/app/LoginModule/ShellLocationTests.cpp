// The tab bar shell locates the member: at launch with a stored sign-in and after every sign-in.
#include "AppEntry/ATTabBarController.h"
#include "AppEntry/AppDelegate.h"
#include "Classes/Manager/ATLocationManager.h"
#include "LoginModule/ATPrivacyPolicyAlertController.h"
#include "ShellFixture.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSUserDefaults.h"
#include "uikit/controllers/UIApplication.h"

namespace {

// Checks that the shell asks for a location only when a member is signed in, using a scripted
// position in place of a real source. The constructor body runs after the base members exist, so
// the consent and guide flags land in the fresh sandbox and launch() meets neither dialog nor
// introduction. The destructor resets the location manager and the source, which are shared by the
// process.
class ShellLocation : public ShellFixture {
protected:
    ShellLocation() {
        LocationSources::setOverride("scripted");
        ScriptedLocation::shared().setPosition(CLLocationCoordinate2D{31.8206, 117.2272});
        ATLocationManager::resetForTesting();
        NSUserDefaults::standardUserDefaults().setBool(true, ATUserDefaultsOfPrivacyGuideAgree);
        NSUserDefaults::standardUserDefaults().setBool(true, ATUserDefaultsOfLaunchGuideDisplayed);
    }
    ~ShellLocation() override {
        ATLocationManager::resetForTesting();
        ScriptedLocation::shared().reset();
        LocationSources::setOverride(std::nullopt);
    }
    void launch() {
        delegate = std::make_shared<AppDelegate>();
        UIApplication::sharedApplication().setDelegate(delegate);
        EXPECT_TRUE(UIApplication::sharedApplication().launch());
        runFor(0.05);
    }
    ScopedScreen screen{ScreenProfile{}};
    std::shared_ptr<AppDelegate> delegate;
};

} // namespace

TEST_F(ShellLocation, ALaunchWithoutSignInDoesNotLocateButTheSignInDoes) {
    launch();
    runFor(0.2);
    EXPECT_FALSE(ATLocationManager::shared()->myLocation()) << "nobody is signed in";
    signIn(10001, 2);
    // The account is stored before the notification goes out, so a handler that asks for the
    // member finds one.
    NSNotificationCenter::defaultCenter().postNotificationName(ATUserDidLoginSuccessNotification);
    runFor(0.2);
    ASSERT_TRUE(ATLocationManager::shared()->myLocation());
    EXPECT_NEAR(ATLocationManager::shared()->myLocation()->location->coordinate().latitude, 31.8206, 1e-9);
    // The target equals the scripted position, so the distance is zero and the display text "0m".
    EXPECT_EQ(ATLocationManager::calculateDistanceDisplay(
                  ATLocationManager::calculateDistanceFromMyLocationWithLatitude(31.8206, 117.2272)),
              "0m");
}

TEST_F(ShellLocation, ALaunchWithAStoredSignInLocates) {
    // Signing in before launch() makes start-up find a stored account; no notification is posted
    // here.
    signIn(10001, 2);
    launch();
    runFor(0.2);
    ASSERT_TRUE(ATLocationManager::shared()->myLocation());
    EXPECT_FALSE(ATLocationManager::shared()->locationManager()->isUpdatingLocation()) << "one fix, then it stops";
}
