// Voices in the conversation as a member uses them: a tap plays the unread run in order, a tap on the playing voice
// stops it, a long press on it stops it before its menu opens, the play mode switch, and speech-to-text of a run
// against the fake speech service with the first-use hint and the stored text shown again without a request.
#include "MenuChatFixture.h"

#include "MainMudule/MessageModule/Cells/IDMessageOfVoiceCell.h"
#include "MainMudule/MessageModule/Voice/ATVoicePlayModeRemindView.h"
#include "fake-service/http/FakeSpeechService.h"
#include "foundation/MD5.h"
#include "kits/aac_to_wav/aac_to_wav.h"
#include "media/audio/AudioFileReader.h"
#include "packages/alert/AlertSheetController.h"

namespace {

constexpr std::int64_t kNow = 1700000000;
using Titles = std::vector<std::string>;

// Voices are stored with real files, the chat is opened, and the order in which voices are
// reported as read is collected in reads. That order shows how a run was played or converted.
struct ConversationVoice : MenuChatFixture {
    std::vector<std::string> reads;
    ConversationVoice() {
        // The hook is set in the constructor, before a test opens the chat, so the first voice is
        // already recorded.
        context->recordRead = [this](const std::shared_ptr<ATMessageItem>& m) { reads.push_back(m->guid); };
    }
    // The wait of 0.5 seconds is shorter than the default voice of 0.6 seconds, so the tapped
    // voice is still playing when this returns.
    void tapBubble(const std::string& guid) {
        TouchDriver(window).tap(bubbleOf(guid));
        wait(0.5);
    }
    std::string playing() const { return ATAudioPlayer::audioPlayerCurrentID().value_or(""); }
};

} // namespace

TEST_F(ConversationVoice, ATapPlaysTheUnreadRunInOrderAndATapOrLongPressOnThePlayingVoiceStopsIt) {
    auto a = storeVoice(77, kNow - 60, false, false);
    // My own text between two voices doesn't end a playing run: B and D still follow A.
    // Speech-to-text is stricter, and a text like this ends its run.
    auto text = store(77, kNow - 55, true, 0, "收到");
    auto b = storeVoice(77, kNow - 50, false, false);
    auto c = storeVoice(77, kNow - 45, false, true);
    auto d = storeVoice(77, kNow - 40, false, false);
    open(77);
    tapBubble(a->guid);
    EXPECT_EQ(playing(), a->guid);
    // The list holds the voices still to come and not the one playing, hence two entries for a run
    // of three.
    ASSERT_EQ(ATAudioPlayer::sharedPlayer()->dataList().size(), 2u);
    EXPECT_EQ(ATAudioPlayer::sharedPlayer()->dataList()[0]->guid, b->guid);
    EXPECT_EQ(ATAudioPlayer::sharedPlayer()->dataList()[1]->guid, d->guid);
    auto cellA = std::dynamic_pointer_cast<IDMessageOfVoiceCell>(cellOf(a->guid));
    // The cell is kept to check that the same view stops animating once the run is over.
    ASSERT_TRUE(cellA);
    EXPECT_TRUE(cellA->playAudioView()->isAnimating());
    // Three voices of 0.6 seconds need about two seconds; the rest is margin for the steps between
    // them.
    wait(6);
    EXPECT_EQ(playing(), "");
    EXPECT_EQ(reads, (std::vector<std::string>{a->guid, b->guid, d->guid})) << "the read voice C is passed over";
    EXPECT_TRUE(row(d->guid)->isRead);
    EXPECT_FALSE(cellA->playAudioView()->isAnimating());
    EXPECT_FALSE(chat->currentCell().lock());

    // A read voice plays alone; a second tap on it stops it and plays nothing.
    tapBubble(c->guid);
    EXPECT_EQ(playing(), c->guid);
    // A voice that was already read starts no run, so nothing is queued behind it.
    EXPECT_TRUE(ATAudioPlayer::sharedPlayer()->dataList().empty());
    tapBubble(c->guid);
    EXPECT_EQ(playing(), "");
    // A long press on the playing voice stops it and still opens its menu.
    tapBubble(c->guid);
    ASSERT_EQ(playing(), c->guid);
    // The press has to do both: stop the voice and open the menu. A full list of titles shows that
    // stopping didn't swallow the press.
    EXPECT_FALSE(longPress(c->guid).empty());
    EXPECT_EQ(playing(), "");
    (void)text;
}

