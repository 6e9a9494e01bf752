// Outgoing photos, videos, camera shots, files, places and voices, and the recent-photo suggestion above the plus
// panel.
#include "MainMudule/MessageModule/Chatting/IDMT_InputBarController.h"

#include "Classes/Manager/Message/ATMessageItem+Factory.h"
#include "Classes/Manager/Message/IDMessageUtility.h"
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiDataManager.h"
#include "MainMudule/MessageModule/Chatting/IDConversationPlaceholderPages.h"
#include "MainMudule/MessageModule/Chatting/IDPickedAssetExporter.h"
#include "MainMudule/MessageModule/Files/ATDocumentManager.h"
#include "MainMudule/MessageModule/Files/ATFilePickerController.h"
#include "MainMudule/MessageModule/ShortVideo/IDShortVideoController.h"
#include "Shared/ATImageHelper.h"
#include "Shared/ATNavigationController.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "foundation/Log.h"
#include "foundation/NSDate.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSURL.h"
#include "foundation/Random.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"
#include "media/photos/PHPhotoLibrary.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UIImageView.h"

#include <cmath>

namespace {

constexpr double kSuggestionMaxAge = 1800; // a newest picture younger than 30 minutes is suggested

// Turns a pixel size from the picker or camera into the record's 32-bit field, dropping the
// fraction: 1080.9 gives 1080, while zero, a negative or NaN gives 0 and 3e9 gives 2147483647. The
// range is checked first because casting a double that does not fit an int is undefined in C++.
std::int32_t cut(double v) {
    if (!std::isfinite(v) || v <= 0)
        return 0;
    return v >= 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(v);
}

// Everything after the last slash: "a/b/c.mp4" gives "c.mp4", a text without a slash comes back
// whole, and one that ends in a slash gives an empty name.
std::string lastComponent(const std::string& text) {
    auto slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

// The shortest decimal text that reads back as the same double.
std::string decimalText(double value) {
    // JSON has no NaN or infinity and would print "null", so such a coordinate becomes "0"
    // instead.
    if (!std::isfinite(value))
        return "0";
    return nlohmann::json(value).dump();
}

// The settings the photo page and the suggestion's preview share. It returns a fresh copy, so a
// caller can set its own limits without touching the other's.
ATPhotoPickerConfig pickerConfig(std::int64_t type) {
    ATPhotoPickerConfig c;
    c.type = type;
    c.clarityScale = 1.5;
    c.badgeNumColor = UIColor_textBlackColor();
    c.badgeNumDisableColor = UIColor_textDarkGrayColor();
    return c;
}

} // namespace

// The last step for chat files, places and voices. It returns true only if the upper level took
// the message; a null message, a hook that is gone, or the hook's default answer gives false. The
// locked pointer keeps the hook alive during the call.
bool IDMT_InputBarController::queueOutgoing(const std::shared_ptr<ATMessageItem>& message) {
    auto up = mt_InputBarControllerDelegate();
    return message && up && up->sendMessage(message, chatType());
}

// --- the plus panel -----------------------------------------------------------------------------------------------

void IDMT_InputBarController::refreshInputMenuViewStatus() {
    if (auto bar = messageInputView())
        bar->configInputTopMenuList({});
    auto& emoji = IDEmojiDataManager::sharedEmojiManager();
    // The manager is shared, so its items are set for this chat's type before they are read below;
    // reading first could show the items of another chat.
    emoji.configMoreMenuViewDataSource(chatType(), false);
    if (moreMenuView())
        moreMenuView()->setDataSource(emoji.moreMenuDataSource());
}

void IDMT_InputBarController::didClickMoreMenuFunctionItem(const IDMoreMenuItem& item) {
    // The suggestion goes away first, whichever page is opened next. A type without a case below
    // does nothing more than this.
    hideSendImageForecastBackground();
    // The input mode stays, so the plus panel is still open when the member comes back.
    switch (item.type) {
        case IDMoreMenuItem::kTypeImage:
            didClickMoreTypePhoto();
            break;
        case IDMoreMenuItem::kTypeFile:
            didClickMoreTypeFile();
            break;
        case IDMoreMenuItem::kTypeCamera:
            didClickMoreTypeShortVideo();
            break;
        case IDMoreMenuItem::kTypeLocation:
            didClickMoreTypeLocation();
            break;
        default:
            break;
    }
}

void IDMT_InputBarController::didClickMoreTypePhoto() {
    // Starts from the shared settings and adds the limits of this page: 22 items, of which 9 may
    // be videos. The selection comes back through the photoPickerFinish... methods, since the
    // controller is the picker's delegate.
    auto config = pickerConfig(2);
    config.maxNum = 22;
    config.videoMaxNum = 9;
    config.videoMaxDuration = 7200;
    config.videoMinDuration = 2;
    config.photoCanEdit = true;
    config.videoCanEdit = false;
    config.isSendWithoutOperation = true;
    auto picker = std::make_shared<ATPhotoPickerPicListVC>();
    picker->setConfig(config);
    picker->delegate = weakSelf(this);
    presentViewController(ATNavigationController::create(picker), true);
}

void IDMT_InputBarController::didClickMoreTypeShortVideo() {
    auto camera = std::make_shared<IDShortVideoController>();
    auto weak = weakSelf(this);
    // The page stores this handler, so it holds the controller weakly; a strong pointer would keep
    // the conversation alive for as long as the page exists.
    camera->sendHandler = [weak](const IDCaptureMediaItem& capture) {
        if (auto self = weak.lock())
            self->sendCaptureMessage(capture);
    };
    // Runs whenever the camera page goes away, with or without a shot, so the scroll does not
    // depend on sendCaptureMessage having made a record.
    camera->didDisappear = [weak] {
        if (auto self = weak.lock())
            if (auto up = self->mt_InputBarControllerDelegate())
                up->scrollToBottomAnimated(true);
    };
    presentViewController(camera, true);
}

void IDMT_InputBarController::didClickMoreTypeFile() {
    auto files = std::make_shared<ATFilePickerController>();
    auto weak = weakSelf(this);
    files->sendFileClickBlock = [weak](const std::vector<std::shared_ptr<ATMessageItem>>& chosen) {
        if (auto self = weak.lock())
            self->sendChatFiles(chosen);
    };
    // The second way out of the file page: instead of handing over message records it opens the
    // document picker, whose result is a stored path, a name and a size and goes through
    // sendImportedFile.
    files->selectICloudFileBlock = [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // The import ends later than this block, so its callback locks the weak pointer again
        // rather than keeping the strong one taken above.
        ATDocumentManager::shared().pickerICloundFile(
            [weak](const std::string& path, const std::string& name, std::int64_t size) {
                if (auto self = weak.lock())
                    self->sendImportedFile(path, name, size);
            },
            *self);
    };
    presentViewController(ATNavigationController::create(files), true);
}

void IDMT_InputBarController::didClickMoreTypeLocation() {
    // This page is pushed, not presented like the others, so without a navigation controller there
    // is nowhere to show it and nothing happens.
    auto* nav = navigationController();
    if (!nav)
        return;
    // The page comes from a factory in the context, which may be unset or may return null; both
    // cases end quietly.
    const auto& make = context().makeLocationPicker;
    if (!make)
        return;
    auto weak = weakSelf(this);
    auto picker = make([weak](const std::string& name, const std::string& address, double latitude, double longitude) {
        if (auto self = weak.lock())
            self->sendLocationMessage(name, address, latitude, longitude);
    });
    if (picker)
        nav->pushViewController(picker, true);
}

// --- photos and videos from the picker ----------------------------------------------------------------------------

std::uint64_t IDMT_InputBarController::messageTypeForPickedItem(const ATPhotoItem& item, std::uint64_t messageType) {
    // Only videos look at messageType; a picture goes by its size alone. A picture of exactly
    // 8388608 bytes is still a picture, 8388609 makes it a file, and a size of 0, meaning not
    // known, leaves it a picture.
    if (item.type == ATPhotoItem::kVideo)
        return messageType == ATMessageItem::kTypeFile ? ATMessageItem::kTypeFile : ATMessageItem::kTypeVideo;
    return item.filesize > kImageMessageLimit ? ATMessageItem::kTypeFile : ATMessageItem::kTypeImage;
}

void IDMT_InputBarController::photoPickerFinishSelectPhotosWithoutOperation(const ATPhotoItemList& items,
                                                                            bool isOriginal) {
    // The picture kind is only a starting value: messageTypeForPickedItem settles the kind of each
    // item later, so videos in the same selection still go out as videos.
    didSendPhotoList(items, ATMessageItem::kTypeImage, isOriginal);
}

void IDMT_InputBarController::photoPickerFinishEditPhoto(const ATEditPhotoItem& item) {
    didSendEditPhoto(item, ATMessageItem::kTypeImage);
}

void IDMT_InputBarController::didSendPhotoList(const ATPhotoItemList& items, std::uint64_t messageType,
                                               bool isOriginal) {
    // Starts the chain at the first item. An empty list ends there at once, without a log line.
    sendPickedItem(items, 0, messageType, isOriginal);
}

// One item after the other, so the records keep the picker's order although each copy completes later.
void IDMT_InputBarController::sendPickedItem(ATPhotoItemList items, std::size_t index, std::uint64_t messageType,
                                             bool isOriginal) {
    // Empty entries are stepped over. With A, null, B the calls arrive with index 0, 1 and 3: the
    // first exports A, the second skips to 2 and exports B, the third ends the chain.
    while (index < items.size() && !items[index])
        ++index;
    if (index >= items.size()) {
        if (index > 0)
            LOG_INFO("chat: the picked items are stored for sending ({})", items.size());
        return;
    }
    // Taken out before the call below, which moves the list into its callback; the list could no
    // longer be indexed reliably in the same expression.
    auto item = items[index];
    auto weak = weakSelf(this);
    IDPickedAssetExporter::exportItem(
        *item, isOriginal,
        [weak, items = std::move(items), index, messageType, isOriginal](std::optional<IDExportedFile> file) {
            // If the conversation is gone when a copy completes, the chain stops here and the
            // items after it are not exported.
            auto self = weak.lock();
            if (!self)
                return;
            const auto& picked = *items[index];
            if (file) {
                IDOutgoingMessageFields f;
                f.msgType = messageTypeForPickedItem(picked, messageType);
                // The picker's name wins; the copy's name is used only when the picker gave none.
                f.filename = picked.filename.empty() ? file->filename : picked.filename;
                f.filepath = file->filepath;
                // Without the original switch the picker knows no size: the copy's is stored.
                f.filesize = picked.filesize > 0 ? picked.filesize : file->filesize;
                f.width = cut(picked.imageSize.width);
                f.height = cut(picked.imageSize.height);
                f.localIdentifier = picked.localIdentifier;
                f.isOriginal = isOriginal;
                (void)self->sendMediaMessage(f);
            } else {
                // A failed copy costs only this item, since the chain goes on below in both cases.
                LOG_WARN("picked item not sent: its library asset could not be copied");
            }
            // The next export starts only now, after this record was made, and that is what keeps
            // the order. Starting all exports at once would order the records by how fast each
            // copy finished.
            self->sendPickedItem(items, index + 1, messageType, isOriginal);
        });
}

void IDMT_InputBarController::didSendEditPhoto(const ATEditPhotoItem& item, std::uint64_t) {
    // The edited picture is already a file with its own name, size and measures, so it needs no
    // export. The kind passed in is ignored: an edited photo is sent as a picture whatever its
    // size.
    IDOutgoingMessageFields f;
    f.msgType = ATMessageItem::kTypeImage;
    f.filename = item.editName;
    f.filepath = item.editPath;
    f.filesize = item.editSize;
    f.width = cut(double(item.editWidth));
    f.height = cut(double(item.editHeight));
    (void)sendMediaMessage(f);
}

// --- the camera ---------------------------------------------------------------------------------------------------

void IDMT_InputBarController::sendCaptureMessage(const IDCaptureMediaItem& capture) {
    IDOutgoingMessageFields f;
    // Any type other than 0 is handled as a video that is already on disk; type 0 is a photo that
    // exists only in memory and must be saved first.
    if (capture.type != 0) {
        auto url = NSURL::URLWithString(capture.filePath);
        f.msgType = ATMessageItem::kTypeVideo;
        f.filename = lastComponent(capture.filePath);
        f.filepath = url && !url->path().empty() ? url->path() : capture.filePath;
        f.filesize = capture.fileSize;
        f.width = cut(capture.resolution.width);
        f.height = cut(capture.resolution.height);
        (void)sendMediaMessage(f);
        return;
    }
    // The photo is turned upright before encoding, so the JPEG and its small copy are both made
    // from the same corrected picture. Without a picture nothing is saved or sent.
    auto upright = fixOrientation(capture.captureImage);
    if (!upright)
        return;
    auto jpeg = UIImageJPEGRepresentation(upright, 0.8);
    auto small = ATImageHelper::at_compressImage(upright, 150);
    char base[32];
    // The buffer has room for any int: 7 characters before the number, at most 11 for it, 4 after
    // it and the closing zero make 23 of 32.
    std::snprintf(base, sizeof base, "IMG_000%d.JPG", static_cast<int>(Random::uniform(9)));
    // The full picture and the small one are saved under this same name, so the name must be made
    // once and used for both.
    std::string name = IDMessageUtility::createHashName(base);
    std::string path = IDMessageUtility::saveImageData(jpeg, name);
    // The small copy is optional: if it could not be made, the photo is still sent.
    if (!small.empty())
        (void)IDMessageUtility::saveSmallImageData(small, name);
    f.msgType = ATMessageItem::kTypeImage;
    f.filename = name;
    f.filepath = path;
    f.filesize = static_cast<std::int64_t>(jpeg.size());
    f.width = cut(capture.captureImage->size().width);
    f.height = cut(capture.captureImage->size().height);
    (void)sendMediaMessage(f);
}

// --- files and places ---------------------------------------------------------------------------------------------

void IDMT_InputBarController::sendChatFiles(const std::vector<std::shared_ptr<ATMessageItem>>& files) {
    // The open contact is dereferenced for every file below, so without one nothing is sent.
    if (!chatUser())
        return;
    for (const auto& source : files) {
        if (!source)
            continue;
        // A file that was uploaded before goes by its address; any other needs its file on disk.
        bool uploaded = !source->fileurl.empty() && source->fileurl != "(null)";
        // The text "(null)" counts as no address. A file with neither an address nor a file on
        // disk is skipped, and the remaining ones still go.
        if (!uploaded && !NSFileManager::defaultManager().fileExistsAtPath(source->filepath()))
            continue;
        // A new record addressed to this chat's contact is made from the chosen one. The result is
        // not checked, so one refused file does not hold back the next.
        queueOutgoing(ATMessageItemFactory::factoryForwardMessage(*source, ATContactProtocol(*chatUser())));
    }
}

void IDMT_InputBarController::sendImportedFile(const std::string& storedPath, const std::string& fileName,
                                               std::int64_t byteCount) {
    IDOutgoingMessageFields f;
    f.msgType = ATMessageItem::kTypeFile;
    f.filename = fileName;
    f.filepath = storedPath;
    f.filesize = byteCount;
    (void)sendMediaMessage(f);
}

void IDMT_InputBarController::sendLocationMessage(const std::string& name, const std::string& address, double latitude,
                                                  double longitude) {
    if (!chatUser())
        return;
    // The place's name travels as the content and its address as the filename. The coordinates are
    // texts, so a longitude of 116.4 is stored as "116.4".
    nlohmann::json paramer{{"content", name},
                           {"filename", address},
                           {"longitude", decimalText(longitude)},
                           {"latitude", decimalText(latitude)}};
    // The factory takes longitude before latitude, the reverse of this method's own parameters;
    // both are doubles, so the compiler would not notice a swap.
    queueOutgoing(ATMessageItemFactory::factoryAndInsertMapMessageWithContactItem(
        ATContactProtocol(*chatUser()), name, address, longitude, latitude, paramer));
}

// --- voice --------------------------------------------------------------------------------------------------------

void IDMT_InputBarController::didEndRecordingVoice(const std::shared_ptr<ATMessageItem>& message) {
    // The recorder hands over a finished record, so it goes straight up without passing through
    // sendMediaMessage.
    queueOutgoing(message);
}

void IDMT_InputBarController::didCancelRecordingVoice(const std::shared_ptr<ATMessageItem>& message) {
    if (!message)
        return;
    if (auto up = mt_InputBarControllerDelegate())
        up->deleteOneMessage(message);
    auto weak = weakSelf(this);
    // The scroll waits a tenth of a second after the deletion was handed up, and the table is
    // looked up again then, because the view or its rows may have changed meanwhile.
    RunLoop::main().postAfter(0.1, [weak] {
        auto self = weak.lock();
        if (!self || !self->messageTableView() || self->messageTableView()->numberOfSections() < 1)
            return;
        // The rows are counted at the time of the scroll. An empty table is left alone, as rows -
        // 1 would be -1.
        long rows = self->messageTableView()->numberOfRowsInSection(0);
        if (rows > 0)
            self->messageTableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(rows - 1, 0),
                                                             UITableViewScrollPosition::bottom, false);
    });
}

