// Sending everything besides text, as a member does it from the plus panel: picked photos and videos (the 8 MiB
// rule, the picker's order, each record with a file), the edited photo, photos and videos from the camera page, chat files and
// imported documents, places, the voice send sound, the recent-photo suggestion (with a PNG) and the keyboard
// tracker coming and going with the screen.
#include "ChatFixture.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "MainMudule/MessageModule/Cells/IDBaseMessageCell.h"
#include "MainMudule/MessageModule/Cells/IDMessageCellGestureManager.h"
#include "MainMudule/MessageModule/Chatting/IDConversationPlaceholderPages.h"
#include "MainMudule/MessageModule/Files/ATDocumentManager.h"
#include "MainMudule/MessageModule/Files/ATFilePickerController.h"
#include "MainMudule/MessageModule/Files/ATFilePickerMenuView.h"
#include "MainMudule/MessageModule/ShortVideo/IDShortVideoController.h"
#include "MainMudule/MessageModule/Voice/ATVoiceRecorderView.h"
#include "Shared/ATGradientButton.h"
#include "WorkTasks/Location/ATLocationSearchController.h"
#include "WorkTasks/Location/ATLocationWiring.h"
#include "WorkTasks/Location/ATMapNavigateController.h"
#include "foundation/NSDate.h"
#include "foundation/NSFileManager.h"
#include "kits/location/CoordinateConversion.h"
#include "media/audio/AudioDevices.h"
#include "media/audio/AudioServices.h"
#include "media/capture/AVCaptureDevice.h"
#include "media/capture/CMMotionManager.h"
#include "media/photos/PHPhotoLibrary.h"
#include "media/video/AVAsset.h"
#include "packages/keyboardtracker/KeyboardTracker.h"
#include "support/MainLoopWait.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/drawing/UIGraphics.h"

namespace {

// Paints a solid, opaque bitmap at scale 1, so points equal pixels: picture(30, 20) encodes to a
// PNG of 30 by 20.
UIImagePtr picture(double w, double h) {
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(w, h), true, 1);
    UIGraphicsGetCurrentContext()->setFillColor(UIColor::colorWithRed(0.2, 0.5, 0.8, 1));
    UIGraphicsGetCurrentContext()->fillRect(CGRectMake(0, 0, w, h));
    // The image has to be taken before the context is ended, because the drawing is reachable only
    // while its context is the current one.
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

// compare() cuts the compared range to the length of s, so a string shorter than the prefix is
// simply unequal and nothing is read past its end. An empty prefix matches every string.
bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Adds a photo library in the sandbox, a scripted location and helpers that drive the plus panel
// by touch. The records the conversation sends are then read from the inherited `queued` list.
struct ConversationMedia : ChatFixture {
    ConversationMedia() { PHPhotoLibrary::sharedPhotoLibrary().setFolder(sandbox.path("Media/Library")); }
    // The library, the scripted position and the source override are process-wide, so they would
    // leak into the next test if they were not undone. This body runs before the base fixture is
    // destroyed.
    ~ConversationMedia() override {
        PHPhotoLibrary::sharedPhotoLibrary().setFolder("");
        ScriptedLocation::shared().reset();
        LocationSources::setOverride(std::nullopt);
    }
    // The location item opens the real picker, located at the generated city's centre.
    void useLocationPicker() {
        // Both tests that use this call it before open(77), so the override, the position and the
        // factory are in place when the location item is tapped.
        LocationSources::setOverride("scripted");
        ScriptedLocation::shared().setPosition(CLLocationCoordinate2D{31.820591, 117.227219});
        // The conversation's own callback is moved into the picker, so confirming a place there
        // calls straight back into the conversation with no further glue in the test.
        context->makeLocationPicker = [](IDConversationContext::PlaceChosen chosen) {
            auto picker = std::make_shared<ATLocationSearchController>();
            picker->chooseMapPointBlock = std::move(chosen);
            return std::static_pointer_cast<UIViewController>(picker);
        };
    }

