// Sending from the input bar, send progress, received and synced messages, revoke, read receipts and resend.
#include "ChatFixture.h"

#include "Classes/Network/Messaging/ATMessageCenterNotifications.h"
#include "MainMudule/MessageModule/Cells/IDBaseMessageCell.h"
#include "MainMudule/MessageModule/Cells/IDMessageCellContent.h"
#include "MainMudule/MessageModule/Chatting/IDMessageContentWriter.h"
#include "uikit/controllers/UIAlertController.h"

#include <filesystem>
#include <fstream>

using ConversationLive = ChatFixture;

TEST_F(ConversationLive, TypedTextIsStoredShownQueuedAndMovesThroughSendingToSent) {
    open(77);
    TouchDriver touch(window);
    auto bar = chat->messageInputView();
    touch.tap(centerInWindow(*bar->inputTextView()));
    settle();
    ASSERT_TRUE(bar->inputTextView()->isFirstResponder());
    EXPECT_EQ(chat->textViewInputViewType(), 1u);
    bar->inputTextView()->insertText("你好[微笑] 明天见");
    // A newline acts as the send key: it must not end up in the text, and it empties the input.
    bar->inputTextView()->insertText("\n");
    settle();

    ASSERT_EQ(queued.size(), 1u);
    // This is the same object the chat goes on updating, so the status checks further down read it
    // directly instead of fetching the row again.
    auto sent = queued[0];
    EXPECT_EQ(sent->content, "你好[微笑] 明天见");
    EXPECT_EQ(sent->status, ATMessageItem::kStatusCreated);
    EXPECT_EQ(chat->inputText(), "");
    // "|" stands for a time row. The first message of an empty chat brings one along, so the table
    // has two rows while the message count below is 1.
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"|", "你好[微笑] 明天见"}));
    EXPECT_EQ(chat->mCurrenMsgNum(), 1);
    // Read back from the database, to show that the message is stored before any sending has
    // begun.
    auto stored = ATMessageDBHelper::selectMessageWithGuid(sent->guid);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, ATMessageItem::kStatusCreated);

    // An empty text sends nothing; spaces are sent as they are.
    bar->inputTextView()->insertText("\n");
    bar->inputTextView()->insertText("   ");
    bar->inputTextView()->insertText("\n");
    settle();
    // Of the two newlines, the one on the empty input added nothing, so the queue grows from 1 to
    // 2. The spaces show that the text is not trimmed before the emptiness check.
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[1]->content, "   ");

    // The fixture just collects queued messages, so the test plays the sender and makes its
    // callbacks by hand, in the order begin, then finish.
    chat->sendMessageBeginSending(sent->guid, 0, false);
    EXPECT_EQ(sent->status, ATMessageItem::kStatusSending);
    chat->sendMessageFinishWithGuid(sent->guid, 9000000000123, 55, 0);
    EXPECT_EQ(sent->status, ATMessageItem::kStatusDone);
    // The message id and record id arrive with the finish call. This id does not fit in 32 bits,
    // so it would be cut short if any step narrowed it.
    EXPECT_EQ(sent->msgid, 9000000000123);
    EXPECT_EQ(sent->recordId, 55);
}

