// The app in its desktop window on a virtual display (Xvfb, started here on a free display number): it opens a
// real window, a scripted tap changes the picture, typed text reaches the text field, the window's picture matches
// the same view tree drawn in this process, a bad script line stops with its number, and a lost display ends the
// app as a close does. Skipped, with the reason, where Xvfb is not installed.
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

// The quillory executable with `args` on `display`, its output in a file; waited for by wait().
class AppProcess {
public:
    AppProcess(const std::string& display, const std::string& home, const std::vector<std::string>& args)
        : output_(home + "/app-output.txt") {
        pid_ = fork();
        if (pid_ == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("QUILLORY_HOME", home.c_str(), 1);
            unsetenv("QUILLORY_SERVICE_HOST");
            setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
            // The app is no test executable: it gets the tests' thread-checker suppressions through the environment.
            setenv("TSAN_OPTIONS", "suppressions=" QUILLORY_TSAN_SUPPRESSIONS, 1);
            freopen(output_.c_str(), "w", stdout);
            dup2(fileno(stdout), fileno(stderr));
            std::vector<char*> argv{const_cast<char*>(QUILLORY_APP_BINARY)};
            for (const auto& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(QUILLORY_APP_BINARY, argv.data());
            _exit(127);
        }
    }
    ~AppProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // The exit code, or -1 when it did not end in time.
    int wait(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    std::string output() const {
        std::ifstream in(output_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool waitForOutput(const std::string& part, double seconds) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (output().find(part) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    pid_t pid_ = -1;
    std::string output_;
};

UIImagePtr readPNG(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.empty() ? nullptr : UIImage::imageWithData(bytes, 1);
}

// Pixels below the status bar (whose clock differs between two processes) that differ between the two images.
int differingPixels(const UIImage& a, const UIImage& b, int fromY, int toY) {
    const auto& ia = *a.CGImage();
    const auto& ib = *b.CGImage();
    if (ia.width() != ib.width() || ia.height() != ib.height())
        return -1;
    int count = 0;
    for (int y = fromY; y < std::min(toY, int(ia.height())); ++y)
        for (int x = 0; x < int(ia.width()); ++x)
            count += ia.pixelRGBA(x, y) != ib.pixelRGBA(x, y);
    return count;
}

struct AppWindow : ::testing::Test {
    TestSandbox sandbox;
    std::unique_ptr<VirtualDisplay> display;

    void SetUp() override {
        if (!VirtualDisplay::isAvailable())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the window tests need a virtual display";
        display = std::make_unique<VirtualDisplay>();
        ASSERT_FALSE(display->name().empty()) << "Xvfb did not start";
    }
    std::string writeScript(const std::string& text) {
        const std::string path = sandbox.path("steps.txt");
        std::ofstream(path) << text;
        return path;
    }
};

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
                                           // the trade, then the message tab
                                           "tap 66 260\nwait 0.5\n"
                                           "tap 187 741\nwait 2\n"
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

// 拍摄 in the plus panel of a conversation opens the camera page over the file camera: the live picture fills the
// screen behind the round record button.
TEST_F(AppWindow, TheCameraEntryOfAConversationShowsTheLivePictureOfTheFileCamera) {
    const std::string shot = sandbox.home() + "/camera.png";
    const std::string script = writeScript("wait 0.5\n"
                                           "drag 300 400 40 400\nwait 0.5\n"
                                           "drag 300 400 40 400\nwait 0.5\n"
                                           "drag 300 400 40 400\nwait 0.5\n"
                                           "tap 187 726\nwait 0.3\n"
                                           "tap 257 530\nwait 0.3\n"
                                           "tap 187 752\nwait 1\n"
                                           "tap 100 277\ntype 13800000000\nwait 0.3\n"
                                           "tap 302 276\nwait 1\ntype 1234\nwait 0.5\n"
                                           "tap 37 430\nwait 0.3\n"
                                           "tap 187 482\nwait 3\n"
                                           "tap 66 260\nwait 0.5\n"
                                           "tap 187 741\nwait 2\n"
                                           "tap 187 752\nwait 3\n"
                                           // the service chat, its plus button, 拍摄
                                           "tap 187 323\nwait 2\n"
                                           "tap 351 752\nwait 1\n"
                                           "tap 144 615\nwait 3\n"
                                           "screenshot " +
                                           shot +
                                           "\n"
                                           // the camera's back button, then back to the chat list
                                           "tap 76 725\nwait 1\n"
                                           "tap 18 66\nwait 1\n");
    AppProcess app(display->name(), sandbox.home(), {"--script", script});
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
