// The feedback form.
#include "MainMudule/MineModule/ATFeedbackController.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Network/ATUdpFileTaskManager.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "LoginModule/ATAccountManager.h"
#include "MainMudule/MessageModule/Chatting/IDConversationPlaceholderPages.h"
#include "MainMudule/MessageModule/PhotoPicker/ATFormPhotoPicker.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPreviewChooseController.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPreviewItems.h"
#include "MainMudule/MineModule/ATMineLayout.h"
#include "Shared/ATNavigationController.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "Shared/UIImage+ATScreenFit.h"
#include "Shared/UIView+ATHUD.h"
#include "Shared/UIViewController+ATAdditions.h"
#include "Shared/UIViewController+ATCamera.h"
#include "foundation/Clock.h"
#include "foundation/NSFileManager.h"
#include "foundation/WeakSelf.h"
#include "packages/alert/AlertSheetController.h"
#include "packages/keyboardtracker/KeyboardTracker.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIImage.h"

#include <cstdio>

namespace {

// The separator is chosen by whether anything has been written yet, so "a" and "b" give "a,b", one
// part stands without a comma, and an empty list gives an empty string. A caller must pass
// non-empty parts, because an empty first part would leave no comma behind it; the upload's
// completion checks this before the addresses get here.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts)
        out += (out.empty() ? "" : ",") + part;
    return out;
}

} // namespace

// ---- the form -----------------------------------------------------------------------------------------------------

void ATFeedbackController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("意见反馈");
    view()->setBackgroundColor(UIColor::whiteColor());
    // The list order is the order of the chips, not of the keys: "其它" comes last and sends "0".
    // The records are made once and shared with the row by pointer, so a chip's selection lives in
    // the record and outlasts a reload of the table.
    reasonList_ = {ATChargebackReasonItem::factoryItemWithKey("1", "程序BUG"),
                   ATChargebackReasonItem::factoryItemWithKey("2", "功能建议"),
                   ATChargebackReasonItem::factoryItemWithKey("3", "内容建议"),
                   ATChargebackReasonItem::factoryItemWithKey("4", "广告问题"),
                   ATChargebackReasonItem::factoryItemWithKey("0", "其它")};
    // The add tile is one record kept for the form's whole life. appendPhotos drops it from the
    // list at ten photos and puts the same record back when a place is free again.
    defalutItem_ = std::make_shared<ATChargebackImageItem>();
    defalutItem_->isDefalut = true;
    imageList_ = {defalutItem_};
    // This must be set before the first layout pass, which reads it to place the button. The
    // keyboard handler makes the same call to bring the button back down when the keyboard closes.
    applyBottom_ = at_mineBottomDistance(44, 10);
    // The views come before the keyboard tracking, since the handler moves the button and the
    // table and uses both without a check.
    setupViews();
    addKeyboardCtl();
}

// Builds the button and the table without final frames; placeApplyButton sizes both on the next
// layout pass. The button's action holds the form weakly, because the form owns the button and a
// strong hold would keep both alive for good.
void ATFeedbackController::setupViews() {
    applyBtn_ = ATGradientButton::create();
    applyBtn_->setTitle(std::string("提交"), UIControlStateNormal);
    applyBtn_->setMCornerRadius(22);
    // A new form has neither a reason nor a text, so the button starts off; configApplyBtnStatus
    // turns it on later.
    applyBtn_->setEnabled(false);
    auto weak = weakSelf(this);
    applyBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->didClickApplyBtn();
        },
        UIControlEventTouchUpInside);
    view()->addSubview(applyBtn_);
    tableView_ = UITableView::create(CGRectZero);
    tableView_->separatorStyle = UITableViewCellSeparatorStyle::none;
    // Taps are answered by the chips, the text view and the photo tiles inside the rows, so the
    // rows themselves are not selectable.
    tableView_->allowsSelection = false;
    tableView_->estimatedRowHeight = 100;
    tableView_->setTableFooterView(UIView::create());
    // The identifiers here must match the ones cellForRowAtIndexPath asks for, and each factory
    // must make the type it casts to, because the cast's result is used at once.
    tableView_->registerCell("ATChargebackReasonTypeCell", [](const std::string& id) {
        return std::make_shared<ATChargebackReasonTypeCell>(UITableViewCellStyle::defaultStyle, id);
    });
    tableView_->registerCell("ATChargebackInputCell",
                             [](const std::string& id) { return ATChargebackInputCell::create(id); });
    tableView_->registerCell("ATChargebackImageCell", [](const std::string& id) {
        return std::make_shared<ATChargebackImageCell>(UITableViewCellStyle::defaultStyle, id);
    });
    tableView_->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    tableView_->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    view()->addSubview(tableView_);
}

