// ATBrandListControllerBase: one paged brand list of the catalogue, the piece under the home tab's lists
// (ATHomePageListController), the categories screen's lists (ATBrandCategoryListController) and the picker's brand
// lists (ATBrandChooseSubListController); each subclass chooses its `Style` before the view loads.
//
// The list is "qly.indexBrand.getRecommendBrand" (isRecommendBrand) or "qly.indexBrand.getCateForBrand" with
// "cate_id", "city_code" "340100", 20 rows a page, paged by ATPagedList (its rules hold: the next page is the
// answered page + 1, superseded answers are dropped, load-more only through the footer). With a sort menu each tap
// writes "sort_key" / "sort_val" and loads page 1; a pull-down refresh keeps the sort and loads page 1. A row tap
// deselects the row and hands its brand to `didSelectBrand` (the subclass pushes the detail or reports the choice).
//
// As a page of a PagingListContainer it offers its view, its table and keeps the pager's scroll callback; every
// table scroll runs the preloading check first, then that callback.
//
// Main thread only; request completions hold the list weakly.
#pragma once

#include "MainMudule/HomePageModule/ATBrandChooseSortMenuView.h"
#include "MainMudule/HomePageModule/Model/ATBrandCategoryItem.h"
#include "MainMudule/HomePageModule/Model/ATHomePageBrandItem.h"
#include "Shared/ATPagedListLoader.h"
#include "packages/pager/PagingListContainer.h"
#include "packages/refresh/RefreshControls.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UITableView.h"

#include <functional>
#include <memory>
#include <optional>

class ATBrandListControllerBase : public UIViewController,
                                  public PagingListViewDelegate,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate {
public:
    struct Style {
        bool sortMenu = false;
        bool pullToRefresh = false;
        bool chooserRows = false; // ATBrandChooseSubListCell rows (separators from 128) instead of the brand row (106)
        ATPagedListLoader::EmptyPlaceholder empty;
    };

    bool isRecommendBrand = false;
    std::shared_ptr<ATBrandCategoryItem> categoryItem;
    std::function<void(UIScrollView&)> scrollCallback;

    void setIsRecommendBrand(bool value) { isRecommendBrand = value; }
    void setCategoryItem(std::shared_ptr<ATBrandCategoryItem> item) { categoryItem = std::move(item); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const std::vector<std::shared_ptr<ATHomePageBrandItem>>& dataList() const;
    const std::shared_ptr<ATPagedList<ATHomePageBrandItem>>& pager() const { return list_; }
    std::shared_ptr<UITableView> listTableView() const { return table_; }
    std::shared_ptr<ATBrandChooseSortMenuView> sortMenuView() const { return sortMenu_.lock(); }
    const std::shared_ptr<RefreshHeader>& refreshHeader() const { return header_; }

    // Pull-down refresh: page 1 again with the current filters.
    void refreshList();

    // PagingListViewDelegate.
    std::shared_ptr<UIView> listView() override { return view(); }
    std::shared_ptr<UIScrollView> listScrollView() override;
    void listViewDidScrollCallback(std::function<void(UIScrollView&)> callback) override;

    // The table.
    long numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> estimatedHeightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 60; }
    // The height a row's content takes, known from its record (what measuring the cell would give, without it).
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath path) override;
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    void scrollViewDidScroll(UIScrollView& scroll) override;
    void scrollViewDidEndDragging(UIScrollView& scroll, bool decelerate) override;

protected:
    explicit ATBrandListControllerBase(Style style) : style_(style) {}
    virtual void didSelectBrand(const std::shared_ptr<ATHomePageBrandItem>& brand) = 0;

private:
    void buildViews();
    void sortTapped(ATBrandChooseSortBtn& button);

    Style style_;
    std::shared_ptr<ATPagedList<ATHomePageBrandItem>> list_;
    std::shared_ptr<UITableView> table_;
    std::weak_ptr<ATBrandChooseSortMenuView> sortMenu_;
    std::shared_ptr<RefreshHeader> header_;
};

// The request channel the catalogue screens use, as the paged lists' sender.
ATPagedListLoader::Sender at_catalogueSender();
