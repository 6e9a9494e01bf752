// ATPhotoPreviewChooseController: the forms' full-screen black pager over the photos they hold, with its own top
// bar ("%d/%zd" and a delete button). A confirmed deletion tells the form the photo's index, then leaves the pager
// (when it was the only photo) or shows the photo that followed it. The forms push it after setting the photos and
// the tapped index, then set the delete callback. Main thread only.
#pragma once

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPreviewPager.h"
#include "Shared/ATCustomNavigationView.h"

#include <functional>
#include <memory>

class ATPhotoPreviewChooseController : public ATPhotoPreviewPager {
public:
    const char* className() const override { return "ATPhotoPreviewChooseController"; }

    std::int32_t currentModelIndex = 0;
    std::function<void(std::int32_t index)> didPreviewChooseCtlDeleteBlock;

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

    void scrollViewDidScroll(UIScrollView& scroll) override;
    void scrollViewDidEndDecelerating(UIScrollView& scroll) override;

protected:
    void configurePage(ATPhotoPickerPreviewCell& page, std::size_t index) override;

private:
    void showTitle();
    void pop();

    std::shared_ptr<ATCustomNavigationView> customNavigationView_;
    bool placed_ = false;
};
