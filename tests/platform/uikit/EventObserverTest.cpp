// The app-wide event hooks: they see every event after the touched view had it, in the order added, and stop after
// removal.
#include "UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controls/UIButton.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Taps a button twice, first with two app-wide observers and then with none, and compares one
// shared log that the button's action and the observers all append to. The order of the log
// entries is the order of delivery.
TEST(EventObservers, RunAfterDeliveryInOrderUntilRemoved) {
    FixedTextScope text;
    TestClock clock;
    auto window = UIWindow::create();
    window->makeKeyAndVisible();
    auto button = std::make_shared<UIButton>(CGRectMake(10, 10, 100, 44));
    window->addSubview(button);
    std::vector<std::string> log;
    button->addAction([&](UIControl&) { log.push_back("tapped"); }, UIControlEventTouchUpInside);
    auto phaseName = [](UITouchPhase p) {
        // Any phase besides began and ended reads "other", so an unexpected move would show up in
        // the log.
        return p == UITouchPhase::began ? "began" : p == UITouchPhase::ended ? "ended" : "other";
    };
    const auto first = UIApplication::addEventObserver([&](UIEvent& e) {
        for (const auto& t : e.allTouches)
            log.push_back(std::string("first:") + phaseName(t->phase) + (t->view() == button ? "@button" : ""));
    });
    const auto second = UIApplication::addEventObserver([&](UIEvent&) { log.push_back("second"); });
    TouchDriver touch(window);
    touch.tap(CGPointMake(50, 30));
    // A tap is two events, down and up. "tapped" stands before "first:ended" because the button's
    // action runs while the up event is being delivered.
    EXPECT_EQ(log,
              (std::vector<std::string>{"first:began@button", "second", "tapped", "first:ended@button", "second"}));
    // The observers capture this test's locals by reference, so they must be gone before it
    // returns.
    UIApplication::removeEventObserver(first);
    UIApplication::removeEventObserver(second);
    log.clear();
    touch.tap(CGPointMake(50, 30));
    EXPECT_EQ(log, (std::vector<std::string>{"tapped"}));
}
