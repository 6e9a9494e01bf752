// ATBrandDetailSubPhotoController: one gallery tab of the brand detail ("案例欣赏" type 3, "产品图" type 1, "风格图"
// type 2): "qly.brand.getBrandMaterial" with "brand_id", "type", pages of 20 (ATPagedList: a page of 20 keeps the
// load-more footer, a shorter one ends the list; a failed first page shows the no-network view with the server's
// message, an empty list "暂无数据" with "刷新列表"), shown as a two-column waterfall (spacings 9, insets 10 / 16 /
// 24 / 16) of tiles (screen width − 32 − 10) / 2 high. Taps on pictures do nothing.
//
// As a page of the pinned pager it offers its view and its grid and tells the pager's callback of every scroll,
// after the preloading check. Main thread only; request completions hold the tab weakly.
#pragma once

#include "MainMudule/HomePageModule/Model/ATBrandDetailSubPhotoItem.h"
#include "Shared/ATPagedListLoader.h"
#include "packages/pager/PagingListContainer.h"
#include "packages/waterfall/WaterfallLayout.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UICollectionView.h"
#include "uikit/controls/UICollectionViewFlowLayout.h"

#include <functional>
#include <memory>
#include <string>

class ATBrandDetailSubPhotoController : public UIViewController,
                                        public PagingListViewDelegate,
                                        public UICollectionViewDataSource,
                                        public UICollectionViewDelegateFlowLayout,
                                        public WaterfallLayoutDelegate {
public:
    const char* className() const override { return "ATBrandDetailSubPhotoController"; }
    void setType(unsigned type) { type_ = type; }
    void setBrandId(std::string brandId) { brandId_ = std::move(brandId); }
    unsigned type() const { return type_; }
    const std::string& brandId() const { return brandId_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const std::vector<std::shared_ptr<ATBrandDetailSubPhotoItem>>& dataList() const;
    const std::shared_ptr<ATPagedList<ATBrandDetailSubPhotoItem>>& pager() const { return list_; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return collection_; }

    std::shared_ptr<UIView> listView() override { return view(); }
    std::shared_ptr<UIScrollView> listScrollView() override;
    void listViewDidScrollCallback(std::function<void(UIScrollView&)> callback) override {
        scrollCallback = std::move(callback);
    }
    std::function<void(UIScrollView&)> scrollCallback;

    long numberOfItemsInSection(UICollectionView&, long) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view, NSIndexPath path) override;
    double heightForItemAtIndexPath(WaterfallLayout&, NSIndexPath, double) override;
    void scrollViewDidScroll(UIScrollView& scroll) override;

private:
    unsigned type_ = 3;
    std::string brandId_;
    std::shared_ptr<ATPagedList<ATBrandDetailSubPhotoItem>> list_;
    std::shared_ptr<UICollectionView> collection_;
    std::shared_ptr<WaterfallLayout> layout_;
};