TEST_F(ConversationLive, UploadProgressReachesTheRowAndAFailedFileIsResentOnlyWhileItsFileExists) {
    open(77);
    const std::string path = sandbox.path("Documents/报价单.pdf");
    // An ofstream creates the file but not its directories, so these must exist first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of the statement, so the three bytes are on disk,
    // matching filesize, before the message is sent.
    std::ofstream(path) << "pdf";
    IDOutgoingMessageFields f;
    f.msgType = 6;
    f.filename = "报价单.pdf";
    f.filepath = path;
    f.filesize = 3;
    auto file = chat->sendMediaMessage(f);
    ASSERT_TRUE(file);
    ASSERT_EQ(queued.size(), 1u);
    settle();
    chat->sendMessageBeginSending(file->guid, 0, true);
    chat->sendMessageUploadingFileProgress(0.5, file->guid, 0);
    chat->sendMessageUploadingFileProgress(1.0, file->guid, 0);
    // A failure reported after progress has reached 1.0 still counts: full upload alone does not
    // make the message sent.
    chat->sendMessageFailWithGuid(file->guid, 0);
    EXPECT_EQ(file->status, ATMessageItem::kStatusFailed);

    // A message without a file that exists is never queued.
    IDOutgoingMessageFields missing = f;
    // Two ways of having no file, a path that leads nowhere and an empty path. Both must return
    // null and leave the queue at 1.
    missing.filepath = sandbox.path("Documents/gone.pdf");
    EXPECT_FALSE(chat->sendMediaMessage(missing));
    missing.filepath.clear();
    EXPECT_FALSE(chat->sendMediaMessage(missing));
    EXPECT_EQ(queued.size(), 1u);

    // A resend reuses the same message: it is queued a second time and its status goes from failed
    // back to created.
    EXPECT_TRUE(chat->resendMessage(file)) << file->filepath();
    EXPECT_EQ(queued.size(), 2u);
    EXPECT_EQ(file->status, ATMessageItem::kStatusCreated);
    // Failed again before the file is removed, so that the second resend starts from the same
    // state as the first and differs by the missing file alone.
    chat->sendMessageFailWithGuid(file->guid, 0);
    std::filesystem::remove(path);
    EXPECT_FALSE(chat->resendMessage(file));
    EXPECT_EQ(queued.size(), 2u);
    settle();
    // The alert may be presented by the chat or by its navigation controller, so both are tried.
    auto presented = chat->presentedViewController() ? chat->presentedViewController() : nav->presentedViewController();
    auto alert = std::dynamic_pointer_cast<UIAlertController>(presented);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle.value_or(""), "文件已被删除，无法发送");
}

TEST_F(ConversationLive, AReceivedMessageWhileReadingOlderRowsCountsOnTheBadgeInsteadOfScrolling) {
    for (int i = 0; i < 20; ++i)
        store(77, 1700000000 + i * 200);
    open(77);
    auto table = chat->messageTableView();
    // Opening leaves the table at its end, where new messages may scroll it. Moving to the top
    // must switch that off, and the rest of the test depends on it.
    EXPECT_TRUE(chat->isShouldRunToBottom());
    table->setContentOffset(CGPointMake(0, 0));
    settle();
    EXPECT_FALSE(chat->isShouldRunToBottom());
    const long rowsBefore = table->numberOfRowsInSection(0);

    auto incoming = std::make_shared<ATMessageItem>();
    incoming->guid = IDConversationNewGuid();
    incoming->chatId = 77;
    incoming->fromId = 78;
    incoming->msgid = 5000;
    // The last stored message is at 1700000000 + 19 * 200 = 1700003800, so this one comes 6200 s
    // later and gets a time row of its own.
    incoming->msgTime = 1700010000;
    incoming->content = "新消息";
    NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterDidReceivedMessageNoti,
                                                               NSNotificationObject(incoming));
    // The same message again, and one of another chat: nothing changes.
    NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterDidReceivedMessageNoti,
                                                               NSNotificationObject(incoming));
    auto other = std::make_shared<ATMessageItem>(*incoming);
    // With its own guid the copy is not just a repeat of the first message; it also belongs to
    // chat 99, which is not the one on screen.
    other->guid = IDConversationNewGuid();
    other->chatId = 99;
    NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterDidReceivedMessageNoti,
                                                               NSNotificationObject(other));
    settle();
    EXPECT_EQ(table->numberOfRowsInSection(0), rowsBefore + 2); // time row and message
    // The offset stays at the top: rows added below must not move what the member is reading.
    EXPECT_EQ(table->contentOffset().y, 0);
    auto badge = chat->noRunToBottomMessageButton();
    EXPECT_FALSE(badge->isHidden());
    EXPECT_EQ(badge->currentTitle().value_or(""), "1");
    // 20 stored messages plus one. The repeat and the other chat's message are not counted, nor is
    // the new time row.
    EXPECT_EQ(chat->mCurrenMsgNum(), 21);

    // The badge takes the member to the bottom and goes away.
    TouchDriver touch(window);
    touch.tap(centerInWindow(*badge));
    // Leaves time for the scroll to finish, since the badge, its count and the run-to-bottom flag
    // are checked in their end state.
    wait(1);
    EXPECT_TRUE(badge->isHidden());
    EXPECT_TRUE(chat->isShouldRunToBottom());
    EXPECT_EQ(chat->noRunBottomMessageNumber(), 0);
}

