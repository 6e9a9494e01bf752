// A tab container: one child per tab, the selected one's view above the tab bar. A tap on a tab asks the
// delegate (shouldSelectViewController) before selecting and tells it after; setting selectedIndex in code asks
// nobody. Observers hear every change of the selected index. The bar hides while the selected navigation stack
// shows a page that hides the bottom bar. Main thread only; the delegate is weak.
#pragma once

#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UITabBar.h"

class UITabBarController;

class UITabBarControllerDelegate {
public:
    virtual ~UITabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(UITabBarController&, UIViewController&) { return true; }
    virtual void didSelectViewController(UITabBarController&, UIViewController&) {}
};

class UITabBarController : public UIViewController {
public:
    const char* className() const override { return "UITabBarController"; }
    static constexpr std::size_t NSNotFound = std::size_t(-1);

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return tabs_; }
    void setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& controllers, bool animated = false);
    std::size_t selectedIndex() const { return selected_; }
    void setSelectedIndex(std::size_t index);
    std::shared_ptr<UIViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<UIViewController>& controller);
    // What a tap on tab `index` does: asks the delegate, selects, tells the delegate.
    void selectTabByUser(std::size_t index);

    const std::shared_ptr<UITabBar>& tabBar();
    std::weak_ptr<UITabBarControllerDelegate> delegate;
    using IndexObserver = std::function<void(std::size_t oldIndex, std::size_t newIndex)>;
    // The observer lives as long as `owner`.
    void observeSelectedIndex(std::weak_ptr<void> owner, IndexObserver observer);
    // Lays the bar out again (its visibility follows the selected stack's top page).
    void updateTabBarVisibility();

    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    std::shared_ptr<UIViewController> childViewControllerForStatusBarStyle() const override {
        return selectedViewController();
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    bool barHiddenBySelection() const;
    void show(std::size_t index);
    std::vector<std::shared_ptr<UIViewController>> tabs_;
    std::size_t selected_ = NSNotFound;
    std::shared_ptr<UITabBar> bar_;
    std::vector<std::pair<std::weak_ptr<void>, IndexObserver>> observers_;
};
