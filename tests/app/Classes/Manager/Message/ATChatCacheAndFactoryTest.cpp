// The chat caches (texts, quoted-reply headers, images by guid, contacts by chat, sizes keyed without the font) and
// the message factories: the common start, the stored row and chat-list row, a failed insert that reports nothing,
// nobody signed in, the copy and the media-item records.
#include "Classes/Manager/Message/ATChatCache.h"
#include "Classes/Manager/Message/ATMessageItem+Factory.h"
#include "Classes/Manager/Message/IDMessageUtility.h"

#include "app/Classes/Manager/Database/DatabaseFixture.h"

#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Model/ATContactItem.h"
#include "Classes/Model/IDAssetData.h"
#include "packages/webimage/SDImageCache.h"
#include "uikit/drawing/ImageCodec.h"
#include "uikit/text/TextEngine.h"

namespace {

// Drives the shared chat cache and the message factories on top of the database fixture, so that
// messages, chat-list rows and contacts go through real tables in a sandbox. The cache is one
// object for the whole process, so its entries and its two replaceable functions are reset around
// each test, before the base class closes the database. The installed name provider answers "P42"
// outside a group and "G42" inside one, which lets a test see from the text which kind of name was
// asked for. Later tests cover records built from other messages, assets and server packets.
class ChatCacheTest : public DatabaseFixture {
protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        ATChatCache::shared().removeAll();
        ATChatCache::shared().setDisplayNameProvider(
            [](std::int64_t uid, std::int64_t group) { return (group < 1 ? "P" : "G") + std::to_string(uid); });
    }
    void TearDown() override {
        ATChatCache::shared().setDisplayNameProvider({});
        ATChatCache::shared().setTextMeasure({});
        ATChatCache::shared().removeAll();
        DatabaseFixture::TearDown();
    }
    ScopedTextEngine engine{TextEngine::fixed()};
};

// Both a group id and a contact id are set; a message made for this contact takes the group id,
// 900, as its chatId.
ATContactProtocol peer() {
    ATContactItem c;
    c.groupId = 900;
    c.contactId = 77;
    c.setNickname("老王");
    return ATContactProtocol(c);
}

} // namespace

TEST_F(ChatCacheTest, QuotedReplyHeader) {
    auto& cache = ATChatCache::shared();
    // A quoted reply is a JSON object closed by ".^|" with the reply text straight after it.
    std::string quote = "{\"type\":\"9\",\"uid\":\"42\",\"id\":\"7\",\"time\":\"" +
                        std::to_string(static_cast<long long>(clock.wallNow())) + "\",\"msg\":\"原话\"}.^|回复";
    auto header = cache.applyContentStringWithContent(quote, 0);
    ASSERT_TRUE(header);
    // rfind with position 0 is a starts-with test: the header opens with a quotation mark, then
    // the name and a space.
    EXPECT_EQ(header->rfind("\u201cP42 ", 0), 0u);
    EXPECT_NE(header->find("\n原话"), std::string::npos);
    // The second argument reaches the name provider as the group, so the prefix turns from P to G.
    // Six bytes are compared: three for the quotation mark and three for "G42".
    EXPECT_EQ(cache.applyContentStringWithContent(quote, 900)->substr(0, 6), "\u201cG42");
    std::string noSender = quote;
    // Only the sender changes here, from 42 to 0. Together with the lines below this shows three
    // outcomes: a header for a proper quote, an empty string when there is nothing to quote, and
    // no value at all for empty content.
    noSender.replace(noSender.find("\"42\""), 4, "\"0\"");
    EXPECT_EQ(cache.applyContentStringWithContent(noSender, 0), "");
    EXPECT_EQ(cache.applyContentStringWithContent("plain text", 0), "");
    EXPECT_FALSE(cache.applyContentStringWithContent("", 0));
    EXPECT_EQ(cache.applyContentCacheWithContent(quote, 0), *header);
}

