// The app's navigation container.
#include "Shared/ATNavigationController.h"

#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UINavigationBar+ATAdditions.h"
#include "packages/navbar/NavBarSpacing.h"
#include "uikit/controllers/UIAlertController.h"

#include <algorithm>

namespace {
// Prepares pages before the base class takes them, and themes the bar when the view loads. Pushing
// and replacing the list both use dress(), which installs a back item whose tap returns to
// navGoBack. Rotation questions go to the visible page, with a fallback when there is none.
constexpr double kBarItemSpacing = 4;
}

// The root is installed in a second step, once a shared pointer already owns the controller.
std::shared_ptr<ATNavigationController> ATNavigationController::create(const std::shared_ptr<UIViewController>& root) {
    auto nav = std::make_shared<ATNavigationController>();
    nav->initWithRootViewController(root);
    return nav;
}

void ATNavigationController::viewDidLoad() {
    UINavigationController::viewDidLoad();
    // The shared default and this bar's own spacing take the same constant so that they agree.
    NavBarSpacing::setDefaultEdgeSpacing(kBarItemSpacing);
    navigationBar()->setItemEdgeSpacing(kBarItemSpacing);
    configureNavBarTheme();
}

void ATNavigationController::configureNavBarTheme() {
    auto& bar = navigationBar();
    bar->translucent = false;
    bar->barStyle = UIBarStyle::defaultStyle;
    bar->setBarTintColor(UIColor::whiteColor());
    bar->setTintColor(UIColor_textBlackColor());
    setBottomHairlineColor(*bar, UIColor::clearColor());
    NSAttributes title;
    title.foregroundColor = UIColor_textBlackColor();
    title.font = UIFont::boldSystemFontOfSize(18);
    bar->setTitleTextAttributes(title);
}

std::shared_ptr<UIBarButtonItem> ATNavigationController::makeBackItem() {
    auto button = UIButton::buttonWithType(UIButtonType::custom);
    button->setFrame(CGRectMake(0, 0, 40, 44));
    button->setImage(UIImage::imageNamed("icon_nav_back_normal"), UIControlStateNormal);
    button->setImage(UIImage::imageNamed("icon_nav_back_high"), UIControlStateHighlighted);
    // The controller owns its pages, and through their items this button and its action. A strong
    // pointer here would close that circle and keep them all alive.
    std::weak_ptr<UIViewController> weak = sharedController();
    button->addAction(
        [weak](UIControl&) {
            if (auto nav = std::static_pointer_cast<ATNavigationController>(weak.lock()))
                nav->navGoBack();
        },
        UIControlEventTouchUpInside);
    auto item = std::make_shared<UIBarButtonItem>();
    item->customView = button;
    item->setView(button);
    return item;
}

// Replaces any left item the page set earlier, so a page that wants its own must set it after
// being added.
void ATNavigationController::dress(const std::shared_ptr<UIViewController>& controller) {
    controller->hidesBottomBarWhenPushed = true;
    controller->navigationItem().setLeftBarButtonItem(makeBackItem());
}

void ATNavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated) {
    // Tested before the base call, while the stack is still empty for the first page, which
    // therefore gets no back button.
    if (controller && !viewControllers().empty())
        dress(controller);
    UINavigationController::pushViewController(controller, animated);
}

void ATNavigationController::setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& controllers,
                                                bool animated) {
    const auto& current = viewControllers();
    // The comparison must come before the base call replaces the stack. With A and B shown and a
    // new list of A and C, only C is dressed.
    for (const auto& c : controllers)
        if (c && std::find(current.begin(), current.end(), c) == current.end())
            dress(c);
    UINavigationController::setViewControllers(controllers, animated);
}

void ATNavigationController::navGoBack() {
    popViewControllerAnimated(true);
}

bool ATNavigationController::shouldAutorotate() const {
    auto v = visibleViewController();
    return v ? v->shouldAutorotate() : UIViewController::shouldAutorotate();
}

// Without a visible page the plain view controller answer applies.
unsigned ATNavigationController::supportedInterfaceOrientations() const {
    auto v = visibleViewController();
    if (!v)
        return UIViewController::supportedInterfaceOrientations();
    // An alert can itself be the visible controller, and it is held to portrait instead of being
    // asked.
    if (dynamic_cast<UIAlertController*>(v.get()))
        return UIInterfaceOrientationMaskPortrait;
    return v->supportedInterfaceOrientations();
}

// Falls back to portrait when no page is visible.
UIInterfaceOrientation ATNavigationController::preferredInterfaceOrientationForPresentation() const {
    auto v = visibleViewController();
    return v ? v->preferredInterfaceOrientationForPresentation() : UIInterfaceOrientation::portrait;
}
