// The root controller of the key window.
#include "AppEntry/RootViewController.h"

#include "AppEntry/ATTabBarController.h"

std::shared_ptr<UIViewController> makeRootViewController() {
    return std::make_shared<ATTabBarController>();
}
