// The page scroller that lets the back swipe through on its first page.
#include "MainMudule/HomePageModule/ATCollectionView.h"

#include "uikit/views/UIScreenEdgePanGestureRecognizer.h"

// Supplies the paging container with a scroller whose pan can run alongside the screen-edge swipe.
// The container calls the factory for the view, then asks shouldRecognizeSimultaneously about
// pairs of recognisers. The answer depends on the current horizontal offset, so it changes as
// pages turn.
std::shared_ptr<ATCollectionView> ATCollectionView::create(CGRect frame,
                                                           std::shared_ptr<UICollectionViewLayout> layout) {
    return std::make_shared<ATCollectionView>(frame, std::move(layout));
}

PagingListContainer::ScrollViewFactory ATCollectionView::factory() {
    return [](CGRect frame, std::shared_ptr<UICollectionViewLayout> layout) -> std::shared_ptr<UICollectionView> {
        return ATCollectionView::create(frame, std::move(layout));
    };
}

bool ATCollectionView::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    UIGestureRecognizer&, UIGestureRecognizer& other) const {
    // The navigation stack's back swipe, only while the first page shows.
    return contentOffset().x <= 0 && dynamic_cast<UIScreenEdgePanGestureRecognizer*>(&other) != nullptr;
}

std::optional<bool> ATCollectionView::shouldRecognizeSimultaneously(UIGestureRecognizer& own,
                                                                    UIGestureRecognizer& other) {
    // An empty optional means no opinion, unlike false, which is a refusal. Returning false here
    // would override the container's own rules for unrelated recognisers.
    if (!dynamic_cast<UIScreenEdgePanGestureRecognizer*>(&other))
        return std::nullopt;
    return gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(own, other);
}
