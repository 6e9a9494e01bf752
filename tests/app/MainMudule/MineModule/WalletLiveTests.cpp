// The wallet against the member book, by touches: 我的 -> 提现 -> 全部提现 -> 提现 -> the records page -> back with the
// new amounts; amounts typed and refused; an unbound member's withdrawal and binding from the withdrawal page and
// from the profile; the records pages with their paging, empty and failed states; the prize totals.
#include "app/MainMudule/MineModule/MineFixture.h"

#include "MainMudule/MineModule/ATBindAliController.h"
#include "MainMudule/MineModule/ATBindAliInfoController.h"
#include "MainMudule/MineModule/ATMineController.h"
#include "MainMudule/MineModule/ATPrizeRecordController.h"
#include "MainMudule/MineModule/ATUserInfoSetController.h"
#include "MainMudule/MineModule/ATWithdrawController.h"
#include "MainMudule/MineModule/ATWithdrawRecordCell.h"
#include "MainMudule/MineModule/ATWithdrawRecordController.h"
#include "foundation/NSNotificationCenter.h"
#include "uikit/controllers/UINavigationController.h"

namespace {

// Plays a member's taps and typing on the wallet pages and checks the outcome on the screen, in
// the requests the fake service received and in the member book. Tests that start from the profile
// page go through openMine, which must run before `mine` is used; openWithdraw builds on it and
// taps on to the withdrawal page. The two record tests skip both and show their page as the root.
// Answers arrive while the run loop turns, so a check that depends on one is preceded by a
// runUntil on a visible effect or a request count.
class Wallet : public MineFixture {
protected:
    void openMine(std::int64_t uid) {
        signInAs(uid);
        mine = std::make_shared<ATMineController>();
        show(mine);
        settle();
    }
    // Null when the tap led to some other page, so callers assert the result before using it.
    std::shared_ptr<ATWithdrawController> openWithdraw(std::int64_t uid) {
        openMine(uid);
        mine->earnView()->withdrawBtn()->setEnabled(true); // the new member's card has it off
        tapView(mine->earnView()->withdrawBtn());
        settle(0.5);
        return std::dynamic_pointer_cast<ATWithdrawController>(nav->topViewController());
    }
    // The page presented over the shell (the container presents for its pages).
    template <class Page>
    std::shared_ptr<Page> presented() {
        // These pages are not on the navigation stack: topViewController() still gives the page
        // beneath them. Null both when nothing is presented and when the presented page is of
        // another type.
        return std::dynamic_pointer_cast<Page>(shell->presentedViewController());
    }
    // Kept by the fixture so that a test can return to the root page and read its refreshed
    // amounts after the pages above it are gone.
    std::shared_ptr<ATMineController> mine;
};

TEST_F(Wallet, WithdrawTheWholeAmountThenTheRecordsThenBackToNewAmounts) {
    auto page = openWithdraw(10001);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->textField()->isFirstResponder()) << "the keyboard opens with the page";
    EXPECT_EQ(page->totalRemindLabel()->text(), "当前可提现金额123.45元，");
    EXPECT_FALSE(page->withdrawBtn()->isEnabled());
    EXPECT_TRUE(page->addAccountLabel()->isHidden()) << "bound: 支付宝 / 24小时内到账";
    EXPECT_FALSE(page->platformTitleLabel()->isHidden());
    // The keyboard raised the button above it.
    EXPECT_LT(CGRectGetMaxY(page->withdrawBtn()->frame()), page->view()->bounds().size.height - 200);
    shot("withdraw");

