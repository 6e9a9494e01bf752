// The conversation fixture with what the long-press tests add: long presses and taps on bubbles and menu items
// through the touch driver, the forwarding page of the chat list, voice files on the file audio backend and a clean
// play mode.
#pragma once

#include "../ChatFixture.h"

#include "MainMudule/MessageModule/Cells/IDBaseMessageCell.h"
#include "MainMudule/MessageModule/ChatList/ATChatListScreens.h"
#include "MainMudule/MessageModule/Chatting/ATMenuCtlView.h"
#include "MainMudule/MessageModule/Voice/ATAudioPlayer.h"
#include "foundation/NSUserDefaults.h"
#include "media/audio/AACFileWriter.h"
#include "media/audio/AVAudioSession.h"
#include "media/audio/AudioDevices.h"
#include "packages/hud/ProgressHUD.h"
#include "uikit/controls/UIPasteboard.h"

#include <cmath>
#include <filesystem>

// Actions go through real touches at positions taken from the laid-out views, followed by a short
// wait for animations. The results are read back from the menu, the HUD or the controller's
// message list.
struct MenuChatFixture : ChatFixture {
    MenuChatFixture() {
        // The file backend is chosen before the session and player are reset, so no test here
        // needs a sound device.
        AudioDevices::useFileBackend();
        AVAudioSession::sharedInstance().reset();
        ATAudioPlayer::resetForTesting();
        auto& d = NSUserDefaults::standardUserDefaults();
        // Saved defaults can outlive a test. Without these keys each test starts in speaker mode
        // and with the first-use hint of speech-to-text still to be shown.
        d.removeObjectForKey(ATUserDefaultsOfAudioPlayState);
        d.removeObjectForKey("ATUserDefaultsOfTranslateVoiceAlert");
        // The page keeps the messages and the completion in public fields, so a test can inspect
        // the selection and finish the forward itself.
        context->makeForwardController = [](const auto& messages, std::function<void()> done) {
            auto page = std::make_shared<ATForwardMessageController>();
            page->messageList = messages;
            page->forwardMessageFinishBlock = std::move(done);
            return std::static_pointer_cast<UIViewController>(page);
        };
    }
    // This body runs before the base fixture is destroyed, so the player is reset while the
    // conversation's fixture still exists. The captured output is cleared after the player has
    // been reset.
    ~MenuChatFixture() override {
        ATAudioPlayer::resetForTesting();
        FileSpeaker::shared().clear();
        AVAudioSession::sharedInstance().reset();
    }

