// The upload line against the fake HTTP file server and the send line against the fake service: a picture from a
// local file uploaded and then sent with its address, a text queued behind it waiting for it, a picture from the
// photo library prepared first, transient upload failures retried and bounded, an upload that fails for good
// letting the text behind it go, a picture answered with an address already sent at once, and the rule that a small
// picked picture is sent as it is.
#include "MessagingFixture.h"

#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Manager/Message/ATMessageItem+Factory.h"
#include "Classes/Model/ATContactItem.h"
#include "Classes/Model/ATMessageItem.h"
#include "Classes/Network/ATUdpFileTaskManager.h"
#include "Classes/Network/Messaging/IDSendMessageManager.h"
#include "fake-service/http/FakeHttpServer.h"
#include "media/photos/PHPhotoLibrary.h"
#include "uikit/drawing/ImageCodec.h"

#include <cstdlib>
#include <fstream>
#include <functional>

namespace {

// Flattens the delegate callbacks into one ordered list of "kind:guid" strings, so a test can look
// for the fate of a given message by its guid.
class SendRecorder : public IDSendMessageManagerDelegate {
public:
    // The up flag separates a message that has an upload ahead of it ("wait:") from one that goes
    // straight to sending ("send:").
    void sendMessageBeginSending(const std::string& guid, std::int32_t, bool up) override {
        events.push_back((up ? "wait:" : "send:") + guid);
    }
    void sendMessageFinishWithGuid(const std::string& guid, std::int64_t, std::int64_t, std::int32_t) override {
        events.push_back("done:" + guid);
    }
    void sendMessageFailWithGuid(const std::string& guid, std::int32_t) override { events.push_back("fail:" + guid); }
    // Only the latest value is kept, so after a finished upload a test sees the last progress
    // reported.
    void sendMessageUploadingFileProgress(double p, const std::string&, std::int32_t) override { lastProgress = p; }
    // Searches the whole history and removes nothing: an event once seen stays seen, which is why
    // waits are keyed by the guid of a new message.
    bool has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    std::vector<std::string> events;
    double lastProgress = 0;
};

class SendUploadTest : public MessagingFixture {
protected:
    // The order matters: the server must be running before its address can be put in the
    // environment, and the four lists are set before the uploader is created and configured. All
    // four name the same fake server, so the choice of list does not change where an upload goes.
    void SetUp() override {
        MessagingFixture::SetUp();
        ASSERT_TRUE(http.start());
        for (const char* list : {"QUILLORY_FILE_SERVERS_A", "QUILLORY_FILE_SERVERS_B", "QUILLORY_FILE_SERVERS_C",
                                 "QUILLORY_FILE_SERVERS_TEST"})
            setenv(list, http.fileServerList().c_str(), 1);
        uploader = ATUdpFileTaskManager::create();
        uploader->setupWithProjectType(3, 0);
        ATMessagingNetwork::setUploader(uploader);
        IDSendMessageManager::shared().setSendCommonMessageDelegate(delegate);
        PHPhotoLibrary::sharedPhotoLibrary().setFolder(sandbox.path("Photos"));
        peer.groupId = 100;
        peer.contactId = 500;
    }
    // The delegate is detached first, so nothing is recorded during the rest of the teardown, and
    // the uploader is removed after the messaging core has signed out. The variables are unset
    // because they belong to the process and would otherwise carry this server's address into
    // later tests.
    void TearDown() override {
        IDSendMessageManager::shared().setSendCommonMessageDelegate(nullptr);
        MessagingFixture::TearDown();
        ATMessagingNetwork::setUploader(nullptr);
        PHPhotoLibrary::sharedPhotoLibrary().setFolder("");
        for (const char* list : {"QUILLORY_FILE_SERVERS_A", "QUILLORY_FILE_SERVERS_B", "QUILLORY_FILE_SERVERS_C",
                                 "QUILLORY_FILE_SERVERS_TEST"})
            unsetenv(list);
    }
    // The stream is a temporary that is closed at the end of the statement, so the bytes are on
    // disk before the path is handed to a message.
    std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::string path = sandbox.path(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // Creates and stores a message of type 0 with no file, so it has nothing to upload; the
    // picture tests use type 3 with the same factory.
    std::shared_ptr<ATMessageItem> text(const std::string& words) {
        return ATMessageItemFactory::factoryAndInsertMessageWithMsgType(0, peer, words, "", "", 0, 0, 0, "", false, "");
    }

    // Declared before the uploader, so it is destroyed after the fixture's reference to the
    // uploader is gone.
    FakeHttpServer http;
    std::shared_ptr<ATUdpFileTaskManager> uploader;
    std::shared_ptr<SendRecorder> delegate = std::make_shared<SendRecorder>();
    ATContactItem peer;
};

std::vector<std::uint8_t> png(int w, int h) {
    return ImageCodec::encodePNG(*CGImage::create(w, h));
}

} // namespace

TEST_F(SendUploadTest, PictureUploadsThenSendsAndTheTextBehindWaits) {
    auto& sender = IDSendMessageManager::shared();
    std::string path = writeFile("photo.png", png(40, 30));
    auto picture =
        ATMessageItemFactory::factoryAndInsertMessageWithMsgType(3, peer, "", "", path, 0, 40, 30, "", false, "");
    auto after = text("在吗");
    // Holding the answer keeps the upload unfinished for as long as the checks need; without it
    // the picture could be sent before the waiting state is seen.
    http.hold("/upload");
    sender.sendMessage(picture, 1);
    sender.sendMessage(after, 1);
    ASSERT_TRUE(waitFor([&] { return http.heldCount("/upload") == 1; }));
    // While the upload runs, the sender names the picture as the one uploading; once all is sent
    // the same call gives an empty value, checked further down.
    EXPECT_EQ(sender.uploadGuid(), picture->guid);
    EXPECT_TRUE(delegate->has("wait:" + picture->guid));
    EXPECT_EQ(service->requestCount("customer.visitor.msg.send"), 0u) << "the text waits behind the picture";
    http.release("/upload");
    // The text is last in the line, so its "done:" event means the picture ahead of it has been
    // dealt with too.
    ASSERT_TRUE(waitFor([&] { return delegate->has("done:" + after->guid); }));
    auto sent = messaging->sentContents();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["pro_msg_id"], picture->guid);
    // The content field is itself JSON stored as a string, hence the second parse. Its numbers are
    // strings as well: the width 40 given to the factory arrives as "40".
    auto content = nlohmann::json::parse(sent[0]["content"].get<std::string>());
    EXPECT_EQ(content["type"], "3");
    EXPECT_EQ(content["width"], "40");
    EXPECT_EQ(content["url"], http.uploads().at(0).url);
    EXPECT_EQ(sent[1]["pro_msg_id"], after->guid);
    EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid(picture->guid)->fileurl, http.uploads().at(0).url);
    // The last progress reported for an upload that succeeds is 0.99, not 1; completion is told by
    // the "done:" event instead.
    EXPECT_DOUBLE_EQ(delegate->lastProgress, 0.99);
    EXPECT_FALSE(sender.uploadGuid());

    // Already uploaded: sent at once, no upload.
    auto forwarded =
        ATMessageItemFactory::factoryForwardMessage(*ATMessageDBHelper::selectMessageWithGuid(picture->guid), peer);
    // The forwarded item is made from the row read back from the database, which by now holds the
    // uploaded address; the upload count staying at 1 shows that address was reused.
    sender.sendMessage(forwarded, 1);
    ASSERT_TRUE(waitFor([&] { return delegate->has("done:" + forwarded->guid); }));
    EXPECT_EQ(http.uploads().size(), 1u);
}