    // A library asset of `bytes` (a real PNG when no bytes are given) created `age` seconds before now.
    std::string addAsset(const std::string& name, double age = 3600, std::vector<std::uint8_t> bytes = {}) {
        // Empty bytes mean "make a picture", so this helper cannot create an asset with no
        // content. The 64 by 48 size matches the default dimensions of item().
        if (bytes.empty())
            bytes = UIImagePNGRepresentation(picture(64, 48));
        auto id = PHPhotoLibrary::sharedPhotoLibrary().addAsset(name, bytes);
        EXPECT_TRUE(id);
        // The age is subtracted from the real current time. The default of 3600 s is older than
        // the 31 minutes that already count as too old in the recent-photo test.
        EXPECT_TRUE(
            PHPhotoLibrary::sharedPhotoLibrary().setCreationDate(*id, NSDate::date().timeIntervalSince1970 - age));
        return *id;
    }
    // Builds by hand what the picker would answer. Size and dimensions are whatever the caller
    // states and are not read from the asset, so a tiny PNG can claim 8388608 bytes and the size
    // rule is tested without large files.
    std::shared_ptr<ATPhotoItem> item(const std::string& id, std::int64_t type, std::int64_t size, double w = 64,
                                      double h = 48) {
        auto i = std::make_shared<ATPhotoItem>();
        i->type = type;
        i->localIdentifier = id;
        // The name differs from the identifier on purpose: a record that took its filename from
        // the wrong field would fail the comparison.
        i->filename = "name-" + id;
        i->filesize = size;
        i->imageSize = CGSizeMake(w, h);
        return i;
    }
    // Taps a plus-panel item by its title; answers the page presented over the conversation or pushed on it.
    std::shared_ptr<UIViewController> tapPlusItem(const std::string& title) {
        wait(0.5); // a page closed just before has gone
        TouchDriver touch(window);
        // Input type 3 is the open plus panel. A tap on the plus button while the panel is open
        // would close it, and the panel stays open behind a page, so the button is tapped only
        // when another type is active.
        if (chat->textViewInputViewType() != 3) {
            touch.tap(centerInWindow(*chat->messageInputView()->moreBtn()));
            wait(0.4);
        }
        // Menu entries and their buttons are matched by index. A title that is not in the menu
        // taps nothing, and the function then finds no new page to return.
        const auto& items = chat->moreMenuView()->dataSource();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].title == title)
                touch.tap(centerInWindow(*chat->moreMenuView()->itemButtons()[i]));
        wait(0.6);
        // A presented page is looked for before a pushed one. If it is wrapped in a navigation
        // controller its first page is returned, so callers can cast directly to the picker type.
        // The inner `nav` hides the fixture's member inside that branch.
        if (auto presented = nav->presentedViewController()) {
            if (auto nav = std::dynamic_pointer_cast<UINavigationController>(presented))
                return nav->viewControllers().front();
            return presented;
        }
        // With nothing presented, a top page other than the chat is one that was pushed, such as
        // the location picker. Null tells the caller that the tap opened no page, which the
        // callers' ASSERT_TRUE then reports.
        return nav->topViewController() == chat ? nullptr : nav->topViewController();
    }
    // The picker's answers as its done and edit actions give them to the conversation; the picker then closes.
    static void finish(ATPhotoPickerPicListVC& picker, const ATPhotoItemList& items, bool isOriginal) {
        // The delegate is held weakly, so it is locked for the call. If it has gone, nothing is
        // delivered, but the picker still closes.
        if (auto d = picker.delegate.lock())
            d->photoPickerFinishSelectPhotosWithoutOperation(items, isOriginal);
        picker.close();
    }
    static void finishEdit(ATPhotoPickerPicListVC& picker, const ATEditPhotoItem& edited) {
        if (auto d = picker.delegate.lock())
            d->photoPickerFinishEditPhoto(edited);
        picker.close();
    }
    // Polls at most 40 times 0.05 s, about 2 s, and returns without a word when the time runs out.
    // Callers must therefore assert the condition again afterwards. A condition that already holds
    // costs no wait.
    void settleUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 40 && !done(); ++i)
            wait(0.05);
    }
    // True needs a non-empty path, a size that could be read and at least one byte, so a missing
    // file and an empty one both give false.
    static bool isFileWithBytes(const std::string& path) {
        auto size = NSFileManager::defaultManager().fileSizeAtPath(path);
        return !path.empty() && size.ok() && size.value() > 0;
    }
};

} // namespace

