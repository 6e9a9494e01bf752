// Message table operations against a real per-user file.
#include "Classes/Manager/Database/ATMessageDBHelper.h"

#include "Classes/Model/ATMessageItem.h"
#include "DatabaseFixture.h"

namespace {

using Messages = ATMessageDBHelper::Messages;
using ATMessageDBHelperTest = DatabaseFixture;

// Checks the message table's inserts, deletes, updates and queries by what they leave in the
// signed-in user's file. Each test starts from an empty table, fills it with rows built by msg and
// reads them back through the helper. The text of a row comes from its guid and its time from its
// msgid, so a test can tell which row survived. guids reduces a result to its keys where only
// order or membership matters.
std::shared_ptr<ATMessageItem> msg(const std::string& guid, std::int64_t chatId = 7, std::int64_t msgid = 0,
                                   std::uint64_t status = 0, bool mine = false) {
    auto m = std::make_shared<ATMessageItem>();
    m->guid = guid;
    m->chatId = chatId;
    m->msgid = msgid;
    m->status = status;
    m->isMyMsg = mine;
    m->msgTime = 1000 + msgid;
    m->content = "text of " + guid;
    return m;
}

std::vector<std::string> guids(const Messages& list) {
    std::vector<std::string> out;
    for (const auto& m : list)
        out.push_back(m->guid);
    return out;
}

TEST_F(ATMessageDBHelperTest, DuplicateGuidIsRefusedAndStoredRowKept) {
    ASSERT_TRUE(ATMessageDBHelper::insertMessage(*msg("g", 7, 1)));
    // The second item differs in chat and text, so a replace in place of a refusal would show in
    // both fields.
    auto other = msg("g", 9, 2);
    other->content = "other";
    EXPECT_FALSE(ATMessageDBHelper::insertMessage(*other));
    auto stored = ATMessageDBHelper::selectMessageWithGuid("g");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->chatId, 7);
    EXPECT_EQ(stored->content, "text of g");
}

TEST_F(ATMessageDBHelperTest, BatchWithAnyFailingRowLeavesTheTableUnchanged) {
    struct Case {
        const char* name;
        int duplicateAt; // position in the batch whose guid is stored already; -1 for none
        bool stored;
    };
    // The failing row is tried at each position because a batch that stops without undoing its
    // work would still pass with the duplicate at 0. With the duplicate at 2, b0 and b1 come
    // before it and must be taken back.
    const Case cases[] = {
        {"first fails", 0, false}, {"middle fails", 1, false}, {"last fails", 2, false}, {"none fails", -1, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(ATMessageDBHelper::deleteAllMessages());
        ASSERT_TRUE(ATMessageDBHelper::insertMessage(*msg("existing")));
        Messages batch = {msg("b0"), msg("b1"), msg("b2")};
        if (c.duplicateAt >= 0)
            batch[c.duplicateAt]->guid = "existing";
        EXPECT_EQ(ATMessageDBHelper::insertMessages(batch), c.stored) << c.name;
        auto all = guids(ATMessageDBHelper::selectLocalMessagesWithGuids("existing,b0,b1,b2"));
        // 4 is the stored row plus the three of the batch; 1 is the stored row alone.
        EXPECT_EQ(all.size(), c.stored ? 4u : 1u) << c.name;
        EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid("existing")->content, "text of existing") << c.name;
    }
    EXPECT_TRUE(ATMessageDBHelper::insertMessages({}));
}

TEST_F(ATMessageDBHelperTest, GuidListsAreSplitIntoBoundValues) {
    // Pasted into the SQL text, the last guid would turn the condition into one that is true for
    // every row. As a stored row it can also be matched as a plain value.
    for (auto g : {"a", "b", "c", "", "x' OR '1'='1"})
        ASSERT_TRUE(ATMessageDBHelper::insertMessage(*msg(g)));
    struct Case {
        const char* list;
        std::vector<std::string> remaining;
    };
    // Each case starts from the five rows above.
    const Case cases[] = {
        {"a,b", {"", "c", "x' OR '1'='1"}},   {"", {"a", "b", "c", "x' OR '1'='1"}}, // the empty text is one empty guid
        {",,c,", {"a", "b", "x' OR '1'='1"}},                                        // empty pieces count too
        {"a,b,c", {"", "x' OR '1'='1"}},      {"x' OR '1'='1", {"", "a", "b", "c"}}, // quotes are part of the value
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ATMessageDBHelper::deleteAllMessages());
        for (auto g : {"a", "b", "c", "", "x' OR '1'='1"})
            ASSERT_TRUE(ATMessageDBHelper::insertMessage(*msg(g)));
        // For ",,c," the split gives empty, empty, c and empty, so the rows with the empty guid
        // and with c are deleted and the other three remain.
        ASSERT_TRUE(ATMessageDBHelper::deleteMessagesWithGuids(c.list));
        auto left = guids(ATMessageDBHelper::selectMessageListWithChatId(7, 0));
        // The rows all have status 0 and msgid 0, so the page order between them is not fixed.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.remaining) << c.list;
    }
    // Reading takes the same pieces.
    EXPECT_EQ(guids(ATMessageDBHelper::selectLocalMessagesWithGuids("b,")).size(), 2u);
}

