// The categories screen's list.
#include "MainMudule/HomePageModule/ATBrandCategoryListController.h"
#include "MainMudule/HomePageModule/ATBrandDetailController.h"

#include "MainMudule/HomePageModule/Model/ATHomePageBrandItem.h"
#include "uikit/controllers/UINavigationController.h"

// Answers a row tap with a detail screen that is given its brand before being pushed; without a
// navigation controller nothing is shown.
void ATBrandCategoryListController::didSelectBrand(const std::shared_ptr<ATHomePageBrandItem>& brand) {
    auto detail = std::make_shared<ATBrandDetailController>();
    detail->brandItem = brand;
    if (auto* nav = navigationController())
        nav->pushViewController(detail, true);
}