// Runs three rounds through the picker's delegate: a pick sent as originals, a pick with a lost
// asset, and an edited photo. `queued` is emptied between the rounds because the counts are
// absolute.
TEST_F(ConversationMedia, PickedItemsBecomeRecordsInPickerOrderByTheEightMebibyteRuleEachWithAFile) {
    open(77);
    auto picker = std::dynamic_pointer_cast<ATPhotoPickerPicListVC>(tapPlusItem("图片"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->config().type, 2u);
    EXPECT_EQ(picker->config().maxNum, 22);
    EXPECT_EQ(picker->config().photoMaxNum(), 13);
    EXPECT_TRUE(picker->config().isSendWithoutOperation);
    EXPECT_EQ(chat->textViewInputViewType(), 3u) << "the plus panel stays open behind the picker";

    // The clip is 3000 filler bytes and cannot be decoded, so the 1280 by 720 on its record can
    // come only from the picked item.
    const std::string video = addAsset("clip.mp4", 3600, std::vector<std::uint8_t>(3000, 7));
    // Pairs each picked item with the message type it must become. The limit is 8 * 1024 * 1024 =
    // 8388608 bytes: that size still gives type 3, and 8388609 gives type 6. The position in the
    // table is also the expected position in the queue.
    struct Case {
        std::shared_ptr<ATPhotoItem> item;
        std::uint64_t msgType;
    } cases[] = {
        {item(addAsset("a.png"), ATPhotoItem::kPhoto, 8388608, 4032.9, 3024.2), 3}, // exactly 8 MiB: still an image
        {item(addAsset("b.png"), ATPhotoItem::kLivePhoto, 8388609), 6},             // one byte over: a file
        {item(video, ATPhotoItem::kVideo, 3000, 1280, 720), 8},
        {item(addAsset("c.gif"), ATPhotoItem::kGif, 1000), 3},
    };
    ATPhotoItemList items;
    for (const auto& c : cases)
        items.push_back(c.item);
    finish(*picker, items, true);
    // Records may arrive after finish() has returned. Waiting for "at least 4" also ends the wait
    // when there are too many, which the exact count below then catches.
    settleUntil([&] { return queued.size() >= 4; });
    ASSERT_EQ(queued.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& m = *queued[i];
        const auto& it = *cases[i].item;
        EXPECT_EQ(m.msgType, cases[i].msgType);
        EXPECT_EQ(m.filename, it.filename);
        // The record keeps the size the picker stated. For a.png that is 8388608, although the
        // file on disk is a small PNG.
        EXPECT_EQ(m.filesize, it.filesize);
        // Fractions are cut off, not rounded: 4032.9 becomes 4032 and 3024.2 becomes 3024.
        EXPECT_EQ(m.width, std::int32_t(it.imageSize.width));
        EXPECT_EQ(m.height, std::int32_t(it.imageSize.height));
        EXPECT_EQ(m.localIdentifier, it.localIdentifier);
        EXPECT_TRUE(m.isOriginal);
        EXPECT_EQ(m.status, 3u);
        EXPECT_TRUE(m.isMyMsg);
        // Never queued without its file: the library item was copied into the user's folders.
        EXPECT_TRUE(isFileWithBytes(m.filepath())) << m.filepath();
        // By the time a record is queued its row must already be in the message database, findable
        // by guid.
        EXPECT_TRUE(ATMessageDBHelper::selectMessageWithGuid(m.guid));
    }
    // The folder follows the kind of item and not the message type: record 1 is sent as a file
    // (type 6), yet its copy lies in the image folder because it is a live photo.
    EXPECT_TRUE(startsWith(queued[2]->filepath(), ATFileManagerHelper::videoDirectoryPathOfCurrentUser()));
    EXPECT_TRUE(startsWith(queued[1]->filepath(), ATFileManagerHelper::imageDirectoryPathOfCurrentUser()));
    // An original is copied byte for byte.
    EXPECT_EQ(NSFileManager::defaultManager().contentsAtPath(queued[0]->filepath()).value(),
              NSFileManager::defaultManager().contentsAtPath(sandbox.path("Media/Library/a.png")).value());

    // Without the original switch (size 0) a picture is always an image; an item whose asset is gone is left out
    // and the ones after it still go.
    queued.clear();
    picker = std::dynamic_pointer_cast<ATPhotoPickerPicListVC>(tapPlusItem("图片"));
    ASSERT_TRUE(picker);
    // "gone.png" was never added to the library, so its identifier resolves to nothing. It stands
    // first in the list to show that a failed item does not stop the next one.
    finish(*picker, {item("gone.png", ATPhotoItem::kPhoto, 0), item(addAsset("d.png"), 0, 0)}, false);
    settleUntil([&] { return !queued.empty(); });
    // The first record has already ended the wait above. This pause gives a wrongly queued second
    // record time to show up before the count is checked.
    wait(0.2);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->msgType, 3u);
    EXPECT_FALSE(queued[0]->isOriginal);
    // The picker gave size 0 here, so the record carries the measured size of the written file,
    // unlike the originals above, which keep the stated number.
    EXPECT_EQ(queued[0]->filesize, NSFileManager::defaultManager().fileSizeAtPath(queued[0]->filepath()).value());

    // The edited photo: its PNG's fields, never an original.
    queued.clear();
    const std::string edited = sandbox.path("Documents/edit.png");
    ASSERT_TRUE(
        NSFileManager::defaultManager().writeAtomically(edited, UIImagePNGRepresentation(picture(30, 20))).ok());
    picker = std::dynamic_pointer_cast<ATPhotoPickerPicListVC>(tapPlusItem("图片"));
    ASSERT_TRUE(picker);
    // 1234 is the size stated in the edit answer, not one measured from the PNG. Finding it in the
    // record shows that the fields are taken over as given.
    finishEdit(*picker, ATEditPhotoItem{"edit.png", edited, 1234, 30, 20});
    settle();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->msgType, 3u);
    EXPECT_EQ(queued[0]->filename, "edit.png");
    // The edited PNG is sent from where it lies. Unlike library items it is not copied to another
    // folder first.
    EXPECT_EQ(queued[0]->filepath(), edited);
    EXPECT_EQ(queued[0]->filesize, 1234);
    EXPECT_EQ(queued[0]->width, 30);
    EXPECT_FALSE(queued[0]->isOriginal);
    // An edit is no longer the library's picture, so its record names no asset.
    EXPECT_TRUE(queued[0]->localIdentifier.empty());
    // An edit whose PNG is missing is not queued.
    picker = std::dynamic_pointer_cast<ATPhotoPickerPicListVC>(tapPlusItem("图片"));
    finishEdit(*picker, ATEditPhotoItem{"x.png", sandbox.path("Documents/missing.png"), 1, 1, 1});
    settle();
    // The queue was not emptied after the first edit, so a count that stays at 1 means the missing
    // PNG added nothing.
    EXPECT_EQ(queued.size(), 1u);
}

