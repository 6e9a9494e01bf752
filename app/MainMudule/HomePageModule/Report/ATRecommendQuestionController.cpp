// The objection form.
#include "MainMudule/HomePageModule/Report/ATRecommendQuestionController.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Network/ATUdpFileTaskManager.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "LoginModule/ATAccountManager.h"
#include "MainMudule/HomePageModule/Report/ATReportNotifications.h"
#include "MainMudule/MessageModule/Chatting/IDConversationPlaceholderPages.h"
#include "MainMudule/MessageModule/PhotoPicker/ATFormPhotoPicker.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPreviewChooseController.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPreviewItems.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/ATNavigationController.h"
#include "Shared/AlertSheetController+ATCommon.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "Shared/UIImage+ATScreenFit.h"
#include "Shared/UIView+ATHUD.h"
#include "Shared/UIViewController+ATCamera.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"

#include <cstdlib>
#include <ctime>

namespace {

// Builds the "pic" value for reqForChargeback: {"a", "b"} becomes "a,b", a single address stays as
// it is, and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty())
            out += ",";
        out += p;
    }
    return out;
}

} // namespace

// strtof reads the leading number and ignores what follows, so "5元" counts as 5, while an empty
// text or "abc" gives 0 and fails. The limit sits below one hundredth because "0.01" as a float is
// slightly less than 0.01: it still passes, and "0.009" does not.
bool ATRecommendQuestionController::amountCounts(const std::string& text) {
    const float value = std::strtof(text.c_str(), nullptr);
    return double(value) > 0.009;
}

// The controller must already be held by a shared_ptr, since strongSelf is taken here, and
// listItem must be set before the view loads, because its contents decide here whether loadReport
// runs. With a fuller record loaded_ keeps its initial true and the form is usable at once.
void ATRecommendQuestionController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("异议申诉");
    view()->setBackgroundColor(UIColor::whiteColor());
    // The button and the cells belong to this controller and keep their callbacks, so the
    // callbacks hold it weakly; a strong capture would form a cycle and the form would never be
    // released.
    std::weak_ptr<ATRecommendQuestionController> weak = strongSelf(this);

    table_ = UITableView::create(CGRectZero);
    table_->setBackgroundColor(UIColor::whiteColor());
    table_->separatorStyle = UITableViewCellSeparatorStyle::none;
    table_->allowsSelection = false;
    table_->estimatedRowHeight = 100;
    table_->keyboardDismissMode = UIScrollViewKeyboardDismissMode::onDrag;
    table_->setTableFooterView(UIView::create());
    table_->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    table_->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    view()->addSubview(table_);

    applyBtn_ = ATGradientButton::create();
    applyBtn_->setTitle("提交", UIControlStateNormal);
    applyBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    applyBtn_->setTitleColor(UIColor_textBlackColor(), UIControlStateNormal);
    applyBtn_->setTitleColor(UIColor_textDarkGrayColor(), UIControlStateHighlighted);
    // Starts off because the remark is still empty; from here on configApplyBtnStatus decides,
    // apart from the direct switch-off in didClickApplyBtn.
    applyBtn_->setEnabled(false);
    applyBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->didClickApplyBtn();
        },
        UIControlEventTouchUpInside);
    view()->addSubview(applyBtn_);

    // The three cells are made once and kept instead of being reused through the table, so
    // reloadData hands back the same instances and configApplyBtnStatus can ask typeCell_
    // directly.
    typeCell_ = ATRecommendQuestionTypeCell::create();
    textCell_ = ATRecommendQuestionTextCell::create();
    imageCell_ = ATRecommendQuestionImageCell::create();
    // The list starts with the add tile alone. The same defalutItem_ object is taken out and put
    // back later, so the list holds it at most once.
    imageList_ = {defalutItem_};
    // A record with nothing but its id (a page link): the report is loaded before anything is sent.
    if (listItem && listItem->ownerName.empty() && listItem->brandId.empty() && listItem->processStatus == 0)
        loadReport();
}