TEST_F(ConversationLive, ASyncMergesOnlyUnshownMessagesInTimeOrder) {
    store(77, 1700000000);
    open(77);
    // Stored after the chat was opened, so both are in the database but not yet on screen. The
    // later one goes first in the list, so keeping the list's order would fail the checks below.
    auto a = store(77, 1700000400, false, 0, "后来的");
    auto b = store(77, 1700000300, false, 0, "先来的");
    auto list = std::make_shared<ATMessageList>(ATMessageList{a, b});
    IDConversationTestAccess::setShouldRunToBottom(*chat, false); // the member reads older rows
    NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterSyncChatlistDataFinishNoti,
                                                               NSNotificationObject(list));
    // The second post carries the same list, so every message in it is already shown and must be
    // skipped.
    NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterSyncChatlistDataFinishNoti,
                                                               NSNotificationObject(list));
    settle();
    auto rows = rowTexts();
    // Three messages and two time rows. The new pair starts 300 s after the first message and gets
    // a time row at index 2, while the 100 s between the two adds none.
    ASSERT_EQ(rows.size(), 5u);
    // Only the two new rows count on the badge; the repeated sync counts nothing again.
    EXPECT_EQ(chat->noRunBottomMessageNumber(), 2);

    EXPECT_EQ(rows[3], "先来的");
    EXPECT_EQ(rows[4], "后来的");
    // Counts messages, not rows: one from opening and two from the sync.
    EXPECT_EQ(chat->mCurrenMsgNum(), 3);
}

TEST_F(ConversationLive, ARevokeAnswerActsOnTheMessageItWasAskedForWhateverRowIsSelectedThen) {
    auto mine = store(77, 1700000000 - 10, true, 0, "撤回我");
    auto theirs = store(77, 1700000000 - 5, false, 0, "别动我");
    auto unsent = store(77, 1700000000 - 2, true, 3, "还没发");
    open(77);
    std::function<void(bool, const std::string&)> answer;
    std::int64_t askedId = 0;
    // The answer is kept instead of being given at once, so that the test can change the selection
    // and the rows while the request is pending.
    context->requestRevoke = [&](std::int64_t msgid, auto done) {
        askedId = msgid;
        answer = std::move(done);
    };
    // The offer needs an own message that has been sent and is recent enough. Each refusal below
    // breaks one of these, the last by asking about the same message 300 s later.
    EXPECT_TRUE(IDMT_BaseChatController::canOfferRevoke(*mine, clock.wallNow()));
    EXPECT_FALSE(IDMT_BaseChatController::canOfferRevoke(*theirs, clock.wallNow()));
    EXPECT_FALSE(IDMT_BaseChatController::canOfferRevoke(*unsent, clock.wallNow()));
    EXPECT_FALSE(IDMT_BaseChatController::canOfferRevoke(*mine, clock.wallNow() + 300));

    chat->operationRevokeWithGuid(unsent->guid);
    // An empty function here means that requestRevoke was not called at all.
    EXPECT_FALSE(answer); // never asked for an unsent message
    chat->operationRevokeWithGuid(mine->guid);
    ASSERT_TRUE(answer);
    EXPECT_EQ(askedId, mine->msgid);
    // Meanwhile the member long-presses another row and a new message arrives above nothing.
    IDConversationTestAccess::setSelectedIndexPath(*chat, NSIndexPath::indexPathForRow(2, 0));
    chat->insertOneDataMessage(store(77, 1700000000, false, 0, "新来的"), false);
    answer(true, "");
    // Compared by guid, because positions may have shifted with the inserted message. A guid
    // missing from the map would read as an empty text and fail the check.
    auto rows = chat->messageArraySnapshot();
    std::map<std::string, std::string> byGuid;
    for (const auto& r : rows)
        byGuid[r->guid] = r->content;
    EXPECT_EQ(byGuid[mine->guid], "你撤回了一条消息");
    EXPECT_EQ(byGuid[theirs->guid], "别动我");
    // The revoke must reach the stored row too, or the old text would be back the next time the
    // chat is loaded.
    EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid(mine->guid)->msgType, 120u);
    // An answer for a guid no longer shown changes nothing.
    EXPECT_FALSE(chat->revokeMessageWithGuid("ffffffffffffffffffffffffffffffff"));
}

