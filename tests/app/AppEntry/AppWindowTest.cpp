// The app in its desktop window on a virtual display (Xvfb, started here on a free display number): it opens a
// real window, a scripted tap changes the picture, typed text reaches the text field, the window's picture matches
// the same view tree drawn in this process, a bad script line stops with its number, and a lost display ends the
// app as a close does. Skipped, with the reason, where Xvfb is not installed.
#include "AppWindowDriver.h"

#include "Classes/Manager/Database/ATAccountDBHelper.h"
#include "foundation/Keychain.h"

#include <filesystem>

#include "uikit/drawing/UIScreen.h"

namespace {

using namespace appwindow;
using AppWindow = WindowTest;

// The own green bubble; the "+" panel's dark icons; the photo library's first picture; the review page's green
// knob of its text size slider.
constexpr std::uint32_t kOwnBubble = 0x9EEA6A, kPanelIcon = 0x555555, kFirstPhoto = 0xEBE0C2, kReviewKnob = 0x07C160;
// The notice list's red picture; the file page's blue button.
constexpr std::uint32_t kNoticeRed = 0xF2545B, kFileButton = 0x18B4ED;
// The camera's grey ring round its record button; 王师傅's orange avatar, 李师傅's blue one.
constexpr std::uint32_t kRecordRing = 0xD9D4D1, kOwnAvatar = 0xF08C2E, kLiAvatar = 0x6C8EF0;

TEST_F(AppWindow, ScriptedFirstLaunchLeavesTheIntroductionAndTheConsentDialog) {
    const std::string shots = sandbox.home();
    // A colour the window never shows holds the script only for its time, and the run then fails saying what it
    // waited for and saw.
    Script s = script();
    s.waitColour(1, 1, 0x010203, 0.5);
    // The introduction's four pages (each one's dot darkens), its enter button, then the consent dialog's "同意"
    // and the "消息" tab, which asks for sign-in.
    s.waitColour(163, 768, kActiveDot, kScreenLimit).shot("introduction");
    for (int page = 1; page < 4; ++page)
        s.drag(300, 400, 40, 400).waitColour(163 + 16 * page, 768, kActiveDot, kScreenLimit);
    s.waitColour(187, 726, kButton, kScreenLimit).tap(187, 726).waitColour(257, 530, kButton, kScreenLimit);
    s.shot("privacy").tap(257, 530).homeTabShown().shot("home");
    s.tap(187, 752).signInPageShown().shot("sign-in");
    const std::string script = s.write(sandbox.path("steps.txt"));
    AppProcess app(display->name(), sandbox.home(), {"--script", script});
    ASSERT_EQ(app.wait(90), 3) << app.output();
    EXPECT_NE(app.output().find("host: window 375x812 pixels"), std::string::npos) << app.output();
    EXPECT_NE(app.output().find("Quillory ends"), std::string::npos) << app.output();
    EXPECT_NE(app.output().find("the colour of script line 1 did not show in time: waited for 1 2 3 at 1 1, saw "),
              std::string::npos)
        << app.output();
    const std::size_t inVain = app.output().find("in time: waited for");
    EXPECT_EQ(app.output().find("in time: waited for", inVain + 1), std::string::npos)
        << "a later step waited in vain too\n"
        << app.output();

    auto introduction = readPNG(shots + "/introduction.png"), privacy = readPNG(shots + "/privacy.png"),
         home = readPNG(shots + "/home.png"), signIn = readPNG(shots + "/sign-in.png");
    ASSERT_TRUE(introduction && privacy && home && signIn);
    const int statusBar = int(UIScreen::mainScreen().safeAreaInsets().top);
    EXPECT_GT(differingPixels(*introduction, *privacy, statusBar, 812), 1000) << "the introduction stayed";
    EXPECT_GT(differingPixels(*privacy, *home, statusBar, 812), 1000) << "the consent dialog stayed";
    EXPECT_GT(differingPixels(*home, *signIn, statusBar, 812), 1000) << "the gated tab opened no sign-in";
}

TEST_F(AppWindow, BadScriptLineAndLostDisplay) {
    AppProcess bad(display->name(), sandbox.home(), {"--script", writeScript("tap 1 2\nwait soon\n")});
    EXPECT_EQ(bad.wait(60), 2);
    EXPECT_NE(bad.output().find("steps.txt:2: wait takes SECONDS"), std::string::npos) << bad.output();

    AppProcess app(display->name(), sandbox.home(), {});
    ASSERT_TRUE(app.waitForOutput("host: window", 60)) << app.output();
    display->stop();
    // The host's loop notices the loss at its next pass and the app ends as a close ends it; the process then ends
    // after the sanitizer's leak check, which scans the whole heap and takes many seconds on a loaded machine.
    EXPECT_TRUE(app.waitForOutput("Quillory ends", 30)) << "the app kept running without its display\n" << app.output();
    EXPECT_EQ(app.wait(60), 1) << "the process did not end with the lost display's code\n" << app.output();
    EXPECT_NE(app.output().find("host: the display was lost"), std::string::npos) << app.output();
    // The embedded service's threads stop at that end, before exit destroys the objects they use (an exit from
    // inside Xlib let them parse requests with the HTTP library's freed tables).
    EXPECT_EQ(app.output().find("ERROR: AddressSanitizer"), std::string::npos) << app.output();
}

// The walk-through: a member signs in with the fixtures' number and code, picks a trade and opens the message tab,
// which shows the service chat and the notice groups with the pictures the embedded service draws.
TEST_F(AppWindow, ASignedInMemberSeesTheServiceChatAndNoticeGroupsWithTheirPictures) {
    Script s = script();
    // The rows' pictures come after the list: each is waited for.
    s.firstLaunchSignedInOnMessageTab()
        .waitColour(21, 251, 0xF2545B, kScreenLimit)
        .waitColour(21, 323, kServiceAvatar, kScreenLimit)
        .waitColour(21, 395, 0x14A5A0, kScreenLimit)
        .shot("message-tab");
    const std::string shot = s.path("message-tab");
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.path("steps.txt"))});
    ASSERT_EQ(app.wait(120), 0) << app.output();
    auto tab = readPNG(shot);
    ASSERT_TRUE(tab) << app.output();
    // Rows newest first: 活动通知, 平台客服, 系统通知; each avatar's colour left of its white character.
    EXPECT_TRUE(pixelNear(*tab, 21, 251, 0xF2545B)) << "活动通知's icon";
    EXPECT_TRUE(pixelNear(*tab, 21, 323, 0x2F7CF6)) << "the service contact's avatar";
    EXPECT_TRUE(pixelNear(*tab, 21, 395, 0x14A5A0)) << "系统通知's icon";
}