TEST_F(ConversationVoice, ThePlayModeSwitchesBetweenEarpieceAndSpeakerWithItsBanner) {
    auto v = storeVoice(77, kNow - 30, false, true);
    open(77);
    // The banner is found by its tag, and an empty string stands for no banner on screen.
    auto banner = [&]() -> std::string {
        auto view = chat->view()->viewWithTag(ATVoicePlayModeRemindView::kTag);
        return view ? std::static_pointer_cast<ATVoicePlayModeRemindView>(view)->titleText() : "";
    };
    // The fixture removed the stored mode, so speaker is the default and the first item offers the
    // earpiece.
    ASSERT_EQ(longPress(v->guid).front(), "听筒播放");
    tapItem("听筒播放");
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults().boolForKey(ATUserDefaultsOfAudioPlayState));
    EXPECT_EQ(banner(), "当前为听筒播放模式");
    // Resetting between the write and the second read makes the value come from what was saved
    // rather than from memory.
    NSUserDefaults::standardUserDefaults().resetForTesting();
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults().boolForKey(ATUserDefaultsOfAudioPlayState)) << "written out";
    wait(2);
    EXPECT_EQ(banner(), "");
    ASSERT_EQ(longPress(v->guid).front(), "扬声器播放");
    tapItem("扬声器播放");
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults().boolForKey(ATUserDefaultsOfAudioPlayState));
    EXPECT_EQ(banner(), "当前为扬声器播放模式");
}