// Needs a listItem, which viewDidLoad checks before calling. loaded_ goes false before the request
// and turns true in the success branch, so after a failed load "提交" stays off and didClickApplyBtn
// returns early.
void ATRecommendQuestionController::loadReport() {
    loaded_ = false;
    std::weak_ptr<ATRecommendQuestionController> weak = strongSelf(this);
    at_showActivity(view());
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.report.myReportDetail", {{"report_id", listItem->reportId}},
        [weak](unsigned status, std::int32_t, const std::optional<std::string>& message,
               const std::optional<nlohmann::json>& data) {
            auto self = weak.lock();
            if (!self)
                return;
            if (status != 0) {
                at_showError(self->view(), message, 2);
                return;
            }
            at_hideHUD(self->view());
            // A reply that is no object, or has no "info", is read as an empty object.
            const nlohmann::json info =
                data && data->is_object() ? data->value("info", nlohmann::json::object()) : nlohmann::json::object();
            if (auto report = ATRecommendListItem::keyTable().fromJson(info)) {
                // The assignment overwrites the whole record, so the id the form was opened with
                // is saved first and put back; the objection is later sent under that id. The
                // record is changed in place, so other holders of the same shared pointer see the
                // loaded values too.
                const std::string id = self->listItem->reportId;
                *self->listItem = *report;
                self->listItem->reportId = id;
            }
            self->loaded_ = true;
            // The reload runs cellForRowAtIndexPath again, which hands the loaded record to the
            // type cell. The button is worked out afterwards, now that loaded_ is true.
            self->table_->reloadData();
            self->configApplyBtnStatus();
        });
}

// The button is placed from the bottom edge and the table takes what is left above it, less a gap
// of 12. With a height of 812 and a home indicator the button starts at 812 - 46 - 44 = 722 and
// the table is 710 high. The max keeps the table from getting a negative height in a very small
// view.
void ATRecommendQuestionController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    const double bottom = ATHasHomeIndicatorInset() ? 46 : 12;
    applyBtn_->setFrame(CGRectMake(35, size.height - bottom - 44, size.width - 70, 44));
    table_->setFrame(CGRectMake(0, 0, size.width, std::max(0.0, size.height - bottom - 44 - 12)));
}

// Fills the fixed rows: 0 is the type, 1 the remark, and the remaining one the photos. The
// callbacks are set again on each call, which simply replaces the earlier ones. They copy typed
// text into moneyText_ and content_, the values that the button rule and the request read.
std::shared_ptr<UITableViewCell> ATRecommendQuestionController::cellForRowAtIndexPath(UITableView&, NSIndexPath path) {
    std::weak_ptr<ATRecommendQuestionController> weak = strongSelf(this);
    if (path.row == 0) {
        if (listItem)
            typeCell_->configList(*listItem);
        // Choosing another option changes whether an amount is required, so the button is worked
        // out again even though no text changed.
        typeCell_->didChangeTypeBlock = [weak] {
            if (auto self = weak.lock())
                self->configApplyBtnStatus();
        };
        typeCell_->didInputCellTextChangedBlock = [weak](const std::string& text) {
            if (auto self = weak.lock()) {
                self->moneyText_ = text;
                self->configApplyBtnStatus();
            }
        };
        return typeCell_;
    }
    if (path.row == 1) {
        textCell_->didInputCellTextChangedBlock = [weak](const std::string& text) {
            if (auto self = weak.lock()) {
                self->content_ = text;
                self->configApplyBtnStatus();
            }
        };
        return textCell_;
    }
    imageCell_->configImageCell(imageList_);
    // The tile and the photos share one tap callback; isDefalut tells them apart, opening the
    // source sheet for the tile and the pager for a photo.
    imageCell_->didClickImageItemCellBlock = [weak](const std::shared_ptr<ATRecommendDetailImageItem>& record) {
        auto self = weak.lock();
        if (!self || !record)
            return;
        if (record->isDefalut)
            self->presentSheetView();
        else
            self->presentPreviewChooseCtl(record);
    };
    imageCell_->didDeleteImageItemCellBlock = [weak](const std::shared_ptr<ATRecommendDetailImageItem>& record) {
        if (auto self = weak.lock())
            self->removePhoto(record);
    };
    return imageCell_;
}

std::optional<double> ATRecommendQuestionController::heightForRowAtIndexPath(UITableView&, NSIndexPath path) {
    if (path.row == 0)
        return ATRecommendQuestionTypeCell::kHeight;
    if (path.row == 1)
        return ATRecommendQuestionTextCell::kHeight;
    // The photo row's height is asked of the cell itself, so the cell gets the current list first;
    // otherwise it could answer for the photos it was given before the last change.
    imageCell_->configImageCell(imageList_);
    return imageCell_->rowHeight();
}