TEST_F(ATMessageDBHelperTest, HistoryPagePutsUnsentRowsFirstThenNewest) {
    Messages rows;
    for (int i = 1; i <= 25; ++i)
        rows.push_back(msg("s" + std::to_string(i), 7, i));
    // The failed rows have msgid 0 and would come last if msgid alone decided. Status is compared
    // first, from high to low, which puts 1 ahead of 0.
    rows.push_back(msg("f1", 7, 0, 1, true));
    rows.push_back(msg("f2", 7, 0, 1, true));
    rows.push_back(msg("other-chat", 8, 99));
    ASSERT_TRUE(ATMessageDBHelper::insertMessages(rows));
    auto page1 = ATMessageDBHelper::selectMessageListWithChatId(7, 0);
    ASSERT_EQ(page1.size(), 20u);
    // f1 and f2 tie on status and msgid, so either may come first and only the status is checked.
    EXPECT_EQ(page1[0]->status, 1u);
    EXPECT_EQ(page1[1]->status, 1u);
    EXPECT_EQ(page1[2]->guid, "s25");
    // The second argument counts rows, not pages. Chat 7 has 25 + 2 = 27 rows: the first page
    // takes both failed ones and s25 to s8, which leaves s7 to s1.
    auto page2 = ATMessageDBHelper::selectMessageListWithChatId(7, 20);
    ASSERT_EQ(page2.size(), 7u);
    EXPECT_EQ(page2.back()->guid, "s1");
    EXPECT_EQ(guids(ATMessageDBHelper::selectUnSuccessMessageListWithChatId(7)).size(), 2u);
    // The bound is exclusive, so s23 is left out, and msgid 99 does not appear because it belongs
    // to chat 8.
    EXPECT_EQ(guids(ATMessageDBHelper::selectMessagesBiggerThanMsgid(23, 7)), (std::vector<std::string>{"s25", "s24"}));
}

TEST_F(ATMessageDBHelperTest, MaximaLookOnlyAtReceivedDoneMessages) {
    EXPECT_EQ(ATMessageDBHelper::selectLocalMaxVersion(), 0);
    EXPECT_EQ(ATMessageDBHelper::selectLocalMaxMessageId(), 0);
    // The rows to be skipped have the larger numbers. Counting own messages would give 900 and
    // counting failed ones 800, in place of 41 and 40.
    auto mine = msg("mine", 7, 900, 0, true);
    mine->versionId = 900;
    auto failed = msg("failed", 7, 800, 1);
    failed->versionId = 800;
    auto got = msg("got", 7, 40);
    got->versionId = 41;
    ASSERT_TRUE(ATMessageDBHelper::insertMessages({mine, failed, got}));
    EXPECT_EQ(ATMessageDBHelper::selectLocalMaxVersion(), 41);
    EXPECT_EQ(ATMessageDBHelper::selectLocalMaxMessageId(), 40);
    EXPECT_EQ(ATMessageDBHelper::selectLocalMaxMessageIdWithChatId(7)->guid, "got");
    ASSERT_TRUE(ATMessageDBHelper::insertMessage(*msg("only-mine", 9, 5, 0, true)));
    // The chat has a row, but only an own one, so the result is a null pointer and not an item
    // with id 0.
    EXPECT_EQ(ATMessageDBHelper::selectLocalMaxMessageIdWithChatId(9), nullptr);
}

TEST_F(ATMessageDBHelperTest, ChatIdsAreNeverCutTo32Bits) {
    const std::int64_t big = (std::int64_t(1) << 32) + 7; // the same low 32 bits as chat 7
    ASSERT_TRUE(ATMessageDBHelper::insertMessages({msg("small", 7, 1), msg("big", big, 2)}));
    // If the stored id or the one in the query were cut to 32 bits, it would become 7 and this
    // page would no longer hold just the one row.
    EXPECT_EQ(guids(ATMessageDBHelper::selectMessageListWithChatId(big, 0)), std::vector<std::string>{"big"});
    ASSERT_TRUE(ATMessageDBHelper::updateMessagesViewedWithChatId(big));
    EXPECT_FALSE(ATMessageDBHelper::selectMessageWithGuid("small")->viewed);
    EXPECT_TRUE(ATMessageDBHelper::selectMessageWithGuid("big")->viewed);
}