TEST_F(ConversationVoice, SpeechToTextConvertsTheUnreadRunAfterTheHintAndShowsAStoredTextAtOnce) {
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    FakeSpeechService speech(server);
    SpeechKit::configure({server.baseUrl() + FakeSpeechService::kPath, 2});
    // The fake service finds its answer by the hash of the audio it receives. The conversion is
    // repeated here with the WAV settings that the recognition uses, so that both hashes agree.
    auto digest = [&](const ATMessageItem& m) {
        const std::string probe = sandbox.path("probe.wav");
        EXPECT_EQ(aac_to_wav(m.filepath().c_str(), probe.c_str(), 16000, 1), 0);
        auto bytes = AudioFileReader::readFile(probe, 1 << 24);
        // The probe file is removed after each use, so one voice's audio can't be mistaken for the
        // next one's.
        std::remove(probe.c_str());
        return md5Hex(*bytes);
    };
    auto a = storeVoice(77, kNow - 60, false, false, 0.6);
    auto b = storeVoice(77, kNow - 50, false, false, 0.8);
    store(77, kNow - 45, true, 0, "我自己的话");
    // No words are registered for this voice, which leads to state 3 when it is converted later.
    auto c = storeVoice(77, kNow - 40, false, false, 0.7);
    speech.addWords(digest(*a), {{"水管", "明天到"}});
    speech.addWords(digest(*b), {{"好的"}});
    open(77);
    // A conversion is over when the manager is idle and the row has reached state 2 or higher. An
    // unset isTranslating counts as busy here, so the wait can't end before the work has begun.
    auto settled = [&](const std::shared_ptr<ATMessageItem>& m) {
        return RunLoop::main().runUntil(
            [&] {
                auto r = row(m->guid);
                return !chat->isTranslating().value_or(true) && r && r->voiceTranslateStatus >= 2;
            },
            10);
    };

    ASSERT_EQ(longPress(a->guid), (Titles{"听筒播放", "转文字"}));
    tapItem("转文字");
    auto hint = std::dynamic_pointer_cast<AlertSheetController>(presented());
    ASSERT_TRUE(hint) << "the first use explains the feature";
    // Nothing starts while the hint is open; the conversion begins once it is confirmed.
    EXPECT_FALSE(chat->isTranslating().value_or(false));
    EXPECT_TRUE(hint->pressActionWithTitle("我知道了"));
    wait(0.5);
    // B is the last voice of the run, so waiting for it covers A as well.
    ASSERT_TRUE(settled(b));
    settle();
    EXPECT_EQ(row(a->guid)->voiceTranslateStatus, 2);
    EXPECT_EQ(row(a->guid)->voiceTranslateText, "水管明天到");
    EXPECT_EQ(row(b->guid)->voiceTranslateText, "好的");
    EXPECT_EQ(row(c->guid)->voiceTranslateStatus, 0) << "my own text ends the run";
    EXPECT_EQ(reads, (std::vector<std::string>{a->guid, b->guid}));
    EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid(a->guid)->voiceTranslateText, "水管明天到");
    // One request each for A and B. The count is used again below to show that a stored text costs
    // none.
    EXPECT_EQ(server.requestCount(FakeSpeechService::kPath), 2u);

    // Later conversions start at once; no words leave the row in the no-text state.
    ASSERT_FALSE(longPress(c->guid).empty());
    tapItem("转文字");
    EXPECT_FALSE(std::dynamic_pointer_cast<AlertSheetController>(presented()));
    ASSERT_TRUE(settled(c));
    EXPECT_EQ(row(c->guid)->voiceTranslateStatus, 3);

    // Opened again, the voice shows no text until asked, then its stored text without a new request.
    open(77);
    // The database has the text, yet the reopened row starts at state 0, which is why the menu
    // offers the conversion again.
    EXPECT_EQ(row(a->guid)->voiceTranslateStatus, 0);
    ASSERT_EQ(longPress(a->guid), (Titles{"听筒播放", "转文字"}));
    tapItem("转文字");
    // This is checked right after the tap without waiting for a conversion, because the stored
    // text is put in place directly.
    EXPECT_EQ(row(a->guid)->voiceTranslateStatus, 2);
    EXPECT_EQ(row(a->guid)->voiceTranslateText, "水管明天到");
    // The three requests are those for A, B and C; showing A's text again added nothing.
    EXPECT_EQ(server.requestCount(FakeSpeechService::kPath), 3u);
    // The manager is dropped while the server is still running, before the local server and speech
    // service go out of scope.
    chat->dropVoiceTranslateManager();
    server.stop();
}