// Leaves out the add tile, so a list of three photos and the tile counts 3, and ten photos without
// a tile count 10.
std::size_t ATRecommendQuestionController::photoCount() const {
    std::size_t n = 0;
    for (const auto& r : imageList_)
        n += r->isDefalut ? 0 : 1;
    return n;
}

// Must run after each change to a value it reads: the option, the two texts, loaded_ or
// submitting_. Photos play no part in it, as an objection may go out without them. While
// submitting_ is true, typing cannot switch the button back on.
void ATRecommendQuestionController::configApplyBtnStatus() {
    const bool other = typeCell_ && typeCell_->isSelectedOther;
    applyBtn_->setEnabled(loaded_ && !submitting_ && !content_.empty() && (other || amountCounts(moneyText_)));
}

// The choice of "其他" wins over the record's progress. Without it, processStatus 2 gives "1", and
// another status or a missing record gives "2".
std::string ATRecommendQuestionController::objectionType() const {
    if (typeCell_ && typeCell_->isSelectedOther)
        return "3";
    return listItem && listItem->processStatus == 2 ? "1" : "2";
}

// Restores the rule that the tile is last and present only below kMaxPhotos: with 9 photos it is
// added as the tenth entry, with 10 it is left out. Removing it before the size check matters,
// since it would otherwise count as a photo. presentPreviewChooseCtl relies on this order.
void ATRecommendQuestionController::resetPlaceholder() {
    std::erase_if(imageList_, [](const auto& r) { return r->isDefalut; });
    if (imageList_.size() < kMaxPhotos)
        imageList_.push_back(defalutItem_);
    table_->reloadData();
}

// Matches by pointer, not by file, so the record must be the very object in the list; an unknown
// one removes nothing.
void ATRecommendQuestionController::removePhoto(const std::shared_ptr<ATRecommendDetailImageItem>& photo) {
    std::erase(imageList_, photo);
    resetPlaceholder();
    configApplyBtnStatus();
}

void ATRecommendQuestionController::addPhotos(const std::vector<std::shared_ptr<ATRecommendDetailImageItem>>& photos) {
    // The tile goes first so that it takes no place from a photo and new photos do not land behind
    // it. With 8 photos attached and 3 arriving, two are added and the third is dropped at the
    // limit.
    std::erase_if(imageList_, [](const auto& r) { return r->isDefalut; });
    for (const auto& p : photos)
        if (imageList_.size() < kMaxPhotos)
            imageList_.push_back(p);
    resetPlaceholder();
}

void ATRecommendQuestionController::presentSheetView() {
    auto sheet = AlertSheetController::alertControllerWithTitle("", "", AlertSheetStyle::actionSheet,
                                                                AlertSheetAnimation::fromBottom);
    std::weak_ptr<ATRecommendQuestionController> weak = strongSelf(this);
    // Makes the tap handler for a menu entry from the method that entry should open. The sheet is
    // dismissed without animation and the next screen opens in the completion, because this
    // controller cannot present a picker while it still presents the sheet. The weak pointer is
    // locked again there, as the form may have gone in the meantime.
    auto then = [weak](void (ATRecommendQuestionController::*open)()) {
        return [weak, open](AlertSheetAction&) {
            auto self = weak.lock();
            if (!self)
                return;
            self->dismissViewControllerAnimated(false, [weak, open] {
                if (auto s = weak.lock())
                    ((*s).*open)();
            });
        };
    };
    sheet->addAction(AlertSheetAction::actionWithTitle("拍摄", AlertSheetActionStyle::defaultStyle,
                                                       then(&ATRecommendQuestionController::showCameraCtl)));
    sheet->addAction(AlertSheetAction::actionWithTitle("从手机相册选择", AlertSheetActionStyle::defaultStyle,
                                                       then(&ATRecommendQuestionController::showPhotoPickerCtl)));
    auto cancel = AlertSheetAction::actionWithTitle("取消", AlertSheetActionStyle::cancel);
    cancel->titleColor = UIColor_textLightGrayColor();
    sheet->addAction(cancel);
    presentViewController(sheet, true);
}

void ATRecommendQuestionController::showCameraCtl() {
    view()->endEditing(true);
    at_presentCameraPicker(*this, std::static_pointer_cast<UIImagePickerControllerDelegate>(strongSelf(this)));
}