// Remembers both distances so that a later layout pass can repeat them, then puts the button above
// `bottom` and gives the table the space over it. In a 375 by 667 view with 16 and 10, the button
// is 343 wide at y = 613 and the table is 613 high. With a keyboard of 216, the distances are 35
// and 226, so the button is 305 wide at y = 397.
void ATFeedbackController::placeApplyButton(double sideMargin, double bottom) {
    applySide_ = sideMargin;
    applyBottom_ = bottom;
    const CGSize size = view()->bounds().size;
    applyBtn_->setFrame(
        CGRectMake(sideMargin, size.height - bottom - 44, std::max(0.0, size.width - 2 * sideMargin), 44));
    // The table's height comes from the button's new frame, so the button has to be placed first.
    // The lower bound of 0 covers a view too short for the button and its distance.
    tableView_->setFrame(CGRectMake(0, 0, size.width, std::max(0.0, applyBtn_->frame().origin.y)));
}

// Uses the remembered distances, not the resting ones, so a layout pass while the keyboard is up
// leaves the button above the keyboard.
void ATFeedbackController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    placeApplyButton(applySide_, applyBottom_);
}

// Registers the handler on the form's view and sets the flag that viewDidAppear and
// viewDidDisappear check. Together they keep one registration at a time: made at load, removed
// when the form leaves the screen, made again when it returns.
void ATFeedbackController::addKeyboardCtl() {
    auto weak = weakSelf(this);
    KeyboardTracker::addKeyboardNonpanningWithActionHandler(*view(), [weak](CGRect keyboard, bool, bool closing) {
        if (auto self = weak.lock()) {
            self->placeApplyButton(35, closing ? at_mineBottomDistance(44, 10) : keyboard.size.height + 10);
            self->view()->layoutIfNeeded();
        }
    });
    addKeyboardCtl_ = true;
}

void ATFeedbackController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    // On the first appearance viewDidLoad has already registered the handler, so this acts after a
    // page above the form, such as the photo pager, has gone.
    if (!addKeyboardCtl_)
        addKeyboardCtl();
}

void ATFeedbackController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    // The keyboard is hidden while the handler is still registered, so a closing report can still
    // bring the button down. The registration is removed later, in viewDidDisappear.
    KeyboardTracker::hideKeyboard(*view());
}

void ATFeedbackController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    if (addKeyboardCtl_) {
        KeyboardTracker::removeKeyboardControl(*view());
        addKeyboardCtl_ = false;
    }
}

void ATFeedbackController::scrollViewWillBeginDragging(UIScrollView&) {
    view()->endEditing(true);
}

// The size of imageList_ is not the number of photos: with three photos it is 4 because of the add
// tile, with ten it is 10 because the tile is gone. Count through this method when the limit
// matters.
std::size_t ATFeedbackController::photoCount() const {
    return std::size_t(
        std::count_if(imageList_.begin(), imageList_.end(), [](const auto& i) { return !i->isDefalut; }));
}

// The heights come from the same lists the rows are filled with. Five reasons at three chips a
// line need a grid of 87, so that row is 21 + 23 + 30 + 87 + 10 = 171; at two a line the grid is
// 138 and the row 222. The photo row counts the add tile too, as it takes a place in the grid.
std::optional<double> ATFeedbackController::heightForRowAtIndexPath(UITableView&, NSIndexPath path) {
    if (path.row == 0)
        return ATChargebackReasonTypeCell::rowHeight(reasonList_.size());
    if (path.row == 1)
        return ATChargebackInputCell::kRowHeight;
    return ATChargebackImageCell::rowHeight(imageList_.size());
}

