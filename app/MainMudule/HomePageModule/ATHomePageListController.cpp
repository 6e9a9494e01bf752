// The home tab's brand list.
#include "MainMudule/HomePageModule/ATHomePageListController.h"
#include "MainMudule/HomePageModule/ATBrandDetailController.h"

#include "LoginModule/ATControllerPushHelper.h"
#include "MainMudule/HomePageModule/Model/ATHomePageBrandItem.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"

// Handles a tap on a brand row. The gate runs first, and a false from it ends the tap with no page
// pushed; otherwise the new detail page gets the tapped record before it goes on the navigation
// stack.
void ATHomePageListController::didSelectBrand(const std::shared_ptr<ATHomePageBrandItem>& brand) {
    if (!ATControllerPushHelper::presentLoginController(strongSelf(this)))
        return;
    auto detail = std::make_shared<ATBrandDetailController>();
    detail->brandItem = brand;
    if (auto* nav = navigationController())
        nav->pushViewController(detail, true);
}