// A member's conversation as a person uses it: the chat row opens the conversation, typed text is sent and the
// scripted peer answers, a double tap on a text row opens the review page and a tap on it comes back, a sample
// picture picked in the plus panel's photo picker uploads to the embedded service and is delivered, a tap on the picture opens the
// media browser's page. Then SIGTERM with the conversation open ends the app cleanly: exit code 0, the user
// defaults and the member's database written.
TEST_F(AppWindow, ConversationTextReviewPictureAndQuitWithTheConversationOpen) {
    Script steps = script();
    steps.firstLaunchSignedInOnMessageTab();
    steps.openServiceChat().shot("chat");
    // A double tap on a text row of the history opens its review page (the green knob of its text size slider); a
    // tap closes it again: the avatar's blue where the page was white.
    steps.line("doubletap 160 456").waitColour(134, 755, kReviewKnob, kScreenLimit).shot("review");
    steps.tap(187, 200).waitColour(12, 672, kServiceAvatar, kScreenLimit).shot("back");
    // Sent over the keyboard: the own green bubble, and the answer's avatar below it once the rows have scrolled to
    // it (a tap while they still scroll did not close the keyboard). A tap on the rows then closes the keyboard and
    // the two come down with it (the bubble's bottom edge is green once they are at rest).
    steps.focusConversationInput().type("下午三点到").key("return");
    steps.waitColour(222, 332, kOwnBubble, kScreenLimit).waitColour(20, 400, kServiceAvatar, kScreenLimit);
    steps.tap(187, 400).waitColour(222, 650, kOwnBubble, kScreenLimit);
    steps.waitColour(20, 700, kServiceAvatar, kScreenLimit).shot("sent");
    // "+" (its panel's photo button), the picker's first picture (its yellow number), "发送": the picture row with
    // its yellow top, pushed up by the answer that follows the upload's answer.
    steps.tap(350, 752).waitColour(56, 616, kPanelIcon, kScreenLimit).tap(56, 616);
    steps.waitColour(240, 300, kFirstPhoto, kScreenLimit).shot("picker");
    steps.tap(47, 587).waitColour(78, 556, kButton, kScreenLimit).tap(321, 753);
    steps.waitColour(250, 165, kYellowBar, kScreenLimit).waitColour(20, 470, kServiceAvatar, kScreenLimit);
    steps.shot("delivered");
    // The media browser's black page with the picture grown to its place (its top left corner), shown once its push
    // has ended (a tap before then does not go back), and back.
    steps.tap(220, 300).waitColour(10, 100, 0x000000, kScreenLimit).waitColour(80, 170, kYellowBar, kScreenLimit);
    steps.waitLog("media browser: shown", kScreenLimit).shot("browser");
    steps.tap(18, 66).waitColour(250, 66, kConversationBar, kScreenLimit).shot("conversation").holdUntilSignalled();
    AppProcess app(display->name(), sandbox.home(), {"--script", steps.write(sandbox.path("steps.txt"))});
    ASSERT_TRUE(app.waitForOutput("conversation.png", 240)) << app.output();
    app.signal(SIGTERM);
    ASSERT_EQ(app.wait(60), 0) << app.output();
    EXPECT_NE(app.output().find("Quillory ends"), std::string::npos);
    EXPECT_EQ(app.output().find("ERROR: AddressSanitizer"), std::string::npos) << app.output();

    auto chat = readPNG(steps.path("chat")), sent = readPNG(steps.path("sent")), review = readPNG(steps.path("review")),
         back = readPNG(steps.path("back")), delivered = readPNG(steps.path("delivered")),
         browser = readPNG(steps.path("browser")), conversation = readPNG(steps.path("conversation"));
    ASSERT_TRUE(chat && sent && review && back && delivered && browser && conversation) << app.output();
    const int top = int(UIScreen::mainScreen().safeAreaInsets().top);
    EXPECT_GT(differingPixels(*chat, *sent, top, 720), 1000) << "the sent text and the answer did not show";
    EXPECT_GT(differingPixels(*sent, *review, top, 812), 20000) << "the double tap opened no review page";
    EXPECT_GT(differingPixels(*review, *back, top, 812), 20000) << "the review page did not close";
    EXPECT_GT(differingPixels(*delivered, *browser, top, 812), 20000) << "the picture opened nothing";
    EXPECT_GT(differingPixels(*browser, *conversation, top, 812), 20000) << "back did not leave the browser";

    // What the app left: the consent in the user defaults, the text and the picture sent with a server id, the
    // picture with its uploaded address.
    EXPECT_NE(readFile(sandbox.home() + "/Library/Preferences/com.morvane.quillory.json")
                  .find("ATUserDefaultsOfPrivacyGuideAgree"),
              std::string::npos);
    const auto own = queryRows(sandbox.home() + "/Documents/10001/UserDB",
                               "SELECT msgType, status, msgid > 0, fileurl != '' FROM MessageTable "
                               "WHERE isMyMsg = 1 AND chatId = 90001 AND guid NOT LIKE 'walk-%' ORDER BY msgTime");
    EXPECT_EQ(own, (std::vector<std::string>{"0|0|1|0", "3|0|1|1"})) << app.output();
}