// Fills the row from the form's state and sets its handlers again on every call, so a reused row
// never keeps handlers from an earlier use. The handlers hold the form weakly, because the form
// owns the table and the table its rows.
std::shared_ptr<UITableViewCell> ATFeedbackController::cellForRowAtIndexPath(UITableView& table, NSIndexPath path) {
    auto weak = weakSelf(this);
    if (path.row == 0) {
        auto cell = std::dynamic_pointer_cast<ATChargebackReasonTypeCell>(
            table.dequeueReusableCellWithIdentifier("ATChargebackReasonTypeCell", path));
        cell->configTitle("反馈类型");
        cell->configReasonCell(reasonList_);
        // Runs after the tapped chip has flipped but before the chips are redrawn, so the former
        // choice is already cleared when they are drawn. The tapped item itself is left alone:
        // tapping "1" on, off and on again must end with it on, and clearing it here would undo
        // the third tap.
        cell->didPreClickReasonCellBlock = [weak](const std::shared_ptr<ATChargebackReasonItem>& item) {
            if (auto self = weak.lock(); self && self->selectReason_ && self->selectReason_ != item)
                self->selectReason_->isSelected = false;
        };
        // The item is stored even when the tap switched it off, so selectReason_ means the chip
        // tapped last. Whether it counts as a choice is told by its isSelected.
        cell->didClickReasonCellBlock = [weak](const std::shared_ptr<ATChargebackReasonItem>& item) {
            if (auto self = weak.lock()) {
                self->selectReason_ = item;
                self->configApplyBtnStatus();
            }
        };
        return cell;
    }
    if (path.row == 1) {
        auto cell = std::dynamic_pointer_cast<ATChargebackInputCell>(
            table.dequeueReusableCellWithIdentifier("ATChargebackInputCell", path));
        cell->didInputCellTextChangedBlock = [weak](const std::string& text) {
            if (auto self = weak.lock()) {
                self->content_ = text;
                self->configApplyBtnStatus();
            }
        };
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ATChargebackImageCell>(
        table.dequeueReusableCellWithIdentifier("ATChargebackImageCell", path));
    cell->configImageCell(imageList_);
    cell->didClickImageItemCellBlock = [weak](const std::shared_ptr<ATChargebackImageItem>& item) {
        auto self = weak.lock();
        if (!self)
            return;
        // The same handler serves both kinds of tile: the add tile offers the sources for a new
        // photo, a stored photo opens the pager at its place.
        if (item->isDefalut)
            self->presentSheetView();
        else
            self->presentPreviewChooseCtl(item);
    };
    return cell;
}

// Must run after every change to the text or the reason, as both row handlers do. selectReason_ is
// null until the first chip is tapped, so it is tested before its selection is read. A text of
// spaces alone counts as text.
void ATFeedbackController::configApplyBtnStatus() {
    applyBtn_->setEnabled(!content_.empty() && selectReason_ && selectReason_->isSelected);
}

void ATFeedbackController::presentSheetView() {
    // At ten photos the list has no add tile to tap, and this check holds the same limit for a
    // direct call.
    if (photoCount() >= kMaxPhotos)
        return;
    auto sheet = AlertSheetController::alertControllerWithTitle("", "", AlertSheetStyle::actionSheet,
                                                                AlertSheetAnimation::fromBottom);
    setAt_automaticallySetModalPresentationStyle(*sheet, false);
    sheet->modalPresentationStyle = UIModalPresentationStyle::custom;
    auto weak = weakSelf(this);
    sheet->addAction(
        AlertSheetAction::actionWithTitle("拍摄", AlertSheetActionStyle::defaultStyle, [weak](AlertSheetAction&) {
            if (auto self = weak.lock())
                self->showCameraCtl();
        }));
    sheet->addAction(AlertSheetAction::actionWithTitle("从手机相册选择", AlertSheetActionStyle::defaultStyle,
                                                       [weak](AlertSheetAction&) {
                                                           if (auto self = weak.lock())
                                                               self->showPhotoPickerCtl();
                                                       }));
    // The cancel action has no handler, so choosing it leaves the form unchanged.
    auto cancel = AlertSheetAction::actionWithTitle("取消", AlertSheetActionStyle::cancel);
    cancel->titleColor = UIColor::grayColor();
    sheet->addAction(cancel);
    presentViewController(sheet, true);
}

void ATFeedbackController::showCameraCtl() {
    // Ends text entry first, so the keyboard is not left up under the camera. The result comes
    // back through the two imagePickerController methods below.
    view()->endEditing(true);
    at_presentCameraPicker(*this, std::static_pointer_cast<UIImagePickerControllerDelegate>(strongSelf(this)));
}

// The free places are worked out from a list that still holds the add tile: with three photos its
// size is 4, and 11 - 4 = 7 may be picked. The sums are signed so that they cannot wrap round. The
// formula relies on the tile being there, which presentSheetView ensures by stopping at ten
// photos.
void ATFeedbackController::showPhotoPickerCtl() {
    at_presentFormPhotoPicker(*this, std::int64_t(kMaxPhotos + 1) - std::int64_t(imageList_.size()),
                              std::shared_ptr<ATPhotoPickerPicListVCDelegate>(strongSelf(this)));
}

// The one place that rebuilds the photo list: it takes the stored photos, adds the new ones up to
// the limit and closes with the add tile if a place is left. Eight photos and three new ones give
// ten and no tile. With an empty argument it just restores this order, which the removal paths use
// after taking photos out.
void ATFeedbackController::appendPhotos(const std::vector<std::shared_ptr<ATChargebackImageItem>>& photos) {
    std::vector<std::shared_ptr<ATChargebackImageItem>> kept;
    for (const auto& item : imageList_)
        if (!item->isDefalut)
            kept.push_back(item);
    // A picker or camera that hands back more than the free places: the first ones fill them.
    for (const auto& photo : photos)
        if (kept.size() < kMaxPhotos)
            kept.push_back(photo);
    if (kept.size() < kMaxPhotos)
        kept.push_back(defalutItem_);
    imageList_ = std::move(kept);
    // The reload makes the table ask again for the row's height and tiles, both of which depend on
    // the new count.
    tableView_->reloadData();
}

// Copies the picker's results into the form's own records and skips null entries. isDefalut keeps
// its false default, which is what makes appendPhotos treat them as photos.
void ATFeedbackController::photoPickerFinishSelectPhotos(const ATPhotoItemList& items) {
    std::vector<std::shared_ptr<ATChargebackImageItem>> photos;
    for (const auto& item : items) {
        if (!item)
            continue;
        auto photo = std::make_shared<ATChargebackImageItem>();
        photo->filename = item->filename;
        photo->filepath = item->filepath;
        photo->imageSize = item->imageSize;
        photos.push_back(photo);
    }
    appendPhotos(photos);
}

// The picker is dismissed whatever came back; media of another type, or without an image, attaches
// nothing.
void ATFeedbackController::imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController&,
                                                                              const UIImagePickerMediaInfo& info) {
    if (info.mediaType == "public.image" && info.originalImage)
        attachCameraPhoto(info.originalImage);
    dismissViewControllerAnimated(true);
}

