// Interactive navigation transitions that finish or cancel, and the status-bar orientation with its broadcasts.
#include "UikitTestSupport.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "support/TestClock.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UIDevice.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Writes each appearance callback to a log shared by the pages, as "A.willAppear", so one list
// shows the order across pages. The log is held by reference and must outlive every page.
class Page : public UIViewController {
public:
    Page(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    void viewWillAppear(bool) override { log_.push_back(name_ + ".willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + ".willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + ".didDisappear"); }

private:
    std::string name_;
    Log& log_;
};

// Hands out `driver` for every animated transition while it is set, and records what it hears.
class DrivingDelegate : public UINavigationControllerDelegate {
public:
    std::shared_ptr<UIPercentDrivenInteractiveTransition> driver;
    int shown = 0;
    std::shared_ptr<UIViewControllerInteractiveTransitioning>
    interactionControllerForAnimationController(UINavigationController&,
                                                UIViewControllerAnimatedTransitioning&) override {
        // Null while no driver is set, which leaves an animated transition to run without
        // interaction.
        return driver;
    }
    void didShowViewController(UINavigationController&, UIViewController&, bool) override { ++shown; }
};

// A visible window with a navigation controller whose root is page A. Members are destroyed in
// reverse order, so the log, declared before the page and the controller, outlives both.
struct Interactive : ::testing::Test {
    FixedTextScope text;
    TestClock clock;
    Log log;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<Page> a = std::make_shared<Page>("A", log);
    std::shared_ptr<UINavigationController> nav = UINavigationController::create(a);
    std::shared_ptr<DrivingDelegate> delegate = std::make_shared<DrivingDelegate>();

    Interactive() {
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        nav->delegate = delegate;
    }
    // Moves the test clock first, then runs the main loop until it reports no more work, so that
    // everything the new time makes due has happened on return.
    void settle(double seconds = 1) {
        clock.advance(seconds);
        while (RunLoop::main().runOnce()) {}
    }
    // Call this before the push or pop it is meant for. Each call makes a fresh driver, because
    // one that has ended accepts no further fractions or endings.
    std::shared_ptr<UIPercentDrivenInteractiveTransition> drive() {
        delegate->driver = std::make_shared<UIPercentDrivenInteractiveTransition>();
        return delegate->driver;
    }
    bool inNavView(const std::shared_ptr<UIViewController>& page) const {
        // Asks for the view only if it is loaded, so the check does not itself create one. A page
        // whose view was never loaded counts as not in the navigation view.
        auto v = page->viewIfLoaded();
        return v && v->superview() == nav->view();
    }
};

} // namespace

TEST_F(Interactive, ACancelledPushPutsTheStackBackAndAFinishedOneCompletes) {
    auto b = std::make_shared<Page>("B", log);
    auto driver = drive();
    // Drops what page A logged when the window came up, so the list below starts with the push.
    log.clear();
    nav->pushViewController(b, true);
    EXPECT_EQ(nav->topViewController(), b) << "the stack reads as changed while the finger moves";
    driver->updateInteractiveTransition(0.4);
    // Two seconds pass with the fraction held at 0.4; time alone must not complete the push.
    settle(2);
    EXPECT_TRUE(nav->isTransitioning()) << "nothing ends while the interaction lasts";
    driver->cancelInteractiveTransition();
    // A cancelled transition still needs time to run back, so its result is checked after a full
    // transition duration.
    settle(UIViewController::kTransitionDuration);
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<UIViewController>>{a}));
    EXPECT_EQ(b->parentViewController(), nullptr);
    EXPECT_FALSE(inNavView(b));
    EXPECT_TRUE(inNavView(a));
    // Cancelling reverses both announcements before either is completed: B is told it will
    // disappear without ever having appeared, and A hears willAppear and didAppear though it never
    // got didDisappear.
    EXPECT_EQ(log, (Log{"A.willDisappear", "B.willAppear", "B.willDisappear", "A.willAppear", "B.didDisappear",
                        "A.didAppear"}));
    EXPECT_EQ(delegate->shown, 0) << "a cancelled transition shows no page";

    driver = drive();
    // The same page is pushed again, which relies on the cancelled push having cleared its parent.
    nav->pushViewController(b, true);
    driver->updateInteractiveTransition(0.7);
    driver->finishInteractiveTransition();
    settle(UIViewController::kTransitionDuration);
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_TRUE(inNavView(b));
    EXPECT_FALSE(inNavView(a));
    // The count was still 0 after the cancelled push, so this one comes from the finished push
    // alone.
    EXPECT_EQ(delegate->shown, 1);
}