// A member under review signs out from the review page ("退出登录") and another member signs in on the same
// device: the sign-in page comes by itself, the new member's chats show, the first member's token is gone.
TEST_F(AppWindow, SignOutFromTheReviewPageAndSignInAsAnotherMember) {
    Script steps = script();
    steps.firstLaunchToHome();
    // Signed in, the member lands on the home tab; the message tab shows the review page (its "退出登录").
    steps.messageTabToSignIn().signInWithCode("13700000000", "2468").homeTabShown();
    steps.tap(187, 752).waitColour(187, 527, kButton, kScreenLimit).shot("review");
    steps.tap(187, 527).signInPageShown().shot("signed-out");
    // The second member's service chat row (its blue avatar) in the message tab.
    steps.signInWithCode("13800000000", "1234").pickFirstTrade().messageTab();
    steps.waitColour(21, 323, 0x2F7CF6, kScreenLimit).shot("message-tab");
    AppProcess app(display->name(), sandbox.home(), {"--script", steps.write(sandbox.path("steps.txt"))});
    ASSERT_EQ(app.wait(180), 0) << app.output();

    auto review = readPNG(steps.path("review")), signedOut = readPNG(steps.path("signed-out")),
         tab = readPNG(steps.path("message-tab"));
    ASSERT_TRUE(review && signedOut && tab) << app.output();
    const int top = int(UIScreen::mainScreen().safeAreaInsets().top);
    EXPECT_GT(differingPixels(*review, *signedOut, top, 812), 5000) << "the review page stayed";
    // The sign-in page's yellow code button is up without another tap.
    EXPECT_TRUE(pixelNear(*signedOut, 302, 276, 0xFFC700, 40)) << "no sign-in page after the sign-out";
    EXPECT_TRUE(pixelNear(*tab, 21, 323, 0x2F7CF6)) << "the second member's service chat is missing";

    // The app's sandbox is this test's: its keychain file is read as the next launch would.
    Keychain::shared().resetForTesting();
    EXPECT_FALSE(Keychain::shared().password(ATAccountDBHelper::keychainService(), "10003"))
        << "the first member's token stayed";
    EXPECT_EQ(Keychain::shared().password(ATAccountDBHelper::keychainService(), "10001"), "fake-session-10001");
    EXPECT_EQ(queryRows(sandbox.home() + "/Documents/CommonDB", "SELECT uid, isLogin FROM AccountTable ORDER BY uid"),
              (std::vector<std::string>{"10001|1", "10003|0"}));
}

