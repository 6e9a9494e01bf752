// The screens of the real executable in its window on a virtual display, clicked where a person clicks: a code box
// itself after the phone field had the focus, Tab from the phone field to the code boxes, typing the code, opening
// the service chat, the face panel, a face picked and sent. What the member sent is read back from the member's
// own database when the app has ended. Skipped, with the reason, where Xvfb is not installed.
#include "AppWindowDriver.h"

#include "packages/orm/Database.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace appwindow;

struct AppWindowScreens : WindowTest {
    // The texts of the member's own messages in the member's database, oldest first.
    std::vector<std::string> sentTexts() {
        std::vector<std::string> texts;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.home())) {
            if (entry.path().filename() != "UserDB")
                continue;
            auto db = orm::Database::open(entry.path().string());
            if (!db->isOpen())
                continue;
            auto lock = db->lock();
            auto statement = db->prepare("SELECT content FROM MessageTable WHERE isMyMsg = 1 ORDER BY msgTime");
            if (!statement)
                continue;
            while (statement->step() == orm::Statement::Step::Row)
                texts.emplace_back(statement->columnText(0));
        }
        return texts;
    }
};

// The first launch up to the sign-in page: the introduction's pages, its enter button, consent, the message tab.
const std::string kToSignIn = "wait 0.5\n"
                              "drag 300 400 40 400\nwait 0.5\n"
                              "drag 300 400 40 400\nwait 0.5\n"
                              "drag 300 400 40 400\nwait 0.5\n"
                              "tap 187 726\nwait 0.3\n"
                              "tap 257 530\nwait 0.3\n"
                              "tap 187 752\nwait 1\n";

// The sign-in page's places (window points): the phone field, the code button, the third code box, the agreement.
const std::string kPhone = "100 277", kCodeButton = "302 276", kThirdCodeBox = "229 333", kAgreement = "37 430";

TEST_F(AppWindowScreens, AClickOnACodeBoxTakesTheCodeAndSignsIn) {
    const std::string shots = sandbox.home();
    const std::string script =
        writeScript(kToSignIn + "tap " + kPhone + "\ntype 13800000000\nwait 0.3\n" + "tap " + kCodeButton +
                    "\nwait 1\n" + "tap " + kAgreement + "\nwait 0.3\n" +
                    // The phone field has the focus again; only the click moves it on.
                    "tap " + kPhone + "\nwait 0.3\n" + "tap " + kThirdCodeBox + "\nwait 0.3\n" + "screenshot " + shots +
                    "/code-focused.png\n" + "type 1234\nwait 3\n" + "screenshot " + shots + "/signed-in.png\n");
    AppProcess app(display->name(), sandbox.home(), {"--script", script});
    ASSERT_EQ(app.wait(120), 0) << app.output();
    EXPECT_NE(app.output().find("账号登陆退出_登陆成功"), std::string::npos) << app.output();
    auto focused = readPNG(shots + "/code-focused.png"), signedIn = readPNG(shots + "/signed-in.png");
    ASSERT_TRUE(focused && signedIn);
}

TEST_F(AppWindowScreens, TabFromThePhoneFieldReachesTheCodeBoxes) {
    const std::string script = writeScript(kToSignIn + "tap " + kPhone + "\ntype 13800000000\nwait 0.3\n" + "tap " +
                                           kCodeButton + "\nwait 1\n" + "tap " + kAgreement + "\nwait 0.3\n" +
                                           // Back in the phone field, Tab moves on to the code boxes.
                                           "tap " + kPhone + "\nwait 0.3\nkey tab\nwait 0.2\ntype 1234\nwait 3\n");
    AppProcess app(display->name(), sandbox.home(), {"--script", script});
    ASSERT_EQ(app.wait(120), 0) << app.output();
    EXPECT_NE(app.output().find("账号登陆退出_登陆成功"), std::string::npos) << app.output();
}

// Signed in through the code box, the member picks a trade, opens the service chat from the message tab, opens the
// face panel, picks the first face of "全部表情" and sends it from the panel; then goes back to the chat list.
TEST_F(AppWindowScreens, AFacePickedInTheChatIsSentOnce) {
    const std::string shots = sandbox.home();
    const std::string script = writeScript(
        kToSignIn + "tap " + kPhone + "\ntype 13800000000\nwait 0.3\n" + "tap " + kCodeButton + "\nwait 1\n" + "tap " +
        kAgreement + "\nwait 0.3\n" + "tap " + kPhone + "\nwait 0.3\n" + "tap " + kThirdCodeBox +
        "\nwait 0.3\ntype 1234\nwait 3\n"
        // the trade and "下一步", then the message tab and the service chat
        "tap 66 260\nwait 0.5\ntap 187 741\nwait 2\n"
        "tap 187 752\nwait 3\ntap 187 323\nwait 2\n"
        // the face button, the first face of "全部表情", the panel's "发送"
        "tap 311 752\nwait 1\ntap 32 684\nwait 0.5\n"
        "screenshot " +
        shots + "/face-picked.png\n" + "tap 336 794\nwait 1.5\n" + "screenshot " + shots + "/face-sent.png\n" +
        // back to the chat list before the end
        "tap 17 66\nwait 1\n");
    AppProcess app(display->name(), sandbox.home(), {"--script", script});
    ASSERT_EQ(app.wait(180), 0) << app.output();
    ASSERT_TRUE(readPNG(shots + "/face-picked.png") && readPNG(shots + "/face-sent.png"));
    const auto sent = sentTexts();
    ASSERT_FALSE(sent.empty()) << app.output();
    EXPECT_EQ(sent.back(), "[微笑]");
    EXPECT_EQ(app.output().find("unsatisfiable constraint"), std::string::npos) << app.output();
}

} // namespace