    tapView(page->allButton());
    EXPECT_EQ(page->textField()->text(), "123.45");
    ASSERT_TRUE(page->withdrawBtn()->isEnabled());
    bool finished = false;
    // Registered before the tap, since a notification posted earlier than its observer is lost and
    // the wait below would time out.
    NSNotificationCenter::defaultCenter().addObserver(std::weak_ptr<const void>(mine),
                                                      "ATPageRefreshOfWithdrawFinishNoti",
                                                      [&](const NSNotification&) { finished = true; });
    tapView(page->withdrawBtn());
    ASSERT_TRUE(runUntil([&] { return finished; }));
    EXPECT_EQ(lastParam("qly.UserData.userWithdraw", "amount"), "123.45");
    EXPECT_EQ(lastParam("qly.UserData.userWithdraw", "way"), "2");
    wait(1.3);
    // The notification does not prove that the page has changed yet, so the top of the stack is
    // awaited separately.
    ASSERT_TRUE(runUntil(
        [&] { return std::dynamic_pointer_cast<ATWithdrawRecordController>(nav->topViewController()) != nullptr; }));
    auto records = std::dynamic_pointer_cast<ATWithdrawRecordController>(nav->topViewController());
    // Two are the profile page and the records. Pushing the records on top of the withdrawal page
    // would make three, and going back would land on a spent form.
    EXPECT_EQ(nav->viewControllers().size(), 2u) << "the records stand where the withdrawal was";
    ASSERT_TRUE(runUntil([&] { return records->pager()->dataList().size() == 20; }));
    EXPECT_EQ(records->pager()->dataList()[0]->amount, "123.45");
    EXPECT_EQ(records->pager()->dataList()[0]->status, 0u);
    settle();
    shot("withdraw-records");

    nav->popViewControllerAnimated(false);
    // 123.45 less the withdrawn 123.45. The text is awaited because the card can still hold the
    // old amount right after the pop.
    ASSERT_TRUE(runUntil([&] { return mine->earnView()->notWithdrawnLabel()->attributedText().string() == "0.00元"; }));
    EXPECT_FALSE(mine->earnView()->withdrawBtn()->isEnabled());
}

TEST_F(Wallet, AmountsAreTypedInCentsUpToTheAvailableOne) {
    auto page = openWithdraw(10001);
    ASSERT_TRUE(page);
    auto field = page->textField();
    // What is typed, what the field holds after the last key, and whether the button is on. A
    // refused key leaves the earlier ones in place: "0.009" loses its 9 and stays at zero, so the
    // button is off; "123.46" stops at 123.4, which can be withdrawn; "1e3" drops the letter and
    // becomes 13.
    struct Case {
        const char* typed;
        const char* shown;
        bool enabled;
    } cases[] = {
        {".", "0.", false},        {"0.009", "0.00", false}, {"0.01", "0.01", true}, {"123.45", "123.45", true},
        {"123.46", "123.4", true}, {"abc", "", false},       {"1e3", "13", true},    {"0", "0", false},
    };
    for (const Case& c : cases) {
        field->setText("");
        // Setting the text from code sends no editing event, so the handler is called by hand;
        // otherwise the button could keep its state from the previous case.
        page->at_textFieldTextChange(*field);
        for (char key : std::string(c.typed)) // key by key, as a person types
            field->insertText(std::string(1, key));
        settle(0.05);
        EXPECT_EQ(field->text(), c.shown) << c.typed;
        EXPECT_EQ(page->withdrawBtn()->isEnabled(), c.enabled) << c.typed;
    }
    EXPECT_TRUE(onScreen("输入金额不可大于当前可提现金额")) << "the 6 of 123.46 is refused with the message";
    // A paste of the whole amount is taken; one cent more is refused whole.
    field->setText("");
    // Inserted as one string, the text is one change and is judged as a whole: nothing remains,
    // where typing the same amount key by key left 123.4.
    field->insertText("123.46");
    EXPECT_EQ(field->text(), "");
    // A refused withdrawal keeps the entry and the button.
    members().setAvailable(10001, 100);
    // The book now holds 100 cents, 1.00, while the open page still goes by the 123.45 it loaded.
    // So 50 gets past the page's own check and it is the service that refuses it.
    field->setText("");
    field->insertText("50");
    tapView(page->withdrawBtn());
    // Exactly one also shows that none of the typing above sent a withdrawal.
    ASSERT_TRUE(runUntil([&] { return frames().requestCount("qly.UserData.userWithdraw") == 1; }));
    settle(0.5);
    EXPECT_TRUE(onScreen("提现金额不能大于可提现金额"));
    EXPECT_EQ(field->text(), "50");
    EXPECT_TRUE(page->withdrawBtn()->isEnabled());
    EXPECT_EQ(nav->topViewController(), page);
}