// Two app windows against one service program are two members chatting live: 王师傅 and 李师傅 each sign in as
// themselves, open their shared chat, and what one sends shows in the other's open conversation.
TEST_F(AppWindow, TwoWindowsAreTwoMembersChattingLive) {
    ServiceProcess service(sandbox.path("service-output.txt"));
    ASSERT_TRUE(service.waitUntilListening(60)) << service.readAll();
    const std::string homeA = sandbox.path("member-a"), homeB = sandbox.path("member-b");
    std::filesystem::create_directories(homeA);
    std::filesystem::create_directories(homeB);

    // Each opens the chat (the history's first row: 李师傅's blue avatar, on the left for 王师傅, on the right for
    // 李师傅). 王师傅 sends once 李师傅's conversation is open (its picture written), and then sees the answer's
    // avatar below the own green bubble; 李师傅 sees 王师傅's orange avatar come, answers, and is done once 王师傅
    // has the answer (so the service has stored it).
    Script a(homeA), b(homeB);
    a.firstLaunchSignedInOnMessageTab("13800000000", "1234");
    a.tap(187, 467).waitColour(10, 66, kConversationBar, kScreenLimit).waitColour(16, 164, kLiAvatar, kScreenLimit);
    a.shot("chat").waitFile(b.path("chat"), 180);
    a.focusConversationInput().type("李师傅，明天九点店门口见").key("return");
    a.waitColour(300, 296, kOwnBubble, kScreenLimit)
        .waitColour(16, 356, kLiAvatar, 120)
        .shot("after")
        .holdUntilSignalled();
    b.firstLaunchSignedInOnMessageTab("13900000000", "5678");
    b.tap(187, 395).waitColour(10, 66, kConversationBar, kScreenLimit).waitColour(335, 164, kLiAvatar, kScreenLimit);
    b.shot("chat").waitColour(16, 296, kOwnAvatar, 180).shot("received");
    b.focusConversationInput().type("好的，九点见").key("return").waitColour(300, 356, kOwnBubble, kScreenLimit);
    b.waitFile(a.path("after"), 120).shot("after").holdUntilSignalled();

    AppProcess appA(display->name(), homeA, {"--script", a.write(homeA + "/steps.txt")}, service.serviceEnv());
    AppProcess appB(display->name(), homeB, {"--script", b.write(homeB + "/steps.txt")}, service.serviceEnv());
    ASSERT_TRUE(appA.waitForOutput("after.png", 240)) << appA.output();
    ASSERT_TRUE(appB.waitForOutput("after.png", 60)) << appB.output();
    // Ctrl-C ends one, SIGTERM the other, each with its conversation open.
    appA.signal(SIGINT);
    appB.signal(SIGTERM);
    ASSERT_EQ(appA.wait(60), 0) << appA.output();
    ASSERT_EQ(appB.wait(60), 0) << appB.output();

    auto bChat = readPNG(b.path("chat")), bReceived = readPNG(b.path("received"));
    ASSERT_TRUE(bChat && bReceived);
    const int top = int(UIScreen::mainScreen().safeAreaInsets().top);
    EXPECT_GT(differingPixels(*bChat, *bReceived, top, 720), 1000) << "王师傅's message did not show live";

    const std::string chat = "SELECT content, isMyMsg FROM MessageTable WHERE chatId = 90002 AND guid NOT LIKE "
                             "'walk-%' ORDER BY msgid";
    const std::vector<std::string> expectedA{"李师傅，明天九点店门口见|1", "好的，九点见|0"};
    const std::vector<std::string> expectedB{"李师傅，明天九点店门口见|0", "好的，九点见|1"};
    EXPECT_EQ(queryRows(homeA + "/Documents/10001/UserDB", chat), expectedA);
    EXPECT_EQ(queryRows(homeB + "/Documents/10002/UserDB", chat), expectedB);
}

