// ATPhotoPickerPreviewVC: the black full-screen pager over picker items, one page at a time (ATPhotoPickerPreviewCell),
// with the select badge (or "使用" in single-pick mode) at the top right and the bottom bar (edit, original, done).
//
// Picker mode: pushed by the picker onto its own stack, sharing the run's model; results go to the delegate (the
// picker). Recent-photo mode (isTopPhotoPreview): pushed by the chat input bar over one newest photo with a model
// of its own; its send stores the photo as a file and hands it to didTopPhotoPreviewSendPhotoBlock, and an edited
// photo goes to didTopPhotoPreviewSendEditPhotoBlock. A photo that cannot be read or stored is said so on screen and
// the pager stays open. Main thread only.
#pragma once

#include "MainMudule/MessageModule/PhotoPicker/ATEditPhotoItem.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerBarView.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerManager.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPreviewPager.h"
#include "uikit/controls/UILabel.h"

#include <functional>
#include <memory>

class ATPhotoPickerPreviewCell;

class ATPhotoPickerPreviewVCDelegate {
public:
    virtual ~ATPhotoPickerPreviewVCDelegate() = default;
    virtual void photoPickerPreviewDidPop() {}
    virtual void photoPickerPreviewDidClickOriginalBtn() {}
    virtual void photoPickerPreviewDidClickSendBtn() {}
    virtual void photoPickerPreviewDidSendEdit(const UIImagePtr&) {}
    virtual void photoPickerPreviewDownLoadICloudAssetCompletePhoto(const ATPhotoItemPtr&) {}
};

class ATPhotoPickerPreviewVC : public ATPhotoPreviewPager, public ATPhotoPickerBarViewDelegate {
public:
    const char* className() const override { return "ATPhotoPickerPreviewVC"; }

    bool isTopPhotoPreview = false;
    std::weak_ptr<ATPhotoPickerPreviewVCDelegate> delegate;
    std::size_t currentModelIndex = 0;
    std::function<void(const ATPhotoItemList&)> didTopPhotoPreviewSendPhotoBlock;
    std::function<void(const ATEditPhotoItem&)> didTopPhotoPreviewSendEditPhotoBlock;

    void setManager(const std::shared_ptr<ATPhotoPickerManager>& manager) { manager_ = manager; }
    std::shared_ptr<ATPhotoPickerManager> manager() const { return manager_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Actions (the buttons run these).
    void goBack();
    void toggleBadge();
    void toggleBars();
    void sendPhotos() { bottomBarDidClickDoneBtn(); }
    void bottomBarDidClickEditBtn() override;
    void bottomBarDidClickOriginalBtn() override;
    void bottomBarDidClickDoneBtn() override;
    // The painted image came back from the doodle editor.
    void sendEditedImage(const UIImagePtr& painted);

    const ATPhotoItemPtr& currentModel() const { return currentModel_; }
    const std::shared_ptr<ATPhotoPickerBarView>& bottomView() const { return bottomView_; }
    const std::shared_ptr<UIButton>& rightBarButton() const { return rightBarButton_; }
    const std::shared_ptr<UILabel>& selectIndexLabel() const { return selectIndexLabel_; }
    std::shared_ptr<ATPhotoPickerPreviewCell> currentCell() const;

    void scrollViewDidScroll(UIScrollView& scroll) override;
    void scrollViewDidEndDecelerating(UIScrollView& scroll) override;

protected:
    void configurePage(ATPhotoPickerPreviewCell& page, std::size_t index) override;

private:
    void setupNavigationItems();
    void pageCameToRest();
    void showBadgeFor(const ATPhotoItemPtr& item);
    void refreshBar(std::size_t index, bool withCount);
    void sendRecentPhotos();
    void pop();

    std::shared_ptr<ATPhotoPickerManager> manager_;
    ATPhotoItemPtr currentModel_;
    std::shared_ptr<ATPhotoPickerBarView> bottomView_;
    std::shared_ptr<UIButton> rightBarButton_;
    std::shared_ptr<UILabel> selectIndexLabel_;
    bool sending_ = false;
};