void ATFeedbackController::imagePickerControllerDidCancel(UIImagePickerController&) {
    dismissViewControllerAnimated(true);
}

// Writes the photo to disk before attaching it, because the upload works from file paths and
// reqForUploadFiles checks that each file exists.
void ATFeedbackController::attachCameraPhoto(const UIImagePtr& image) {
    const auto bytes = UIImageJPEGRepresentation(fixOrientation(image), 0.8);
    char name[64];
    // The time is cut to whole seconds. The fixed text takes 21 characters and a 64-bit number at
    // most 20, so the name and its end mark fit in 64 bytes.
    std::snprintf(name, sizeof name, "IMG_HEADIMAGE_000%lld.JPG", static_cast<long long>(Clock::wallTimeNow()));
    const std::string stored = ATUdpFileTaskManager::createHashName(name);
    const std::string folder = ATFileManagerHelper::imageDirectoryPathOfCurrentUser();
    const std::string path = folder + "/" + stored;
    auto& files = NSFileManager::defaultManager();
    // The tests run in this order and stop at the first failure, so nothing is written without
    // image data, a folder name and an existing folder. An empty folder name would otherwise make
    // a path at the root of the file system. On failure the photo list stays as it was.
    if (bytes.empty() || folder.empty() || !files.createDirectoryAtPath(folder) ||
        !files.writeAtomically(path, bytes)) {
        at_showError(view(), std::string("照片保存失败"), 1.2);
        return;
    }
    auto photo = std::make_shared<ATChargebackImageItem>();
    photo->filename = stored;
    photo->filepath = path;
    photo->imageSize = image->size(); // as the camera returned it
    appendPhotos({photo});
}

// Hands the pager its own list of items and the place to start from. Deletions come back as
// positions, so the photos in imageList_ and the pager's items must keep the same order while the
// pager is open.
void ATFeedbackController::presentPreviewChooseCtl(const std::shared_ptr<ATChargebackImageItem>& tapped) {
    std::int32_t current = 0;
    const ATPhotoItemList items = at_previewItemsOf(imageList_, tapped, current);
    auto preview = std::make_shared<ATPhotoPreviewChooseController>();
    preview->setModelArray(items);
    preview->currentModelIndex = current;
    auto weak = weakSelf(this);
    // The add tile is always last, so the pager's index is the photo's place in the list.
    preview->didPreviewChooseCtlDeleteBlock = [weak](std::int32_t position) {
        // The sign is tested before the conversion, since a negative position would turn into a
        // huge unsigned one.
        if (auto self = weak.lock(); self && position >= 0)
            self->didDeletePhotoAtPosition(std::size_t(position));
    };
    if (auto* nav = navigationController())
        nav->pushViewController(preview, true);
}

// Ignores a position past the end and the add tile itself. Taking one of ten photos leaves nine,
// and the appendPhotos call then brings the add tile back as the tenth entry and reloads the
// table.
void ATFeedbackController::didDeletePhotoAtPosition(std::size_t position) {
    if (position >= imageList_.size() || imageList_[position]->isDefalut)
        return;
    imageList_.erase(imageList_.begin() + long(position));
    appendPhotos({});
}