// Every row kind opens its page where a person taps it: a notice group row its notice list, a template's link its
// page (here the home tab), and in the conversation the file row the file page, a link the web page, a voice row's
// double tap the player page. The script's end with the player page over the conversation ends the app cleanly.
TEST_F(AppWindow, EachRowKindOpensItsPage) {
    Script steps = script();
    steps.firstLaunchSignedInOnMessageTab().shot("tab");
    // 活动通知's list: its red picture reaches the left once the push has ended. Its "立即参与" leads home.
    steps.tap(187, 251).waitColour(22, 380, kNoticeRed, kScreenLimit).shot("notices");
    steps.tap(187, 587).homeTabShown().shot("linked");
    // The two conversation shots are compared: each waits for a still screen, so neither catches a push, a pop or
    // a row's picture midway.
    steps.tap(187, 752).messageListShown().openServiceChat().waitStill().shot("chat");
    // The file page's blue "在线预览"; the web page's white at the left edge. Back, the conversation's grey comes
    // to the right edge last.
    steps.tap(150, 598).waitColour(5, 400, 0xFFFFFF, kScreenLimit).waitColour(100, 480, kFileButton, kScreenLimit);
    steps.shot("file").tap(18, 66).waitColour(370, 400, kConversationBar, kScreenLimit);
    steps.tap(215, 668).waitColour(5, 400, 0xFFFFFF, kScreenLimit).shot("web");
    steps.tap(18, 66).waitColour(370, 400, kConversationBar, kScreenLimit).waitStill().shot("chat-again");
    // The voice player's yellow button.
    steps.line("doubletap 112 529").waitColour(30, 587, kYellowBar, kScreenLimit).shot("voice");
    AppProcess app(display->name(), sandbox.home(), {"--script", steps.write(sandbox.path("steps.txt"))});
    ASSERT_EQ(app.wait(180), 0) << app.output();

    const int top = int(UIScreen::mainScreen().safeAreaInsets().top);
    const std::pair<const char*, const char*> changes[] = {
        {"tab", "notices"}, {"notices", "linked"}, {"chat", "file"}, {"chat", "web"}, {"chat-again", "voice"}};
    for (const auto& [before, after] : changes) {
        SCOPED_TRACE(std::string(before) + " -> " + after);
        auto a = readPNG(steps.path(before)), b = readPNG(steps.path(after));
        ASSERT_TRUE(a && b) << app.output();
        EXPECT_GT(differingPixels(*a, *b, top, 812), 20000) << "the tap opened nothing";
    }
    auto chat = readPNG(steps.path("chat")), again = readPNG(steps.path("chat-again"));
    ASSERT_TRUE(chat && again);
    EXPECT_LT(differingPixels(*chat, *again, top, 720), 3000) << "back did not return to the conversation";
}

} // namespace