// Drives the real camera page twice through the same control: a short tap takes a photo and a long
// press records a video. Audio, motion and capture are set up before the page opens, so it starts
// with those sources.
TEST_F(ConversationMedia, TheCameraPageSendsATappedPhotoAsAJpegAndAHeldVideoAsItsRecording) {
    AudioDevices::useFileBackend();
    MotionScript::reset();
    AVCaptureDevice::configure(AVCaptureDevice::settingsFromEnvironment());
    open(77);
    auto camera = std::dynamic_pointer_cast<IDShortVideoController>(tapPlusItem("拍摄"));
    ASSERT_TRUE(camera) << "拍摄 opens the camera page";
    wait(1.5); // the camera starts, the accelerometer reads portrait
    TouchDriver touch(window);
    auto view = camera->shortVideoView();
    // `view` is captured by reference. It is assigned again for the second camera page, and the
    // same lambda then watches the new page's confirm button.
    auto confirmShown = [&] { return !view->confirmBtn()->isHidden(); };
    touch.tap(centerInWindow(*view->controlView()));
    ASSERT_TRUE(testsupport::turnMainLoopUntil(confirmShown, 30));
    touch.tap(centerInWindow(*view->confirmBtn()));
    wait(0.5);
    EXPECT_FALSE(nav->presentedViewController()) << "the camera page closes";
    ASSERT_EQ(queued.size(), 1u);
    const auto& m = *queued[0];
    EXPECT_EQ(m.msgType, 3u);
    // The name is 12 lowercase hex digits plus ".JPG", 16 characters in all. The first character
    // outside the hex set must be the dot at index 12, which proves that the 12 before it are hex.
    EXPECT_TRUE(m.filename.size() == 16 && m.filename.ends_with(".JPG") &&
                m.filename.find_first_not_of("0123456789abcdef") == 12)
        << m.filename;
    EXPECT_EQ(m.filepath(), ATFileManagerHelper::imageDirectoryPathOfCurrentUser() + "/" + m.filename);
    auto jpeg = NSFileManager::defaultManager().contentsAtPath(m.filepath());
    ASSERT_TRUE(jpeg.ok());
    // The size must be that of the JPEG as written, so it is compared with the bytes read back
    // from disk.
    EXPECT_EQ(m.filesize, std::int64_t(jpeg.value().size()));
    EXPECT_EQ(m.width, 720) << "a portrait photo";
    EXPECT_EQ(m.height, 1280);

    camera = std::dynamic_pointer_cast<IDShortVideoController>(tapPlusItem("拍摄"));
    ASSERT_TRUE(camera);
    view = camera->shortVideoView();
    wait(1.5);
    // The finger stays down until touchUp, which ends the recording. Of the 3.3 s hold, the
    // duration check below accepts a clip up to 0.8 s shorter or 0.2 s longer.
    auto finger = touch.touchDown(centerInWindow(*view->controlView()));
    wait(3.3);
    touch.touchUp(finger);
    ASSERT_TRUE(testsupport::turnMainLoopUntil(confirmShown, 60));
    touch.tap(centerInWindow(*view->confirmBtn()));
    wait(0.5);
    ASSERT_EQ(queued.size(), 2u);
    const auto& v = *queued[1];
    EXPECT_EQ(v.msgType, 8u);
    EXPECT_TRUE(v.filename.size() == 16 && v.filename.substr(12) == ".mp4" &&
                v.filename.substr(0, 12).find_first_not_of("0123456789abcdef") == std::string::npos)
        << v.filename;
    EXPECT_EQ(v.filepath(), ATFileManagerHelper::videoDirectoryPathOfCurrentUser() + "/" + v.filename);
    // The sent file, decoded again: about three seconds of a portrait picture with sound.
    auto asset = AVURLAsset::URLAssetWithURL(v.filepath());
    ASSERT_TRUE(asset->isReadable());
    EXPECT_GE(CMTimeGetSeconds(asset->duration()), 2.5);
    EXPECT_LE(CMTimeGetSeconds(asset->duration()), 3.5);
    // This one is an ASSERT because the next check indexes the first video track, which must
    // exist.
    ASSERT_EQ(asset->tracksWithMediaType(AVMediaTypeVideo).size(), 1u);
    EXPECT_EQ(asset->tracksWithMediaType(AVMediaTypeAudio).size(), 1u);
    // The size of the recorded picture differs from the 720 by 1280 of a photo. The record's width
    // and height must agree with what the decoded file shows.
    EXPECT_EQ(AVAssetTrackDisplaySize(*asset->tracksWithMediaType(AVMediaTypeVideo)[0]), CGSizeMake(752, 1632));
    EXPECT_EQ(v.width, 752);
    EXPECT_EQ(v.height, 1632);
    EXPECT_EQ(v.filesize, asset->fileSize());
}

