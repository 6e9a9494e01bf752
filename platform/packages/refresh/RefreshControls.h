// Pull-to-refresh and load-more controls for a scroll view.
//
// RefreshHeader sits above the content: pulled down past its height while dragging it reads "pulling", and let go
// there it starts refreshing (the content is inset by its height and the action runs) until endRefreshing.
// RefreshFooter sits under the last row: beginRefreshing (by the owner, or when the user drags the end of the content
// into view) shows its loading text and runs the action once until endRefreshing; endRefreshingWithNoMoreData
// shows the end-of-data text and ignores further starts until resetNoMoreData. A hidden footer never starts.
//
// The owner forwards the scroll view's scrollViewDidScroll and scrollViewDidEndDragging (its delegate is the
// owner's). Main thread only; the scroll view is held weakly.
#pragma once

#include "uikit/controls/UILabel.h"
#include "uikit/views/UIScrollView.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>
#include <string>

enum class RefreshState { idle, pulling, refreshing, noMoreData };

class RefreshControlBase : public UIView {
public:
    static constexpr double kHeight = 54;
    RefreshState state() const { return state_; }
    bool isRefreshing() const { return state_ == RefreshState::refreshing; }
    std::function<void()> refreshingBlock;
    const std::shared_ptr<UILabel>& stateLabel() const { return label_; }
    void setTitle(const std::string& title, RefreshState state);

protected:
    RefreshControlBase();
    void setState(RefreshState state);
    std::weak_ptr<UIScrollView> scrollView_;

private:
    std::shared_ptr<UILabel> label_;
    RefreshState state_ = RefreshState::idle;
    std::string titles_[4] = {"", "", "", ""};
};

class RefreshHeader : public RefreshControlBase {
public:
    static std::shared_ptr<RefreshHeader> headerWithRefreshingBlock(std::function<void()> block);
    const char* className() const override { return "RefreshHeader"; }
    void attachTo(const std::shared_ptr<UIScrollView>& scrollView);
    void beginRefreshing();
    void endRefreshing();
    void scrollViewDidScroll(UIScrollView& scrollView);
    void scrollViewDidEndDragging(UIScrollView& scrollView);
};

class RefreshFooter : public RefreshControlBase {
public:
    static std::shared_ptr<RefreshFooter> footerWithRefreshingBlock(std::function<void()> block);
    const char* className() const override { return "RefreshFooter"; }
    void attachTo(const std::shared_ptr<UIScrollView>& scrollView);
    void beginRefreshing();
    void endRefreshing();
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();
    // Places the footer under the content; call after the content size changes.
    void placeUnderContent();
    void scrollViewDidScroll(UIScrollView& scrollView);
};