// 拍摄 in the plus panel of a conversation opens the camera page over the file camera: the live picture fills the
// screen behind the round record button.
TEST_F(AppWindow, TheCameraEntryOfAConversationShowsTheLivePictureOfTheFileCamera) {
    Script s = script();
    // the service chat, its plus button, 拍摄; then the camera's back button and back to the chat list
    s.firstLaunchSignedInOnMessageTab().openServiceChat().tap(351, 752).waitColour(144, 615, kPanelIcon, kScreenLimit);
    s.tap(144, 615).waitColour(217, 725, kRecordRing, kScreenLimit).waitLog("camera preview: first picture", 30);
    s.shot("camera");
    s.tap(76, 725).waitColour(10, 66, kConversationBar, kScreenLimit).tap(18, 66).messageListShown();
    const std::string shot = s.path("camera");
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.path("steps.txt"))});
    ASSERT_EQ(app.wait(150), 0) << app.output();
    auto page = readPNG(shot);
    ASSERT_TRUE(page) << app.output();
    const auto rgb = [&](int x, int y) { return page->CGImage()->pixelRGBA(x, y) >> 8; };
    const auto channel = [](std::uint32_t c, int shift) { return int((c >> shift) & 0xff); };
    // The record button's grey disc (#d9d4d1) around its white centre, 50 pt above the bottom.
    const auto button = rgb(187 + 30, 725);
    EXPECT_NEAR(channel(button, 16), 0xd9, 12);
    EXPECT_NEAR(channel(button, 8), 0xd4, 12);
    EXPECT_NEAR(channel(button, 0), 0xd1, 12);
    // Above it the camera's picture: coloured, where the conversation was white and grey.
    const auto picture = rgb(100, 300);
    EXPECT_GT(
        std::abs(channel(picture, 16) - channel(picture, 8)) + std::abs(channel(picture, 8) - channel(picture, 0)), 40)
        << "the file camera's picture shows";
}

// A short video recorded with 拍摄 and sent: its row shows the recording's own frame at once, taken from the file
// on the device, not the grey frame of a thumbnail the image service does not have yet.
TEST_F(AppWindow, ARecordedVideoRowShowsItsOwnFrame) {
    Script s = script();
    // the service chat, its plus button, 拍摄; hold the record button, then the preview's confirm button
    s.firstLaunchSignedInOnMessageTab().openServiceChat().tap(351, 752).waitColour(144, 615, kPanelIcon, kScreenLimit);
    s.tap(144, 615).waitColour(217, 725, kRecordRing, kScreenLimit).waitLog("camera preview: first picture", 30);
    // Held for 4 s; the preview's white confirm button. Sent, the own row's orange avatar stands above the answer's.
    s.longpress(187, 724, 4).waitColour(280, 705, 0xFFFFFF, kScreenLimit).tap(299, 724);
    s.waitColour(335, 210, kOwnAvatar, kScreenLimit).waitColour(20, 487, kServiceAvatar, kScreenLimit).shot("sent");
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.path("steps.txt"))});
    ASSERT_EQ(app.wait(200), 0) << app.output();
    EXPECT_EQ(app.output().find("ERROR: AddressSanitizer"), std::string::npos) << app.output();
    auto chat = readPNG(s.path("sent"));
    ASSERT_TRUE(chat) << app.output();
    // The own video row stands on the right, above the answer; its frame holds the file camera's colours where an
    // empty row would be #DEDFE1 all over.
    int coloured = 0, grey = 0;
    for (int y = 200; y < 440; y += 4)
        for (int x = 200; x < 310; x += 4) {
            coloured += !pixelNear(*chat, x, y, 0xDEDFE1, 10) && !pixelNear(*chat, x, y, 0xF6F6F6, 10) &&
                        !pixelNear(*chat, x, y, 0xFFFFFF, 10);
            grey += pixelNear(*chat, x, y, 0xDEDFE1, 10);
        }
    EXPECT_GT(coloured, 600) << "the row shows the recording's frame";
    EXPECT_LT(grey, 200) << "the row is the empty thumbnail frame";
}
