// IDMoreMenuView: the plus panel under the input bar (240 pt): the conversation's functions as a paged grid of icon
// buttons with titles, four per row and two rows per page, and a page indicator. A tap reports the item to the
// delegate. Main thread only; the delegate is weak. Make it with create().
#pragma once

#include "MainMudule/MessageModule/Chatting/Emoji/IDMoreMenuItem.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UIPageControl.h"
#include "uikit/views/UIScrollView.h"

#include <vector>

class IDMoreMenuViewDelegate {
public:
    virtual ~IDMoreMenuViewDelegate() = default;
    virtual void didClickMoreMenuFunctionItem(const IDMoreMenuItem& item) = 0;
};

class IDMoreMenuView : public UIView, public UIScrollViewDelegate {
public:
    static constexpr int kPerPage = 8;
    static std::shared_ptr<IDMoreMenuView> create(CGRect frame);
    explicit IDMoreMenuView(CGRect frame);
    const char* className() const override { return "IDMoreMenuView"; }

    std::weak_ptr<IDMoreMenuViewDelegate> delegate;
    void setDataSource(const std::vector<IDMoreMenuItem>& items);
    const std::vector<IDMoreMenuItem>& dataSource() const { return items_; }
    // The list index cell `cell` of `page` shows (the grid fills columns top to bottom); may be past the list.
    static std::size_t listIndexForCell(std::size_t page, std::size_t cell);

    const std::shared_ptr<UIScrollView>& collectionView() const { return grid_; }
    const std::shared_ptr<UIPageControl>& pageControl() const { return pageControl_; }
    // The icon buttons of the items, in list order.
    const std::vector<std::shared_ptr<UIButton>>& itemButtons() const { return buttons_; }

    void scrollViewDidEndDecelerating(UIScrollView&) override;
    void pageControlChanged();

private:
    void setup();
    void rebuild();
    std::vector<IDMoreMenuItem> items_;
    std::shared_ptr<UIScrollView> grid_;
    std::shared_ptr<UIPageControl> pageControl_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
    std::vector<std::shared_ptr<UIView>> cells_;
};