// Covers both ways out of the file picker: files already known from chats, and a document from
// outside that is first copied into the user's own folder.
TEST_F(ConversationMedia, ChatFilesAreForwardedAndAnImportedDocumentIsACopyInTheDownloadFolder) {
    auto withFile = store(77, 1700000000, false, 0, "", 6);
    const std::string local = sandbox.path("Documents/报价单.pdf");
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(local, "%PDF-1.4 quote").ok());
    // The name and path are put on the object that store() returned, and that same object is
    // handed to the picker's block below.
    withFile->filename = "报价单.pdf";
    withFile->setFilepath(local);
    auto neither = store(77, 1700000100, false, 0, "", 6); // no file on disk and never uploaded
    open(77);
    auto files = std::dynamic_pointer_cast<ATFilePickerController>(tapPlusItem("文件"));
    ASSERT_TRUE(files);
    ASSERT_TRUE(files->sendFileClickBlock);
    // Calls the block the picker would call on send, then closes the picker so that the next
    // plus-panel tap starts from the conversation. Of the two messages, the one without file or
    // address is dropped, hence one record.
    files->sendFileClickBlock({withFile, neither});
    files->cancel();
    settle();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->msgType, 6u);
    EXPECT_EQ(queued[0]->filename, "报价单.pdf");
    // Forwarding makes a new message with its own guid in the open chat. Reusing the source's guid
    // would make two messages share one identity.
    EXPECT_NE(queued[0]->guid, withFile->guid);
    EXPECT_EQ(queued[0]->chatId, 77);

    // From outside through the document picker.
    files = std::dynamic_pointer_cast<ATFilePickerController>(tapPlusItem("文件"));
    ASSERT_TRUE(files);
    files->chooseMenuRow(1);
    settle();
    auto picker = ATDocumentManager::shared().currentPicker();
    ASSERT_TRUE(picker);
    // The document picker is now the page presented over the conversation's navigation controller,
    // so the file picker has made way for it.
    EXPECT_EQ(nav->presentedViewController(), picker);
    ASSERT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(sandbox.path("Inbox")).ok());
    const std::string outside = sandbox.path("Inbox/施工图 v2.dwg");
    // 2048 identical bytes give a known size for the record and known content for the comparison
    // of the copy with its source.
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(outside, std::string(2048, 'd')).ok());
    picker->pickDocumentAtPath(outside);
    settle();
    ASSERT_EQ(queued.size(), 2u);
    const auto& m = *queued[1];
    EXPECT_EQ(m.msgType, 6u);
    EXPECT_EQ(m.filename, "施工图 v2.dwg");
    EXPECT_EQ(m.filesize, 2048);
    // A document has no picture dimensions, so the width stays 0.
    EXPECT_EQ(m.width, 0);
    EXPECT_TRUE(startsWith(m.filepath(), ATFileManagerHelper::fileDirectoryPathOfCurrentUser() + "/"));
    EXPECT_NE(m.filepath(), outside);
    EXPECT_EQ(NSFileManager::defaultManager().contentsAtPath(m.filepath()).value(),
              NSFileManager::defaultManager().contentsAtPath(outside).value());

    // A folder, a missing file or a name that climbs out import nothing.
    for (const std::string& bad :
         {sandbox.path("Inbox"), sandbox.path("Inbox/none.txt"), std::string(".."), std::string()})
        EXPECT_FALSE(ATDocumentManager::importDocumentAtPath(bad)) << bad;
}

// A member's taps: plus, "文件", three rows ticked, "发送(3)": the three files go to the open chat in tick order.
TEST_F(ConversationMedia, ThreeChatFilesTickedInThePickerAreForwardedInTickOrder) {
    const char* names[] = {"报价单.pdf", "合同.docx", "清单.txt", "照片.zip"};
    for (int i = 0; i < 4; ++i) {
        auto m = std::make_shared<ATMessageItem>();
        m->guid = "picked-" + std::to_string(i);
        // The chat ids come out as 55, 56, 55, 56. None is the open chat 77, and still all four
        // files are listed.
        m->chatId = 55 + i % 2; // files of other chats too
        m->msgType = 6;
        m->filename = names[i];
        // These messages have an upload address but no local file, and that is enough to forward
        // them. The message dropped in the test above had neither.
        m->fileurl = "https://files.quillory.test/" + std::to_string(i);
        m->filesize = 100 + i;
        m->msgTime = 1700000000 + i;
        // Time, message id and insertion order all rise with i, and the list shows the files in
        // that order: row r holds names[r].
        m->msgid = 9000 + i;
        ASSERT_TRUE(ATMessageDBHelper::insertMessage(*m));
    }
    open(77);
    auto files = std::dynamic_pointer_cast<ATFilePickerController>(tapPlusItem("文件"));
    ASSERT_TRUE(files);
    ASSERT_EQ(files->dataList().size(), 4u);
    TouchDriver touch(window);
    // The rows are ticked out of list order. Sending by list order would give rows 0, 2, 3, so the
    // expected 2, 0, 3 can come only from the order of the ticks.
    for (long row : {2, 0, 3})
        touch.tap(centerInWindow(*files->listTableView()->cellForRowAtIndexPath({0, row})));
    EXPECT_EQ(files->sendBtn()->titleForState(UIControlStateNormal).value_or(""), "发送(3)");
    touch.tap(centerInWindow(*files->sendBtn()));
    settleUntil([&] { return queued.size() == 3; });
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[0]->filename, "清单.txt");
    EXPECT_EQ(queued[1]->filename, "报价单.pdf");
    EXPECT_EQ(queued[2]->filename, "照片.zip");
    for (const auto& m : queued) {
        // The sources belong to chats 55 and 56, so 77 shows that the records are addressed to the
        // open chat and do not keep the old one.
        EXPECT_EQ(m->chatId, 77);
        EXPECT_EQ(m->msgType, 6u);
    }
}

