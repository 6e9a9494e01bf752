// The pages of the plus panel and their results.
#include "MainMudule/MessageModule/Chatting/IDConversationPlaceholderPages.h"

#include "Classes/Manager/Message/IDMessageUtility.h"
#include "MainMudule/MessageModule/Chatting/IDPickedAssetExporter.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/WeakSelf.h"
#include "media/photos/PHPhotoLibrary.h"
#include "uikit/UIButton.h"
#include "uikit/UIFont.h"
#include "uikit/UIGraphics.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationController.h"

namespace {

// A small picture of our own: a warm gradient of bands with a circle, as a sample shot.
UIImagePtr samplePicture(CGSize size) {
    // Scale 1 makes one point one pixel, so a 640 x 480 request gives a picture of exactly that
    // many pixels. Each begin needs its matching end, which is why the early return below ends the
    // context too.
    UIGraphicsBeginImageContextWithOptions(size, true, 1);
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx) {
        UIGraphicsEndImageContext();
        return nullptr;
    }
    const int bands = 8;
    for (int i = 0; i < bands; ++i) {
        // t runs from 0 to 1 over the bands: band 0 is (0.95, 0.6, 0.3) and band 7 is (0.6, 0.8,
        // 0.8).
        double t = double(i) / (bands - 1);
        ctx->setFillColor(UIColor::colorWithRed(0.95 - 0.35 * t, 0.6 + 0.2 * t, 0.3 + 0.5 * t, 1));
        // One point taller than its share, so no seam shows where heights are fractional. The next
        // band paints over the extra point.
        ctx->fillRect(CGRectMake(0, size.height * i / bands, size.width, size.height / bands + 1));
    }
    ctx->setFillColor(UIColor::colorWithWhite(1, 0.85));
    double d = std::min(size.width, size.height) / 3;
    ctx->fillEllipseInRect(CGRectMake((size.width - d) / 2, (size.height - d) / 2, d, d));
    // Must be taken before the context ends.
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

} // namespace

IDConversationPlaceholderPage::IDConversationPlaceholderPage(std::string name, std::string title)
    : name_(std::move(name)), pageTitle_(std::move(title)) {}

// Frames are worked out once from the bounds at load time. The button actions hold the page
// weakly, because the page owns its view and the view owns the buttons. A page whose sampleTitle()
// is empty gets no sample button, and sampleButton_ stays null.
void IDConversationPlaceholderPage::viewDidLoad() {
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor_colorWithHex(0xFFFFFF));
    CGRect b = root->bounds();
    auto label = std::make_shared<UILabel>(CGRectMake(0, b.size.height / 2 - 20, b.size.width, 40));
    label->setText(pageTitle_);
    label->setTextAlignment(NSTextAlignment::center);
    label->setFont(UIFont::systemFontOfSize(17));
    root->addSubview(label);
    auto weak = weakSelf(this);
    auto close = UIButton::buttonWithType(UIButtonType::system);
    close->setFrame(CGRectMake(16, 44, 60, 44));
    close->setTitle(std::string("取消"), UIControlStateNormal);
    close->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->close();
        },
        UIControlEventTouchUpInside);
    root->addSubview(close);
    if (auto title = sampleTitle(); !title.empty()) {
        sampleButton_ = UIButton::buttonWithType(UIButtonType::system);
        sampleButton_->setFrame(CGRectMake(b.size.width / 2 - 80, b.size.height / 2 + 40, 160, 44));
        sampleButton_->setTitle(title, UIControlStateNormal);
        sampleButton_->addAction(
            [weak](UIControl&) {
                if (auto self = weak.lock())
                    self->sampleTapped();
            },
            UIControlEventTouchUpInside);
        root->addSubview(sampleButton_);
    }
}

// Leaves the way the page was shown. In a stack of [chat, picker] with the picker on top it is
// popped. As the only page of its own navigation controller, or with none at all, it is dismissed.
void IDConversationPlaceholderPage::close() {
    auto* nav = navigationController();
    if (nav && nav->viewControllers().size() > 1 && nav->topViewController().get() == this) {
        nav->popViewControllerAnimated(true);
        return;
    }
    dismissViewControllerAnimated(true);
}

