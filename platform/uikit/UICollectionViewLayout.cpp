// The layout base.
#include "uikit/UICollectionViewLayout.h"

#include "uikit/UICollectionView.h"

// Scrolling alone keeps the layout; without a collection view the answer is false.
bool UICollectionViewLayout::shouldInvalidateLayoutForBoundsChange(CGRect newBounds) const {
    return collectionView_ && newBounds.size != collectionView_->bounds().size;
}
