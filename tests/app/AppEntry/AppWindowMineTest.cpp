// The mine tab in the real executable's window: the walk-through's member opens "我的", the withdrawal page from the
// card, changes the payout account (clicking the fields and typing), withdraws the whole amount, sees the record
// where the withdrawal page was, goes back to the new amounts, opens settings and signs out; the sign-in page shows
// and another member signs in.
#include "AppWindowDriver.h"

#include <filesystem>

namespace {

using namespace appwindow;
using AppWindow = WindowTest;

} // namespace

TEST_F(AppWindow, MineTabWithdrawsToANewPayoutAccountAndSignsOut) {
    Script steps = script();
    steps.firstLaunchSignedInOnMessageTab()
        .tap(312, 752, 3)
        .shot("mine")
        // "提现" on the earnings card, then the payout row: the bound account, its "更改", the form.
        .tap(330, 267, 2)
        .tap(200, 138, 1.5)
        .tap(187, 420, 1.5)
        .tap(240, 282, 0.5)
        .type("王师傅")
        .tap(240, 335, 0.5)
        .type("wang.new@example.com")
        .wait(0.5)
        .shot("bind-form")
        .tap(187, 420, 3)
        .tap(348, 66, 1.5)
        // "全部提现", a tap beside the field closes the keyboard, "提现": the records stand in the page's place.
        .tap(255, 352, 0.5)
        .tap(50, 120, 1)
        .shot("withdraw")
        .tap(187, 744, 4)
        .shot("records")
        .tap(22, 66, 4)
        .shot("mine-after")
        // Settings and "退出登录"; then another member signs in.
        .tap(324, 66, 1.5)
        .shot("settings")
        .tap(187, 365, 4)
        .shot("signed-out")
        .signInWithCode("13900000000", "5678")
        .pickFirstTrade()
        .tap(312, 752, 3)
        .shot("mine-other");
    const std::string file = steps.write(sandbox.path("steps.txt"));
    AppProcess app(display->name(), sandbox.home(), {"--script", file});
    ASSERT_EQ(app.wait(240), 0) << app.output();
    for (const char* name :
         {"mine", "bind-form", "withdraw", "records", "mine-after", "settings", "signed-out", "mine-other"})
        ASSERT_TRUE(readPNG(steps.path(name))) << name << app.output();
    if (const char* keep = std::getenv("QUILLORY_SCREENSHOT_DIR"))
        for (const char* name : {"mine", "records", "mine-after", "signed-out", "mine-other"})
            std::filesystem::copy_file(steps.path(name), std::string(keep) + "/window-mine-" + name + ".png",
                                       std::filesystem::copy_options::overwrite_existing);

    // The stored rows: the first member with the new payout account and nothing left to withdraw, signed out; the
    // second signed in.
    EXPECT_EQ(queryRows(sandbox.home() + "/Documents/CommonDB",
                        "SELECT uid, isLogin, aliPaymentAccount, brokerageWithdrawal FROM AccountTable ORDER BY uid"),
              (std::vector<std::string>{"10001|0|wang.new@example.com|0.00", "10002|1||0.00"}))
        << app.output();
    auto mine = readPNG(steps.path("mine")), after = readPNG(steps.path("mine-after")),
         records = readPNG(steps.path("records")), other = readPNG(steps.path("mine-other"));
    EXPECT_TRUE(pixelNear(*mine, 5, 200, 0xFFD101)) << "the yellow top of the mine tab";
    EXPECT_GT(differingPixels(*mine, *after, 190, 320), 200) << "the card's amounts did not change";
    EXPECT_GT(differingPixels(*mine, *records, 100, 700), 5000) << "no records page";
    EXPECT_GT(differingPixels(*mine, *other, 100, 320), 500) << "the other member's header";
}
