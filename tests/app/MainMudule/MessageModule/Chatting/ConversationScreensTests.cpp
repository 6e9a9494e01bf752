// The conversation as a person uses it: the face panel has its groups, a picked face goes into the text once, is
// remembered as recent and the panel's delete button follows the text; the input bar grows with its text up to
// its limit; the cancel button of a video being sent fails it; the own avatar comes from the account and the
// picture row asks for the thumbnail address. PNGs: conversation-face-picked, conversation-bar-grown.
#include "ChatFixture.h"

#include "Classes/Manager/Database/ATEmojiDBHelper.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Model/IDEmoji.h"
#include "MainMudule/MessageModule/Cells/IDBaseMessageCell.h"
#include "MainMudule/MessageModule/Cells/IDMessageCellContent.h"
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiDataManager.h"
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiFaceItemCell.h"
#include "MainMudule/MessageModule/Chatting/IDConversationWiring.h"

using ConversationScreens = ChatFixture;

namespace {

std::shared_ptr<IDBaseMessageCell> cellOf(IDMT_BaseChatController& chat, const ATMessageItem& m) {
    const auto path = NSIndexPath::indexPathForRow(long(chat.searchMessageIndexWithGuid(m.guid)), 0);
    return std::dynamic_pointer_cast<IDBaseMessageCell>(chat.messageTableView()->cellForRowAtIndexPath(path));
}

} // namespace

TEST_F(ConversationScreens, FacePanelHasItsGroupsAPickedFaceGoesInOnceAndTheDeleteButtonFollowsTheText) {
    IDEmojiDataManager::sharedEmojiManager().resetForTesting();
    open(77);
    TouchDriver touch(window);
    auto bar = chat->messageInputView();
    touch.tap(centerInWindow(*bar->faceBtn()));
    wait(0.4);
    ASSERT_EQ(chat->textViewInputViewType(), 2u);
    auto panel = chat->emojiMenuViewIfLoaded();
    ASSERT_TRUE(panel);
    ASSERT_FALSE(panel->emojiGroupData().empty()) << "the panel got no groups";
    window->layoutIfNeeded();
    auto page = panel->emojiCell();
    ASSERT_TRUE(page);
    const auto face = IDEmojiDataManager::sharedEmojiManager().defaultFaceGroup()->data.at(0);
    auto tile = std::dynamic_pointer_cast<IDEmojiFaceItemCell>(page->collectionView()->cellForItemAtIndexPath({1, 0}));
    ASSERT_TRUE(tile);
    EXPECT_TRUE(page->deleteButton()->isHidden()) << "nothing to delete yet";

    touch.tap(centerInWindow(*tile));
    wait(0.3);
    const std::string token = "[" + face->emojiName + "]";
    EXPECT_EQ(chat->inputText(), token);
    EXPECT_FALSE(page->deleteButton()->isHidden());
    EXPECT_EQ(chat->textViewInputViewType(), 2u) << "the keyboard stays closed";
    const auto recent = ATEmojiDBHelper::selectRecentEmojis();
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(recent.front()->emojiName, face->emojiName);
    EXPECT_FALSE(saveScreenshot(window->layer(), "conversation-face-picked").empty());

    // The panel's delete takes the whole token and the button goes with the text.
    touch.tap(centerInWindow(*page->deleteButton()));
    EXPECT_EQ(chat->inputText(), "");
    EXPECT_TRUE(page->deleteButton()->isHidden());

    // Picked again and sent from the panel: the message holds the token once.
    touch.tap(centerInWindow(*tile));
    touch.tap(centerInWindow(*panel->emojiMenuBottomBar()->sendButton()));
    settle();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->content, token);
    EXPECT_TRUE(page->deleteButton()->isHidden());
}