// A piece is a quote only when its "type" is the text "9": a number (9, 9.0) or other text is none, for the quote
// header and for the quote-free copy of a forwarded text alike.
TEST_F(ChatCacheTest, OnlyTheTextNineMakesAQuote) {
    struct Case {
        const char* type; // the "type" value as JSON
        bool quote;
    } cases[] = {{R"("9")", true},   {"9", false},    {"9.0", false},     {R"("09")", false},
                 {R"(" 9")", false}, {"null", false}, {R"(["9"])", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The type goes in as raw JSON, so "9" with its quotes and a bare 9 reach the parser as
        // different kinds of value.
        const std::string piece =
            std::string("{\"type\":") + c.type + R"(,"uid":"42","id":"7","time":"1700000000","msg":"原话"})" + ".^|";
        const auto header = ATChatCache::shared().applyContentStringWithContent(piece + "回复", 0);
        // Content that is not a quote still yields a value, just an empty one, so emptiness and
        // not presence decides below.
        ASSERT_TRUE(header);
        EXPECT_EQ(!header->empty(), c.quote) << *header;
        // A real quote is dropped and only the reply stays, closed by ".^|". A piece that is no
        // quote is kept in full in front of the reply.
        EXPECT_EQ(IDMessageUtility::exchangeMessageContentWithDeleteApplyMsg(piece + "回复"),
                  c.quote ? "回复.^|" : piece + "回复.^|");
    }
}

TEST_F(ChatCacheTest, TextImageContactAndSize) {
    auto& cache = ATChatCache::shared();
    ATMessageItem m;
    m.guid = "g1";
    m.content = "first";
    EXPECT_EQ(cache.contentCacheWithMessage(m, 0), "first");
    // The guid and the group stay the same, so the second call answers with the text kept by the
    // first and does not take the new content.
    m.content = "changed";
    EXPECT_EQ(cache.contentCacheWithMessage(m, 0), "first") << "kept until evicted";

    // Image: read from the folders by the address's last part, kept by guid; a miss is looked up again.
    m.fileurl = "http://h/x/pic.png";
    EXPECT_FALSE(cache.imageCacheWithMessage(m));
    IDMessageUtility::saveImageData(ImageCodec::encodePNG(*CGImage::create(3, 3)), "pic.png");
    auto image = cache.imageCacheWithMessage(m);
    ASSERT_TRUE(image);
    EXPECT_EQ(cache.imageCacheWithMessage(m), image);

    ATContactItem contact;
    contact.groupId = 900;
    contact.contactId = 77;
    // The contact is stored first so that the lookup for sender 77 in chat 900 has a row to find.
    ASSERT_TRUE(ATContactListDBHelper::insertOrReplaceContact(contact));
    ATMessageItem fromPeer;
    fromPeer.chatId = 900;
    fromPeer.fromId = 77;
    ASSERT_TRUE(cache.chatUserCacheWithMessage(fromPeer));
    ATMessageItem fromMe = fromPeer;
    fromMe.fromId = 1234;
    // No contact was stored for 1234, the signed-in uid. The answer is the entry that the previous
    // call left for chat 900, so the order of the two calls matters.
    EXPECT_TRUE(cache.chatUserCacheWithMessage(fromMe)) << "a chat's entry is its first sender's contact";

    int measured = 0;
    cache.setTextMeasure([&](const std::string&, double font, std::int32_t width) {
        measured++;
        return CGSize{font, double(width)};
    });
    EXPECT_EQ(cache.sizeCacheWithFont(16, "hello", 200), (CGSize{16, 200}));
    EXPECT_EQ(cache.sizeCacheWithFont(30, "hello", 200), (CGSize{16, 200})) << "the font is not in the key";
    EXPECT_EQ(cache.sizeCacheWithFont(16, "hello", 100), (CGSize{16, 100}));
    EXPECT_EQ(cache.sizeCacheWithFont(16, "", 100), (CGSize{0, 0}));
    EXPECT_EQ(measured, 2);
    cache.setTextMeasure({});
    CGSize real = cache.sizeCacheWithFont(16, "a longer line of words to wrap", 60);
    EXPECT_GT(real.height, 0);
    EXPECT_LE(real.width, 60);
}

TEST_F(ChatCacheTest, FactoriesStoreAndRefuseDuplicates) {
    auto contact = peer();
    auto m = ATMessageItemFactory::factoryAndInsertMessageWithMsgType(3, contact, "", "", "/tmp/x/photo.png", 10, 4, 3,
                                                                      "", false, "");
    ASSERT_TRUE(m);
    // The chat is the group, 900, and not the contact, 77; the sender is the account that the
    // fixture signed in.
    EXPECT_EQ(m->chatId, 900);
    EXPECT_EQ(m->fromId, 1234);
    EXPECT_TRUE(m->isMyMsg);
    EXPECT_TRUE(m->viewed);
    EXPECT_EQ(m->status, ATMessageItem::kStatusCreated);
    EXPECT_EQ(m->filename, "photo.png");
    EXPECT_EQ(m->msgTime, static_cast<std::int64_t>(clock.wallNow()));
    EXPECT_EQ(m->guid.size(), 32u);
    ASSERT_TRUE(ATMessageDBHelper::selectMessageWithGuid(m->guid));
    // The chat-list row is found by the chat id, 900, and points to the newest message by its
    // guid.
    auto row = ATChatListDBHelper::selectChatListItemWithContactId(900);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->guid, m->guid);

    // Two texts alike in the same millisecond are two messages.
    auto t1 =
        ATMessageItemFactory::factoryAndInsertMessageWithMsgType(0, contact, "hi", "", "", 0, 0, 0, "", false, "");
    auto t2 =
        ATMessageItemFactory::factoryAndInsertMessageWithMsgType(0, contact, "hi", "", "", 0, 0, 0, "", false, "");
    ASSERT_TRUE(t1);
    ASSERT_TRUE(t2);
    EXPECT_NE(t1->guid, t2->guid);

    // A record whose insert fails is not reported as made, and the row is left alone.
    auto before = ATChatListDBHelper::selectChatListItemWithContactId(900);
    // The copy keeps the guid of t2, which is already in the table; that duplicate makes the
    // insert fail.
    ATMessageItem dup = *t2;
    dup.content = "dup";
    EXPECT_FALSE(ATMessageItemFactory::insertAndUpdateChatList(dup, contact));
    EXPECT_EQ(ATChatListDBHelper::selectChatListItemWithContactId(900)->guid, before->guid);

    auto voice = ATMessageItemFactory::factoryRecordingAudioMessageWithContactItem(contact);
    EXPECT_EQ(voice->audioStatus, 1u);
    // While recording, the message exists only in memory; no row may be found for it.
    EXPECT_FALSE(ATMessageDBHelper::selectMessageWithGuid(voice->guid));
    std::string guid = voice->guid;
    auto sending = ATMessageItemFactory::factorySendingAudioMessageWithAudioMsg(voice, contact, "/a/b/rec.aac", 3);
    // The sending step fills in the same object and keeps its guid, so anything still holding the
    // recording message sees the new status and file name.
    ASSERT_EQ(sending, voice);
    EXPECT_EQ(sending->guid, guid);
    EXPECT_EQ(sending->status, ATMessageItem::kStatusSending);
    EXPECT_EQ(sending->filename, "rec.aac");

    auto map = ATMessageItemFactory::factoryAndInsertMapMessageWithContactItem(contact, "", "北京", 116.4, 39.9,
                                                                               nlohmann::json::array());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->filename, "北京");
    EXPECT_TRUE(map->contentParamer.is_null()) << "a content that is not a dictionary is not kept";

    auto forward = ATMessageItemFactory::factoryForwardMessage(*m, contact);
    ASSERT_TRUE(forward);
    // A forwarded message needs a guid of its own: with the guid of the original, the insert would
    // be refused like the duplicate above.
    EXPECT_NE(forward->guid, m->guid);

    // Signing out closes the per-user database, so this has to stay the last step of the test.
    signOut();
    EXPECT_FALSE(
        ATMessageItemFactory::factoryAndInsertMessageWithMsgType(0, contact, "x", "", "", 0, 0, 0, "", false, ""))
        << "nobody signed in: nothing stored, nothing returned";
}

