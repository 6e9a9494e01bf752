// PagingListContainer: one full-size page per tab in a horizontally paging collection view. A page is asked of the
// data source the first time it is shown and kept (validLists) until the next reloadData; a page is any object that
// offers a view (`listView`), the scroll view inside it (`listScrollView`) and takes a scroll callback
// (`listViewDidScrollCallback`), so a pinned pager can follow its scrolling.
//
// The page scroller is a UICollectionView, or what `scrollViewFactory` makes (a screen whose first page must let
// the back swipe through gives a subclass, which may offer a PagingScrollerGestureRule). Its pan begins only for
// drags that go more sideways than up or down and runs together with the pages' own pans, so a vertical list on a
// page keeps its vertical drags. `setScrollEnabled(false)` turns swiping off (the tab bar still pages it). A TitleTabBar bound with TitleTabBar::setListContainer moves with it.
//
// Main thread only. The data source is weak; the container owns the pages it keeps.
#pragma once

#include "uikit/controls/UICollectionView.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

class UIScrollView;

// One page of a container.
class PagingListViewDelegate {
public:
    virtual ~PagingListViewDelegate() = default;
    virtual std::shared_ptr<UIView> listView() = 0;
    virtual std::shared_ptr<UIScrollView> listScrollView() = 0;
    // The pager's callback for the list's scrolling; the list calls it on every scroll of listScrollView.
    virtual void listViewDidScrollCallback(std::function<void(UIScrollView&)> callback) = 0;
    // The page came on screen, or left it.
    virtual void listDidAppear() {}
    virtual void listDidDisappear() {}
};

// A page scroller class may add its own rule for running its pan together with another recogniser (a screen's
// back swipe); the container asks it before its own rules.
class PagingScrollerGestureRule {
public:
    virtual ~PagingScrollerGestureRule() = default;
    virtual std::optional<bool> shouldRecognizeSimultaneously(UIGestureRecognizer& own, UIGestureRecognizer& other) = 0;
};

class PagingListContainerDataSource {
public:
    virtual ~PagingListContainerDataSource() = default;
    virtual long numberOfListsInListContainerView() = 0;
    virtual std::shared_ptr<PagingListViewDelegate> initListForIndex(long index) = 0;
};

class PagingListContainer : public UIView {
public:
    using ScrollViewFactory =
        std::function<std::shared_ptr<UICollectionView>(CGRect, std::shared_ptr<UICollectionViewLayout>)>;

    // `factory` makes the page scroller (a plain UICollectionView when empty).
    static std::shared_ptr<PagingListContainer> create(const std::shared_ptr<PagingListContainerDataSource>& dataSource,
                                                       ScrollViewFactory factory = {});
    const char* className() const override { return "PagingListContainer"; }

    // Drops every kept page and asks the data source again; shows the default index.
    void reloadData();
    void setDefaultSelectedIndex(long index) { defaultSelectedIndex_ = index; }
    long currentIndex() const { return currentIndex_; }
    void scrollToIndex(long index, bool animated);
    void setScrollEnabled(bool enabled);
    bool isScrollEnabled() const;

    const std::map<long, std::shared_ptr<PagingListViewDelegate>>& validLists() const { return lists_; }
    std::shared_ptr<PagingListViewDelegate> currentList() const;
    const std::shared_ptr<UICollectionView>& collectionView() const { return collection_; }

    // The horizontal position in pages while it moves, and the page it settled on (the bound tab bar's feed).
    void setPositionObserver(std::function<void(double pageRatio)> observer) {
        positionObserver_ = std::move(observer);
    }
    void setPageObserver(std::function<void(long page)> observer) { pageObserver_ = std::move(observer); }
    // Called once for every page made (a pinned pager hooks its scroll callback here).
    void setListMadeObserver(std::function<void(long, PagingListViewDelegate&)> observer) {
        listMadeObserver_ = std::move(observer);
    }

    void layoutSubviews() override;

    struct Source;

private:
    std::shared_ptr<PagingListViewDelegate> listAt(long index);
    void settle();
    void showPage(long index);

    std::weak_ptr<PagingListContainerDataSource> dataSource_;
    std::shared_ptr<Source> source_;
    std::shared_ptr<UICollectionView> collection_;
    std::shared_ptr<UICollectionViewFlowLayout> layout_;
    std::map<long, std::shared_ptr<PagingListViewDelegate>> lists_;
    long defaultSelectedIndex_ = 0;
    long currentIndex_ = 0;
    long count_ = 0;
    CGSize laidOutSize_{-1, -1};
    std::function<void(double)> positionObserver_;
    std::function<void(long)> pageObserver_;
    std::function<void(long, PagingListViewDelegate&)> listMadeObserver_;
};