TEST_F(SendUploadTest, PictureFromThePhotoLibraryIsPreparedFirst) {
    auto id = PHPhotoLibrary::sharedPhotoLibrary().addAsset("IMG_0001.png", png(64, 64));
    ASSERT_TRUE(id);
    // The file path is left empty and the asset id is given instead, so the sender has to produce
    // the file itself. The path and size are then read from the database row, which shows that the
    // preparation was stored and not only kept in memory.
    auto picture = ATMessageItemFactory::factoryAndInsertMessageWithMsgType(3, peer, "", "IMG_0001.png", "", 0, 64, 64,
                                                                            *id, false, "");
    IDSendMessageManager::shared().sendMessage(picture, 1);
    ASSERT_TRUE(waitFor([&] { return delegate->has("done:" + picture->guid); }));
    auto stored = ATMessageDBHelper::selectMessageWithGuid(picture->guid);
    EXPECT_FALSE(stored->filepath().empty());
    EXPECT_GT(stored->filesize, 0);
    EXPECT_EQ(http.uploads().size(), 1u);

    // A photo-library id that names no asset fails the message at once, and the line goes on.
    auto missing = ATMessageItemFactory::factoryAndInsertMessageWithMsgType(3, peer, "", "x.png", "", 0, 1, 1, "../etc",
                                                                            false, "");
    auto next = text("next");
    IDSendMessageManager::shared().sendMessage(missing, 1);
    IDSendMessageManager::shared().sendMessage(next, 1);
    ASSERT_TRUE(waitFor([&] { return delegate->has("done:" + next->guid); }));
    // Looked up after the later text is done, so the failure has been reported by then and did not
    // block the line.
    EXPECT_TRUE(delegate->has("fail:" + missing->guid));
    EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid(missing->guid)->status, 1u);
}

