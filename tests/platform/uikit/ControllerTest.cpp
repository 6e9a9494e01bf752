// Controller life cycle across push, pop, present and dismiss; refusal of a second presentation; tab selection;
// block animations on the clock.
#include "UikitTestSupport.h"
#include "foundation/RunLoop.h"
#include "support/TestClock.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controllers/UITabBarController.h"
#include "uikit/views/UIViewAnimation.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Writes every life-cycle callback, prefixed with its name, to a log shared by all pages of a
// test, so one comparison checks the order between pages as well as within one.
class Page : public UIViewController {
public:
    Page(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    void viewDidLoad() override { log_.push_back(name_ + ".didLoad"); }
    void viewWillAppear(bool) override { log_.push_back(name_ + ".willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + ".willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + ".didDisappear"); }
    // A null parent means the page has left its container. Being added to one is not logged, so
    // the expected logs show removals only.
    void didMoveToParentViewController(UIViewController* p) override {
        if (!p)
            log_.push_back(name_ + ".removed");
    }

private:
    std::string name_;
    // Held by reference: the log must outlive each page that writes to it.
    Log& log_;
};

struct Controllers : ::testing::Test {
    FixedTextScope text;
    TestClock clock;
    // Declared before the window, so it is destroyed after it and is still there for pages the
    // window holds to the end.
    Log log;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<Page> page(const std::string& name) { return std::make_shared<Page>(name, log); }
    // Moves the clock, then runs the loop until it has nothing left to do. With 0 seconds it only
    // delivers what is already queued, such as completions, and no animation gets any further.
    void settle(double seconds = 1) {
        clock.advance(seconds);
        while (RunLoop::main().runOnce()) {}
    }
};

} // namespace

TEST_F(Controllers, LifeCycleOrderAcrossPushPopAndPresent) {
    auto a = page("A");
    auto nav = UINavigationController::create(a);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    // Only pages write to the log, so the navigation controller's own callbacks do not show up.
    EXPECT_EQ(log, (Log{"A.didLoad", "A.willAppear", "A.didAppear"}));

    log.clear();
    auto b = page("B");
    nav->pushViewController(b, true);
    // An animated push loads the view and sends the "will" callbacks within the call. The "did"
    // pair waits until the transition ends, after settle.
    EXPECT_EQ(log, (Log{"B.didLoad", "A.willDisappear", "B.willAppear"}));
    settle();
    EXPECT_EQ(log, (Log{"B.didLoad", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}));
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_EQ(b->navigationController(), nav.get());
    EXPECT_EQ(b->view()->superview(), nav->view());

    // A push during a running transition first finishes that one.
    log.clear();
    auto c = page("C");
    nav->pushViewController(c, true);
    auto d = page("D");
    nav->pushViewController(d, false);
    EXPECT_EQ(log, (Log{"C.didLoad", "B.willDisappear", "C.willAppear", "B.didDisappear", "C.didAppear", "D.didLoad",
                        "C.willDisappear", "D.willAppear", "C.didDisappear", "D.didAppear"}));

    log.clear();
    // Removes D, C and B. Only D was on screen, so only D gets the disappear callbacks, while the
    // removals are reported from the bottom up: B, C, D.
    auto popped = nav->popToRootViewControllerAnimated(false);
    EXPECT_EQ(popped.size(), 3u);
    EXPECT_EQ(log, (Log{"D.willDisappear", "A.willAppear", "D.didDisappear", "A.didAppear", "B.removed", "C.removed",
                        "D.removed"}));
    // The root page cannot be popped; the call returns null.
    EXPECT_EQ(nav->popViewControllerAnimated(false), nullptr);

    // A full-screen presentation makes the container and its top page disappear; dismissal brings them back.
    log.clear();
    auto m = page("M");
    m->modalPresentationStyle = UIModalPresentationStyle::fullScreen;
    bool presented = false;
    // The call is made on A, but the navigation controller that contains A becomes the presenter,
    // as the checks on nav below show.
    a->presentViewController(m, false, [&] { presented = true; });
    EXPECT_EQ(log, (Log{"M.didLoad", "A.willDisappear", "M.willAppear", "A.didDisappear", "M.didAppear"}));
    EXPECT_FALSE(presented) << "completions run after the call returns";
    settle(0);
    EXPECT_TRUE(presented);
    EXPECT_EQ(nav->presentedViewController(), m);
    EXPECT_EQ(m->presentingViewController(), nav);

    log.clear();
    bool dismissed = false;
    // Called on the presented page itself, which is enough to close it.
    m->dismissViewControllerAnimated(true, [&] { dismissed = true; });
    EXPECT_EQ(log, (Log{"M.willDisappear", "A.willAppear"}));
    // The two steps of 0.2 bracket the animation: it is still running at 0.2 seconds and done by
    // 0.4.
    settle(0.2);
    EXPECT_FALSE(dismissed);
    settle(0.2);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(log, (Log{"M.willDisappear", "A.willAppear", "M.didDisappear", "A.didAppear"}));
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    // After the dismissal the view is out of the hierarchy, not just hidden.
    EXPECT_EQ(m->view()->superview(), nullptr);
}

