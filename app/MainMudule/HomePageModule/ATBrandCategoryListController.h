// ATBrandCategoryListController: one list of the categories screen: the sort menu over the brand rows, pull-down
// refresh, "暂无数据" with "刷新列表" (page 1 again with the same category and sort) for an empty list. A row tap
// pushes the brand detail (the home passed the gate before opening the screen). Main thread only.
#pragma once

#include "MainMudule/HomePageModule/ATBrandListControllerBase.h"

class ATBrandCategoryListController : public ATBrandListControllerBase {
public:
    ATBrandCategoryListController() : ATBrandListControllerBase(Style{true, true, false, {1, std::nullopt, true}}) {}
    const char* className() const override { return "ATBrandCategoryListController"; }

protected:
    void didSelectBrand(const std::shared_ptr<ATHomePageBrandItem>& brand) override;
};

// ATBrandChooseSubListController: one brand list of the brand-then-store picker: the sort menu over the picker's
// brand rows, pull-down refresh, "暂无数据" without a button. A row tap reports the brand (`didSelectBrandBlock`).
class ATBrandChooseSubListController : public ATBrandListControllerBase {
public:
    ATBrandChooseSubListController() : ATBrandListControllerBase(Style{true, true, true, {1, std::nullopt, false}}) {}
    const char* className() const override { return "ATBrandChooseSubListController"; }
    std::function<void(const std::shared_ptr<ATHomePageBrandItem>&)> didSelectBrandBlock;

protected:
    void didSelectBrand(const std::shared_ptr<ATHomePageBrandItem>& brand) override {
        if (didSelectBrandBlock)
            didSelectBrandBlock(brand);
    }
};