TEST_F(SendUploadTest, AFinalUploadFailureLetsTheTextBehindGo) {
    // The path lies in the fresh sandbox but no file is written there, so there is nothing to
    // upload.
    auto picture = ATMessageItemFactory::factoryAndInsertMessageWithMsgType(
        3, peer, "", "gone.png", sandbox.path("gone.png"), 0, 1, 1, "", false, "");
    auto after = text("after");
    IDSendMessageManager::shared().sendMessage(picture, 1);
    IDSendMessageManager::shared().sendMessage(after, 1);
    ASSERT_TRUE(waitFor([&] {
        // Each check moves the manual clock one second, so any pause before another attempt passes
        // without real waiting.
        clock.advance(1);
        return delegate->has("done:" + after->guid);
    }));
    EXPECT_TRUE(delegate->has("fail:" + picture->guid));
    EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid(picture->guid)->status, 1u);
    // One message sent in all: the text. The failed picture did not reach the service.
    EXPECT_EQ(messaging->sentContents().size(), 1u);
}

// Transient upload failures through the real upload kit: a connection dropped mid-answer (105) and a 5xx answer
// (102) each cost one more POST, made only after the one-second pause on the clock, and the picture is then sent
// with the address of the upload that succeeded.
TEST_F(SendUploadTest, ATransientUploadFailureIsRetriedAfterAPauseAndSent) {
    // One way for an upload to go wrong: fail sets the fault on the server and mend takes it away
    // again.
    struct Case {
        const char* name;
        std::function<void()> fail;
        std::function<void()> mend;
    };
    const Case cases[] = {
        {"dropped connection", [&] { http.cutAfter("/upload", 5); }, [&] { http.clearCut("/upload"); }},
        {"server error",
         [&] {
             http.failUploads({503, "busy", "text/plain", {}});
         },
         [&] { http.clearUploadFailure(); }},
    };
    auto& sender = IDSendMessageManager::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server lives through both cases and its counts keep growing, so the checks compare
        // against the numbers taken here. In the second case, for instance, two POSTs and one
        // stored upload from the first are already counted.
        std::size_t before = http.requestCount("/upload");
        std::size_t stored = http.uploads().size();
        std::string path = writeFile(std::string(c.name) + ".png", png(20, 20));
        auto picture =
            ATMessageItemFactory::factoryAndInsertMessageWithMsgType(3, peer, "", "", path, 0, 20, 20, "", false, "");
        c.fail();
        // Taken before the send, so that a higher count afterwards means a timer was added since.
        // Together with the one request seen, that shows the first attempt has failed and the
        // restart is scheduled.
        std::size_t timers = RunLoop::main().pendingTimerCount();
        sender.sendMessage(picture, 1);
        ASSERT_TRUE(waitFor([&] {
            return http.requestCount("/upload") == before + 1 && RunLoop::main().pendingTimerCount() > timers;
        })) << "the restart waits on the clock";
        // The answer that failed was chosen when its request arrived: mending now only serves the retry.
        c.mend();
        // The predicate is always false, so each turn runs its full 5 ms: 20 turns give a wrongly
        // early retry about 0.1 s of real time to show itself, while the manual clock stands
        // still.
        for (int turn = 0; turn < 20; ++turn)
            RunLoop::main().runUntil([] { return false; }, 0.005);
        EXPECT_EQ(http.requestCount("/upload"), before + 1) << "no retry before the pause has passed";
        // During the pause the picture must not be marked as failed, since the retry is still to
        // come.
        EXPECT_NE(ATMessageDBHelper::selectMessageWithGuid(picture->guid)->status, ATMessageItem::kStatusFailed);
        clock.advance(1);
        ASSERT_TRUE(waitFor([&] { return delegate->has("done:" + picture->guid); }));
        // The first attempt and one retry: before + 2.
        EXPECT_EQ(http.requestCount("/upload"), before + 2);
        ASSERT_EQ(http.uploads().size(), stored + 1) << "the failed attempt kept nothing";
        // The last entry is used because the messages of the earlier case are still in the list.
        auto content = nlohmann::json::parse(messaging->sentContents().back()["content"].get<std::string>());
        EXPECT_EQ(content["url"], http.uploads().back().url);
        auto row = ATMessageDBHelper::selectMessageWithGuid(picture->guid);
        EXPECT_EQ(row->fileurl, http.uploads().back().url);
        EXPECT_EQ(row->status, ATMessageItem::kStatusDone);
        EXPECT_FALSE(delegate->has("fail:" + picture->guid));
    }
}

