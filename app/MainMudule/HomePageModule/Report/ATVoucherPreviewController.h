// ATVoucherPreviewController: the pager over an objection's attached photos, pushed from a photo tile: one page per
// photo (decoded at screen size), titled "%d/%zd"; its delete button asks "要删除这张照片吗？" and on "删除" hands
// the page's index to didPreviewChooseCtlDeleteBlock, drops the page and pops itself after the last one.
//
// Main thread only.
#pragma once

#include "MainMudule/HomePageModule/Model/ATRecommendDetailImageItem.h"
#include "uikit/UIImageView.h"
#include "uikit/UIScrollView.h"
#include "uikit/UIViewController.h"

#include <functional>
#include <memory>
#include <vector>

class ATVoucherPreviewController : public UIViewController, public UIScrollViewDelegate {
public:
    const char* className() const override { return "ATVoucherPreviewController"; }
    std::vector<std::shared_ptr<ATRecommendDetailImageItem>> modelArray;
    std::size_t currentModelIndex = 0;
    std::function<void(std::size_t index)> didPreviewChooseCtlDeleteBlock;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // The delete button: the confirmation, then deleteCurrent on "删除".
    void askDelete();
    void deleteCurrent();
    void scrollViewDidEndDecelerating(UIScrollView& scroll) override;

private:
    void rebuild();
    void updateTitle();
    std::shared_ptr<UIScrollView> pager_;
    std::vector<std::shared_ptr<UIImageView>> pages_;
};
