// Chat-list rows: upserts from messages and notices, totals, batches, and chat rows kept apart from notice groups.
#include <limits>

#include "Classes/Manager/Database/ATChatListDBHelper.h"

#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "Classes/Model/ATChatListItem.h"
#include "Classes/Model/ATContactItem.h"
#include "Classes/Model/ATMessageItem.h"
#include "Classes/Model/ATNoticeMessageItem.h"
#include "DatabaseFixture.h"

namespace {

using H = ATChatListDBHelper;
using ATChatListDBHelperTest = DatabaseFixture;

ATMessageItem received(std::int64_t chatId, std::int64_t fromId, const std::string& text, std::int64_t time = 100) {
    ATMessageItem m;
    m.chatId = chatId;
    m.fromId = fromId;
    m.content = text;
    m.msgTime = time;
    m.guid = "g" + std::to_string(time);
    m.msgid = time;
    return m;
}

ATChatListItem row(std::int64_t groupId, std::uint64_t category, std::int32_t unread, bool marked = false) {
    ATChatListItem r;
    r.groupId = groupId;
    r.categoryType = category;
    r.contactId = category == 0 ? groupId + 100 : 0;
    r.unReadCount = unread;
    r.markUnRead = marked;
    return r;
}

// A live packet opens a row that shows its own peer, by the rule sync runs use: the peer's stored contact, the
// service contact only in the service's conversation, otherwise no name (never the service's name on a stranger).
TEST_F(ATChatListDBHelperTest, MessageOpensARowThatShowsItsOwnPeer) {
    ATContactItem known;
    known.contactId = 66;
    known.groupId = 9;
    known.setNickname("老王");
    known.avatarUrl = "http://x/wang.png";
    ASSERT_TRUE(ATContactListDBHelper::insertOrReplaceContact(known));

    struct Case {
        const char* name;
        ATMessageItem message;
        std::int64_t contactId;
        std::string nickname, avatar;
    };
    ATMessageItem own = received(12, 0, "mine");
    own.isMyMsg = true;
    const Case cases[] = {
        {"stored contact", received(9, 66, "hi"), 66, "老王", "http://x/wang.png"},
        {"the service contact writes", received(7, 8000000001, "您好"), 8000000001, "客服", "http://x/kf.png"},
        {"a stranger", received(8, 55, "hello"), 55, "", ""},
        {"own message, no contact", own, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        H::receivedMessageWithInsertOrUpdateChatlist(c.message, H::kUnReadAddOne, 0);
        auto r = H::selectChatListItemWithContactId(c.message.chatId);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->contactId, c.contactId);
        EXPECT_EQ(r->nickname, c.nickname);
        EXPECT_EQ(r->avatarUrl, c.avatar);
        EXPECT_EQ(r->content, c.message.content);
    }
}

// A quick reply or a send in a chat whose contact is not stored names only the chat: the row keeps its stored
// contact id, name and avatar, when sending and when the conversation is left.
TEST_F(ATChatListDBHelperTest, ASendWithoutAStoredContactKeepsTheRowsPartner) {
    ATChatListItem stored = row(21, 0, 2);
    stored.contactId = 66;
    stored.nickname = "老王";
    stored.avatarUrl = "http://x/wang.png";
    ASSERT_TRUE(H::insertOrUpdateChatListItem(stored));
    ATContactProtocol bare;
    bare.groupId = 21;
    ATMessageItem reply = received(21, 0, "好的", 200);
    reply.isMyMsg = true;
    H::insertOrUpdateChatList(bare, reply);
    H::exitChatCtlWithInsertOrUpdateChatlistRemindState(1, false, bare, reply);
    auto r = H::selectChatListItemWithContactId(21);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->contactId, 66);
    EXPECT_EQ(r->nickname, "老王");
    EXPECT_EQ(r->avatarUrl, "http://x/wang.png");
    EXPECT_EQ(r->msgid, 200);
}

