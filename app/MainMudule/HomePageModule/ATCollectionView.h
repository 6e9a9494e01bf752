// ATCollectionView: the page scroller of the paged screens (PagingListContainer's scrollViewFactory). On the first
// page (horizontal offset at most 0) its pan runs together with the navigation stack's back-swipe recogniser, so a
// right swipe there leaves the screen; on later pages it only turns pages. Any other recogniser gets the answer
// false from the rule itself; the container then applies its own rules.
//
// Main thread only.
#pragma once

#include "packages/pager/PagingListContainer.h"
#include "uikit/controls/UICollectionView.h"
#include "uikit/views/UIGestureRecognizer.h"

#include <memory>

class ATCollectionView : public UICollectionView, public PagingScrollerGestureRule {
public:
    using UICollectionView::UICollectionView;
    const char* className() const override { return "ATCollectionView"; }
    static std::shared_ptr<ATCollectionView> create(CGRect frame, std::shared_ptr<UICollectionViewLayout> layout);
    // The container factory that makes an ATCollectionView.
    static PagingListContainer::ScrollViewFactory factory();

    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer& own,
                                                                             UIGestureRecognizer& other) const;
    // The container asks this first: true for the back swipe on the first page, false for it on later pages.
    std::optional<bool> shouldRecognizeSimultaneously(UIGestureRecognizer& own, UIGestureRecognizer& other) override;
};
