// Two members in two app windows against one service program, and a member's second device: each member sees the
// other's name on the chat row, a picture one sends shows for the other and on the sender's second device (the file
// server makes the thumbnail the row asks for), and the member's own picture counts as no unread message there.
// And a voice message recorded where the machine has no sound card: the hold-to-talk panel hears the microphone file.
#include "AppWindowDriver.h"

#include "foundation/MD5.h"
#include "packages/webimage/SDImageCache.h"

#include <filesystem>

#include "uikit/drawing/UIScreen.h"

namespace {

using namespace appwindow;
using AppWindow = WindowTest;

constexpr std::uint32_t kChatBar = kConversationBar, kMicrophone = 0x666666, kWangAvatar = 0xF08C2E;

// Whether the app in `home` keeps the picture of `address` in its image cache (it was answered and decoded).
bool cachedPicture(const std::string& home, const std::string& address) {
    return std::filesystem::exists(home + "/Library/Caches/com.quillory.webimage/" +
                                   SDImageCache::cachedFileNameForKey(address));
}

const char* const kChatRow = "SELECT nickname, avatarUrl LIKE '%/avatars/' || ? || '.png', unReadCount FROM "
                             "ChatListTable WHERE groupId = 90002 AND categoryType = 0";

// The image cache's key of the row's thumbnail of the uploaded picture at `url` (the row writes the extension in
// lower case).
std::string thumbnailKey(const std::string& url) {
    std::string ext = url.substr(url.rfind('.') + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return url + "_960x960_40." + ext;
}

// The rows of `sql` on the database of a running app once there are any, polled for at most `seconds` (WAL lets a
// reader in while the app writes).
std::vector<std::string> waitForRows(const std::string& file, const std::string& sql, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto rows = queryRows(file, sql);
    while (rows.empty() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        rows = queryRows(file, sql);
    }
    return rows;
}

std::string chatRow(const std::string& home, const std::string& uid, const std::string& avatar) {
    std::string sql = kChatRow;
    sql.replace(sql.find('?'), 1, "'" + avatar + "'");
    auto rows = queryRows(home + "/Documents/" + uid + "/UserDB", sql);
    return rows.empty() ? std::string("no row") : rows.front();
}

TEST_F(AppWindow, TwoMembersSeeEachOthersNamesAndAPictureOneSendsAlsoOnASecondDevice) {
    ServiceProcess service(sandbox.path("service-output.txt"));
    ASSERT_TRUE(service.waitUntilListening(60)) << service.readAll();
    const std::string homeA = sandbox.path("member-a"), homeB = sandbox.path("member-b"),
                      homeA2 = sandbox.path("member-a-second");
    for (const auto& home : {homeA, homeB, homeA2})
        std::filesystem::create_directories(home);

    // 王师傅 opens the chat with 李师傅 and sends the first picture of the photo library.
    Script a(homeA);
    a.firstLaunchSignedInOnMessageTab("13800000000", "1234").shot("tab");
    a.tap(187, 467).waitColour(250, 66, kChatBar, kScreenLimit).shot("chat");
    // "+" (its panel's photo button), the photo picker (its pictures), the first picture (its yellow number), "发送":
    // the picture's row with its yellow top in the chat.
    a.waitFile(homeB + "/chat.png", 180)
        .tap(350, 752)
        .waitColour(56, 616, 0x555555, kScreenLimit)
        .tap(56, 616)
        .waitColour(240, 300, 0xEBE0C2, kScreenLimit);
    a.tap(47, 587).waitColour(78, 556, kButton, kScreenLimit).tap(321, 753);
    // Both stay signed in until the second device shows the chat's history: then each script, and its app, ends.
    const std::string secondDeviceChat = homeA2 + "/chat.png";
    a.waitColour(260, 250, kYellowBar, 60).shot("sent").waitFile(secondDeviceChat, 240);
    // 李师傅 has the chat open when it comes (王师傅 sends once its picture is written): the chat's row with 王师傅's
    // orange avatar, the conversation's bar at the left edge and the history's row with the own blue avatar.
    Script b(homeB);
    b.firstLaunchSignedInOnMessageTab("13900000000", "5678").waitColour(21, 395, kWangAvatar, kScreenLimit).shot("tab");
    b.tap(187, 395).waitColour(10, 66, kChatBar, kScreenLimit).waitColour(335, 164, 0x6C8EF0, kScreenLimit);
    b.shot("chat");
    b.waitColour(120, 288, kYellowBar, 120).shot("received").tap(18, 66).messageListShown().shot("list");
    b.waitFile(secondDeviceChat, 240);

    AppProcess appA(display->name(), homeA, {"--script", a.write(homeA + "/steps.txt")}, service.serviceEnv());
    AppProcess appB(display->name(), homeB, {"--script", b.write(homeB + "/steps.txt")}, service.serviceEnv());
    ASSERT_TRUE(appA.waitForOutput("sent.png", 240)) << appA.output();
    // The upload answered: the picture's row has its address.
    const std::string picture = "SELECT fileurl FROM MessageTable WHERE chatId = 90002 AND msgType = 3";
    const std::string uploaded = picture + " AND fileurl != ''";
    const auto sent = waitForRows(homeA + "/Documents/10001/UserDB", uploaded, kScreenLimit);
    ASSERT_EQ(sent.size(), 1u) << appA.output();
    const std::string url = sent.front();
    // 王师傅's second device signs in after the picture went; the trade chosen on the first is not asked again.
    Script a2(homeA2);
    a2.firstLaunchToHome()
        .messageTabToSignIn()
        .signInWithCode("13800000000", "1234")
        .homeTabShown()
        .messageTab()
        .shot("tab");
    // The chat with the picture is the newest row now (李师傅's blue avatar); its synced history's picture row has
    // its thumbnail once the image cache holds it.
    a2.waitColour(21, 251, 0x6C8EF0, kScreenLimit)
        .tap(187, 251)
        .waitColour(250, 66, kChatBar, kScreenLimit)
        .waitFile(homeA2 + "/Library/Caches/com.quillory.webimage/" +
                      SDImageCache::cachedFileNameForKey(thumbnailKey(url)),
                  kScreenLimit)
        .shot("chat");
    AppProcess appA2(display->name(), homeA2, {"--script", a2.write(homeA2 + "/steps.txt")}, service.serviceEnv());
    ASSERT_TRUE(appB.waitForOutput("list.png", 240)) << appB.output();
    ASSERT_EQ(appA2.wait(240), 0) << appA2.output();
    ASSERT_EQ(appA.wait(60), 0) << appA.output();
    ASSERT_EQ(appB.wait(60), 0) << appB.output();

    // Each sees the other on the chat row; the second device counts the own picture as read.
    EXPECT_EQ(chatRow(homeA, "10001", "li"), "李师傅|1|0");
    EXPECT_EQ(chatRow(homeB, "10002", "wang"), "王师傅|1|0");
    EXPECT_EQ(chatRow(homeA2, "10001", "li"), "李师傅|1|0");

    EXPECT_EQ(queryRows(homeA + "/Documents/10001/UserDB", picture), sent);
    EXPECT_EQ(queryRows(homeB + "/Documents/10002/UserDB", picture), sent);
    EXPECT_EQ(queryRows(homeA2 + "/Documents/10001/UserDB", picture), sent);
    EXPECT_TRUE(cachedPicture(homeB, thumbnailKey(url))) << "李师傅's row got no thumbnail of " << url;
    EXPECT_TRUE(cachedPicture(homeA2, thumbnailKey(url))) << "the second device got no thumbnail";

    auto chat = readPNG(b.path("chat")), received = readPNG(b.path("received"));
    ASSERT_TRUE(chat && received);
    const int top = int(UIScreen::mainScreen().safeAreaInsets().top);
    EXPECT_GT(differingPixels(*chat, *received, top, 720), 5000) << "the picture did not show for 李师傅";
}

// On a machine without a sound card (an SDL driver that does not exist stands for one), a voice is held down on the
// hold-to-talk panel, recorded from the microphone file, sent and answered; a tap on the rows closes the panel.
TEST_F(AppWindow, AVoiceRecordedWithoutASoundCardIsSentAndPlays) {
    Script s = script();
    s.firstLaunchSignedInOnMessageTab().openServiceChat();
    // The input bar's voice button opens the hold-to-talk panel (its grey microphone).
    s.tap(24, 751).waitColour(187, 670, kMicrophone, kScreenLimit).shot("panel");
    // Held for 3.5 s; the own green bubble comes (the service's answer below it moves it up to this place).
    s.longpress(187, 690, 3.5).waitColour(262, 427, 0x9EEA6A, 30).shot("sent");
    // A tap on the own voice row closes the panel: the conversation's grey where the microphone was.
    s.tap(285, 427).waitColour(187, 700, kChatBar, kScreenLimit).shot("played");
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.path("steps.txt"))},
                   {{"QUILLORY_AUDIO_DRIVER", "no-such-driver"}});
    ASSERT_EQ(app.wait(180), 0) << app.output();

    const auto voices = queryRows(sandbox.home() + "/Documents/10001/UserDB",
                                  "SELECT status, duration >= 2, fileurl != '', msgid > 0 FROM MessageTable "
                                  "WHERE isMyMsg = 1 AND chatId = 90001 AND msgType = 5");
    EXPECT_EQ(voices, (std::vector<std::string>{"0|1|1|1"})) << app.output();
    auto panel = readPNG(s.path("panel")), sent = readPNG(s.path("sent"));
    ASSERT_TRUE(panel && sent);
    const int top = int(UIScreen::mainScreen().safeAreaInsets().top);
    EXPECT_GT(differingPixels(*panel, *sent, top, 500), 1000) << "no voice row appeared";
}

} // namespace
