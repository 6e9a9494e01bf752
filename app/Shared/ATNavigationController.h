// The app's navigation container: one bar theme (opaque white bar, textBlackColor items, bold 18 title, no
// hairline), one custom back button for every page pushed onto a non-empty stack (which also hides the tab bar
// while it is shown), and the visible page's rotation and status-bar choices. Main thread only.
#pragma once

#include "uikit/controllers/UINavigationController.h"

class ATNavigationController : public UINavigationController {
public:
    static std::shared_ptr<ATNavigationController> create(const std::shared_ptr<UIViewController>& root);
    const char* className() const override { return "ATNavigationController"; }

    void viewDidLoad() override;
    void configureNavBarTheme();
    // Pages pushed onto a non-empty stack hide the bottom bar and get the custom back button; then the push.
    void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated) override;
    // Pages of the new list that are not in the stack yet get the same treatment; the others are left alone.
    void setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& controllers, bool animated) override;
    // Pops one page with animation: the custom back button's action.
    void navGoBack();
    // The custom back button: 40 x 44 at (0, 0), "icon_nav_back_normal" / "icon_nav_back_high", runs navGoBack.
    std::shared_ptr<UIBarButtonItem> makeBackItem();

    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;
    UIInterfaceOrientation preferredInterfaceOrientationForPresentation() const override;

private:
    void dress(const std::shared_ptr<UIViewController>& controller);
};