void ATFeedbackController::didClickApplyBtn() {
    if (!applyBtn_->isEnabled())
        return;
    reqForUploadFiles();
}

// Checks the files first, then takes one of three ways: stop if any file is missing, send at once
// if there are no photos, or upload and send from the completion. The upload has to come first
// because the feedback carries the addresses it returns.
void ATFeedbackController::reqForUploadFiles() {
    std::vector<std::string> paths;
    std::vector<std::shared_ptr<ATChargebackImageItem>> gone;
    for (const auto& item : imageList_) {
        if (item->isDefalut || item->filepath.empty())
            continue;
        if (!NSFileManager::defaultManager().fileExistsAtPath(item->filepath))
            gone.push_back(item);
        // A missing file's path is added here too, but it is never uploaded: a non-empty `gone`
        // ends the method before the paths are used.
        paths.push_back(item->filepath);
    }
    if (!gone.empty()) {
        // A photo whose file went away cannot be sent: it leaves the form, and the member decides again.
        std::erase_if(imageList_,
                      [&](const auto& item) { return std::find(gone.begin(), gone.end(), item) != gone.end(); });
        appendPhotos({});
        at_showError(view(), std::string("部分图片已失效，请重新选择"), 2);
        return;
    }
    // Without photos the empty address list makes reqForChargeback leave "pic" out.
    if (paths.empty()) {
        at_showKJSMessage(view(), "提交中");
        reqForChargeback({});
        return;
    }
    at_showKJSMessage(view(), "图片上传中");
    auto account = ATAccountManager::currentAccount();
    auto weak = weakSelf(this);
    // Taken before the upload starts, so the progress text and the final check both compare with
    // the number of photos really handed over.
    const std::size_t count = paths.size();
    ATUdpFileTaskManager::shared()->uploadFileWithModuleType(
        ATUdpFileTaskManager::kModuleFile, paths, account ? account->uid : 0,
        [weak, count](const std::string&, std::int32_t, std::int32_t, std::int32_t, double, std::int32_t fileIndex) {
            // Shows the photos finished, not the one under way: with three photos, file index 1
            // shows 0/3 and index 3 shows 2/3. The lower bound keeps an index of 0 from showing
            // -1.
            if (auto self = weak.lock())
                at_showKJSMessage(self->view(), "图片上传中(" + std::to_string(std::max(0, fileIndex - 1)) + "/" +
                                                    std::to_string(count) + ")");
        },
        [weak, count](std::int64_t result, const std::optional<std::string>&,
                      const std::optional<std::vector<std::string>>& urls, const std::optional<std::string>&) {
            // If the form is gone by now, the feedback is not sent, even when the upload
            // succeeded. The test below checks that `urls` is present before reading its size and
            // its entries.
            auto self = weak.lock();
            if (!self)
                return;
            // Every photo needs its address: fewer addresses than photos is a failed upload, never a feedback
            // without some of its photos.
            if (result != ATUdpFileTaskManager::kResultSuccess || !urls || urls->size() != count ||
                std::any_of(urls->begin(), urls->end(), [](const std::string& u) { return u.empty(); })) {
                at_showError(self->view(), std::string(kUploadFailed), 2);
                return;
            }
            at_showKJSMessage(self->view(), "提交中");
            self->reqForChargeback(*urls);
        });
}

// Sends the form's reason and text with the joined addresses; two of them, "u1" and "u2", go out
// as "u1,u2". It is reached directly when there are no photos, or from the upload's completion.
void ATFeedbackController::reqForChargeback(const std::vector<std::string>& addresses) {
    nlohmann::json params = {{"type", selectReason_ ? selectReason_->reasonKey : std::string()}, {"note", content_}};
    if (!addresses.empty())
        params["pic"] = joined(addresses);
    auto weak = weakSelf(this);
    ATUdpNetwork::shared()->reqWithInterface("qly.member.addFeedback", params,
                                             [weak](unsigned status, std::int32_t,
                                                    const std::optional<std::string>& message,
                                                    const std::optional<nlohmann::json>&) {
                                                 auto self = weak.lock();
                                                 if (!self)
                                                     return;
                                                 // A refused request shows the message that came with
                                                 // the answer and leaves the reason, text and photos
                                                 // in place for another try.
                                                 if (status != ATUdpNetwork::kStatusSuccess) {
                                                     at_showError(self->view(), message, 2);
                                                     return;
                                                 }
                                                 at_showSuccessThenPop(*self, "意见反馈成功", 2);
                                             });
}
