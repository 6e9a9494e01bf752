// A picked original over 8 MiB sent from the open conversation goes the whole way: the record is a file message
// with its copied file, the send line uploads that file to the fake file server and sends the message through the
// fake service, and the row ends sent with the server's address.
#include "../../../../Classes/Network/Messaging/MessagingFixture.h"

#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Network/ATUdpFileTaskManager.h"
#include "Classes/Network/Messaging/IDSendMessageManager.h"
#include "MainMudule/MessageModule/Chatting/IDMT_BaseChatController.h"
#include "fake-service/http/FakeHttpServer.h"
#include "foundation/NSFileManager.h"
#include "media/photos/PHPhotoLibrary.h"
#include "platform/uikit/UikitTestSupport.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/ImageCodec.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UIWindow.h"

#include <cstdlib>

namespace {

// SetUp and TearDown walk this same array, so a variable added here is both pointed at the fake
// server and removed again afterwards.
const char* const kFileServerLists[] = {"QUILLORY_FILE_SERVERS_A", "QUILLORY_FILE_SERVERS_B", "QUILLORY_FILE_SERVERS_C",
                                        "QUILLORY_FILE_SERVERS_TEST"};

// The fixture joins the uploader, the fake file server and the photo library folder under the
// messaging fixture. The test itself builds the controller, navigation and window, and leaves them
// in the members so that TearDown can take them apart even after a failed assertion.
class PickedMediaUpload : public MessagingFixture {
protected:
    void SetUp() override {
        MessagingFixture::SetUp();
        ASSERT_TRUE(http.start());
        // The server has to be running before its list is handed out. The last setenv argument
        // overwrites a value already in the environment, so a machine's own setting can't redirect
        // the upload.
        for (const char* list : kFileServerLists)
            setenv(list, http.fileServerList().c_str(), 1);
        uploader = ATUdpFileTaskManager::create();
        uploader->setupWithProjectType(3, 0);
        ATMessagingNetwork::setUploader(uploader);
        PHPhotoLibrary::sharedPhotoLibrary().setFolder(sandbox.path("Photos"));
    }
    void TearDown() override {
        // The screen is taken apart before the messaging layer: the fixture's references go first,
        // then the window's root controller, then the window. The uploader is cleared only after
        // the base teardown has run.
        chat = nullptr;
        nav = nullptr;
        if (window)
            window->setRootViewController(nullptr);
        window = nullptr;
        IDSendMessageManager::shared().setSendCommonMessageDelegate(nullptr);
        MessagingFixture::TearDown();
        ATMessagingNetwork::setUploader(nullptr);
        PHPhotoLibrary::sharedPhotoLibrary().setFolder("");
        for (const char* list : kFileServerLists)
            unsetenv(list);
    }

    // Members are built in this order and destroyed in reverse, so the fixed text engine and
    // screen profile are in force before the server and views exist and until they are gone.
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile::phone(375, true)};
    FakeHttpServer http;
    std::shared_ptr<ATUdpFileTaskManager> uploader;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<IDMT_BaseChatController> chat;
};

} // namespace

TEST_F(PickedMediaUpload, AnOriginalOverTheLimitIsUploadedAndSentAsAFileWithItsBytes) {
    auto contact = std::make_shared<ATContactItem>();
    contact->groupId = 100;
    contact->contactId = 500;
    contact->setNickname("王师傅");
    // The messaging core's context, as in the app.
    chat = IDMT_BaseChatController::create(
        std::make_shared<const IDConversationContext>(IDConversationContext::messagingCore()));
    chat->configCurrentChatViewController(contact, 1);
    nav = UINavigationController::create(chat);
    window = UIWindow::create();
    window->setFrame(UIScreen::mainScreen().bounds());
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();

    // An 80 by 60 PNG takes a few kilobytes at most, far below the limit. It keeps the byte
    // comparison at the end cheap.
    const auto bytes = ImageCodec::encodePNG(*CGImage::create(80, 60));
    auto id = PHPhotoLibrary::sharedPhotoLibrary().addAsset("IMG_0420.png", bytes);
    ASSERT_TRUE(id);
    auto item = std::make_shared<ATPhotoItem>();
    // The identifier ties the picked item to the asset just added. The item's filename differs
    // from the asset's on purpose: the stored record must carry the item's name.
    item->localIdentifier = *id;
    item->filename = "3f9a0c1b2d4e.png";
    // One byte over the limit is declared here while the real data is tiny, so the declared size
    // is what turns the picture into a file message.
    item->filesize = IDMT_InputBarController::kImageMessageLimit + 1;
    item->imageSize = CGSizeMake(80, 60);
    chat->photoPickerFinishSelectPhotosWithoutOperation({item}, true);

    std::shared_ptr<ATMessageItem> stored;
    // Each poll finds the file row on screen, then rereads its record from the database by guid.
    // The checks below therefore see what was saved, not just what the row shows. Status 0 is the
    // sent state awaited here.
    ASSERT_TRUE(waitFor([&] {
        auto rows = chat->messageArraySnapshot();
        for (const auto& m : rows)
            if (m->categoryType() == 0 && m->msgType == ATMessageItem::kTypeFile)
                stored = ATMessageDBHelper::selectMessageWithGuid(m->guid);
        return stored && stored->status == 0;
    }));
    // This must be an ASSERT, because at(0) on the next line would throw if nothing had been
    // uploaded.
    ASSERT_EQ(http.uploads().size(), 1u);
    EXPECT_EQ(stored->fileurl, http.uploads().at(0).url);
    EXPECT_GT(stored->msgid, 0);
    EXPECT_EQ(stored->filename, "3f9a0c1b2d4e.png");
    EXPECT_TRUE(stored->isOriginal);
    // The path comes from the stored record, so this proves that the local copy exists and is
    // unchanged; value() throws if the file can't be read.
    EXPECT_EQ(NSFileManager::defaultManager().contentsAtPath(stored->filepath()).value(), bytes);
    EXPECT_EQ(messaging->sentContents().size(), 1u);
}