TEST_F(Interactive, ACancelledPopLeavesThePageOnTopAndAPushOverAnInteractionCompletesIt) {
    auto b = std::make_shared<Page>("B", log);
    nav->pushViewController(b, false);
    auto driver = drive();
    nav->popViewControllerAnimated(true);
    // As with a push, the stack changes at once: B is already off it while the pop is still under
    // way, and cancelling has to put it back.
    EXPECT_EQ(nav->topViewController(), a);
    driver->cancelInteractiveTransition();
    driver->finishInteractiveTransition(); // the first ending counts
    EXPECT_TRUE(driver->isCancelled());
    settle(UIViewController::kTransitionDuration);
    EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<UIViewController>>{a, b}));
    EXPECT_EQ(b->navigationController(), nav.get());
    EXPECT_TRUE(inNavView(b));
    EXPECT_FALSE(inNavView(a));
    EXPECT_TRUE(b->isVisible());

    // A push asked for during an interaction finishes the interactive pop first; the driver's later end is moot.
    driver = drive();
    nav->popViewControllerAnimated(true);
    // Keeps the old driver from being offered again. The test's own pointer keeps it alive for the
    // late cancel below.
    delegate->driver.reset();
    auto c = std::make_shared<Page>("C", log);
    nav->pushViewController(c, false);
    driver->cancelInteractiveTransition();
    settle(1);
    // B is missing because the push of C completed the pop. Had the late cancel counted, B would
    // have been put back.
    EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<UIViewController>>{a, c}));
    EXPECT_EQ(b->parentViewController(), nullptr);
}

TEST(PercentDrivenTransition, FractionsAreClampedAndEndingsComeOnce) {
    UIPercentDrivenInteractiveTransition driver;
    // Each pair is the fraction given and the one kept. NaN needs its own case because every
    // ordered comparison with it is false, so a plain clamp would let it through. The last pair
    // leaves 0.25 for the check after the ending.
    for (auto [given, kept] : std::initializer_list<std::pair<double, double>>{
             {0.3, 0.3}, {3, 1}, {-0.5, 0}, {std::nan(""), 0}, {0.25, 0.25}}) {
        driver.updateInteractiveTransition(given);
        EXPECT_DOUBLE_EQ(driver.percentComplete(), kept) << given;
    }
    driver.finishInteractiveTransition();
    // Both calls come after the finish and must change nothing: the fraction stays at 0.25 and the
    // driver stays finished, not cancelled.
    driver.updateInteractiveTransition(0.9);
    driver.cancelInteractiveTransition();
    EXPECT_TRUE(driver.isFinished());
    EXPECT_DOUBLE_EQ(driver.percentComplete(), 0.25) << "an ended interaction takes no fractions";
}

TEST(StatusBarOrientation, ChangesAreBroadcastAroundTheChangeAndTheWindowStays) {
    TestClock clock;
    auto window = UIWindow::create();
    // Width and height differ, so a window turned along with the status bar would show up in the
    // frame check.
    window->setFrame(CGRectMake(0, 0, 375, 812));
    auto& app = UIApplication::sharedApplication();
    // The application object is shared, so the orientation is put back at the end for the tests
    // that follow.
    const auto initial = app.statusBarOrientation();
    std::vector<std::pair<std::string, int>> heard;
    auto owner = std::make_shared<int>(0);
    auto& center = NSNotificationCenter::defaultCenter();
    for (const char* name : {UIApplicationWillChangeStatusBarOrientationNotification,
                             UIApplicationDidChangeStatusBarOrientationNotification})
        center.addObserver(owner, name, [&](const NSNotification& n) {
            // Records the orientation in force while the observer runs next to the one carried in
            // the notification; -1 would mean the key is missing.
            heard.emplace_back(
                n.name + (app.statusBarOrientation() == UIInterfaceOrientation::portrait ? "@portrait" : "@turned"),
                n.userInfo.value(UIApplicationStatusBarOrientationUserInfoKey, -1));
        });
    UIDevice::changeInterfaceOrientationTo(UIInterfaceOrientation::landscapeRight);
    EXPECT_EQ(app.statusBarOrientation(), UIInterfaceOrientation::landscapeRight);
    // Neither a repeat of the current orientation nor an unknown one is a change, so these two
    // calls add nothing to the four entries expected below.
    UIDevice::changeInterfaceOrientationTo(UIInterfaceOrientation::landscapeRight);
    UIDevice::changeInterfaceOrientationTo(UIInterfaceOrientation::unknown);
    app.setStatusBarOrientation(UIInterfaceOrientation::portrait);
    // The first notification comes before the change and carries the new orientation; the second
    // comes after it and carries the old one. Turning from portrait (1) to landscapeRight (3)
    // gives 3 while still portrait, then 1 once turned; the way back gives 1, then 3.
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{
                         {std::string(UIApplicationWillChangeStatusBarOrientationNotification) + "@portrait", 3},
                         {std::string(UIApplicationDidChangeStatusBarOrientationNotification) + "@turned", 1},
                         {std::string(UIApplicationWillChangeStatusBarOrientationNotification) + "@turned", 1},
                         {std::string(UIApplicationDidChangeStatusBarOrientationNotification) + "@portrait", 3}}));
    EXPECT_EQ(window->frame(), CGRectMake(0, 0, 375, 812));
    app.setStatusBarOrientation(initial);
}
