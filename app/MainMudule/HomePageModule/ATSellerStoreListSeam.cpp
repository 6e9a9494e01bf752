// The seller store list page.
#include "MainMudule/HomePageModule/ATSellerStoreListSeam.h"

#include "MainMudule/HomePageModule/ATBrandListController.h"

// Builds the store list page for one brand and one seller and returns it as a plain
// UIViewController, so callers never name ATBrandListController; showing it is left to them.
std::shared_ptr<UIViewController> ATSellerStoreListPage(const std::string& brandId, const std::string& sellerId,
                                                        bool enableBottomMenu) {
    auto page = std::make_shared<ATBrandListController>();
    page->setBrandId(brandId);
    page->setSellerId(sellerId);
    page->setEnableBottomMenu(enableBottomMenu);
    return page;
}
