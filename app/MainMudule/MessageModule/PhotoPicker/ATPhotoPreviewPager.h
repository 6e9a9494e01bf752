// ATPhotoPreviewPager: the black full-screen page list both preview screens are built on (the picker's preview pager
// and the forms' chosen-photo preview): one ATPhotoPickerPreviewCell per item, pages of the screen's size 20 points
// apart (the list reaches 10 points past either edge, so a page advances by the screen width plus 20), paging on,
// the page index worked out from the offset and clamped to the pages. A page is reset to zoom 1 and given its item
// when it is shown; one that leaves the screen stops its requests and playback (its own reuse). The screens add their
// bars and say what a page's taps do (configurePage). Main thread only.
#pragma once

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoItem.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UICollectionView.h"

#include <cstddef>
#include <memory>
#include <optional>

class ATPhotoPickerPreviewCell;

class ATPhotoPreviewPager : public UIViewController,
                            public UICollectionViewDataSource,
                            public UICollectionViewDelegateFlowLayout {
public:
    void setModelArray(const ATPhotoItemList& items) { modelArray_ = items; }
    const ATPhotoItemList& modelArray() const { return modelArray_; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }

    long numberOfItemsInSection(UICollectionView&, long) override { return long(modelArray_.size()); }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView&, NSIndexPath path) override;

protected:
    // The screen width plus the 20 points between pages.
    static double pageWidth();
    // Makes the page list and adds it to the view (the screen gives it its frame).
    void addPageList();
    // The page at the list's offset, or none without pages.
    std::optional<std::size_t> pageIndexAtOffset() const;
    void scrollToPage(std::size_t index);
    std::shared_ptr<ATPhotoPickerPreviewCell> cellAtPage(std::size_t index) const;
    // The screen's own callbacks for a page that now shows modelArray_[index].
    virtual void configurePage(ATPhotoPickerPreviewCell& page, std::size_t index) = 0;

    ATPhotoItemList modelArray_;

private:
    std::shared_ptr<UICollectionViewFlowLayout> flowLayout_;
    std::shared_ptr<UICollectionView> collectionView_;
};