// --- photo picker -------------------------------------------------------------------------------------------------

void ATPhotoPickerPicListVC::finishSelectPhotos(const ATPhotoItemList& items, bool isOriginal) {
    // The delegate or close() may let go of the last other reference to this page, so `keep` holds
    // it until the method returns.
    auto keep = strongSelf(this);
    if (auto d = delegate.lock())
        d->photoPickerFinishSelectPhotosWithoutOperation(items, isOriginal);
    close();
}

void ATPhotoPickerPicListVC::finishEditPhoto(const ATEditPhotoItem& item) {
    auto keep = strongSelf(this);
    if (auto d = delegate.lock())
        d->photoPickerFinishEditPhoto(item);
    close();
}

// Stores the drawn picture in the photo library and then passes it through finishSelectPhotos, the
// same way out as a real pick. If storing fails the page stays open with a message.
void ATPhotoPickerPicListVC::sampleTapped() {
    auto png = UIImagePNGRepresentation(samplePicture(CGSizeMake(640, 480)));
    auto id = PHPhotoLibrary::sharedPhotoLibrary().addAsset(IDMessageUtility::createHashName("sample.png"), png);
    if (!id) {
        at_showMessage(view(), "图片保存失败", 1.5);
        return;
    }
    auto item = ATPhotoItem::photoModelWithPHAsset(*id);
    item->imageSize = CGSizeMake(640, 480);
    finishSelectPhotos({item}, false);
}

// Builds the item from the library's record. The extension is whatever follows the last dot of the
// identifier: "a/b.PNG" gives "PNG", while one without a dot gives "mp4" for a video and "JPG"
// otherwise. An identifier the library does not know is treated as a photo, and its size is left
// unset.
std::shared_ptr<ATPhotoItem> ATPhotoItem::photoModelWithPHAsset(const std::string& localIdentifier) {
    auto item = std::make_shared<ATPhotoItem>();
    item->localIdentifier = localIdentifier;
    auto asset = PHPhotoLibrary::sharedPhotoLibrary().fetchAssetWithLocalIdentifier(localIdentifier);
    bool video = asset && asset->mediaType == PHAssetMediaType::video;
    item->type = video ? kVideo : kPhoto;
    auto dot = localIdentifier.rfind('.');
    std::string ext = dot == std::string::npos ? (video ? "mp4" : "JPG") : localIdentifier.substr(dot + 1);
    item->filename = IDMessageUtility::createHashName("IMG." + ext);
    if (asset && !video)
        if (auto image = UIImage::imageWithContentsOfFile(asset->path))
            item->imageSize = image->size();
    return item;
}

// --- preview ------------------------------------------------------------------------------------------------------

void ATPhotoPickerPreviewVC::sendPhotos() {
    // Covers an empty list as well, since index 0 is then already past the end.
    if (currentModelIndex >= modelArray_.size())
        return;
    auto item = modelArray_[currentModelIndex];
    auto weak = weakSelf(this);
    // The item is held strongly so that it lasts through the export, the page only weakly: when
    // the page is gone by the time the file is ready, nothing is sent.
    IDPickedAssetExporter::exportItem(*item, false, [weak, item](std::optional<IDExportedFile> file) {
        auto self = weak.lock();
        if (!self)
            return;
        if (!file) {
            at_showMessage(self->view(), "图片导出失败", 1.5);
            return;
        }
        // The exported name, path and size are written into the item first, because the block
        // receives that same item.
        item->filename = file->filename;
        item->filepath = file->filepath;
        item->filesize = file->filesize;
        if (self->didTopPhotoPreviewSendPhotoBlock)
            self->didTopPhotoPreviewSendPhotoBlock({item});
        self->close();
    });
}

void ATPhotoPickerPreviewVC::sendEditedPhoto(const ATEditPhotoItem& item) {
    auto keep = strongSelf(this);
    if (didTopPhotoPreviewSendEditPhotoBlock)
        didTopPhotoPreviewSendEditPhotoBlock(item);
    close();
}
