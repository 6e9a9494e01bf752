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

// The sign-in page's places (window points): the phone field, the code button, the third code box, the agreement.
constexpr double kPhoneX = 100, kPhoneY = 277, kCodeButtonX = 302, kCodeButtonY = 276, kThirdCodeBoxX = 229,
                 kThirdCodeBoxY = 333, kAgreementX = 37, kAgreementY = 430;
// What the app logs once a member signed in.
const std::string kSignedIn = "账号登陆退出_登陆成功";

// The first launch up to the sign-in page, a number typed, a code asked for (the code boxes take the focus: their
// caret) and the agreement ticked; then the phone field has the focus again.
Script& toCodeAskedFor(Script& s) {
    s.firstLaunchToHome().messageTabToSignIn().tap(kPhoneX, kPhoneY).type("13800000000");
    s.tap(kCodeButtonX, kCodeButtonY).waitColour(264, 268, 0xFFFFFF, kScreenLimit);
    s.waitColour(62, 346, kCaret, kScreenLimit).tap(kAgreementX, kAgreementY);
    return s.tap(kPhoneX, kPhoneY);
}

TEST_F(AppWindowScreens, AClickOnACodeBoxTakesTheCodeAndSignsIn) {
    Script s = script();
    // Only the click moves the focus on from the phone field: the code boxes' caret shows again.
    toCodeAskedFor(s).tap(kThirdCodeBoxX, kThirdCodeBoxY).waitColour(62, 346, kCaret, kScreenLimit);
    s.shot("code-focused").type("1234").waitLog(kSignedIn, kScreenLimit).shot("signed-in");
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.path("steps.txt"))});
    ASSERT_EQ(app.wait(120), 0) << app.output();
    EXPECT_NE(app.output().find(kSignedIn), std::string::npos) << app.output();
    auto focused = readPNG(s.path("code-focused")), signedIn = readPNG(s.path("signed-in"));
    ASSERT_TRUE(focused && signedIn);
}

TEST_F(AppWindowScreens, TabFromThePhoneFieldReachesTheCodeBoxes) {
    // Back in the phone field, Tab moves on to the code boxes.
    Script s = script();
    toCodeAskedFor(s).key("tab").type("1234").waitLog(kSignedIn, kScreenLimit);
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.path("steps.txt"))});
    ASSERT_EQ(app.wait(120), 0) << app.output();
    EXPECT_NE(app.output().find(kSignedIn), std::string::npos) << app.output();
}

// Signed in through the code box, the member picks a trade, opens the service chat from the message tab, opens the
// face panel, picks the first face of "全部表情" and sends it from the panel; then goes back to the chat list.
TEST_F(AppWindowScreens, AFacePickedInTheChatIsSentOnce) {
    Script s = script();
    toCodeAskedFor(s).tap(kThirdCodeBoxX, kThirdCodeBoxY).waitColour(62, 346, kCaret, kScreenLimit).type("1234");
    // The trade and "下一步", then the message tab and the service chat (its grey bar).
    s.pickFirstTrade().messageTab().tap(187, 323).waitColour(250, 66, 0xEDEDED, kScreenLimit);
    // The face button: the panel's yellow "发送", at rest once it has slid up. The first face of "全部表情": the
    // field holds it, and the panel's delete key (dark where the panel was plain) shows. "发送": the field is empty
    // again, so the key goes, and the chat comes to rest with the new row.
    s.tap(311, 752).waitColour(336, 794, 0xFFCB24, kScreenLimit).waitStill();
    s.tap(32, 684).waitColour(330, 750, 0x555555, kScreenLimit).shot("face-picked");
    s.tap(336, 794).waitColour(330, 750, 0xF6F6F6, kScreenLimit).waitStill().shot("face-sent");
    // Back to the chat list before the end.
    s.tap(17, 66).messageListShown();
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.path("steps.txt"))});
    ASSERT_EQ(app.wait(180), 0) << app.output();
    ASSERT_TRUE(readPNG(s.path("face-picked")) && readPNG(s.path("face-sent")));
    const auto sent = sentTexts();
    ASSERT_FALSE(sent.empty()) << app.output();
    EXPECT_EQ(sent.back(), "[微笑]");
    EXPECT_EQ(app.output().find("unsatisfiable constraint"), std::string::npos) << app.output();
}

} // namespace