TEST_F(ATChatListDBHelperTest, UnreadInsertTypes) {
    struct Case {
        std::int64_t type;
        bool existing;
        std::int32_t expected;
        std::int32_t stored = 3;
    };
    constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
    const Case cases[] = {
        {1, true, 4},  {1, false, 1}, {2, true, 7},  {2, false, 7},        {3, true, 3},
        {3, false, 0}, {9, true, 3},  {9, false, 0}, {1, true, kTop, kTop}}; // a count at the top of its range stays, never wraps
    for (const auto& c : cases) {
        ATChatListItem existing = row(7, 0, c.stored);
        ASSERT_TRUE(H::deleteChatListWithContact(existing));
        if (c.existing) {
            ASSERT_TRUE(H::insertOrUpdateChatListItem(existing));
        }
        H::receivedMessageWithInsertOrUpdateChatlist(received(7, 1, "x"), c.type, 7);
        EXPECT_EQ(H::selectChatListItemWithContactId(7)->unReadCount, c.expected)
            << "type " << c.type << (c.existing ? " on a stored row" : " on a new row");
    }
}

TEST_F(ATChatListDBHelperTest, DraftSurvivesIncomingMessages) {
    ATContactItem peer;
    peer.contactId = 66;
    peer.groupId = 7;
    ATMessageItem draft;
    draft.content = "unsent draft";
    draft.msgTime = 50;
    H::exitChatCtlWithInsertOrUpdateChatlistRemindState(1, true, peer, draft);
    H::receivedMessageWithInsertOrUpdateChatlist(received(7, 66, "new", 60), H::kUnReadAddOne, 0);
    auto r = H::selectChatListItemWithContactId(7);
    EXPECT_EQ(r->content, "unsent draft");
    EXPECT_EQ(r->unReadCount, 1);
    EXPECT_EQ(r->lastMsgTime, 60);
    EXPECT_TRUE(r->audioChat);

    // Leaving a conversation without messages, draft or row writes nothing.
    ATContactItem nobody;
    nobody.groupId = 8;
    H::exitChatCtlWithInsertOrUpdateChatlistRemindState(0, false, nobody, ATMessageItem{});
    EXPECT_EQ(H::selectChatListItemWithContactId(8), nullptr);
    EXPECT_FALSE(H::insertOrUpdateChatListItem(row(0, 0, 0)));
}

TEST_F(ATChatListDBHelperTest, NoticeRowsTakeTheGroupName) {
    ATNoticeMessageItem n;
    n.msgType = 4;
    n.title = "first";
    n.time = 1700000000.9;
    H::receivedNoticeWithInsertOrUpdateChatlist(n, H::kUnReadAddOne, 0);
    auto r = H::selectNoticeItemWithType(4);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->nickname, "消息通知");
    EXPECT_EQ(r->lastMsgTime, 1700000000);
    n.noticeName = "推荐通知";
    n.title = "second";
    n.time = 1e300; // far out of range: the stored time stays
    H::receivedNoticeWithInsertOrUpdateChatlist(n, H::kUnReadAddOne, 0);
    r = H::selectNoticeItemWithType(4);
    EXPECT_EQ(r->nickname, "推荐通知");
    EXPECT_EQ(r->content, "second");
    EXPECT_EQ(r->unReadCount, 2);
    EXPECT_EQ(r->lastMsgTime, 1700000000);
}

TEST_F(ATChatListDBHelperTest, UnreadTotals) {
    ASSERT_TRUE(H::insertChatListItems({std::make_shared<ATChatListItem>(row(1, 0, 3)),
                                        std::make_shared<ATChatListItem>(row(2, 0, 0, true)),
                                        std::make_shared<ATChatListItem>(row(4, 1, 5))}));
    EXPECT_EQ(H::selectUnReadMessageCount(), 5);
    EXPECT_EQ(H::selectUnReadMessageCountWithContactId(1), 6);
    ASSERT_TRUE(H::updateAllChatlistUnReadCountZero());
    EXPECT_EQ(H::selectUnReadMessageCount(), 1); // the marked row still counts
    EXPECT_EQ(H::selectUnReadMessageCountWithContactId(1), 1);
    ASSERT_TRUE(H::updateChatlistUnReadCountZeroWithContactId(2, 0));
    EXPECT_EQ(H::selectUnReadMessageCount(), 0);
}

