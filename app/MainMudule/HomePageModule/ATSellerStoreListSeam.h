// The one place the picker's store rows and the report detail open a seller's store list (the brand's stores of one
// seller): a page for that brand and seller, with or without its bottom action bar.
// Main thread only.
#pragma once

#include "uikit/controllers/UIViewController.h"

#include <memory>
#include <string>

std::shared_ptr<UIViewController> ATSellerStoreListPage(const std::string& brandId, const std::string& sellerId,
                                                        bool enableBottomMenu);