// A transient failure that never mends is bounded: a dropped connection restarts ten times, a server error is tried
// 61 times in all; then the picture fails (status 1) and the text behind it is sent.
TEST_F(SendUploadTest, ATransientFailureBeyondItsBoundFailsTheMessage) {
    // Adds attempts to the fault and its mending: the POSTs expected in all, counting the first.
    struct Case {
        const char* name;
        std::function<void()> fail;
        std::function<void()> mend;
        std::size_t attempts;
    };
    // The two bounds count differently. kMaxTransientRestarts counts only the restarts, so the
    // first attempt is added: 1 + 10 = 11 POSTs. kMaxUploadAttempts already includes the first, so
    // it is used as it is: 61.
    const Case cases[] = {
        {"dropped connection", [&] { http.cutAfter("/upload", 0); }, [&] { http.clearCut("/upload"); },
         1 + IDSendMessageManager::kMaxTransientRestarts},
        {"server error",
         [&] {
             http.failUploads({500, "", "text/plain", {}});
         },
         [&] { http.clearUploadFailure(); }, IDSendMessageManager::kMaxUploadAttempts},
    };
    auto& sender = IDSendMessageManager::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t before = http.requestCount("/upload");
        std::string path = writeFile(std::string(c.name) + ".png", png(20, 20));
        auto picture =
            ATMessageItemFactory::factoryAndInsertMessageWithMsgType(3, peer, "", "", path, 0, 20, 20, "", false, "");
        auto after = text(c.name);
        c.fail();
        sender.sendMessage(picture, 1);
        sender.sendMessage(after, 1);
        // The wait is allowed 120 seconds instead of the default 20, because up to 61 real HTTP
        // exchanges have to run; the pauses between them cost no real time, as each check advances
        // the clock by one second.
        ASSERT_TRUE(waitFor(
            [&] {
                clock.advance(1);
                return delegate->has("done:" + after->guid);
            },
            120));
        // The fault stays set on the server until it is cleared, so it is removed before the next
        // case sets its own.
        c.mend();
        EXPECT_EQ(http.requestCount("/upload") - before, c.attempts);
        EXPECT_TRUE(delegate->has("fail:" + picture->guid));
        EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid(picture->guid)->status, ATMessageItem::kStatusFailed);
        // The failed picture must leave the upload line as well: a leftover entry or upload guid
        // would hold up the messages that follow.
        EXPECT_EQ(sender.uploadLineCount(), 0u);
        EXPECT_FALSE(sender.uploadGuid());
        auto sent = messaging->sentContents();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back()["pro_msg_id"], after->guid) << "only the text went out";
    }
}

// Needs no fixture, as the functions tested are static and work on the bytes or the item passed
// in.
TEST(IDSendMessagePreparedImage, SmallPicturesAreSentAsTheyAre) {
    auto tiny = png(2, 2);
    // Guards the premise of the test: if the encoder's output grew past this size, the checks
    // below would no longer be about a small picture.
    ASSERT_LT(tiny.size(), 1280u);
    std::vector<std::uint8_t> thumbnail;
    // The comparison is byte for byte, so even encoding the same picture again would fail it. The
    // thumbnail buffer stays empty, and the calls further down pass null in its place.
    EXPECT_EQ(IDSendMessageManager::preparedImageData(tiny, false, &thumbnail), tiny) << "never shrunk to nothing";
    EXPECT_TRUE(thumbnail.empty());
    EXPECT_EQ(IDSendMessageManager::preparedImageData(tiny, true, nullptr), tiny);
    // 5000 bytes is well above the 1280 checked earlier, so this data is not kept merely for being
    // small: it comes back unchanged because it cannot be decoded as a picture.
    std::vector<std::uint8_t> junk(5000, 7);
    EXPECT_EQ(IDSendMessageManager::preparedImageData(junk, false, nullptr), junk) << "undecodable data kept";
    // The lambda is called on the spot to build an item of type 7. The content does not carry that
    // 7: it falls back to type "0" with a fixed text.
    EXPECT_EQ(IDSendMessageManager::factoryContentForMessage([] {
                  ATMessageItem m;
                  m.msgType = 7;
                  return m;
              }()),
              R"({"type":"0","content":"暂不支持的消息类型"})");
}