// Follows one place from the picker to the sent record, then from its row to the place map and on
// to the link for the maps app, checking the coordinate system at both ends.
TEST_F(ConversationMedia, APlacePickedAfterADragIsSentOnceAndItsRowHandsItToAMapsApp) {
    useLocationPicker();
    ATLocationWiring::install(); // the place map for location rows, as the app's start-up installs it
    // Declares the maps app's URL scheme as installed, which the route sheet needs in order to
    // offer that app further down.
    UIApplication::sharedApplication().setInstalledSchemes({"iosamap"});
    open(77);
    auto places = std::dynamic_pointer_cast<ATLocationSearchController>(tapPlusItem("位置"));
    ASSERT_TRUE(places);
    // This picker is pushed and not presented, so tapPlusItem returned it through its last line.
    EXPECT_EQ(nav->topViewController(), places) << "the location picker is pushed";
    settleUntil([&] { return !places->roundPois().empty(); });
    ASSERT_FALSE(places->roundPois().empty()) << "the places near the member";
    // A drag on the map brings the places of the new centre, row 0 chosen.
    const std::string firstBefore = places->roundPois()[0].uid;
    TouchDriver touch(window);
    // The finger moves 147 pt left and 140 pt up, so the map gets a new centre and a new list of
    // places is asked for.
    touch.pan({187, 300}, {40, 160});
    settleUntil([&] { return places->roundPois()[0].uid != firstBefore; });
    ASSERT_NE(places->roundPois()[0].uid, firstBefore);
    EXPECT_EQ(places->selectedRow(), 0);
    // Copied by value, because the checks below still need the place after the picker has closed.
    const BMKPoiInfo first = places->roundPois()[0];
    touch.tap(centerInWindow(*places->doneButton()));
    places->navRightClick(); // a second confirmation sends nothing more
    wait(0.5);
    ASSERT_EQ(queued.size(), 1u);
    const auto& m = *queued[0];
    EXPECT_EQ(m.msgType, 4u);
    // A place has no fields of its own in the record: its name travels in content and its address
    // in filename.
    EXPECT_EQ(m.content, first.name);
    EXPECT_EQ(m.filename, first.address);
    EXPECT_DOUBLE_EQ(m.latitude, first.pt.latitude) << "BD-09, as the picker gives it";
    EXPECT_DOUBLE_EQ(m.longitude, first.pt.longitude);
    EXPECT_EQ(nav->topViewController(), chat);

    // The sent row opens the place map; its route button offers Amap, whose link carries the GCJ-02 point.
    wait(0.5);
    std::shared_ptr<UIView> row;
    // The location row is recognised by its class name. The tap has to land on the bubble, so the
    // cell's background view is kept and not the cell itself.
    for (const auto& cell : chat->messageTableView()->visibleCells())
        if (std::string(cell->className()) == "IDMessageOfMapCell")
            row = std::static_pointer_cast<IDBaseMessageCell>(cell)->messageBackgroudView();
    ASSERT_TRUE(row);
    touch.tap(centerInWindow(*row));
    wait(0.6);
    auto map = std::dynamic_pointer_cast<ATMapNavigateController>(nav->topViewController());
    ASSERT_TRUE(map) << "the place map";
    EXPECT_EQ(map->titleLabel()->text(), first.name);
    touch.tap(centerInWindow(*map->routeButton()));
    wait(0.5);
    auto sheet = std::dynamic_pointer_cast<UIAlertController>(nav->presentedViewController());
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->pressActionWithTitle("高德地图"));
    wait(0.5);
    // The record holds the BD-09 point, while the link needs GCJ-02. The expected text is built
    // from the same point with the shared conversion.
    const auto gcj = CoordinateConversion::bd09ToGcj02(first.pt);
    // %f prints six decimals, so the link must use the same precision to match. Even "-180.000000"
    // twice gives 5 + 11 + 6 + 11 = 33 characters, well within 96.
    char point[96];
    std::snprintf(point, sizeof point, "dlat=%f&dlon=%f", gcj.latitude, gcj.longitude);
    ASSERT_FALSE(UIApplication::sharedApplication().openedURLs().empty());
    EXPECT_NE(UIApplication::sharedApplication().openedURLs().back().find(point), std::string::npos)
        << UIApplication::sharedApplication().openedURLs().back();
    // The schemes and the page hook live in process-wide objects that the fixture's destructor
    // does not reset, so they are put back here.
    UIApplication::sharedApplication().setInstalledSchemes({});
    IDMessageCellPages::shared().openMapPage = nullptr;
}

// Calls the recorder view's blocks directly, playing the part of the finger on the voice button,
// and counts how often the registered sound was played.
TEST_F(ConversationMedia, TheSendSoundPlaysOncePerSentRecording) {
    open(77);
    auto recorder = chat->voiceRecordView();
    auto sound = chat->sendSoundID();
    ASSERT_TRUE(sound) << "the bundle's voice_messageSend_done.wav is registered";
    const std::string path = sandbox.path("Documents/voice.aac");
    recorder->beginRecordBlock();
    wait(0.6);
    recorder->finishRecordBlock(path, 2);
    settle();
    EXPECT_EQ(AudioServicesPlayCount(*sound), 1u);
    // Cancelled and too-short recordings are not sent and play nothing.
    recorder->beginRecordBlock();
    wait(0.6);
    recorder->cancelRecordBlock();
    recorder->beginRecordBlock();
    // Two attempts end without a recording: one cancelled after 0.6 s, one failed right after its
    // start. The play count must stay at 1 after both.
    recorder->failRecordBlock();
    settle();
    EXPECT_EQ(AudioServicesPlayCount(*sound), 1u);
    recorder->beginRecordBlock();
    // Finishes without any wait after the start: the length of 4 comes with the call and not from
    // elapsed time, so the record is still sent and the sound plays a second time.
    recorder->finishRecordBlock(path, 4);
    settle();
    EXPECT_EQ(AudioServicesPlayCount(*sound), 2u);
    EXPECT_EQ(queued.size(), 2u);
}