TEST_F(ConversationLive, ReadReceiptsMarkOnlyTheNamedOwnMessagesOfThisChat) {
    auto a = store(77, 1700000000, true);
    auto b = store(77, 1700000001, true);
    open(77);
    // The receipt has no object; chat, time and ids travel in the user info, the ids as one
    // comma-separated string.
    auto post = [&](std::int64_t chatId, const std::string& ids) {
        NSNotificationCenter::defaultCenter().postNotificationName(
            ATMessageCenterMessageIsReadNoti, nullptr,
            nlohmann::json{{"chatId", chatId}, {"readTime", 1700000100}, {"msgids", ids}});
    };
    // Looks the message up in a new snapshot on each call, so the checks see what the chat holds
    // now and not the objects that store() returned.
    auto row = [&](const std::string& guid) {
        for (const auto& r : chat->messageArraySnapshot())
            if (r->guid == guid)
                return r;
        return std::shared_ptr<ATMessageItem>();
    };
    // The id is that of a shown message but the chat is another, so the chat id alone has to stop
    // the receipt.
    post(99, std::to_string(a->msgid));
    EXPECT_FALSE(row(a->guid)->isRead);
    // The trailing comma leaves an empty last entry, which must be skipped without losing the id
    // before it.
    post(77, std::to_string(b->msgid) + ",");
    EXPECT_FALSE(row(a->guid)->isRead);
    EXPECT_TRUE(row(b->guid)->isRead);
    EXPECT_EQ(row(b->guid)->readTime, 1700000100);
}

// A reply quotes what the member read of the message: faces as tokens, a typed "}.^|" as typed; the quote piece
// stays one piece, so the readers give the quote, its id and the reply back whole.
TEST_F(ConversationLive, ReplyToAMessageWithPiecesWritesAQuoteThatReadsBackWhole) {
    // Gives predictable names, such as "U78" for 78, and the same function is handed to the quote
    // reader below.
    context->rows.displayName = [](std::int64_t uid, std::int64_t) { return "U" + std::to_string(uid); };
    open(77);
    IDMessageContentPiece typed;
    typed.content = "a}.^|b";
    struct Case {
        // The cases are a face inside text, typed text that contains the piece separator, and a
        // message that is itself a reply. From the last one just its own text is quoted, so quotes
        // do not nest.
        std::string quotedContent, quotedText;
    } cases[] = {
        {R"(看{"type":"2","msg":"微笑"}.^|好)", "看[微笑]好"},
        {IDMessageContentWriter::contentWithPieces({typed}), "a}.^|b"},
        {IDMessageContentWriter::contentWithText("再说", IDMessageContentPiece{9, "x}.^|y", "5", {}, "1", "2"}),
         "再说"},
    };
    for (const auto& c : cases) {
        auto quoted = store(77, 1700000000, false, 0, c.quotedContent);
        chat->enterReplyStateWithMessage(quoted);
        chat->sendNormalMessage("回复");
        ASSERT_FALSE(queued.empty());
        // The queue grows across the cases, so the last entry is the reply just sent.
        const std::string content = queued.back()->content;
        EXPECT_EQ(IDMessageCellContent::readableText(content), "回复") << content;
        EXPECT_EQ(IDMessageCellContent::quotedMessageId(content), quoted->msgid) << content;
        const std::string quote = IDMessageCellContent::quoteText(content, 77, context->rows.displayName);
        // The quoted text follows the first newline. If there were no newline, npos + 1 wraps to 0
        // and the whole string is compared.
        EXPECT_EQ(quote.substr(quote.find('\n') + 1), c.quotedText) << content;
    }
}