TEST_F(Controllers, SecondPresentationIsRefusedWhileOneIsShown) {
    auto root = page("R");
    window->setRootViewController(root);
    auto first = page("F");
    first->modalPresentationStyle = UIModalPresentationStyle::custom;
    // Animated and not settled, so the next call arrives while this transition is still running.
    root->presentViewController(first, true);
    // Refused while the first is still on its way in, and while it is up; its completion never runs.
    bool secondDone = false;
    auto second = page("S");
    root->presentViewController(second, false, [&] { secondDone = true; });
    // Lets the first presentation finish, so the second attempt meets a page that is fully up.
    settle();
    root->presentViewController(second, false, [&] { secondDone = true; });
    settle();
    // One flag serves both refused attempts, so a completion from either would show here.
    EXPECT_FALSE(secondDone);
    EXPECT_EQ(root->presentedViewController(), first);
    EXPECT_EQ(second->presentingViewController(), nullptr);
    // A custom presentation leaves the presenter on screen.
    EXPECT_TRUE(root->isVisible());
    // The presented page can present in turn (a chain), and dismissing the bottom takes the whole chain down.
    first->presentViewController(second, false, [&] { secondDone = true; });
    settle(0);
    EXPECT_TRUE(secondDone);
    EXPECT_EQ(second->presentingViewController(), first);
    // Called on the bottom of the chain: F and S both go, and F no longer holds S either.
    root->dismissViewControllerAnimated(false);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(first->presentedViewController(), nullptr);
    // Free again.
    root->presentViewController(second, false);
    EXPECT_EQ(root->presentedViewController(), second);
}

// A shell that presents its alert whenever it appears (the consent dialog does) gets to present it again right
// after a full-screen page it presented closes, animated or not.
TEST_F(Controllers, APresenterPresentsAgainWhenAFullScreenPageClosesUnderIt) {
    // A page that runs a hook each time it has appeared. The hook comes after the log entry and
    // may present at once, inside the callback.
    struct Shell : Page {
        using Page::Page;
        std::function<void()> onAppear;
        void viewDidAppear(bool animated) override {
            Page::viewDidAppear(animated);
            if (onAppear)
                onAppear();
        }
    };
    auto shell = std::make_shared<Shell>("R", log);
    window->setRootViewController(shell);
    window->makeKeyAndVisible();
    // Both kinds of dismissal must have released the old page by the time viewDidAppear reaches
    // the shell; otherwise the alert would be refused as a second presentation.
    for (bool animated : {false, true}) {
        auto full = page("F");
        full->modalPresentationStyle = UIModalPresentationStyle::fullScreen;
        shell->presentViewController(full, false);
        settle();
        auto alert = page("A");
        alert->modalPresentationStyle = UIModalPresentationStyle::overFullScreen;
        // Captures the alert of this pass by reference, so the hook is taken away again before the
        // pass ends. Left in place, it would present once more at a later appearance.
        shell->onAppear = [&] { shell->presentViewController(alert, false); };
        full->dismissViewControllerAnimated(animated);
        settle();
        shell->onAppear = nullptr;
        EXPECT_EQ(shell->presentedViewController(), alert) << "animated " << animated;
        EXPECT_EQ(full->presentingViewController(), nullptr);
        // Frees the shell, so that the next pass can present its own full-screen page.
        shell->dismissViewControllerAnimated(false);
        settle();
    }
}

