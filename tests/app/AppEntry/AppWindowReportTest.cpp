// Reporting a home owner in the real executable's window: a member signs in, taps "报备" in the home menu, "新增业主",
// fills the form (the contact book for name and phone, the house number typed, the community from the location
// picker, brand and store from the picker), sends it, opens "我的推荐" from the result screen and the new report's
// detail; every step changes what the window shows.
#include "AppWindowDriver.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace appwindow;
using AppWindow = WindowTest;

constexpr std::uint32_t kGreyed = 0xDEDEDE; // a button that cannot be pressed yet
// Dark text (where a glyph's stroke falls; rows' texts differ a little in their greys), and the first brand's
// pink logo.
constexpr std::uint32_t kText = 0x141719, kBrandLogo = 0xD9467F;

} // namespace

TEST_F(AppWindow, AHomeOwnerIsReportedAndFollowedFromTheHomeTab) {
    const std::string contacts = sandbox.path("contacts.vcf");
    std::ofstream(contacts) << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:窗口业主\r\nTEL:+86 139-5566-0001\r\nEND:VCARD\r\n";
    Script s = script();
    s.firstLaunchToHome().messageTabToSignIn().signInWithCode("13800000000", "1234").pickFirstTrade();
    s.tap(62, 752).homeTabShown().shot("home");
    // "报备" in the home menu, then "新增业主" on the owner list (its yellow button), the form (its yellow bar and
    // its greyed "提交").
    s.tap(140, 130).waitColour(300, 66, 0xFFFFFF, kScreenLimit).waitColour(100, 744, kButton, kScreenLimit);
    s.shot("owners");
    s.tap(187, 744).waitColour(300, 66, kYellowBar, kScreenLimit).waitColour(100, 744, kGreyed, kScreenLimit);
    s.shot("form");
    // The contact book (white where the form's bar is yellow): its one card fills name and phone (the name's dark
    // text where the placeholder was pale). Each page is at rest after it comes.
    s.tap(326, 344).waitColour(300, 66, 0xFFFFFF, kScreenLimit).waitStill().shot("contacts");
    s.tap(187, 118)
        .waitColour(300, 66, kYellowBar, kScreenLimit)
        .waitColour(100, 346, 0x0A0A0A, kScreenLimit)
        .waitStill();
    // The house number, typed once the keyboard is up; a tap below the form (where the keyboard's panel is drawn)
    // closes the keyboard, and the form scrolls back with the number in its row.
    s.tap(200, 524).waitColour(187, 700, kKeyboard, kScreenLimit).type("5号楼203室").waitStill();
    s.tap(187, 790)
        .waitColour(187, 700, 0xF6F6F6, kScreenLimit)
        .waitColour(100, 526, 0x151515, kScreenLimit)
        .waitStill();
    // The community: the location picker (its grey search field) with the first nearby place listed, confirmed.
    s.tap(200, 464).waitColour(100, 466, 0xEDEDED, kScreenLimit).waitColour(30, 518, kText, kScreenLimit).waitStill();
    s.shot("community").tap(329, 66).waitColour(100, 466, 0x1E1E1E, kScreenLimit).waitStill();
    // Brand and store: the brand picker (its first step's badge, the first brand's pink logo), the first brand (the
    // second step's badge and the first store's name), then its first store: every row is filled, so "提交"
    // turns yellow.
    s.tap(200, 638).waitColour(44, 112, 0xF1C602, kScreenLimit).waitColour(58, 250, kBrandLogo, kScreenLimit);
    s.waitStill().shot("brands");
    s.tap(187, 271).waitColour(215, 112, 0xCBA806, kScreenLimit).waitColour(60, 163, 0x26292B, kScreenLimit);
    s.waitStill().shot("stores");
    s.tap(150, 185).waitColour(187, 744, 0xFBC000, kScreenLimit).waitStill().shot("filled");
    // "提交": the result's green tick; "我的推荐": the list with the new report's pink logo first; its detail (the
    // logo higher up).
    s.tap(187, 744).waitColour(187, 300, 0x34C759, kScreenLimit).waitStill().shot("done");
    s.tap(187, 505).waitColour(30, 290, kBrandLogo, kScreenLimit).waitStill().shot("mine");
    s.tap(187, 200).waitColour(20, 250, kBrandLogo, kScreenLimit).waitStill().shot("detail");
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.path("steps.txt"))},
                   {{"QUILLORY_CONTACTS_VCF", contacts}});
    ASSERT_EQ(app.wait(240), 0) << app.output();

    const char* const names[] = {"home",   "owners", "form", "contacts", "community", "brands",
                                 "stores", "filled", "done", "mine",     "detail"};
    std::vector<UIImagePtr> shots;
    for (const char* name : names) {
        shots.push_back(readPNG(s.path(name)));
        ASSERT_TRUE(shots.back()) << name << "\n" << app.output();
    }
    if (const char* keep = std::getenv("QUILLORY_SCREENSHOT_DIR"))
        for (const char* name : names)
            std::filesystem::copy_file(s.path(name), std::string(keep) + "/window-report-" + name + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    for (std::size_t i = 1; i < shots.size(); ++i)
        EXPECT_GT(differingPixels(*shots[i - 1], *shots[i], 44, 812), 3000)
            << names[i] << " looks like " << names[i - 1];
    // The filled form differs from the empty one in its rows, and the result screen shows its yellow button.
    EXPECT_GT(differingPixels(*shots[2], *shots[7], 300, 700), 3000) << "the rows were not filled";
    EXPECT_TRUE(pixelNear(*shots[8], 187, 455, 0xFFC300)) << "no \"继续推荐\" on the result screen";
    EXPECT_TRUE(pixelNear(*shots[10], 300, 746, 0xFFC300)) << "no \"推荐至其他\" on the detail's bar";
}