TEST_F(ConversationScreens, InputBarGrowsWithItsTextUpToItsLimitAndShrinksBack) {
    open(77);
    auto bar = chat->messageInputView();
    TouchDriver(window).tap(centerInWindow(*bar->inputTextView()));
    settle();
    const double resting = bar->frame().size.height;
    EXPECT_DOUBLE_EQ(resting, 53);
    bar->inputTextView()->insertText("第一行\n第二行\n第三行");
    settle();
    const double three = bar->frame().size.height;
    EXPECT_GT(three, resting + 20);
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(chat->messageTableView()->frame()), bar->frame().origin.y)
        << "the table ends on the bar";
    for (int i = 0; i < 40; ++i)
        bar->inputTextView()->insertText("\n又一行");
    settle();
    EXPECT_NEAR(bar->frame().origin.y, IDMT_InputBarController::kInputBarTopLimit, 0.5) << "the bar stops at its limit";
    // The text scrolls inside the bar and shows its last lines down to the bottom of the text area.
    auto text = bar->inputTextView();
    EXPECT_GT(text->contentSize().height, text->bounds().size.height);
    EXPECT_NEAR(text->contentOffset().y, text->contentSize().height - text->bounds().size.height, 0.5);
    EXPECT_FALSE(saveScreenshot(window->layer(), "conversation-bar-grown").empty());
    chat->sendNormalMessage(chat->inputText());
    settle();
    EXPECT_DOUBLE_EQ(bar->frame().size.height, resting);
}

TEST_F(ConversationScreens, CancelOfAVideoBeingSentFailsItAndLeavesOtherRowsAlone) {
    std::vector<std::string> cancelled;
    context->cancelOnLine = [&](const std::string& guid) { cancelled.push_back(guid); };
    auto video = store(77, 1700000000, true, ATMessageItem::kStatusSending, "{}", ATMessageItem::kTypeVideo);
    auto picture = store(77, 1700000001, true, ATMessageItem::kStatusSending, "{}", ATMessageItem::kTypeImage);
    open(77);
    auto cell = cellOf(*chat, *video);
    ASSERT_TRUE(cell && cell->hasCancelButton());
    TouchDriver(window).tap(centerInWindow(*cell->messageCancelBtn()));
    settle();
    EXPECT_EQ(cancelled, std::vector<std::string>{video->guid});
    EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid(video->guid)->status, ATMessageItem::kStatusFailed);
    EXPECT_EQ(chat->messageArraySnapshot()[std::size_t(chat->searchMessageIndexWithGuid(video->guid))]->status,
              ATMessageItem::kStatusFailed);
    // A picture being sent offers no cancel and stays as it is.
    auto pictureCell = cellOf(*chat, *picture);
    ASSERT_TRUE(pictureCell);
    EXPECT_TRUE(!pictureCell->hasCancelButton() || pictureCell->messageCancelBtn()->isHidden());
    EXPECT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid(picture->guid)->status, ATMessageItem::kStatusSending);
}

TEST_F(ConversationScreens, OwnAvatarComesFromTheAccountAndThePictureRowAsksForItsThumbnail) {
    auto account = ATCurrentAccountSource::currentAccount();
    account->avatarUrl = "http://pictures.example/me.png";
    IDConversationWiring::useAppRowServices(context->rows);
    std::vector<std::string> asked;
    context->rows.loadImage = [&](const std::shared_ptr<UIImageView>&, const std::string& address, UIImagePtr,
                                  IDMessageCellContext::ImageCompletion) { asked.push_back(address); };
    auto mine = store(77, 1700000000, true, 0, "我的消息");
    auto picture = store(77, 1700000001, false, 0, "{}", ATMessageItem::kTypeImage);
    picture->fileurl = "http://pictures.example/p.jpg";
    ASSERT_TRUE(ATMessageDBHelper::updateMessageUrl(picture->fileurl, picture->guid));
    open(77);
    ASSERT_TRUE(cellOf(*chat, *mine));
    EXPECT_NE(std::find(asked.begin(), asked.end(), "http://pictures.example/me.png"), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), picture->sdCacheURL()), asked.end());
    EXPECT_EQ(std::find(asked.begin(), asked.end(), picture->fileurl), asked.end())
        << "the full picture, not its thumbnail";
}