TEST_F(Controllers, TabsAskBeforeAUserSelectionAndTellObservers) {
    // Refuses until the test flips allow, so the same tap can be tried both ways.
    struct Gate : UITabBarControllerDelegate {
        bool allow = false;
        bool shouldSelectViewController(UITabBarController&, UIViewController&) override { return allow; }
    };
    auto tabs = std::make_shared<UITabBarController>();
    auto one = page("1"), two = page("2");
    // The second tab is a stack, so page 2 reports its callbacks through the navigation
    // controller.
    auto nav = UINavigationController::create(two);
    tabs->setViewControllers({one, nav});
    window->setRootViewController(tabs);
    auto gate = std::make_shared<Gate>();
    tabs->delegate = gate;
    std::vector<std::pair<std::size_t, std::size_t>> changes;
    auto owner = std::make_shared<int>(0);
    tabs->observeSelectedIndex(owner, [&](std::size_t from, std::size_t to) { changes.emplace_back(from, to); });
    log.clear();
    // Refused by the gate: the index stays at 0, and neither the log nor the observer gets an
    // entry.
    tabs->selectTabByUser(1);
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    gate->allow = true;
    tabs->selectTabByUser(1);
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    // "2.didLoad" shows up only now, so a tab's view is loaded at its first selection and not when
    // the tabs are set.
    EXPECT_EQ(log, (Log{"1.willDisappear", "2.didLoad", "2.willAppear", "1.didDisappear", "2.didAppear"}));
    // Observers also hear of changes made in code, which gives the second pair, {1, 0}.
    tabs->setSelectedIndex(0);
    EXPECT_EQ(changes, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 1}, {1, 0}}));
    // The bar hides while the selected stack shows a page that asks for it.
    tabs->setSelectedIndex(1);
    auto detail = page("3");
    // Has to be set before the push, since the bar is checked right after it.
    detail->hidesBottomBarWhenPushed = true;
    nav->pushViewController(detail, false);
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    nav->popViewControllerAnimated(false);
    EXPECT_FALSE(tabs->tabBar()->isHidden());
}

TEST_F(Controllers, BlockAnimationsApplyAtOnceAndCompleteOnTheClock) {
    // The records are static, so older ones are dropped to make the indices below start at 0.
    UIViewAnimation::clearRecords();
    auto v = UIView::create(CGRectMake(0, 0, 10, 10));
    std::vector<bool> done;
    // The first two numbers are the duration and the delay, so this animation ends at 0.2 + 0.3 =
    // 0.5 seconds.
    UIView::animateWithDuration(
        0.3, 0.2, UIViewAnimationOptionCurveEaseOut,
        [&] {
            v->setAlpha(0.5);
            // A nested call inherits the outer timing.
            UIView::animateWithDuration(5, [&] { v->setFrame(CGRectMake(5, 5, 10, 10)); });
        },
        [&](bool finished) { done.push_back(finished); });
    // The spring form: duration 0.4, no delay, damping 0.7. A null completion is allowed.
    UIView::animateWithDuration(
        0.4, 0, 0.7, 3, 0, [&] { v->setTag(3); }, nullptr);
    // The new values can be read before the clock has moved; only the completion waits for time to
    // pass.
    EXPECT_DOUBLE_EQ(v->alpha(), 0.5);
    EXPECT_EQ(v->frame().origin, CGPointMake(5, 5));
    const auto& r = UIViewAnimation::records();
    // One record for each call, in order: the outer block, the nested one, the spring.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_DOUBLE_EQ(r[0].duration, 0.3);
    EXPECT_DOUBLE_EQ(r[0].delay, 0.2);
    EXPECT_EQ(r[0].curve(), UIViewAnimationCurve::easeOut);
    // The nested call asked for 5 seconds but is recorded with the outer 0.3.
    EXPECT_DOUBLE_EQ(r[1].duration, 0.3);
    EXPECT_TRUE(r[2].spring);
    EXPECT_DOUBLE_EQ(r[2].springDamping, 0.7);
    // 0.45 falls just short of the end at 0.5, and the next step, to 0.55, passes it.
    settle(0.45);
    EXPECT_TRUE(done.empty());
    settle(0.1);
    EXPECT_EQ(done, std::vector<bool>{true});
    EXPECT_EQ(UIViewAnimation::runningCount(), 0u);
}