    // The row view of a message, scrolled into the middle of the table first.
    std::shared_ptr<IDBaseMessageCell> cellOf(const std::string& guid) {
        const auto path = NSIndexPath::indexPathForRow(long(chat->searchMessageIndexWithGuid(guid)), 0);
        // A table has cells just for visible rows, so the row is scrolled in and laid out before
        // its cell is requested. The jump is not animated, which makes the position final at once.
        chat->messageTableView()->scrollToRowAtIndexPath(path, UITableViewScrollPosition::middle, false);
        window->layoutIfNeeded();
        return std::dynamic_pointer_cast<IDBaseMessageCell>(chat->messageTableView()->cellForRowAtIndexPath(path));
    }
    CGPoint bubbleOf(const std::string& guid) {
        auto cell = cellOf(guid);
        EXPECT_TRUE(cell);
        // EXPECT doesn't stop the helper, so a missing cell is reported and the origin is returned
        // instead of following a null pointer.
        return cell ? centerInWindow(*cell->messageBackgroudView()) : CGPoint{};
    }
    // The menu on screen (nullptr when none is shown).
    std::shared_ptr<ATMenuCtlView> menu() const {
        // The controller may still hold a menu that has already left the screen, so having a
        // superview is what counts as shown.
        auto m = chat->shownMenuCtlView();
        return m && m->superview() ? m : nullptr;
    }
    // Long-presses the bubble and answers the titles of the menu that opened (empty: none).
    std::vector<std::string> longPress(const std::string& guid) {
        TouchDriver(window).longPress(bubbleOf(guid));
        // The wait lets the menu finish opening. An empty result means that none opened, so tests
        // can compare it with an empty list.
        wait(0.3);
        std::vector<std::string> titles;
        if (auto m = menu())
            for (const auto& item : m->items())
                titles.push_back(item->nameLabel()->text());
        return titles;
    }
    // Taps the menu item with this title.
    void tapItem(const std::string& title) {
        // The local pointer keeps the menu alive while the tap makes it go away. A failed ASSERT
        // leaves this helper only, and the test itself carries on.
        auto m = menu();
        ASSERT_TRUE(m);
        for (const auto& item : m->items())
            if (item->nameLabel()->text() == title) {
                TouchDriver(window).tap(centerInWindow(*item));
                wait(0.3);
                return;
            }
        ADD_FAILURE() << "no item " << title;
    }
    std::string hudText() const {
        // A HUD that is hidden or fully faded counts as absent, even if its view is still in the
        // tree.
        auto hud = ProgressHUD::HUDForView(*chat->view());
        if (!hud || hud->isHidden() || hud->alpha() == 0)
            return "";
        std::string out;
        // Label texts are joined depth first without separators, so tests search for a part of the
        // result. The function refers to itself by reference, which is fine as it is used only
        // within this call.
        std::function<void(const UIView&)> collect = [&](const UIView& v) {
            if (auto label = dynamic_cast<const UILabel*>(&v))
                out += label->text().empty() ? label->attributedText().string() : label->text();
            for (const auto& sub : v.subviews())
                collect(*sub);
        };
        collect(*hud);
        return out;
    }
    // A sheet may be presented by the conversation or by its navigation controller, so both are
    // asked, the conversation first.
    std::shared_ptr<UIViewController> presented() const {
        if (auto p = chat->presentedViewController())
            return p;
        return nav ? nav->presentedViewController() : nullptr;
    }

    // A stored voice of the chat with a real file of `seconds`.
    std::shared_ptr<ATMessageItem> storeVoice(std::int64_t chatId, std::int64_t time, bool mine, bool read,
                                              double seconds = 0.6) {
        auto m = std::make_shared<ATMessageItem>();
        m->guid = IDConversationNewGuid();
        m->chatId = chatId;
        m->msgTime = time;
        m->isMyMsg = mine;
        m->fromId = mine ? 1234 : chatId + 1;
        m->msgid = nextMsgid++;
        m->msgType = ATMessageItem::kTypeVoice;
        m->isRead = read;
        m->duration = seconds;
        // The .invalid domain is reserved and can't resolve, so the voice has to be played and
        // converted from the local file written below.
        m->fileurl = "http://files.invalid/" + m->guid + ".aac";
        const std::string path = sandbox.path("voice/" + m->guid + ".aac");
        std::error_code ec;
        // An error here is not checked on its own; it would show up in the write check further
        // down.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        PcmAudio pcm;
        pcm.sampleRate = 16000;
        // Each voice is a sine tone: 0.6 seconds at 16000 samples per second gives 9600 samples.
        // The pitch is one of seven steps from 220 to 460 Hz, chosen by nextMsgid, so neighbouring
        // voices differ in content and hash. The amplitude of 12000 fits into 16 bits.
        for (int i = 0; i < int(seconds * 16000); ++i)
            pcm.samples.push_back(std::int16_t(12000 * std::sin(2 * M_PI * (220 + 40 * (nextMsgid % 7)) * i / 16000)));
        EXPECT_TRUE(AACFileWriter::writeFile(path, pcm));
        // The path is set before the insert, so the stored record already points at the file when
        // the chat loads it.
        m->setFilepath(path);
        EXPECT_TRUE(ATMessageDBHelper::insertMessage(*m));
        return m;
    }
    // This is the object the list shows, not a fresh copy from the database; use
    // selectMessageWithGuid to check what was saved. The result is null if no row has the guid.
    std::shared_ptr<ATMessageItem> row(const std::string& guid) const {
        for (const auto& r : chat->messageArraySnapshot())
            if (r->guid == guid)
                return r;
        return nullptr;
    }
};
