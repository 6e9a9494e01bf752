// ATRecommendQuestionController: "异议申诉", an objection to one report: the type row, the remark row and the voucher
// row (up to ten photos from the camera or the photo picker, the add tile last while fewer are attached) above
// "提交". "提交" is enabled exactly while the remark holds a character and either "其他" is chosen or the amount,
// read as a single-precision decimal, is above 0.009; it is off from the tap until the outcome, so one tap sends one
// objection. The photos are uploaded first as one task ("图片上传中(%d/%zd)"); a failed upload sends nothing. Then
// "qly.report.saveReportObjection" goes out ("type" 1 for the deal option at code 2, 2 for it otherwise, 3 for
// "其他"; "amount" only with the deal option; "pic" the uploaded addresses joined by ","); success posts
// ATPageRefreshOfRecommandQuestionNoti, shows "提交成功" and pops the form.
//
// Opened with a record that carries only its id (a page link), the form loads the report first and words and
// codes the deal option from the loaded progress; "提交" waits for that load. A camera picture that cannot be
// stored, or a picked photo whose file is missing, is refused at once with a message and never attached.
//
// Main thread only; completions and the pickers' answers hold it weakly.
#pragma once

#include "MainMudule/HomePageModule/Model/ATRecommendDetailImageItem.h"
#include "MainMudule/HomePageModule/Model/ATRecommendListItem.h"
#include "MainMudule/HomePageModule/Report/ATRecommendQuestionCells.h"
#include "MainMudule/MessageModule/Chatting/IDConversationPickerItems.h"
#include "Shared/ATGradientButton.h"
#include "uikit/controllers/UIImagePickerController.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UITableView.h"

#include <memory>
#include <vector>

class ATRecommendQuestionController : public UIViewController,
                                      public UITableViewDataSource,
                                      public UITableViewDelegate,
                                      public ATPhotoPickerPicListVCDelegate,
                                      public UIImagePickerControllerDelegate {
public:
    static constexpr std::size_t kMaxPhotos = 10;
    const char* className() const override { return "ATRecommendQuestionController"; }
    std::shared_ptr<ATRecommendListItem> listItem;
    void setListItem(std::shared_ptr<ATRecommendListItem> item) { listItem = std::move(item); }

    void viewDidLoad() override;
    // The bar shows on these screens whatever the page below chose.
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void configApplyBtnStatus();
    void presentSheetView();
    void showCameraCtl();
    void showPhotoPickerCtl();
    // The photo picker's chosen-photo pager over the attached photos (read at screen size), opened on `photo`; its
    // delete removes that photo here and keeps the add tile last.
    void presentPreviewChooseCtl(const std::shared_ptr<ATRecommendDetailImageItem>& photo);
    void didClickApplyBtn();
    void removePhoto(const std::shared_ptr<ATRecommendDetailImageItem>& photo);
    // The "type" the objection sends now.
    std::string objectionType() const;
    // The amount rule: the text as a single-precision decimal (0 when it does not begin with a number) > 0.009.
    static bool amountCounts(const std::string& text);

    void photoPickerFinishSelectPhotos(const ATPhotoItemList& items) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                            const UIImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;

    // State, for tests.
    const std::vector<std::shared_ptr<ATRecommendDetailImageItem>>& imageList() const { return imageList_; }
    std::size_t photoCount() const;
    const std::string& moneyText() const { return moneyText_; }
    const std::string& content() const { return content_; }
    bool isLoaded() const { return loaded_; }
    bool isSubmitting() const { return submitting_; }
    std::shared_ptr<ATRecommendQuestionTypeCell> typeCell() const { return typeCell_; }
    std::shared_ptr<ATRecommendQuestionTextCell> textCell() const { return textCell_; }
    std::shared_ptr<ATRecommendQuestionImageCell> imageCell() const { return imageCell_; }
    const std::shared_ptr<UITableView>& listTableView() const { return table_; }
    const std::shared_ptr<ATGradientButton>& applyBtn() const { return applyBtn_; }

    long numberOfRowsInSection(UITableView&, long) override { return 3; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView& table, NSIndexPath path) override;

private:
    void loadReport();
    void addPhotos(const std::vector<std::shared_ptr<ATRecommendDetailImageItem>>& photos);
    void resetPlaceholder();
    void reqForUploadFiles();
    void reqForChargeback(const std::vector<std::string>& urls);
    void finishSubmit();

    std::vector<std::shared_ptr<ATRecommendDetailImageItem>> imageList_;
    std::shared_ptr<ATRecommendDetailImageItem> defalutItem_ = ATRecommendDetailImageItem::placeholder();
    std::string moneyText_, content_;
    bool loaded_ = true;
    bool submitting_ = false;
    std::shared_ptr<ATRecommendQuestionTypeCell> typeCell_;
    std::shared_ptr<ATRecommendQuestionTextCell> textCell_;
    std::shared_ptr<ATRecommendQuestionImageCell> imageCell_;
    std::shared_ptr<UITableView> table_;
    std::shared_ptr<ATGradientButton> applyBtn_;
};
