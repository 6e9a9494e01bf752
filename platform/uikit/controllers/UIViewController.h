// A controller: owns a root view (made on first use by loadView, then viewDidLoad), runs the appearance life cycle
// in the platform's order (viewWillAppear, viewWillLayoutSubviews, viewDidLayoutSubviews, viewDidAppear;
// viewWillDisappear, viewDidDisappear), holds child controllers, and presents controllers modally.
//
// Modal presentation: a controller presents at most one controller at a time; presenting while one is shown (or
// still being shown) is refused with a warning in the log and the completion is dropped. Containers present on
// behalf of their children (the top ancestor presents). Full-screen styles make the presenter disappear; the
// over-full-screen and custom styles leave it on screen. Animated transitions complete on the clock after
// kTransitionDuration; unanimated ones apply at once and complete at the next run-loop turn. A process-wide
// presentation hook sees every presentation first (the app uses it to choose the style).
//
// Main thread only. Controllers live in std::shared_ptr; a parent owns its children, a presenter its presented
// controller; the way back (parent, presenting) is weak. The root view knows its controller weakly.
#pragma once

#include "uikit/controllers/UIInterfaceOrientation.h"
#include "uikit/controls/UINavigationItem.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UINavigationController;
class UITabBarController;
class UITabBarItem;
enum class UIStatusBarStyle;

enum class UIModalPresentationStyle {
    fullScreen,
    pageSheet,
    formSheet,
    currentContext,
    custom,
    overFullScreen,
    overCurrentContext,
    popover,
    none,
    automatic
};
enum class UIModalTransitionStyle { coverVertical, flipHorizontal, crossDissolve, partialCurl };

class UIViewController : public UIResponder {
public:
    UIViewController() = default;
    ~UIViewController() override;
    virtual const char* className() const { return "UIViewController"; }
    std::shared_ptr<UIViewController> sharedController() { return strongSelf(this); }
    static constexpr double kTransitionDuration = 0.35;

    // The root view, loaded on first use.
    std::shared_ptr<UIView> view();
    std::shared_ptr<UIView> viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<UIView> view);
    void loadViewIfNeeded() { view(); }

    const std::string& title() const { return title_; }
    virtual void setTitle(const std::string& title);
    UINavigationItem& navigationItem() { return navigationItem_; }
    std::shared_ptr<UITabBarItem> tabBarItem();
    void setTabBarItem(std::shared_ptr<UITabBarItem> item) { tabBarItem_ = std::move(item); }
    bool hidesBottomBarWhenPushed = false;

    // Containment.
    std::shared_ptr<UIViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<UIViewController>>& childViewControllers() const { return children_; }
    // Calls willMoveToParentViewController(this) on the child; the caller calls didMove when the view is in place.
    void addChildViewController(const std::shared_ptr<UIViewController>& child);
    // Calls didMoveToParentViewController(nullptr) after detaching; the caller calls willMove(nullptr) first.
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(UIViewController* /*parent*/) {}
    virtual void didMoveToParentViewController(UIViewController* /*parent*/) {}
    UINavigationController* navigationController() const;
    UITabBarController* tabBarController() const;

    // Modal presentation.
    UIModalPresentationStyle modalPresentationStyle = UIModalPresentationStyle::automatic;
    UIModalTransitionStyle modalTransitionStyle = UIModalTransitionStyle::coverVertical;
    virtual void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                                       std::function<void()> completion = nullptr);
    // Dismisses what this controller presents (or, when it presents nothing, itself from its presenter), together
    // with everything presented above it.
    virtual void dismissViewControllerAnimated(bool animated, std::function<void()> completion = nullptr);
    std::shared_ptr<UIViewController> presentedViewController() const { return presented_; }
    std::shared_ptr<UIViewController> presentingViewController() const { return presenting_.lock(); }
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    using PresentationHook = std::function<void(UIViewController& presenter, UIViewController& presented)>;
    static void setPresentationHook(PresentationHook hook);

    // Status bar and rotation: every screen answers the process-wide defaults unless its class overrides them;
    // containers ask their children.
    struct ScreenDefaults {
        bool shouldAutorotate = true;
        unsigned supportedInterfaceOrientations = UIInterfaceOrientationMaskAllButUpsideDown;
        UIInterfaceOrientation preferredInterfaceOrientationForPresentation = UIInterfaceOrientation::portrait;
        bool prefersStatusBarHidden = false;
    };
    static const ScreenDefaults& screenDefaults();
    static void setScreenDefaults(const ScreenDefaults& defaults);
    virtual UIStatusBarStyle preferredStatusBarStyle() const;
    virtual bool prefersStatusBarHidden() const { return screenDefaults().prefersStatusBarHidden; }
    virtual std::shared_ptr<UIViewController> childViewControllerForStatusBarStyle() const { return nullptr; }
    virtual std::shared_ptr<UIViewController> childViewControllerForStatusBarHidden() const { return nullptr; }
    virtual bool shouldAutorotate() const { return screenDefaults().shouldAutorotate; }
    virtual unsigned supportedInterfaceOrientations() const { return screenDefaults().supportedInterfaceOrientations; }
    virtual UIInterfaceOrientation preferredInterfaceOrientationForPresentation() const {
        return screenDefaults().preferredInterfaceOrientationForPresentation;
    }

    // Appearance. Containers drive their children with these; they nest (a second begin before the end replaces
    // the first).
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    // Whether the view is on screen as far as the life cycle goes (between viewDidAppear and viewWillDisappear).
    bool isVisible() const { return appearance_ == Appearance::appeared; }
    // Appeared, or on the way there.
    bool isAppearingOrAppeared() const {
        return appearance_ == Appearance::appeared || appearance_ == Appearance::appearing;
    }
    // Whether the appearance calls go to the children automatically (containers that manage them say no).
    virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }

    UIResponder* nextResponder() const override;

    // Life-cycle hooks.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}

    // The root view's layout pass calls these around its subviews' layout.
    void rootViewWillLayout() { viewWillLayoutSubviews(); }
    void rootViewDidLayout() { viewDidLayoutSubviews(); }

protected:
    // The window's frame a presented controller's view takes.
    CGRect presentationFrame() const;

private:
    enum class Appearance { disappeared, appearing, appeared, disappearing };
    void finishPresentation(bool animated, std::function<void()> completion);
    void forwardAppearance(bool appearing, bool animated, bool begin);

    std::shared_ptr<UIView> view_;
    std::string title_;
    UINavigationItem navigationItem_;
    std::shared_ptr<UITabBarItem> tabBarItem_;
    std::weak_ptr<UIViewController> parent_;
    std::vector<std::shared_ptr<UIViewController>> children_;
    std::shared_ptr<UIViewController> presented_;
    std::weak_ptr<UIViewController> presenting_;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    Appearance appearance_ = Appearance::disappeared;
    bool appearanceAnimated_ = false;
};