TEST_F(ConversationVoice, TheHintSitsOnTheTopUnreadVoiceAndAFailedConversionIsRetriedFromTheRow) {
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    FakeSpeechService speech(server);
    SpeechKit::configure({server.baseUrl() + FakeSpeechService::kPath, 2});
    auto a = storeVoice(77, kNow - 60, false, false, 0.5);
    auto b = storeVoice(77, kNow - 58, false, false, 0.7);
    open(77);
    // The top cell is held weakly and may have no message; both cases give an empty string,
    // meaning that no row carries the hint.
    auto topGuid = [&]() -> std::string {
        auto top = chat->topAudioCell().lock();
        return top && top->message ? top->message->guid : "";
    };
    chat->calcuteCurrentUnReadTopAudioCell();
    EXPECT_EQ(topGuid(), a->guid) << "the topmost wholly visible unread received voice";
    auto cellA = std::dynamic_pointer_cast<IDMessageOfVoiceCell>(cellOf(a->guid));
    ASSERT_TRUE(cellA && cellA->translateBtn());

    const std::string probe = sandbox.path("probe.wav");
    ASSERT_EQ(aac_to_wav(a->filepath().c_str(), probe.c_str(), 16000, 1), 0);
    const std::string digestA = md5Hex(*AudioFileReader::readFile(probe, 1 << 24));
    // The error is tied to A's audio alone. B has no entry, so it ends without words instead of
    // failing.
    speech.addError(digestA, 10118, "no speech");
    // Holding the answer keeps the request open, so the converting state can be checked before it
    // is released.
    server.hold(FakeSpeechService::kPath);
    TouchDriver(window).tap(centerInWindow(*cellA->translateBtn()));
    // The button in the row starts the conversion at once, without the sheet that the menu item
    // shows on first use.
    EXPECT_TRUE(chat->isTranslating().value_or(false));
    EXPECT_EQ(row(a->guid)->voiceTranslateStatus, 1);
    chat->calcuteCurrentUnReadTopAudioCell();
    EXPECT_EQ(topGuid(), "") << "no hint while converting";
    server.release(FakeSpeechService::kPath);
    // The wait is for B, the second of the run, because A has already failed by the time B is
    // reached.
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] { return !chat->isTranslating().value_or(true) && row(b->guid)->voiceTranslateStatus >= 2; }, 10));
    EXPECT_EQ(row(a->guid)->voiceTranslateStatus, 4) << "failed: retry offered";
    EXPECT_EQ(row(b->guid)->voiceTranslateStatus, 3) << "the run went on to the next unread voice";

    // The same audio now has words, so the retry can succeed where the first try failed.
    speech.addWords(digestA, {{"在路上"}});
    settle();
    // The cell is looked up again because the table may have given the row another view since the
    // conversion.
    cellA = std::dynamic_pointer_cast<IDMessageOfVoiceCell>(cellOf(a->guid));
    ASSERT_TRUE(cellA);
    cellA->retryTranslateMessage();
    // The row starts out at 4, so the usual test for 2 or higher would be true at once. Waiting
    // for it to leave 4 makes sure that the retry really ran.
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] { return !chat->isTranslating().value_or(true) && row(a->guid)->voiceTranslateStatus != 4; }, 10));
    settle();
    EXPECT_EQ(row(a->guid)->voiceTranslateStatus, 2);
    EXPECT_EQ(row(a->guid)->voiceTranslateText, "在路上");
    chat->dropVoiceTranslateManager();
    server.stop();
}

TEST_F(ConversationVoice, AConvertedLastRowIsBroughtBackIntoView) {
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    FakeSpeechService speech(server);
    SpeechKit::configure({server.baseUrl() + FakeSpeechService::kPath, 2});
    // Fourteen texts ten seconds apart, alternating between me and the other member, make the list
    // taller than the screen, so the last row can be scrolled out of view.
    for (int i = 0; i < 14; ++i)
        store(77, kNow - 900 + i * 10, i % 2 == 0, 0, "第" + std::to_string(i) + "条消息");
    // This is my own voice and has no registered words. It can be converted all the same, and the
    // no-text result also makes the row taller.
    auto voice = storeVoice(77, kNow - 60, true, true, 0.5);
    open(77);
    auto& table = *chat->messageTableView();
    const double bottom = table.contentOffset().y;
    // Without a real scroll distance, moving to the top below would not hide the last row and the
    // test would show nothing.
    ASSERT_GT(bottom, 100);
    table.setContentOffset(CGPointMake(0, 0));
    window->layoutIfNeeded();
    chat->messageCellDidClickTranslateAudioMessage(row(voice->guid));
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] { return !chat->isTranslating().value_or(true) && row(voice->guid)->voiceTranslateStatus >= 2; }, 10));
    wait(1);
    // The row grew by its text box; it is wholly in view at the bottom again.
    const CGRect last = table.rectForRowAtIndexPath(
        NSIndexPath::indexPathForRow(long(chat->searchMessageIndexWithGuid(voice->guid)), 0));
    // The content grew with the row, so the bottom position now lies further down than the one
    // recorded before.
    EXPECT_GT(table.contentOffset().y, bottom);
    EXPECT_TRUE(CGRectContainsRect(table.bounds(), last)) << NSStringFromCGRect(table.bounds());
    // The row's lower edge must meet the visible bottom above the inset, within one point, and not
    // merely lie somewhere on screen.
    EXPECT_NEAR(CGRectGetMaxY(last), CGRectGetMaxY(table.bounds()) - table.contentInset().bottom, 1);
    chat->dropVoiceTranslateManager();
    server.stop();
}
