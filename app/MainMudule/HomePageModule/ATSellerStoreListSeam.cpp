// The seller store list page.
#include "MainMudule/HomePageModule/ATSellerStoreListSeam.h"

#include "Classes/Screens/ATPlaceholderScreens.h"

std::shared_ptr<UIViewController> ATSellerStoreListPage(const std::string& brandId, const std::string& sellerId,
                                                        bool /*enableBottomMenu*/) {
    auto page = std::make_shared<ATBrandListController>();
    page->brandId = brandId;
    page->sellerId = sellerId;
    return page;
}