TEST_F(ConversationMedia, ARecentPhotoIsSuggestedAboveThePlusPanelAndItsPreviewSendsACopyNeverAsOriginal) {
    store(77, 1700000000, false, 0, "材料到了吗");
    // 31 * 60 s lies just outside the suggestion's limit and the later 29 * 60 s just inside, so
    // the two assets enclose it from both sides.
    const std::string old = addAsset("old.png", 31 * 60);
    open(77);
    TouchDriver touch(window);
    auto bubble = chat->sendImageForecastBackground();
    // The bubble exists from the start and is shown or hidden through its alpha, so the same
    // object can be checked throughout the test.
    ASSERT_TRUE(bubble);
    // The newest picture is 31 minutes old: nothing is suggested.
    touch.tap(centerInWindow(*chat->messageInputView()->moreBtn()));
    wait(0.4);
    EXPECT_EQ(bubble->alpha(), 0);
    EXPECT_TRUE(chat->topAsset().empty());
    // This second tap closes the panel. The next opening looks at the library again and can then
    // find the newer picture.
    touch.tap(centerInWindow(*chat->messageInputView()->moreBtn()));
    wait(0.4);

    // One taken 29 minutes ago is; closing the panel fades it out with the panel.
    const std::string recent = addAsset("recent.png", 29 * 60);
    touch.tap(centerInWindow(*chat->messageInputView()->moreBtn()));
    wait(0.4);
    EXPECT_EQ(chat->textViewInputViewType(), 3u);
    // Both pictures are in the library now, and the newer one is the one suggested.
    EXPECT_EQ(chat->topAsset(), recent);
    EXPECT_EQ(bubble->alpha(), 1);
    EXPECT_TRUE(chat->sendImageForecastImageView()->image());
    {
        // The caption's two full-size lines are taller than its 34 pt with the real fonts: it shrinks to show whole.
        ScopedTextEngine real(TextEngine::pango());
        std::shared_ptr<UILabel> caption;
        // The caption has no accessor used here, so it is found among the bubble's subviews by its
        // text.
        for (const auto& sub : bubble->subviews())
            if (auto label = std::dynamic_pointer_cast<UILabel>(sub); label && label->text() == "您可能要发送的照片:")
                caption = label;
        ASSERT_TRUE(caption);
        EXPECT_FALSE(caption->textLayoutForSize(caption->bounds().size).hasHiddenText());
        saveScreenshot(window->layer(), "conversation-plus-recent-photo");
    }
    chat->resetInputView();
    wait(0.4);
    EXPECT_EQ(bubble->alpha(), 0);

    // A picture that arrives after the panel closed is not shown.
    chat->sendImageForecastImageView()->setImage(nullptr);
    // Opening and closing follow each other with no wait, so the picture would arrive after the
    // panel has closed. The image was emptied first, so a late arrival would be seen.
    chat->setInputMode(3);
    chat->resetInputView();
    wait(0.4);
    EXPECT_EQ(bubble->alpha(), 0);
    EXPECT_FALSE(chat->sendImageForecastImageView()->image());

    // Tapping the suggestion previews it; its send hands back an exported copy, never an original.
    chat->setInputMode(3);
    wait(0.4);
    touch.tap(centerInWindow(*bubble));
    wait(0.6);
    auto preview = std::dynamic_pointer_cast<ATPhotoPickerPreviewVC>(nav->topViewController());
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isTopPhotoPreview);
    ASSERT_EQ(preview->modelArray().size(), 1u);
    // The suggested photo is already selected in the preview, so it can be sent without another
    // tap.
    EXPECT_EQ(preview->manager()->selectedList().size(), 1u);
    EXPECT_EQ(preview->manager()->configuration()->type, 0u);
    preview->sendPhotos();
    settleUntil([&] { return !queued.empty(); });
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->msgType, 3u);
    EXPECT_FALSE(queued[0]->isOriginal);
    // The file sent is an exported copy, but the record still names the library picture it came
    // from.
    EXPECT_EQ(queued[0]->localIdentifier, recent);
    EXPECT_TRUE(isFileWithBytes(queued[0]->filepath()));
    wait(0.5);
    EXPECT_EQ(nav->topViewController(), chat);
}

