// The app in its desktop window on a virtual display (Xvfb, started here on a free display number): it opens a
// real window, a scripted tap changes the picture, typed text reaches the text field, the window's picture matches
// the same view tree drawn in this process, a bad script line stops with its number, and a lost display ends the
// app as a close does. Skipped, with the reason, where Xvfb is not installed.
#include "app/AppEntry/AppWindowSupport.h"
#include "host/HostCompositor.h"
#include "host/VirtualDisplay.h"

#include "foundation/RunLoop.h"
#include "support/TestSandbox.h"
#include "uikit/UIImage.h"
#include "uikit/UIKeyboard.h"
#include "uikit/UIScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

TEST_F(AppWindow, ScriptedFirstLaunchLeavesTheIntroductionAndTheConsentDialog) {
    const std::string shots = sandbox.home();
    // The introduction's four pages, its enter button, then the consent dialog's "同意" and the "消息" tab, which
    // asks for sign-in.
    const std::string script = writeScript("wait 0.5\n"
                                           "screenshot " +
                                           shots +
                                           "/introduction.png\n"
                                           "drag 300 400 40 400\nwait 0.5\n"
                                           "drag 300 400 40 400\nwait 0.5\n"
                                           "drag 300 400 40 400\nwait 0.5\n"
                                           "tap 187 726\nwait 0.3\n"
                                           "screenshot " +
                                           shots +
                                           "/privacy.png\n"
                                           "tap 257 530\nwait 0.3\n"
                                           "screenshot " +
                                           shots +
                                           "/home.png\n"
                                           "tap 187 752\nwait 1\n"
                                           "screenshot " +
                                           shots + "/sign-in.png\n");
    AppProcess app(display->name(), sandbox.home(), {"--script", script});
    ASSERT_EQ(app.wait(90), 0) << app.output();
    EXPECT_NE(app.output().find("host: window 375x812 pixels"), std::string::npos) << app.output();
    EXPECT_NE(app.output().find("Quillory ends"), std::string::npos) << app.output();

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
    EXPECT_GE(app.wait(30), 0) << "the app kept running without its display";
    EXPECT_NE(app.output().find("Quillory ends"), std::string::npos) << app.output();
}

} // namespace

// The walk-through: a member signs in with the fixtures' number and code, picks a trade and opens the message tab,
// which shows the service chat and the notice groups with the pictures the embedded service draws.
TEST_F(AppWindow, ASignedInMemberSeesTheServiceChatAndNoticeGroupsWithTheirPictures) {
    const std::string shot = sandbox.home() + "/message-tab.png";
    const std::string script = writeScript("wait 0.5\n"
                                           "drag 300 400 40 400\nwait 0.5\n"
                                           "drag 300 400 40 400\nwait 0.5\n"
                                           "drag 300 400 40 400\nwait 0.5\n"
                                           "tap 187 726\nwait 0.3\n"
                                           "tap 257 530\nwait 0.3\n"
                                           "tap 187 752\nwait 1\n"
                                           // the phone, the code it sends (the code field takes focus), consent
                                           "tap 100 277\ntype 13800000000\nwait 0.3\n"
                                           "tap 302 276\nwait 1\ntype 1234\nwait 0.5\n"
                                           "tap 37 430\nwait 0.3\n"
                                           "tap 187 482\nwait 3\n"
                                           // the account refresh approves the role (no role page), then the message
                                           // tab; a tap on the home tab's grid would open a page instead
                                           "wait 2\n"
                                           "tap 187 752\nwait 3\n"
                                           "screenshot " +
                                           shot + "\n");
    AppProcess app(display->name(), sandbox.home(), {"--script", script});
    ASSERT_EQ(app.wait(120), 0) << app.output();
    auto tab = readPNG(shot);
    ASSERT_TRUE(tab) << app.output();
    // Rows newest first: 活动通知, 平台客服, 系统通知; each avatar's colour left of its white character.
    const auto near = [&](int x, int y, std::uint32_t rgb) {
        const std::uint32_t pixel = tab->CGImage()->pixelRGBA(x, y) >> 8;
        for (int shift : {0, 8, 16}) {
            const int a = int((pixel >> shift) & 0xff), b = int((rgb >> shift) & 0xff);
            if (std::abs(a - b) > 12)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(near(21, 251, 0xF2545B)) << "活动通知's icon";
    EXPECT_TRUE(near(21, 323, 0x2F7CF6)) << "the service contact's avatar";
    EXPECT_TRUE(near(21, 395, 0x14A5A0)) << "系统通知's icon";
}
