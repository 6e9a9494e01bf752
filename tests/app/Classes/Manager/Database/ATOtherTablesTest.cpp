// Read records, notices, contacts and recent emoji against a real per-user file.
#include <limits>

#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "Classes/Manager/Database/ATEmojiDBHelper.h"
#include "Classes/Manager/Database/ATNoticeMessageDBHelper.h"
#include "Classes/Manager/Database/ATReadRecordDBHelper.h"
#include "Classes/Model/ATContactItem.h"
#include "Classes/Model/ATContactListBranchItem.h"
#include "Classes/Model/ATMessageReadRecordItem.h"
#include "Classes/Model/ATNoticeMessageItem.h"
#include "Classes/Model/IDEmoji.h"
#include "DatabaseFixture.h"

namespace {

using Tables = DatabaseFixture;

// Runs the helpers of the smaller per-user tables: read records, notices, contacts with their
// groups, and recent emoji. The tables differ mainly in what a repeated key does. A read receipt
// is stored once, an acknowledgement or contact replaces the earlier one, a notice is refused, and
// an emoji pick raises the stored count. Batches of notices and groups are stored whole or not at
// all. The emoji test also moves the fixture's clock, because the time of a pick decides the order
// between equal counts.
TEST_F(Tables, ReadReceiptsStoreOncePerIdAndLeaveAcknowledgementsAlone) {
    ASSERT_TRUE(ATReadRecordDBHelper::insertReadRecordWithChatId(7, "12,15,"));
    ASSERT_TRUE(ATReadRecordDBHelper::insertReadRecordWithChatId(7, "12,15,"));
    // The empty piece after the last comma adds no row, so "12,15," makes two rows, and sending it
    // again still leaves two.
    EXPECT_EQ(ATReadRecordDBHelper::selectAllFailReadRecords().size(), 2u);
    EXPECT_FALSE(ATReadRecordDBHelper::insertReadRecordWithChatId(0, "1,"));

    // An arrival acknowledgement of contact 7 with message id 12.
    ASSERT_TRUE(ATReadRecordDBHelper::insertReceiveMessageWithContactId(7, 12, 5, false));
    // The acknowledgement shares contact 7 and message id 12 with a receipt deleted here, so the
    // delete has to tell the two kinds apart by more than those values.
    ASSERT_TRUE(ATReadRecordDBHelper::deleteReadRecordWithChatId(7, "12,15,"));
    EXPECT_TRUE(ATReadRecordDBHelper::selectAllFailReadRecords().empty());
    auto ack = ATReadRecordDBHelper::selectReceiveMessageWithContactId(7, 5);
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->messageId, 12);

    // Pieces that are not ids match nothing; a 64-bit chat id is kept whole.
    const std::int64_t big = (std::int64_t(1) << 33) + 7;
    // The pieces are "1; DROP TABLE ReadRecordTable", empty, 3 and empty. The first starts with a
    // digit but is not a number as a whole, so it is not taken as 1, and only 3 is stored.
    ASSERT_TRUE(ATReadRecordDBHelper::insertReadRecordWithChatId(big, "1; DROP TABLE ReadRecordTable,,3,"));
    auto rows = ATReadRecordDBHelper::selectAllFailReadRecords();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->contactId, big);
    EXPECT_EQ(rows[0]->messageId, 3);
}

