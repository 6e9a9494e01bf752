// Opening a chat, its first page, older pages from the database and then from the server, and time rows.
#include "ChatFixture.h"

#include "MainMudule/MessageModule/Chatting/IDMT_TableViewController.h"

using ConversationHistory = ChatFixture;

TEST_F(ConversationHistory, OpensWithTheNewestSentPageThenCreatedSendingFailedAndPagesOnWithoutRepeats) {
    const std::int64_t chatId = 77;
    for (int i = 0; i < 30; ++i)
        store(chatId, 1700000000 + i * 10, i % 2 == 0);
    store(chatId, 1700001000, true, 1, "失败的");
    store(chatId, 1700001001, true, 2, "发送中");
    store(chatId, 1700001002, true, 3, "刚建的");
    store(88, 1700000005); // another chat
    open(chatId);

    auto rows = rowTexts();
    ASSERT_GE(rows.size(), 23u);
    EXPECT_EQ(chat->mCurrenMsgNum(), 23);
    EXPECT_EQ(rows.back(), "失败的");
    EXPECT_EQ(rows[rows.size() - 2], "发送中");
    EXPECT_EQ(rows[rows.size() - 3], "刚建的");
    // The page: the 20 newest sent messages, oldest first.
    EXPECT_EQ(rows[0], "|");
    EXPECT_EQ(rows[1], "消息 " + std::to_string(1700000000 + 10 * 10));

    // The next database page holds exactly the 10 older messages, put in front.
    chat->freshMoreMessages();
    settle();
    std::set<std::string> guids;
    std::size_t messages = 0;
    for (const auto& m : chat->messageArraySnapshot())
        if (m->categoryType() == 0) {
            ++messages;
            guids.insert(m->guid);
        }
    EXPECT_EQ(messages, 33u);
    EXPECT_EQ(guids.size(), 33u);
    EXPECT_EQ(chat->mCurrenMsgNum(), 33);
    EXPECT_EQ(rowTexts()[1], "消息 1700000000");

    // An empty database page moves paging to the server, from the smallest shown server id.
    chat->freshMoreMessages();
    settle();
    EXPECT_TRUE(chat->localNotExistMsg());
    ASSERT_EQ(historyAsks.size(), 1u);
    EXPECT_EQ(historyAsks[0].chatId, chatId);
    EXPECT_EQ(historyAsks[0].msgid, 1000);
}

TEST_F(ConversationHistory, ServerPagesKeepOnlyNewRowsInOrderAndDropPagesOfAnotherChat) {
    const std::int64_t chatId = 77;
    store(chatId, 1700000500);
    open(chatId);
    IDConversationTestAccess::setNoLocalMessagesLeft(*chat);
    auto record = [](std::int64_t chat, const std::string& guid, std::int64_t msgid, std::int64_t time) {
        nlohmann::json content{{"type", 0}, {"content", "旧消息 " + guid}};
        return nlohmann::json{{"gid", chat},  {"guid", chat + 1},          {"promsgid", guid}, {"msgid", msgid},
                              {"time", time}, {"content", content.dump()}, {"state", 0}};
    };

    // A page that names another chat is dropped whole and only stops the spinner.
    chat->freshMoreMessages();
    settle();
    ASSERT_EQ(historyAsks.size(), 1u);
    auto before = rowTexts();
    historyAsks.front().done(true, nlohmann::json::array({record(99, "a1", 5, 1700000000)}));
    historyAsks.pop_front();
    EXPECT_EQ(rowTexts(), before);
    EXPECT_FALSE(chat->isLoading());

    // Repeated, shown and out-of-order messages: each new one once, in time order, in front.
    chat->freshMoreMessages();
    settle();
    ASSERT_EQ(historyAsks.size(), 1u);
    auto shownGuid = chat->messageArraySnapshot().back()->guid;
    historyAsks.front().done(
        true, nlohmann::json::array({record(chatId, "b2", 7, 1700000300), record(chatId, "b1", 6, 1700000100),
                                     record(chatId, "b2", 7, 1700000300), record(chatId, shownGuid, 9, 1700000500)}));
    historyAsks.pop_front();
    std::vector<std::string> guids;
    for (const auto& m : chat->messageArraySnapshot())
        if (m->categoryType() == 0)
            guids.push_back(m->guid);
    EXPECT_EQ(guids, (std::vector<std::string>{"b1", "b2", shownGuid}));
    EXPECT_TRUE(chat->isPersonMessageFreshed());

    // A failed request only stops the spinner; an empty answer ends paging with the notice.
    chat->freshMoreMessages();
    settle();
    ASSERT_EQ(historyAsks.size(), 1u);
    EXPECT_EQ(historyAsks.front().msgid, 6); // the first row once a server page was merged
    historyAsks.front().done(false, std::nullopt);
    historyAsks.pop_front();
    EXPECT_FALSE(chat->isNoMoreChatMsg());
    chat->freshMoreMessages();
    settle();
    historyAsks.front().done(true, nlohmann::json::array());
    historyAsks.pop_front();
    EXPECT_TRUE(chat->isNoMoreChatMsg());
    EXPECT_EQ(chat->messageTableView()->tableHeaderView(), chat->noMessageLabel());
}

TEST_F(ConversationHistory, ADatabasePageReadForAnotherChatIsDroppedWhenTheScreenWasRetargeted) {
    for (int i = 0; i < 25; ++i)
        store(77, 1700000000 + i);
    store(88, 1700000000);
    open(77);
    IDConversationTestAccess::setServerPageMerged(*chat);
    chat->freshMoreMessages();
    // Re-targeted before the page arrives on the main thread.
    chat->configCurrentChatViewController(contact(88), 1);
    settle();
    EXPECT_FALSE(chat->isPersonMessageFreshed()); // the next server page starts from the new chat's oldest message
    for (const auto& m : chat->messageArraySnapshot())
        if (m->categoryType() == 0) {
            EXPECT_EQ(m->chatId, 88);
        }
    EXPECT_EQ(chat->mCurrenMsgNum(), 1);
}

TEST(ConversationTimeRows, ARowEvery120SecondsOrMore) {
    struct Case {
        std::vector<std::int64_t> times;
        std::size_t timeRows;
    } cases[] = {{{}, 0}, {{100}, 1}, {{100, 219}, 1}, {{100, 220}, 2}, {{100, 219, 338}, 1}, {{100, 50}, 1}};
    for (const auto& c : cases) {
        ATMessageList newestFirst;
        for (auto t : c.times) {
            auto m = std::make_shared<ATMessageItem>();
            m->msgTime = t;
            newestFirst.insert(newestFirst.begin(), m);
        }
        auto rows = IDMT_TableViewController::insertDateMessage(newestFirst);
        std::size_t n = 0;
        for (const auto& r : rows)
            n += r->categoryType() == 1;
        EXPECT_EQ(n, c.timeRows) << c.times.size();
        EXPECT_EQ(rows.size(), c.times.size() + c.timeRows);
    }
}