void ATRecommendQuestionController::imagePickerControllerDidFinishPickingMediaWithInfo(
    UIImagePickerController&, const UIImagePickerMediaInfo& info) {
    // Anything but a still picture with image data closes the camera and attaches nothing.
    if (info.mediaType != "public.image" || !info.originalImage) {
        dismissViewControllerAnimated(true);
        return;
    }
    // The picture is turned upright before encoding, so the stored file and the size recorded
    // below describe the same orientation.
    UIImagePtr upright = fixOrientation(info.originalImage);
    const auto bytes = UIImageJPEGRepresentation(upright, 0.8);
    const std::string name =
        ATUdpFileTaskManager::createHashName("IMG_HEADIMAGE_000" + std::to_string(long(std::time(nullptr))) + ".JPG");
    const std::string folder = ATFileManagerHelper::imageDirectoryPathOfCurrentUser();
    const std::string path = folder + "/" + name;
    auto& files = NSFileManager::defaultManager();
    // The checks stop at the first failure, so nothing is written when encoding gave no bytes or
    // there is no user folder, and the folder is created before the file goes into it. The result
    // is kept until the camera has been dismissed, so that an error appears on the form.
    const bool stored =
        !bytes.empty() && !folder.empty() && files.createDirectoryAtPath(folder) && files.writeAtomically(path, bytes);
    dismissViewControllerAnimated(true);
    if (!stored) {
        at_showError(view(), "照片保存失败，请重试", 2);
        return;
    }
    // size() is in points, so it is multiplied by the scale to record pixels: 400 x 300 at scale 3
    // becomes 1200 x 900.
    const CGSize size = upright->size();
    addPhotos({ATRecommendDetailImageItem::local(
        name, path, CGSizeMake(size.width * upright->scale(), size.height * upright->scale()))});
}

void ATRecommendQuestionController::imagePickerControllerDidCancel(UIImagePickerController&) {
    dismissViewControllerAnimated(true);
}

// Asks for as many photos as still fit. The tile is in the list whenever this can be reached from
// it, hence the + 1: three photos and the tile make 4 entries, and 10 + 1 - 4 leaves 7.
void ATRecommendQuestionController::showPhotoPickerCtl() {
    at_presentFormPhotoPicker(*this, std::int64_t(kMaxPhotos + 1 - imageList_.size()),
                              std::static_pointer_cast<ATPhotoPickerPicListVCDelegate>(strongSelf(this)));
}

void ATRecommendQuestionController::photoPickerFinishSelectPhotos(const ATPhotoItemList& items) {
    std::vector<std::shared_ptr<ATRecommendDetailImageItem>> photos;
    std::size_t refused = 0;
    for (const auto& item : items) {
        // A null item, an empty path or a file that is gone is counted and skipped, so one bad
        // photo does not hold back the others; the count is reported after the good ones are
        // attached.
        if (!item || item->filepath.empty() || !NSFileManager::defaultManager().fileExistsAtPath(item->filepath)) {
            ++refused;
            continue;
        }
        photos.push_back(ATRecommendDetailImageItem::local(item->filename, item->filepath, item->imageSize));
    }
    addPhotos(photos);
    if (refused > 0)
        at_showError(view(), "有" + std::to_string(refused) + "张照片无法读取，已忽略", 2);
}

void ATRecommendQuestionController::presentPreviewChooseCtl(const std::shared_ptr<ATRecommendDetailImageItem>& photo) {
    // at_previewItemsOf receives the tapped photo and current, which then sets the page the pager
    // starts on.
    std::int32_t current = 0;
    const ATPhotoItemList items = at_previewItemsOf(imageList_, photo, current);
    auto preview = std::make_shared<ATPhotoPreviewChooseController>();
    preview->setModelArray(items);
    preview->currentModelIndex = current;
    std::weak_ptr<ATRecommendQuestionController> weak = strongSelf(this);
    // The placeholder is always last, so the pager's index is the photo's place in the list.
    preview->didPreviewChooseCtlDeleteBlock = [weak](std::int32_t index) {
        auto self = weak.lock();
        // The index comes from the pager, so it is checked against the list as it is now, and the
        // tile can never be removed this way.
        if (!self || index < 0 || std::size_t(index) >= self->imageList_.size() ||
            self->imageList_[std::size_t(index)]->isDefalut)
            return;
        self->removePhoto(self->imageList_[std::size_t(index)]);
    };
    if (auto* nav = navigationController())
        nav->pushViewController(preview, true);
}

