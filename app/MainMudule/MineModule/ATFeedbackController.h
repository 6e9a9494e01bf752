// ATFeedbackController: "意见反馈": one reason of five ("程序BUG" 1, "功能建议" 2, "内容建议" 3, "广告问题" 4, "其它" 0),
// a text of up to 2000 characters and up to ten photos, from the camera picker or the photo picker (its file mode),
// previewed and deleted in the picker's chosen-photo pager. The camera opens only with the camera permission given
// or not yet asked; restricted or denied, "相机被禁用" says where to allow it. "提交"
// is enabled while a reason is selected and the text is not empty. Photos go up first through the file uploader
// ("图片上传中(i/n)"), then "qly.member.addFeedback" {"type", "note", "pic": the addresses joined by ","}; a success
// says "意见反馈成功" and pops the form. An upload that fails, or that answers fewer addresses than photos, is a
// failure ("上传失败，请稍后重试") and nothing is sent; a photo whose file is gone is dropped from the form with a
// message before anything is sent. After any failure everything stays and the next tap uploads all photos again.
//
// The photo list keeps its photos first and the add tile last while fewer than ten are attached.
//
// Main thread only; every completion holds the form weakly.
#pragma once

#include "MainMudule/MessageModule/Chatting/IDConversationPickerItems.h"
#include "MainMudule/MineModule/ATChargebackCells.h"
#include "Shared/ATGradientButton.h"
#include "uikit/controllers/UIImagePickerController.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UITableView.h"

#include <memory>
#include <string>
#include <vector>

class ATFeedbackController : public UIViewController,
                             public UITableViewDataSource,
                             public UITableViewDelegate,
                             public ATPhotoPickerPicListVCDelegate,
                             public UIImagePickerControllerDelegate {
public:
    static constexpr std::size_t kMaxPhotos = 10;
    static constexpr const char* kUploadFailed = "上传失败，请稍后重试";

    const char* className() const override { return "ATFeedbackController"; }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void configApplyBtnStatus();
    void presentSheetView();
    void showCameraCtl();
    void showPhotoPickerCtl();
    void presentPreviewChooseCtl(const std::shared_ptr<ATChargebackImageItem>& item);
    void didClickApplyBtn();

    void photoPickerFinishSelectPhotos(const ATPhotoItemList& items) override;
    // The camera's result: a captured photo, made upright, stored in the member's image folder and attached; the
    // picker closes.
    void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                            const UIImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;
    // The preview's delete: the photo at `position` of the photo list goes, the add tile stays last.
    void didDeletePhotoAtPosition(std::size_t position);

    const std::vector<std::shared_ptr<ATChargebackReasonItem>>& reasonList() const { return reasonList_; }
    std::shared_ptr<ATChargebackReasonItem> selectReason() const { return selectReason_; }
    const std::string& content() const { return content_; }
    const std::vector<std::shared_ptr<ATChargebackImageItem>>& imageList() const { return imageList_; }
    std::size_t photoCount() const;
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ATGradientButton>& applyBtn() const { return applyBtn_; }

    long numberOfRowsInSection(UITableView&, long) override { return 3; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath path) override;
    void scrollViewWillBeginDragging(UIScrollView& scroll) override;

private:
    void setupViews();
    void addKeyboardCtl();
    void placeApplyButton(double sideMargin, double bottom);
    void appendPhotos(const std::vector<std::shared_ptr<ATChargebackImageItem>>& photos);
    void attachCameraPhoto(const UIImagePtr& image);
    void reqForUploadFiles();
    void reqForChargeback(const std::vector<std::string>& addresses);

    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<ATGradientButton> applyBtn_;
    std::vector<std::shared_ptr<ATChargebackReasonItem>> reasonList_;
    std::shared_ptr<ATChargebackReasonItem> selectReason_;
    std::string content_;
    std::vector<std::shared_ptr<ATChargebackImageItem>> imageList_;
    std::shared_ptr<ATChargebackImageItem> defalutItem_;
    bool addKeyboardCtl_ = false;
    double applySide_ = 16, applyBottom_ = 10;
};