TEST_F(Tables, AcknowledgementsAreReplacedAndConfirmedUpToTheirId) {
    ASSERT_TRUE(ATReadRecordDBHelper::insertReceiveMessageWithContactId(7, 30, 5, false));
    // Same contact and code as the call before, so 40 takes the place of 30. The next call has
    // code 2 and gets a row of its own.
    ASSERT_TRUE(ATReadRecordDBHelper::insertReceiveMessageWithContactId(7, 40, 5, false));
    ASSERT_TRUE(ATReadRecordDBHelper::insertReceiveMessageWithContactId(7, 3, 2, false));
    EXPECT_EQ(ATReadRecordDBHelper::selectAllFailReceiveMessages().size(), 2u); // one per (contact, code)

    ATMessageReadRecordItem extra;
    extra.contactId = 7;
    extra.messageCode = 5;
    // One above the id confirmed below, to mark the upper limit of that update.
    extra.messageId = 41;
    ASSERT_TRUE(ATReadRecordDBHelper::insertReadRecord(extra));
    auto confirm = std::make_shared<ATMessageReadRecordItem>();
    confirm->contactId = 7;
    confirm->messageCode = 5;
    confirm->messageId = 40;
    // Confirming 40 closes the rows of contact 7 and code 5 with ids up to 40. Row 41 lies above
    // that, and row 3 has code 2, so both stay open.
    ASSERT_TRUE(ATReadRecordDBHelper::updateReceiveMessageSuccess({confirm}));
    // The update also sets the flag on the caller's item, not just in the table.
    EXPECT_TRUE(confirm->isSuccess);
    auto open = ATReadRecordDBHelper::selectAllFailReceiveMessages();
    std::vector<std::int64_t> ids;
    for (auto& r : open)
        ids.push_back(r->messageId);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{3, 41}));
}

// The version is ten times the id, so the two maxima cannot be mixed up: id 100 gives version
// 1000. The group goes into msgType, which the pages are selected by.
std::shared_ptr<ATNoticeMessageItem> notice(std::int64_t id, std::int32_t group) {
    auto n = std::make_shared<ATNoticeMessageItem>();
    n->messageId = id;
    n->msgType = group;
    n->versionId = id * 10;
    return n;
}

TEST_F(Tables, NoticesPageByGroupAndBatchesAreAllOrNone) {
    ATNoticeMessageDBHelper::Notices all;
    for (int i = 1; i <= 45; ++i)
        all.push_back(notice(i, 4));
    all.push_back(notice(100, 5));
    ASSERT_TRUE(ATNoticeMessageDBHelper::insertMessages(all));
    auto page = ATNoticeMessageDBHelper::selectMessageItemsWithMsgtype(4, 0);
    ASSERT_EQ(page.size(), 20u);
    EXPECT_EQ(page[0]->messageId, 45);
    // Group 4 has 45 rows, so offset 40 leaves 5. Notice 100 belongs to group 5 and is not
    // counted.
    EXPECT_EQ(ATNoticeMessageDBHelper::selectMessageItemsWithMsgtype(4, 40).size(), 5u);
    EXPECT_EQ(ATNoticeMessageDBHelper::selectMaxMessageIdWithMsgType(6), 0);
    EXPECT_EQ(ATNoticeMessageDBHelper::selectLocalMaxMessageId(), 100);
    EXPECT_EQ(ATNoticeMessageDBHelper::selectLocalMaxVersion(), 1000);

    // Id 45 is stored under group 4 but is refused under group 6 too, so the id alone is the key.
    // Notice 200 comes before the failing row and must be undone, which keeps the maximum of group
    // 6 at 0.
    EXPECT_FALSE(ATNoticeMessageDBHelper::insertMessages({notice(200, 6), notice(45, 6), notice(201, 6)}));
    EXPECT_EQ(ATNoticeMessageDBHelper::selectMaxMessageIdWithMsgType(6), 0);
    EXPECT_TRUE(ATNoticeMessageDBHelper::insertMessages({}));
    EXPECT_FALSE(ATNoticeMessageDBHelper::insertMessage(*notice(45, 4)));

    ASSERT_TRUE(ATNoticeMessageDBHelper::deleteMessagesWithMessageIds("12,15"));
    EXPECT_EQ(ATNoticeMessageDBHelper::selectMessageItemsWithMsgtype(4, 0).size(), 20u);
    // Deleting 12 and 15 leaves 43 rows, so the first page stays full and offset 40 holds 3.
    EXPECT_EQ(ATNoticeMessageDBHelper::selectMessageItemsWithMsgtype(4, 40).size(), 3u);
}