TEST_F(ATMessageDBHelperTest, UpdatesTouchOnlyTheirColumnsAndRows) {
    ASSERT_TRUE(ATMessageDBHelper::insertMessages({msg("a", 7, 0, 3, true), msg("b", 7, 5), msg("c", 8, 6)}));
    ATMessageItem answer;
    answer.status = 0;
    answer.msgid = 777;
    answer.recordId = 55;
    answer.msgTime = 123;
    // The row is found by the second argument. Were this guid written, the lookup of a below would
    // find nothing.
    answer.guid = "ignored";
    ASSERT_TRUE(ATMessageDBHelper::updateMessageSuccess(answer, "a"));
    auto a = ATMessageDBHelper::selectMessageWithGuid("a");
    EXPECT_EQ(a->msgid, 777);
    EXPECT_EQ(a->recordId, 55);
    EXPECT_EQ(a->status, 0u);
    // The answer has no text, so the kept content shows that only some of its fields are written.
    EXPECT_EQ(a->content, "text of a");
    // The result tells whether the statement ran, not whether it changed a row.
    EXPECT_TRUE(ATMessageDBHelper::updateMessageSuccess(answer, "not-stored"));

    ASSERT_TRUE(ATMessageDBHelper::updateMessagesViewedWithChatId(7));
    EXPECT_FALSE(ATMessageDBHelper::selectMessageWithGuid("a")->viewed); // own message
    EXPECT_TRUE(ATMessageDBHelper::selectMessageWithGuid("b")->viewed);
    EXPECT_FALSE(ATMessageDBHelper::selectMessageWithGuid("c")->viewed); // other chat

    ASSERT_TRUE(ATMessageDBHelper::updateMessageStatus(2, "c"));
    // Status 2 in c becomes 1, while rows with status 0, such as b, are left alone.
    ASSERT_TRUE(ATMessageDBHelper::updateSendingMessageFail());
    EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid("c")->status, 1u);
    EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid("b")->status, 0u);

    // 99 is the read time and the list holds msgids: 5 is b, and 777 is a since the update above.
    // c has msgid 6 and is in chat 8, so it is outside both conditions.
    ASSERT_TRUE(ATMessageDBHelper::updateMessagesReadStatusWithChatId(7, 99, {5, 777}));
    EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid("b")->readTime, 99);
    EXPECT_FALSE(ATMessageDBHelper::selectMessageWithGuid("c")->isRead);

    // These items carry chat 7 and msgid 0, while the stored c has chat 8 and msgid 6, so the rows
    // are found by guid. Each row takes the value of its own item.
    auto read = msg("b");
    read->isRead = false;
    auto readC = msg("c");
    readC->isRead = true;
    ASSERT_TRUE(ATMessageDBHelper::updateMessagesRead({read, readC}));
    EXPECT_FALSE(ATMessageDBHelper::selectMessageWithGuid("b")->isRead);
    EXPECT_TRUE(ATMessageDBHelper::selectMessageWithGuid("c")->isRead);
    EXPECT_TRUE(ATMessageDBHelper::updateMessagesRead({}));
}

TEST_F(ATMessageDBHelperTest, MediaFieldsRoundTrip) {
    auto m = msg("media");
    m->msgType = ATMessageItem::kTypeFile;
    m->contentParamer = {{"type", "6"}, {"url", "http://f"}, {"nested", {{"a", {1, 2, 3}}}}};
    // A path below the home folder is stored without the home part, and filepath() puts it back on
    // reading, so the row does not depend on where home lies.
    m->setFilepath(sandbox.home() + "/Documents/1234/downLoadFiles/x.pdf");
    ASSERT_TRUE(ATMessageDBHelper::insertMessage(*m));
    ASSERT_EQ(rawQuery(userDbPath(1234), "SELECT filepath FROM MessageTable"),
              std::vector<std::string>{"/Documents/1234/downLoadFiles/x.pdf"});
    auto back = ATMessageDBHelper::selectFileMessages();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->contentParamer, m->contentParamer);
    EXPECT_EQ(back[0]->filepath(), sandbox.home() + "/Documents/1234/downLoadFiles/x.pdf");
    // A path outside home is kept whole. The update leaves msgType alone, so the row still counts
    // as a file message.
    ASSERT_TRUE(ATMessageDBHelper::updateAudioMessageFilepath("/elsewhere/v.wav", 3.5, "media"));
    back = ATMessageDBHelper::selectFileMessages();
    EXPECT_EQ(back[0]->filepath(), "/elsewhere/v.wav");
    EXPECT_EQ(back[0]->duration, 3.5);
}

} // namespace