// --- the recent-photo suggestion ----------------------------------------------------------------------------------

void IDMT_InputBarController::readPhotoFromSystemPhotoGroupWithHidden(bool hidden) {
    // Set before anything can return, because a picture request still under way reads it when its
    // data arrives.
    assetShouldDisplay_ = !hidden;
    auto bubble = sendImageForecastBackground();
    if (!bubble)
        return;
    // From here on the bubble is shown or concealed through its alpha alone; left hidden, it would
    // stay invisible even at alpha 1.
    bubble->setHidden(false);
    if (hidden) {
        bubble->setAlpha(0);
        return;
    }
    auto& library = PHPhotoLibrary::sharedPhotoLibrary();
    auto images = library.fetchImageAssetsNewestFirst();
    if (images.empty())
        return;
    const PHAsset newest = images.front();
    // A picture 1799 seconds old is still suggested, one of exactly 1800 is not.
    if (NSDate::date().timeIntervalSince1970 - newest.creationDate >= kSuggestionMaxAge)
        return;
    // Kept as an identifier rather than a picture: didClickImageForecastBtn builds its preview
    // item from it.
    topAsset_ = newest.localIdentifier;
    auto weak = weakSelf(this);
    library.requestImageData(newest, [weak](std::optional<std::vector<std::uint8_t>> data) {
        auto self = weak.lock();
        // The data may come after the plus panel has closed; without the assetShouldDisplay_ check
        // the bubble would then appear with no panel under it.
        if (!self || !data || !self->assetShouldDisplay_ || !self->sendImageForecastBackground())
            return;
        auto picture = UIImage::imageWithData(*data);
        if (!picture)
            return;
        // The bubble becomes visible only once the data has decoded to a picture, so unreadable
        // data never shows an empty bubble.
        self->sendImageForecastBackground()->setAlpha(1);
        if (self->sendImageForecastImageView())
            self->sendImageForecastImageView()->setImage(picture);
    });
}

