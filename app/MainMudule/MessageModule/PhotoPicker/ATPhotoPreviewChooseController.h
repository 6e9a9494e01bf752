// ATPhotoPreviewChooseController: the forms' full-screen black pager over the photos they hold, with its own top
// bar ("%d/%zd" and a delete button). A confirmed deletion tells the form the photo's index, then leaves the pager
// (when it was the only photo) or shows the photo that followed it. The forms push it after setting the photos and
// the tapped index, then set the delete callback. Main thread only.
#pragma once

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoItem.h"
#include "Shared/ATCustomNavigationView.h"
#include "uikit/UICollectionView.h"
#include "uikit/UIViewController.h"

#include <functional>
#include <memory>

class ATPhotoPreviewChooseController : public UIViewController,
                                       public UICollectionViewDataSource,
                                       public UICollectionViewDelegateFlowLayout {
public:
    const char* className() const override { return "ATPhotoPreviewChooseController"; }

    std::int32_t currentModelIndex = 0;
    std::function<void(std::int32_t index)> didPreviewChooseCtlDeleteBlock;
    void setModelArray(const ATPhotoItemList& items) { modelArray_ = items; }
    const ATPhotoItemList& modelArray() const { return modelArray_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // The delete button's confirmation, and what "删除" does.
    void askToDelete();
    void confirmDelete();
    void toggleTopBar();

    const std::shared_ptr<ATCustomNavigationView>& customNavigationView() const { return customNavigationView_; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }

    long numberOfItemsInSection(UICollectionView&, long) override { return long(modelArray_.size()); }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView&, NSIndexPath path) override;
    void scrollViewDidScroll(UIScrollView& scroll) override;
    void scrollViewDidEndDecelerating(UIScrollView& scroll) override;

private:
    void showTitle();
    void pop();

    ATPhotoItemList modelArray_;
    std::shared_ptr<UICollectionViewFlowLayout> flowLayout_;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<ATCustomNavigationView> customNavigationView_;
    bool placed_ = false;
};