TEST_F(Wallet, AnUnboundMemberIsRefusedThenBindsFromThePayoutRow) {
    // Set before the page opens, so that it loads 10.00 and the tap on the whole amount has
    // something to fill in.
    members().setAvailable(10002, 1000);
    auto page = openWithdraw(10002);
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->addAccountLabel()->isHidden());
    EXPECT_TRUE(page->platformTitleLabel()->isHidden());
    shot("withdraw-unbound");
    tapView(page->allButton());
    tapView(page->withdrawBtn());
    ASSERT_TRUE(runUntil([&] { return frames().requestCount("qly.UserData.userWithdraw") == 1; }));
    settle(0.5);
    EXPECT_TRUE(onScreen("请先绑定支付宝账号")) << "the server's refusal";

    // The same row leads to two places: the form while no account is bound, the bound account's
    // page afterwards.
    tapView(page->platformView());
    settle(0.5);
    auto form = presented<ATBindAliController>();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->doneBtn()->isEnabled());
    typeInto(form->nameField(), "李师傅");
    EXPECT_FALSE(form->doneBtn()->isEnabled()) << "the account is still empty";
    typeInto(form->accountField(), "li.shifu@example.com");
    ASSERT_TRUE(form->doneBtn()->isEnabled());
    shot("bind-ali-form");
    tapView(form->doneBtn());
    ASSERT_TRUE(runUntil([&] { return frames().requestCount("qly.UserData.bindingAlipay") == 1; }));
    // The withdrawal page beneath the form switches its row without being reopened.
    ASSERT_TRUE(runUntil([&] { return page->addAccountLabel()->isHidden(); }));
    EXPECT_EQ(members().entry(10002).payoutAccount, "li.shifu@example.com");
    // The signed-in account must change along with the book, because the app's pages read their
    // own copy.
    EXPECT_EQ(ATAccountManager::currentAccount()->aliPaymentAccount, "li.shifu@example.com");
    wait(1.3);
    // The next tap is meant for the page below, so the form has to be gone first.
    ASSERT_TRUE(runUntil([&] { return !shell->presentedViewController(); })) << "the form closes itself";

    // Now the row opens the bound account, whose "更改" opens an empty form.
    tapView(page->platformView());
    settle(0.5);
    auto info = presented<ATBindAliInfoController>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->accountTitleLabel()->text(), "li.shifu@example.com");
    shot("bind-ali-info");
}

TEST_F(Wallet, TheProfileBindsToo) {
    openMine(10002);
    tapView(mine->statisticsView()->avatarView());
    settle(0.5);
    auto profile = std::dynamic_pointer_cast<ATUserInfoSetController>(nav->topViewController());
    ASSERT_TRUE(profile);
    EXPECT_TRUE(onScreen("未实名认证"));
    EXPECT_TRUE(onScreen("未授权"));
    shot("profile");
    tapText("支付宝(收款账户)");
    settle(0.5);
    auto form = presented<ATBindAliController>();
    ASSERT_TRUE(form);
    typeInto(form->nameField(), "李师傅");
    typeInto(form->accountField(), "13900000000");
    tapView(form->doneBtn());
    // The profile's row follows the binding while the page stays open.
    ASSERT_TRUE(runUntil([&] { return onScreen("已授权") != nullptr; }));
    EXPECT_EQ(members().entry(10002).payoutName, "李师傅");
}