// Checks the state itself instead of relying on the disabled button. Editing ends before
// submitting_ is set; the button is then switched off directly, and later calls of
// configApplyBtnStatus keep it off until finishSubmit.
void ATRecommendQuestionController::didClickApplyBtn() {
    if (submitting_ || !loaded_)
        return;
    view()->endEditing(true);
    submitting_ = true;
    applyBtn_->setEnabled(false);
    reqForUploadFiles();
}

// Runs on the two failure paths, a failed upload and a refused request, so the user can try again
// with the entries kept. Success does not come here: the button stays off until the form is
// popped, which prevents a second objection.
void ATRecommendQuestionController::finishSubmit() {
    submitting_ = false;
    configApplyBtnStatus();
}

void ATRecommendQuestionController::reqForUploadFiles() {
    std::vector<std::string> paths;
    for (const auto& r : imageList_)
        if (!r->isDefalut && !r->filepath.empty())
            paths.push_back(r->filepath);
    // Without photos the upload step is skipped and the objection goes out at once, with no "pic".
    if (paths.empty()) {
        at_showKJSMessage(view(), "提交中");
        reqForChargeback({});
        return;
    }
    at_showKJSMessage(view(), "图片上传中");
    auto account = ATAccountManager::currentAccount();
    std::weak_ptr<ATRecommendQuestionController> weak = strongSelf(this);
    const std::size_t total = paths.size();
    ATUdpFileTaskManager::shared()->uploadFileWithModuleType(
        ATUdpFileTaskManager::kModuleFile, paths, account ? account->uid : 0,
        [weak, total](const std::string&, std::int32_t, std::int32_t, std::int32_t, double, std::int32_t fileIndex) {
            // The count shown is one less than fileIndex: with three photos, fileIndex 2 shows
            // "(1/3)".
            if (auto self = weak.lock())
                at_showKJSMessage(self->view(),
                                  "图片上传中(" + std::to_string(fileIndex - 1) + "/" + std::to_string(total) + ")");
        },
        [weak](std::int64_t result, const std::optional<std::string>&,
               const std::optional<std::vector<std::string>>& urls, const std::optional<std::string>&) {
            auto self = weak.lock();
            if (!self)
                return;
            // The objection is sent from the success branch, so it never goes out with a partly
            // failed upload. A success without an address list is sent like an objection without
            // photos.
            if (result != ATUdpFileTaskManager::kResultSuccess) {
                at_showError(self->view(), "上传失败，请稍后重试", 2);
                self->finishSubmit();
                return;
            }
            at_showKJSMessage(self->view(), "提交中");
            self->reqForChargeback(urls.value_or(std::vector<std::string>{}));
        });
}

// Last step of the submission, reached directly or from the upload's completion. An absent record
// sends an empty report id.
void ATRecommendQuestionController::reqForChargeback(const std::vector<std::string>& urls) {
    nlohmann::json params = {
        {"report_id", listItem ? listItem->reportId : std::string()}, {"remark", content_}, {"type", objectionType()}};
    // An amount typed before switching to "其他" is still in moneyText_, so it is left out here by
    // type. Otherwise the text goes out as typed, not as the rounded number amountCounts works
    // with.
    if (params["type"] != "3")
        params["amount"] = moneyText_;
    if (!urls.empty())
        params["pic"] = joined(urls);
    std::weak_ptr<ATRecommendQuestionController> weak = strongSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.report.saveReportObjection", params,
        [weak](unsigned status, std::int32_t, const std::optional<std::string>& message,
               const std::optional<nlohmann::json>&) {
            auto self = weak.lock();
            if (!self)
                return;
            if (status != 0) {
                at_showError(self->view(), message, 2);
                self->finishSubmit();
                return;
            }
            // Posted before the form pops, so the screens that listen can start to reload while
            // the success message is still showing.
            NSNotificationCenter::defaultCenter().postNotificationName(ATPageRefreshOfRecommandQuestionNoti);
            at_showSuccessThenPop(*self, "提交成功", 2);
        });
}

// Runs on each appearance, not just the first, so the bar is also shown again after coming back
// from the pushed photo pager.
void ATRecommendQuestionController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}
