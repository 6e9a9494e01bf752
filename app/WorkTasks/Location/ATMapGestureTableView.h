// ATMapGestureTableView: the picker's list. Its own scrolling runs together with any other pan on it (the picker
// drags the list by its pan), which the plain table would refuse. Main thread only; make it with create().
#pragma once

#include "uikit/controls/UITableView.h"

class ATMapGestureTableView : public UITableView {
public:
    using UITableView::UITableView;
    static std::shared_ptr<ATMapGestureTableView> create(CGRect frame);
    const char* className() const override { return "ATMapGestureTableView"; }
    // The delegate that lets two recognisers run together (also given to the picker's pan).
    const std::shared_ptr<UIGestureRecognizerDelegate>& togetherDelegate() const { return together_; }

private:
    std::shared_ptr<UIGestureRecognizerDelegate> together_;
};