TEST_F(ATChatListDBHelperTest, ChatRowAndNoticeGroupSharingANumberStayApart) {
    ASSERT_TRUE(H::insertOrUpdateChatListItem(row(5, 0, 2)));
    ASSERT_TRUE(H::insertOrUpdateChatListItem(row(5, 1, 4)));
    // The back button of chat 5 still counts notice group 5.
    EXPECT_EQ(H::selectUnReadMessageCountWithContactId(5), 4);
    ASSERT_TRUE(H::deleteChatListWithContact(row(5, 0, 0)));
    EXPECT_EQ(H::selectChatListItemWithContactId(5), nullptr);
    ASSERT_NE(H::selectNoticeItemWithType(5), nullptr);
    ASSERT_TRUE(H::insertOrUpdateChatListItem(row(5, 0, 2)));
    ASSERT_TRUE(H::updateChatlistSort(true, row(5, 1, 0)));
    EXPECT_TRUE(H::selectNoticeItemWithType(5)->sort);
    EXPECT_FALSE(H::selectChatListItemWithContactId(5)->sort);
    ASSERT_TRUE(H::deleteChatListItems({std::make_shared<ATChatListItem>(row(5, 1, 0))}));
    EXPECT_EQ(H::selectNoticeItemWithType(5), nullptr);
    EXPECT_NE(H::selectChatListItemWithContactId(5), nullptr);
}

TEST_F(ATChatListDBHelperTest, OrderAndStatusUpdates) {
    auto a = row(1, 0, 0);
    a.lastMsgTime = 10;
    a.guid = "ga";
    auto b = row(2, 0, 0);
    b.lastMsgTime = 20;
    auto pinned = row(3, 0, 0);
    pinned.sort = true;
    for (auto* r : {&a, &b, &pinned})
        ASSERT_TRUE(H::insertOrUpdateChatListItem(*r));
    auto list = H::selectChatList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->groupId, 3);
    EXPECT_EQ(list[1]->groupId, 2);

    ASSERT_TRUE(H::updateChatlistMessageStatus(1, 0, 0, "ga"));
    auto r = H::selectChatListItemWithContactId(1);
    EXPECT_EQ(r->msgStatus, 1u);
    EXPECT_EQ(r->lastMsgTime, 10);
    ASSERT_TRUE(H::updateChatlistMessageStatus(0, 77, 99, "ga"));
    r = H::selectChatListItemWithContactId(1);
    EXPECT_EQ(r->msgid, 77);
    EXPECT_EQ(r->lastMsgTime, 99);
}

TEST_F(ATChatListDBHelperTest, BatchesLandWholeOrNotAtAll) {
    ASSERT_TRUE(H::insertOrUpdateChatListItem(row(2, 0, 0)));
    EXPECT_FALSE(H::insertChatListItems(
        {std::make_shared<ATChatListItem>(row(1, 0, 1)), std::make_shared<ATChatListItem>(row(2, 0, 1))}));
    EXPECT_EQ(H::selectChatListItemWithContactId(1), nullptr);
    EXPECT_TRUE(H::insertChatListItems({}));

    auto draftRow = std::make_shared<ATChatListItem>(row(2, 0, 9));
    draftRow->remindState = 1;
    draftRow->content = "ignored";
    ATChatListItem stored = row(2, 0, 0);
    stored.content = "my draft";
    stored.remindState = 1;
    ASSERT_TRUE(H::insertOrUpdateChatListItem(stored));
    ASSERT_TRUE(H::updateChatListItems({draftRow}));
    auto r = H::selectChatListItemWithContactId(2);
    EXPECT_EQ(r->content, "my draft");
    EXPECT_EQ(r->unReadCount, 9);
}

} // namespace