TEST_F(Tables, NoticeDictionariesRoundTripAndUnreadableBlobsReadEmpty) {
    auto n = notice(1, 4);
    n->tplParamer = {{"key_1", {{"text", "满 100"}, {"color", "#FF0000"}}}, {"key_link", {{{"link_title", "去看看"}}}}};
    n->tplLinkList = {{{"link_title", "去看看"}}};
    n->linkParamer = {{"page", "qly://personal/cash"}};
    // This flag does not survive the round trip: it goes in as true and is read back as false.
    n->viewed = true;
    ASSERT_TRUE(ATNoticeMessageDBHelper::insertMessage(*n));
    auto back = ATNoticeMessageDBHelper::selectMessageItemsWithMsgtype(4, 0);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->tplParamer, n->tplParamer);
    EXPECT_EQ(back[0]->tplLinkList, n->tplLinkList);
    EXPECT_EQ(back[0]->linkParamer, n->linkParamer);
    EXPECT_FALSE(back[0]->viewed);

    auto db = ATDatabaseManager::userDatabaseForTransactionUse();
    // The bytes are written past the helper, which would store a readable value. On reading, only
    // the damaged field becomes null; the row and its other dictionaries are still returned.
    ASSERT_TRUE(db->execute("UPDATE NoticeTable SET tplParamer = ?", {orm::Value(orm::Blob{0xde, 0xad})}).ok());
    back = ATNoticeMessageDBHelper::selectMessageItemsWithMsgtype(4, 0);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(back[0]->tplParamer.is_null());
    EXPECT_EQ(back[0]->linkParamer, n->linkParamer);
}

std::shared_ptr<ATContactItem> contact(std::int64_t id, std::int64_t group, const std::string& name) {
    auto c = std::make_shared<ATContactItem>();
    c->contactId = id;
    c->groupId = group;
    c->setNickname(name);
    return c;
}

TEST_F(Tables, ContactsAreKeyedByPeerAndConversation) {
    ASSERT_TRUE(ATContactListDBHelper::insertOrReplaceContact(*contact(1, 10, "张三")));
    // The key is the pair of contact and group. This call repeats 1/10 and replaces the row, while
    // 1/11 and 2/12 are new, so four writes leave three rows.
    ASSERT_TRUE(ATContactListDBHelper::insertOrReplaceContact(*contact(1, 10, "张三丰")));
    ASSERT_TRUE(ATContactListDBHelper::insertOrReplaceContact(*contact(1, 11, "张三")));
    ASSERT_TRUE(ATContactListDBHelper::insertOrReplaceContact(*contact(2, 12, "李四")));
    EXPECT_EQ(ATContactListDBHelper::selectContactList().size(), 3u);
    auto c = ATContactListDBHelper::selectContactWithGroupId(10, 1);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->nickname(), "张三丰");
    // The search forms belong to the new name; the replaced one would have given zhangsan and zs.
    EXPECT_EQ(c->searchPinYin(), "zhangsanfeng");
    EXPECT_EQ(c->searchPinYinHead(), "zsf");
    EXPECT_EQ(ATContactListDBHelper::selectContactWithGroupId(99, 1), nullptr);
    // The item has group 0, which no stored row has, yet both rows of contact 1 go. The delete
    // looks at the contact id alone.
    ASSERT_TRUE(ATContactListDBHelper::deleteContactListWithList({contact(1, 0, "")}));
    EXPECT_EQ(ATContactListDBHelper::selectContactList().size(), 1u);
}