TEST_F(ChatCacheTest, CopyDateAndMediaItem) {
    ATMessageItem source;
    source.msgType = 6;
    source.setFilepath("/data/f/report.pdf");
    source.fileurl = "http://h/report.pdf";
    source.chatId = 5;
    source.guid = "old";
    source.redPacketId = "hb";
    // The copy keeps what describes the file and drops what ties the source to its place: chat 5
    // becomes 0, and the guid and the red packet id become empty, so the copy can be sent to
    // another chat.
    auto copy = ATMessageItemFactory::factoryMessageWithCopyMessage(source);
    EXPECT_EQ(copy->chatId, 0);
    EXPECT_TRUE(copy->guid.empty());
    EXPECT_TRUE(copy->redPacketId.empty());
    EXPECT_TRUE(copy->contentParamer.is_null());
    EXPECT_EQ(copy->filename, "report.pdf");
    EXPECT_EQ(copy->status, ATMessageItem::kStatusCreated);

    auto date = ATMessageItemFactory::factoryDateMessageWithDate(1700000000);
    EXPECT_EQ(date->categoryType(), 1u);
    EXPECT_EQ(date->date, 1700000000.0);

    IDAssetData asset;
    asset.type = IDAssetData::kTypeVideo;
    asset.originImage = UIImage::imageWithCGImage(CGImage::create(30, 20));
    // The asset holds its size as text, which the factory turns into a number; the width comes
    // from the 30 by 20 origin image.
    asset.fileSize = "1234";
    auto media = ATMessageItemFactory::messageModelFromIDAsset(asset);
    EXPECT_EQ(media->msgType, ATMessageItem::kTypeVideo);
    EXPECT_EQ(media->width, 30);
    EXPECT_EQ(media->filesize, 1234);
}