TEST_F(Wallet, RecordsPageByPreloadingAndShowEmptyAndFailedStates) {
    signInAs(10001);
    auto records = std::make_shared<ATWithdrawRecordController>();
    show(records);
    ASSERT_TRUE(runUntil([&] { return records->pager()->dataList().size() == 20; }));
    EXPECT_EQ(records->pager()->nextPage(), 2);
    settle();
    // Scrolling near the end asks for page 2 once; the short page ends the list.
    auto table = records->listTableView();
    // The two scrolls leave 0.2 and then 0.1 of a screen below the visible part: with 2000 of
    // content and a height of 600, the offsets are 1280 and 1340, leaving 120 and 60. The run loop
    // does not turn in between, so the second scroll comes while page 2 is still pending and must
    // not ask again.
    table->setContentOffset(CGPointMake(0, table->contentSize().height - table->bounds().size.height * 1.2));
    table->setContentOffset(CGPointMake(0, table->contentSize().height - table->bounds().size.height * 1.1));
    ASSERT_TRUE(runUntil([&] { return records->pager()->dataList().size() == 23; }));
    // One request for the first 20 rows and one for the last 3.
    EXPECT_EQ(sent("qly.UserData.getUserWithdrawalList").size(), 2u);
    EXPECT_EQ(lastParam("qly.UserData.getUserWithdrawalList", "current"), "2");
    EXPECT_FALSE(records->pager()->hasFooter());
    // Rows in every state claim the lines they draw.
    for (const auto& cell : table->visibleCells())
        EXPECT_DOUBLE_EQ(cell->frame().size.height, ATWithdrawRecordCell::kRowHeight);

    // The new member has none; a failed first page shows the server's message and reloads.
    nav.reset();
    signInAs(10002);
    auto empty = std::make_shared<ATWithdrawRecordController>();
    show(empty);
    ASSERT_TRUE(runUntil([&] { return placeholderType(*empty->view()) == 3; }));
    EXPECT_EQ(placeholder(*empty->view())->titleLabel()->text(), "暂无数据");
    shot("withdraw-records-empty");
    // Scripted before the reload, as it applies to the next call only. The list is still empty, so
    // the failure has the whole page to show itself on.
    members().failNext("qly.UserData.getUserWithdrawalList", 1);
    empty->pager()->loadFirstPage();
    ASSERT_TRUE(runUntil([&] { return placeholderType(*empty->view()) == 6; }));
    EXPECT_EQ(placeholder(*empty->view())->titleLabel()->text(), "服务繁忙");
}

TEST_F(Wallet, PrizeRecordsWithTheirTotals) {
    signInAs(10001);
    auto prizes = std::make_shared<ATPrizeRecordController>();
    show(prizes);
    ASSERT_TRUE(runUntil([&] { return prizes->pager()->dataList().size() == 20; }));
    // The three totals agree: 128.50 earned less 5.05 granted leaves 123.45.
    EXPECT_EQ(prizes->recordHeader()->brokerageContentLabel()->text(), "128.50");
    EXPECT_EQ(prizes->recordHeader()->brokerageGrantContentLabel()->text(), "5.05");
    EXPECT_EQ(prizes->recordHeader()->overageContentLabel()->text(), "123.45");
    settle();
    shot("prize-records");
    // A server that leaves the totals out shows "0", never "(null)".
    members().answerNextWith("qly.UserData.getUserRewardList",
                             {{"code", "0"}, {"msg", ""}, {"data", {{"list", nullptr}}}});
    prizes->pager()->loadFirstPage();
    ASSERT_TRUE(runUntil([&] { return prizes->recordHeader()->brokerageContentLabel()->text() == "0"; }));
    // A null list counts as an empty one, not as a failure: the placeholder is the type seen with
    // no records, and the 20 rows are gone.
    ASSERT_TRUE(runUntil([&] { return placeholderType(*prizes->view()) == 3; }));
}

} // namespace