// Covers the chat with a second page and uncovers it again to follow the tracker, then checks how
// the input bar moves from the keyboard to the face panel.
TEST_F(ConversationMedia, TheKeyboardTrackerIsAttachedOnlyWhileTheScreenIsShown) {
    open(77);
    // The root view is held for the whole test, so the tracker can be asked about it while the
    // chat is covered by another page.
    auto root = chat->view();
    EXPECT_TRUE(chat->isObserving());
    EXPECT_TRUE(KeyboardTracker::hasKeyboardControl(*root));
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    EXPECT_FALSE(chat->isObserving());
    EXPECT_FALSE(KeyboardTracker::hasKeyboardControl(*root));
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_TRUE(KeyboardTracker::hasKeyboardControl(*root));

    // The bar rides on the keyboard, and a panel opened from the keyboard wins over the keyboard's closing report.
    TouchDriver touch(window);
    touch.tap(centerInWindow(*chat->messageInputView()->inputTextView()));
    wait(0.4);
    EXPECT_GT(IDMT_InputBarController::storedKeyboardHeight(), 0);
    // The bar's bottom distance equals the stored keyboard height, which must first be above 0 or
    // this comparison would also hold with no keyboard at all.
    EXPECT_DOUBLE_EQ(chat->inputViewBottomLayoutConstraint(), IDMT_InputBarController::storedKeyboardHeight());
    touch.tap(centerInWindow(*chat->messageInputView()->faceBtn()));
    wait(0.4);
    EXPECT_EQ(chat->textViewInputViewType(), 2u);
    auto bar = chat->messageInputView();
    // The bar's lower edge must stop 240 pt above the bottom of the screen, where the face panel
    // begins. If the keyboard's closing report won, the bar would not stay at that height.
    EXPECT_NEAR(bar->frame().origin.y + bar->frame().size.height, root->bounds().size.height - 240, 0.5);
}

TEST_F(ConversationMedia, EachPickersSampleIsSentThroughTheSameFlowAsAPersonTapsIt) {
    useLocationPicker();
    open(77);
    TouchDriver touch(window);
    struct Case {
        const char* item;
        std::uint64_t msgType;
    } cases[] = {{"图片", 3}}; // the camera and the location picker are real pages (their own tests)
    (void)addAsset("sample.png");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        queued.clear();
        auto page = std::dynamic_pointer_cast<ATPhotoPickerPicListVC>(tapPlusItem(c.item));
        ASSERT_TRUE(page);
        settleUntil([&] { return !page->allArray().empty(); });
        // The sandbox library holds just the one sample added above, so index 0 is certain to be
        // it.
        ASSERT_EQ(page->allArray().size(), 1u);
        // Cells get their frames from layout. Forcing it here lets the cell be found and its
        // centre computed for the tap.
        window->layoutIfNeeded();
        auto cell = page->photoListView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0));
        ASSERT_TRUE(cell);
        touch.tap(centerInWindow(*cell));
        wait(0.2);
        touch.tap(centerInWindow(*page->bottomBarView()->doneBtn()));
        settleUntil([&] { return !queued.empty(); });
        ASSERT_EQ(queued.size(), 1u);
        EXPECT_EQ(queued[0]->msgType, c.msgType);
        EXPECT_TRUE(isFileWithBytes(queued[0]->filepath()));
    }
    // The location picker: its first nearby place, confirmed with "确定".
    queued.clear();
    auto places = std::dynamic_pointer_cast<ATLocationSearchController>(tapPlusItem("位置"));
    ASSERT_TRUE(places);
    settleUntil([&] { return !places->roundPois().empty(); });
    ASSERT_FALSE(places->roundPois().empty());
    // No row is tapped first: the first nearby place is already chosen, so the confirm button
    // alone is enough to send it.
    touch.tap(centerInWindow(*places->doneButton()));
    settleUntil([&] { return !queued.empty(); });
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->msgType, 4u);
    // Back from the pushed location picker the plus panel is still open with its button selected, so the next tap
    // on the plus button closes it.
    EXPECT_EQ(chat->textViewInputViewType(), 3u);
    EXPECT_TRUE(chat->messageInputView()->moreBtn()->isSelected());
    // The file picker's iCloud entry opens the document picker; a document of the device's folder is imported and
    // sent as a file.
    queued.clear();
    const std::string device =
        UIDocumentPickerViewController::providerFolder(UIDocumentPickerViewController::kDeviceProvider);
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(device + "/施工说明.txt", "周三进场。\n").ok());
    auto files = std::dynamic_pointer_cast<ATFilePickerController>(tapPlusItem("文件"));
    ASSERT_TRUE(files);
    // The title opens the picker's menu, and its row 1 is the same entry that chooseMenuRow(1)
    // picks in the document test above.
    touch.tap(centerInWindow(*files->titleCapsule()));
    wait(0.4);
    touch.tap(centerInWindow(*files->menuView()->listTableView->cellForRowAtIndexPath({0, 1})));
    wait(0.6);
    auto picker = ATDocumentManager::shared().currentPicker();
    ASSERT_TRUE(picker);
    // The first level lists the providers, not documents. The device's folder is the second of the
    // two, hence row 1 in the next tap.
    ASSERT_EQ(picker->entries().size(), 2u);
    touch.tap(centerInWindow(*picker->tableView()->cellForRowAtIndexPath({0, 1}))); // 本机
    wait(0.2);
    // Inside the device's folder there is just the document written above, so row 0 picks it.
    ASSERT_EQ(picker->entries().size(), 1u);
    touch.tap(centerInWindow(*picker->tableView()->cellForRowAtIndexPath({0, 0})));
    wait(0.6);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->msgType, 6u);
    EXPECT_EQ(queued[0]->filename, "施工说明.txt");
    EXPECT_TRUE(isFileWithBytes(queued[0]->filepath()));
    // Choosing the document must also close the document picker, leaving nothing presented over
    // the conversation.
    EXPECT_FALSE(nav->presentedViewController());
}