// The form's keyboard handling: 楼栋 taken, and Return moving on to the remark, the form stays below the yellow
// navigation bar and scrolls the field to just above the keyboard, which keeps the form's full height above it.
TEST_F(AppWindow, TheReportFormKeepsTheTypedFieldAboveTheKeyboardAndBelowTheBar) {
    Script s = script();
    s.firstLaunchToHome().messageTabToSignIn().signInWithCode("13800000000", "1234").pickFirstTrade();
    s.tap(62, 752).homeTabShown();
    // "报备", then "新增业主" on the owner list (its yellow button): the form's yellow bar and its greyed "提交".
    s.tap(140, 130).waitColour(300, 66, 0xFFFFFF, kScreenLimit).waitColour(100, 744, kButton, kScreenLimit);
    s.tap(187, 744).waitColour(300, 66, kYellowBar, kScreenLimit).waitColour(100, 744, kGreyed, kScreenLimit);
    s.shot("form");
    // The keyboard's panel (grey) comes up at 477; the form's scroll to the field then runs its course, which no
    // one colour marks, so the screen at rest does (and after Return, which scrolls to the remark).
    s.tap(200, 524).waitColour(187, 700, kKeyboard, kScreenLimit).waitStill().shot("house");
    s.type("5号楼203室").key("return").waitStill().shot("return");
    AppProcess app(display->name(), sandbox.home(), {"--script", s.write(sandbox.path("steps.txt"))});
    ASSERT_EQ(app.wait(240), 0) << app.output();
    auto form = readPNG(s.path("form")), house = readPNG(s.path("house")), back = readPNG(s.path("return"));
    ASSERT_TRUE(form && house && back) << app.output();
    for (const auto* shot : {&house, &back}) {
        EXPECT_TRUE(pixelNear(**shot, 300, 66, 0xFFD101)) << "the bar stays in place";
        EXPECT_TRUE(pixelNear(**shot, 187, 700, 0xD1D4D9)) << "the keyboard is up";
        // The submit button rides just above the keyboard; the form above it is not a strip.
        EXPECT_GT(differingPixels(**shot, *form, 90, 400), 2000) << "the form scrolled";
    }
    if (const char* keep = std::getenv("QUILLORY_SCREENSHOT_DIR"))
        for (const char* name : {"house", "return"})
            std::filesystem::copy_file(s.path(name), std::string(keep) + "/window-report-keyboard-" + name + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
}
