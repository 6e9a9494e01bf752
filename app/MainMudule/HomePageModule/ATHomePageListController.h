// ATHomePageListController: the brand list of one home tab: the recommended brands (tab 0) or one top category's
// brands, 20 a page, no sort menu and no pull-down of its own (the home's main table has it). An empty list shows
// "暂无数据" without a button. A row tap passes the sign-in and role gate, then pushes the brand detail.
// Main thread only.
#pragma once

#include "MainMudule/HomePageModule/ATBrandListControllerBase.h"

class ATHomePageListController : public ATBrandListControllerBase {
public:
    ATHomePageListController() : ATBrandListControllerBase(Style{false, false, false, {1, std::nullopt, false}}) {}
    const char* className() const override { return "ATHomePageListController"; }

protected:
    void didSelectBrand(const std::shared_ptr<ATHomePageBrandItem>& brand) override;
};