void IDMT_InputBarController::didClickImageForecastBtn() {
    auto* nav = navigationController();
    if (topAsset_.empty() || !nav)
        return;
    auto item = ATPhotoItem::photoModelWithPHAsset(topAsset_);
    auto config = pickerConfig(0);
    auto manager = std::make_shared<ATPhotoPickerManager>();
    manager->setConfiguration(config);
    // The selection is cleared before the item is added, so the preview starts with this one
    // picture selected and nothing else.
    manager->clearSelectedData();
    manager->selectedListAddPhotoModel(item);
    auto preview = std::make_shared<ATPhotoPickerPreviewVC>();
    preview->setModelArray({item});
    preview->setManager(manager);
    // Points at the only entry of the model array set above, so the two must change together.
    preview->currentModelIndex = 0;
    preview->isTopPhotoPreview = true;
    auto weak = weakSelf(this);
    // The preview's copy is never sent as an original.
    preview->didTopPhotoPreviewSendPhotoBlock = [weak](const ATPhotoItemList& items) {
        if (auto self = weak.lock())
            self->photoPickerFinishSelectPhotosWithoutOperation(items, false);
    };
    // An edited picture is a new file, so it takes the edit route, which sends it directly instead
    // of exporting the library item.
    preview->didTopPhotoPreviewSendEditPhotoBlock = [weak](const ATEditPhotoItem& edited) {
        if (auto self = weak.lock())
            self->photoPickerFinishEditPhoto(edited);
    };
    nav->pushViewController(preview, true);
    hideSendImageForecastBackground();
}