TEST_F(ChatCacheTest, RecordThumbnailAndServerFields) {
    auto& images = SDImageCache::sharedImageCache();
    // The disk cache is shared, and leftovers would change which address is chosen, so it is
    // emptied before the checks and again after them.
    images.clearDisk();
    ATMessageItem m;
    EXPECT_EQ(m.sdCacheURL(), "");
    m.fileurl = "http://h/p/a.png";
    EXPECT_EQ(m.sdCacheURL(), "http://h/p/a.png_960x960_40.png") << "nothing cached: the small thumbnail";
    // Only the presence of an entry counts, so three bytes that are no image are enough. Entries
    // are added from the less to the more preferred one, so each store changes the answer: "_40"
    // with nothing cached, then "_90", then the address without a quality.
    ASSERT_TRUE(images.storeImageDataToDisk({1, 2, 3}, "http://h/p/a.png_960x960_90.png"));
    EXPECT_EQ(m.sdCacheURL(), "http://h/p/a.png_960x960_90.png");
    ASSERT_TRUE(images.storeImageDataToDisk({1, 2, 3}, "http://h/p/a.png_960x960.png"));
    EXPECT_EQ(m.sdCacheURL(), "http://h/p/a.png_960x960.png") << "quality 0 first";
    m.fileurl = "http://h/p/anim.GiF";
    // The extension is matched without regard to case, but the added part repeats it as written:
    // "GiF" stays "GiF".
    EXPECT_EQ(m.sdCacheURL(), "http://h/p/anim.GiF_240x240.GiF");
    images.clearDisk();

    auto image = UIImage::imageWithCGImage(CGImage::create(2, 2));
    m.thumbnailForCell = image;
    EXPECT_EQ(m.thumbnailForCell.lock(), image);
    // The test holds the last owning pointer; once it is reset, the weak pointer in the message
    // has nothing left to lock.
    image.reset();
    EXPECT_FALSE(m.thumbnailForCell.lock()) << "not owned";

    // A packet cannot name the device's own fields.
    auto packet = nlohmann::json::parse(R"({"guid": 55, "promsgid": "p", "isMyMsg": true, "status": 2,
        "filepath": "/etc/passwd", "localIdentifier": "x", "isOriginal": 1, "voiceTranslateText": "t",
        "content": {"type": 0, "content": "hi"}})");
    // In a packet, "guid" is compared with the signed-in uid to decide whether the message is
    // one's own: 55 is not 1234, so the packet's own "isMyMsg": true has no effect. The other
    // device fields keep their defaults.
    auto parsed = ATMessageItem::parserOnlineMessage(packet);
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->isMyMsg);
    EXPECT_EQ(parsed->status, 0u);
    EXPECT_EQ(parsed->storedFilepath(), "");
    EXPECT_EQ(parsed->localIdentifier, "");
    EXPECT_FALSE(parsed->isOriginal);
    EXPECT_EQ(parsed->voiceTranslateText, "");
    packet["guid"] = 1234;
    EXPECT_TRUE(ATMessageItem::parserOnlineMessage(packet)->isMyMsg);
}