TEST_F(Tables, ContactGroups) {
    auto g = [](std::int64_t id, std::int32_t sort, bool selected = false) {
        auto b = std::make_shared<ATContactListBranchItem>();
        b->branchId = id;
        b->sort = sort;
        b->isSelected = selected;
        return b;
    };
    EXPECT_TRUE(ATContactListDBHelper::selectContactBranchs().empty());
    ASSERT_TRUE(ATContactListDBHelper::insertContactBranchs({g(1, 5), g(2, 9), g(3, 1)}));
    auto list = ATContactListDBHelper::selectContactBranchs();
    ASSERT_EQ(list.size(), 3u);
    // Groups are listed from the highest sort value down, and group 2 has 9.
    EXPECT_EQ(list[0]->branchId, 2);
    // A list with a repeated id fails and keeps the groups stored before.
    EXPECT_FALSE(ATContactListDBHelper::insertContactBranchs({g(4, 0), g(4, 0)}));
    EXPECT_EQ(ATContactListDBHelper::selectContactBranchs().size(), 3u);
    ASSERT_TRUE(ATContactListDBHelper::updateBranchSelected(*g(2, 0, true)));
    EXPECT_TRUE(ATContactListDBHelper::selectBranchWithBranchId(2)->isSelected);
    // Group 2 was the selected one, and passing group 1 as unselected clears it as well. The
    // update therefore reaches beyond the row of its own item.
    ASSERT_TRUE(ATContactListDBHelper::updateBranchSelected(*g(1, 0, false)));
    for (auto& b : ATContactListDBHelper::selectContactBranchs())
        EXPECT_FALSE(b->isSelected);
    // Unlike a repeat within one list, a single insert with a stored id replaces that group. Group
    // 1 now sorts at 50 and moves to the front.
    ASSERT_TRUE(ATContactListDBHelper::insertBranch(*g(1, 50)));
    EXPECT_EQ(ATContactListDBHelper::selectContactBranchs()[0]->branchId, 1);
    ASSERT_TRUE(ATContactListDBHelper::deleteBranchWithBranchId(1));
    EXPECT_EQ(ATContactListDBHelper::selectBranchWithBranchId(1), nullptr);
}

TEST_F(Tables, RecentEmojiCountsPicksAndKeepsTheSevenMostUsed) {
    IDEmoji empty;
    EXPECT_FALSE(ATEmojiDBHelper::insertOneEmoji(empty));
    IDEmoji smile;
    smile.emojiName = "微笑";
    ASSERT_TRUE(ATEmojiDBHelper::insertOneEmoji(smile));
    // The insert writes the time of the pick into the caller's item.
    EXPECT_EQ(smile.addTime, 1700000000);
    clock.advance(5);
    IDEmoji again;
    again.emojiName = "微笑";
    again.useCount = 40; // the stored count is what grows
    ASSERT_TRUE(ATEmojiDBHelper::insertOneEmoji(again));
    auto recent = ATEmojiDBHelper::selectRecentEmojis();
    ASSERT_EQ(recent.size(), 1u);
    // The first pick stored a count of 0 and the second added one to it; the 40 in the new item is
    // ignored.
    EXPECT_EQ(recent[0]->useCount, 1);
    EXPECT_EQ(recent[0]->addTime, 1700000005);

    // Eight new names with count 0 join the one with count 1. The list of seven holds that one and
    // e7 down to e2, and e0 and e1 drop out. Moving the clock each time gives every pick its own
    // time.
    for (int i = 0; i < 8; ++i) {
        clock.advance(1);
        IDEmoji e;
        e.emojiName = "e" + std::to_string(i);
        ASSERT_TRUE(ATEmojiDBHelper::insertOneEmoji(e));
    }
    recent = ATEmojiDBHelper::selectRecentEmojis();
    ASSERT_EQ(recent.size(), 7u);
    EXPECT_EQ(recent[0]->emojiName, "微笑");
    EXPECT_EQ(recent[1]->emojiName, "e7"); // equal counts: the later pick first
    ASSERT_TRUE(ATEmojiDBHelper::clearAllEmojis());
    EXPECT_TRUE(ATEmojiDBHelper::selectRecentEmojis().empty());

    // A count already at the top of its range stays there on the next pick.
    IDEmoji worn;
    worn.emojiName = "worn";
    worn.useCount = std::numeric_limits<std::int32_t>::max();
    ASSERT_TRUE(ATEmojiDBHelper::insertOneEmoji(worn));
    // A first pick stores the item's own count, here 2147483647. Adding one on this second pick
    // would overflow, so the count has to stop there.
    ASSERT_TRUE(ATEmojiDBHelper::insertOneEmoji(worn));
    EXPECT_EQ(ATEmojiDBHelper::selectRecentEmojis()[0]->useCount, std::numeric_limits<std::int32_t>::max());
}

} // namespace
