// The mine tab in the real executable's window: the walk-through's member opens "我的", the withdrawal page from the
// card, changes the payout account (clicking the fields and typing), withdraws the whole amount, sees the record
// where the withdrawal page was, goes back to the new amounts, opens settings and signs out; the sign-in page shows
// and another member signs in.
#include "AppWindowDriver.h"

#include <filesystem>

namespace {

using namespace appwindow;
using AppWindow = WindowTest;

// The pages' colours: a greyed button, the grey of the withdrawal and settings pages, the bound account's wallet.
constexpr std::uint32_t kGreyed = 0xDEDEDE, kWithdrawalGrey = 0xF6F6F6, kWallet = 0x7BB2FF;

} // namespace

TEST_F(AppWindow, MineTabWithdrawsToANewPayoutAccountAndSignsOut) {
    Script steps = script();
    // Each step waits for its page: the mine tab's yellow top, the withdrawal page (grey above its greyed "提现"),
    // the bound account's blue wallet, the form's greyed "确定" that turns yellow once both fields are typed, the
    // withdrawal page's "提现" turning yellow and moving down once the keyboard closes, the records' first icon, the
    // card's greyed button once nothing is left, the grey settings page, the sign-in page and the other member's
    // blue avatar.
    steps.firstLaunchSignedInOnMessageTab();
    steps.tap(312, 752).waitColour(5, 200, kYellowBar, kScreenLimit).shot("mine");
    // "提现" on the earnings card, then the payout row: the bound account, its "更改", the form.
    steps.tap(330, 267).waitColour(187, 186, kWithdrawalGrey, kScreenLimit).waitColour(100, 444, kGreyed, kScreenLimit);
    steps.tap(200, 138).waitColour(187, 186, kWallet, kScreenLimit);
    steps.tap(187, 420).waitColour(187, 186, 0xFFFFFF, kScreenLimit).waitColour(100, 428, kGreyed, kScreenLimit);
    steps.tap(240, 282).type("王师傅").tap(240, 335).type("wang.new@example.com");
    steps.waitColour(100, 428, kButton, kScreenLimit).shot("bind-form");
    steps.tap(187, 420).waitColour(187, 186, kWallet, kScreenLimit);
    steps.tap(348, 66).waitColour(187, 186, kWithdrawalGrey, kScreenLimit).waitColour(100, 444, kGreyed, kScreenLimit);
    // "全部提现", a tap beside the field closes the keyboard, "提现": the records stand in the page's place.
    steps.tap(255, 352).waitColour(100, 444, kButton, kScreenLimit);
    steps.tap(50, 120).waitColour(100, 744, kButton, kScreenLimit).shot("withdraw");
    steps.tap(187, 744).waitColour(40, 122, 0x8BBCFF, kScreenLimit).shot("records");
    steps.tap(22, 66).waitColour(5, 200, kYellowBar, kScreenLimit).waitColour(330, 267, kGreyed, kScreenLimit);
    steps.shot("mine-after");
    // Settings and "退出登录"; then another member signs in.
    steps.tap(324, 66).waitColour(100, 444, kWithdrawalGrey, kScreenLimit).shot("settings");
    steps.tap(187, 365).signInPageShown().shot("signed-out");
    steps.signInWithCode("13900000000", "5678").pickFirstTrade();
    steps.tap(312, 752).waitColour(25, 92, 0x6C8EF0, kScreenLimit).shot("mine-other");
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
