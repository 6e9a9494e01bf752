// ATBrandDetailSubInfoController: the "介绍" tab of the brand detail: the intro text (15 pt, text black, line spacing
// 5) in a vertically scrolling page 20 from the top, 16 from the sides and 30 above the end. The text is taken once,
// when the view loads. As a page of the pinned pager it offers its view and its scroll view and tells the pager's
// callback of every scroll. Main thread only.
#pragma once

#include "packages/pager/PagingListContainer.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/UIScrollView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ATBrandDetailSubInfoController : public UIViewController,
                                       public PagingListViewDelegate,
                                       public UIScrollViewDelegate {
public:
    const char* className() const override { return "ATBrandDetailSubInfoController"; }
    void setDetailText(std::optional<std::string> text) { detailText_ = std::move(text); }
    const std::optional<std::string>& detailText() const { return detailText_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    std::shared_ptr<UIView> listView() override { return view(); }
    std::shared_ptr<UIScrollView> listScrollView() override;
    void listViewDidScrollCallback(std::function<void(UIScrollView&)> callback) override {
        scrollCallback = std::move(callback);
    }
    void scrollViewDidScroll(UIScrollView& scroll) override;

    std::function<void(UIScrollView&)> scrollCallback;
    const std::shared_ptr<UIScrollView>& scrollContainerView() const { return scroll_; }
    const std::shared_ptr<UILabel>& detailLabel() const { return label_; }

private:
    std::optional<std::string> detailText_;
    std::shared_ptr<UIScrollView> scroll_;
    std::shared_ptr<UILabel> label_;
};