// Needs no fixture, as writer and reader are called as static functions on plain strings.
TEST(ConversationContent, TextIsWrittenSoThatItReadsBackAsTheSameText) {
    IDMessageContentPiece quote;
    quote.messageSplitType = 9;
    quote.atUid = "5";
    quote.applyMsgid = "9000000000001";
    quote.applyTime = "1700000000";
    quote.content = "明天来吗";
    // Typed text that looks exactly like a stored quote piece. It has to come back as text, with
    // quoted id 0 and not 66, or, when there is a real quote, with that quote's id.
    const std::string forged = R"({"type":"9","uid":"5","id":"66","time":"1","msg":"假的"}.^|你好)";
    struct Case {
        std::string text;
        bool withQuote;
        std::string readable;
        std::int64_t quotedId;
    } cases[] = {
        {"plain", false, "plain", 0},
        {"a .^| b", false, "a .^| b", 0},
        {"   ", false, "   ", 0},
        {forged, false, forged, 0},
        {"回复", true, "回复", 9000000000001},
        {forged, true, forged, 9000000000001},
        {R"({"type":"10","uid":"1","name":"x"}.^|)", false, R"({"type":"10","uid":"1","name":"x"}.^|)", 0},
    };
    for (const auto& c : cases) {
        std::string content =
            IDMessageContentWriter::contentWithText(c.text, c.withQuote ? std::optional(quote) : std::nullopt);
        EXPECT_EQ(IDMessageCellContent::readableText(content), c.readable) << content;
        EXPECT_EQ(IDMessageCellContent::quotedMessageId(content), c.quotedId) << content;
    }
    // Text without anything special is stored unchanged, with no JSON around it.
    EXPECT_EQ(IDMessageContentWriter::contentWithText("plain", std::nullopt), "plain");
    // Pins the exact stored form: the quote as one JSON object with all its values as strings,
    // then the separator, then the reply as plain text.
    EXPECT_EQ(IDMessageContentWriter::contentWithText("回复", quote),
              R"({"id":"9000000000001","msg":"明天来吗","time":"1700000000","type":"9","uid":"5"}.^|回复)");
    // A plain run with a brace before a face piece cannot swallow it into a forged object.
    IDMessageContentPiece open, face;
    open.content = R"({"type":"9","id":"5","x":)";
    face.messageSplitType = 2;
    face.content = "微笑";
    auto content = IDMessageContentWriter::contentWithPieces({open, face});
    // The open brace must stay plain text: the id has to be 0 and not the typed 5, and the face
    // still has to be read as a piece of its own after it.
    EXPECT_EQ(IDMessageCellContent::quotedMessageId(content), 0);
    EXPECT_EQ(IDMessageCellContent::readableText(content), std::string(R"({"type":"9","id":"5","x":)") + "[微笑]");
}

TEST_F(ConversationLive, TypingSendsOneNoticeEveryThreeSecondsAndTheOtherSidesNoticeAnimatesTheTitle) {
    std::vector<std::pair<std::int64_t, std::int64_t>> notices;
    context->sendTypingNotice = [&](std::int64_t src, std::int64_t dst) { notices.emplace_back(src, dst); };
    open(77);
    auto bar = chat->messageInputView();
    TouchDriver touch(window);
    touch.tap(centerInWindow(*bar->inputTextView()));
    // Characters go in at seconds 0 to 9, one per second. With one notice per three seconds these
    // fall at 0, 3, 6 and 9, which makes four.
    for (int second = 0; second < 10; ++second) {
        bar->inputTextView()->insertText("字");
        wait(1);
    }
    ASSERT_EQ(notices.size(), 4u);
    // The member's own id comes first and the partner's second.
    EXPECT_EQ(notices[0], (std::pair<std::int64_t, std::int64_t>{1234, 77}));

    // Another chat's notice changes nothing; this chat's animates, then the name comes back.
    auto post = [](std::int64_t uid) {
        NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterForUserInputtingNoti, nullptr,
                                                                   nlohmann::json{{"uid", uid}});
    };
    post(99);
    EXPECT_EQ(chat->titleLabel()->text(), "王师傅");
    post(77);
    // The first frame, with one dot, shows as soon as the notice is posted; the second dot is
    // there 0.35 s later.
    EXPECT_EQ(chat->titleLabel()->text(), "对方正在输入.");
    wait(0.35);
    EXPECT_EQ(chat->titleLabel()->text(), "对方正在输入..");
    // By 3.35 s after the notice, with no further one, the animation must have ended and the name
    // be back.
    wait(3);
    EXPECT_EQ(chat->titleLabel()->text(), "王师傅");
}
