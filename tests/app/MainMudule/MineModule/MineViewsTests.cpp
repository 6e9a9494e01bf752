// The mine tab's views and rules without the service: which entries "我的功能" holds, grid heights, the card's
// "提现" threshold and its amounts as sent, the header's name and badge per real-name state, the amount reading,
// the record time text and the update prompt's address rule.
#include "app/MainMudule/MineModule/MineFixture.h"

#include "MainMudule/MineModule/ATMineController.h"
#include "MainMudule/MineModule/ATMineLayout.h"
#include "MainMudule/MineModule/ATVersionUpdateController.h"
#include "MainMudule/MineModule/ATWithdrawRecordCell.h"
#include "MainMudule/MineModule/ATWithdrawRecordController.h"
#include "foundation/NSTimeZone.h"
#include "uikit/controls/UITableView.h"
#include "uikit/views/UIWindow.h"

namespace {

// Checks the page's rules and single views with accounts made up on the spot. Static rules such as
// functionItems, heightForCount and totalsOf are called with plain values, while the card and the
// header are created alone and read the current account in reloadData(), so account() has to run
// before it. Cells are filled through configList and laid out in a frame set by hand. The last
// test instead puts two whole tables in a window and compares them row by row.
class MineViews : public MineFixture {
protected:
    // Signs out whoever the previous case left, then signs in with `info` as it stands. Unlike
    // signInAs, no refresh follows, so the book's fields do not replace the ones under test.
    void account(const nlohmann::json& info, const std::string& phone = "13812341234") {
        if (ATAccountManager::currentAccount())
            ATAccountManager::exitAccount();
        ASSERT_TRUE(ATAccountManager::setupAccountInfo({{"uid", 20001}, {"tel", phone}, {"user_info", info}}));
    }
    // The tags in display order. The time is a parameter, so the window around the registration
    // can be tested without moving the clock.
    std::vector<std::uint64_t> tags(std::int64_t now) {
        std::vector<std::uint64_t> out;
        for (const auto& item : ATMineController::functionItems(now))
            out.push_back(item->tag);
        return out;
    }
};

TEST_F(MineViews, FunctionEntriesFollowInviterStaffAndTheSevenDayWindow) {
    const std::int64_t reg = 1'700'000'000;
    // Tag 7 is the inviter entry and 8 the reviewer entry; either one goes between 4 and 5, so 5
    // stays last.
    const std::vector<std::uint64_t> plain = {0, 1, 2, 3, 4, 5}, invite = {0, 1, 2, 3, 4, 7, 5},
                                     staff = {0, 1, 2, 3, 4, 8, 5};
    struct Case {
        nlohmann::json info;
        std::int64_t now;
        std::vector<std::uint64_t> expected;
    } cases[] = {
        {{{"reg_time", std::to_string(reg)}, {"inviter_uid", "0"}}, reg + 604799, invite},
        {{{"reg_time", std::to_string(reg)}, {"inviter_uid", "0"}}, reg + 604800, plain},
        {{{"reg_time", std::to_string(reg)}, {"inviter_uid", ""}}, reg + 10, invite},
        {{{"reg_time", std::to_string(reg)}}, reg + 10, invite},
        {{{"reg_time", std::to_string(reg)}, {"inviter_uid", "10004"}}, reg + 10, plain},
        {{{"reg_time", std::to_string(reg)}, {"inviter_uid", "1"}}, reg + 10, plain},
        {{{"reg_time", std::to_string(reg + 500)}}, reg, invite}, // registered "in the future"
        {{{"inviter_uid", "0"}}, reg, plain},                     // no registration time reads 0
        {{{"reg_time", std::to_string(reg)}, {"is_employee", 1}}, reg + 10, staff},
    };
    // The window is 7 * 86400 = 604800 seconds: at 604799 the inviter entry is still there, at
    // 604800 it is gone. A registration 500 seconds ahead gives -500, which counts as inside; a
    // missing one reads 0 and lies far outside. An inviter "0", empty or absent means unbound,
    // while "1" is already a bound one. The staff case is unbound and inside the window too, yet
    // gets 8 and not 7.
    for (const Case& c : cases) {
        account(c.info);
        EXPECT_EQ(tags(c.now), c.expected) << c.info.dump();
    }
    std::vector<std::uint64_t> services;
    for (const auto& item : ATMineController::serviceItems())
        services.push_back(item->tag);
    EXPECT_EQ(services, (std::vector<std::uint64_t>{9, 10, 11}));
    // Four entries to a row and 54 + 70 points per row: 8 entries make two rows, 54 + 140 = 194; a
    // ninth starts a third, 264; 3 entries still take a full row, 124.
    EXPECT_DOUBLE_EQ(ATMineGridView::heightForCount(8), 194);
    EXPECT_DOUBLE_EQ(ATMineGridView::heightForCount(9), 264);
    EXPECT_DOUBLE_EQ(ATMineGridView::heightForCount(3), 124);
    EXPECT_DOUBLE_EQ(ATMineGridView::entryWidth(), 88);
}

TEST_F(MineViews, AmountsReadAsLeadingDecimalsAndTheCardsButtonFollowsThem) {
    struct Case {
        // Json and not a string, because the service may send the amount as text or as a number.
        nlohmann::json available;
        // The reading has float precision: "0.01" becomes 0.00999999977, slightly under 0.01 as a
        // double, and must still enable the button, whereas "0.005" must not. Reading stops at the
        // first character that does not fit, so "1e3" gives 1.
        double value;
        bool enabled;
    } cases[] = {
        {"0.01", 0.0099999997764825821, true},
        {"0.005", 0.004999999888241291, false},
        {"0.00", 0, false},
        {"123.45", 123.44999694824219, true},
        {"abc", 0, false},
        {"-5", -5, false},
        {"", 0, false},
        {"1e3", 1, true},
        {" 12.5元", 12.5, true},
        {5, 0, true}, // a number reads as its text "5"
    };
    for (const Case& c : cases) {
        account({{"brokerage", "128.50"}, {"brokerage_withdrawal", c.available}});
        const auto text = ATAccountManager::currentAccount()->brokerageWithdrawal;
        // The value column is compared for text only; for the number 5 it holds a 0 that is not
        // used, and just the button is checked.
        if (c.available.is_string()) {
            EXPECT_DOUBLE_EQ(at_amountValue(text), c.value) << c.available;
        }
        // A new card per case, so an enabled button cannot be left over from the case before.
        auto card = ATMineEarnView::create();
        card->reloadData();
        EXPECT_EQ(card->withdrawBtn()->isEnabled(), c.enabled) << c.available;
    }
    // The amount to withdraw is larger than the total here. Both appear as sent; the card does not
    // reconcile them.
    account({{"brokerage", "128.50"}, {"brokerage_withdrawal", "171.50"}});
    auto card = ATMineEarnView::create();
    card->reloadData();
    EXPECT_EQ(card->totalLabel()->attributedText().string(), "128.50元");
    EXPECT_EQ(card->notWithdrawnLabel()->attributedText().string(), "171.50元");
    // Three columns across 375 points.
    EXPECT_DOUBLE_EQ(ATMineEarnView::columnWidth(), 125);
    ATAccountManager::exitAccount();
    // The same card, last loaded with 171.50, so the button has to be switched off by this reload
    // and not merely start disabled.
    card->reloadData();
    EXPECT_FALSE(card->withdrawBtn()->isEnabled()) << "nobody signed in";
}

TEST_F(MineViews, HeaderShowsNameOrPhoneTailAndTheBadgeOfTheState) {
    struct Case {
        int status;
        const char* phone;
        const char* name;
        // Width of the badge in points, which differs with its state: 66 for status 1, 65 for 2,
        // and 52 for 0 and 3, the two that also carry the red dot.
        double badge;
        bool dot;
    } cases[] = {
        {1, "13812341234", "王师傅", 66, false},
        {2, "13812341234", "1234", 65, false},
        {0, "13812341234", "1234", 52, true},
        {3, "13812341234", "1234", 52, true},
        {0, "1234", "", 52, true}, // four characters or fewer leave the (fresh) name empty
    };
    for (const Case& c : cases) {
        // The real name is sent in every case, yet only status 1 shows it. The others show the
        // last four digits of the phone, so the status decides and not the presence of a name.
        account({{"is_attestation", c.status}, {"true_name", "王师傅"}, {"collect_total", "04"}}, c.phone);
        // Must be a new header each time: the short phone leaves the name label untouched, and a
        // reused header would still show the previous case's name.
        auto header = ATMineStatisticsView::create();
        header->setFrame(CGRectMake(0, 0, 375, ATMineStatisticsView::kHeight));
        header->reloadData();
        // The badge and dot frames compared below are results of layout, so this has to follow
        // both the frame and the reload.
        header->layoutIfNeeded();
        EXPECT_EQ(header->nameLabel()->text(), c.name) << c.status;
        EXPECT_DOUBLE_EQ(header->authBtn()->frame().size.width, c.badge) << c.status;
        EXPECT_EQ(!header->authRedPointView()->isHidden(), c.dot) << c.status;
        EXPECT_DOUBLE_EQ(header->authRedPointView()->frame().origin.y, header->authBtn()->frame().origin.y - 1);
        // The leading zero shows that the count is passed on as text and not turned into a number.
        EXPECT_EQ(header->collectLabel()->text(), "04") << "counts as sent";
    }
    EXPECT_DOUBLE_EQ(ATMineStatisticsView::counterWidth(), 125);
    auto bar = ATMineNavView::create();
    // False is the coloured bar of a scrolled page, with its title; true is the clear bar, without
    // it.
    bar->configStateWithClearColor(false);
    EXPECT_FALSE(bar->titleLabel()->isHidden());
    bar->configStateWithClearColor(true);
    EXPECT_TRUE(bar->titleLabel()->isHidden());
}

TEST_F(MineViews, RecordRowsClaimEveryLineTheyDraw) {
    // Dates are written in the default time zone. Time 0 is 08:00 on 1970-01-01 in Shanghai but
    // still 1969-12-31 west of Greenwich, so the expected text needs a fixed zone.
    ScopedDefaultTimeZone zone("Asia/Shanghai");
    ATWithdrawRecordCell cell(UITableViewCellStyle::defaultStyle, "ATWithdrawRecordCell");
    // No table sizes this cell, so it gets the list's row height by hand before layout.
    cell.setFrame(CGRectMake(0, 0, 375, ATWithdrawRecordCell::kRowHeight));
    // 7 is a status without a rule of its own: like 1 it shows the amount with a minus sign, while
    // 0 and 2 show it without.
    for (std::uint64_t status : {0u, 1u, 2u, 7u}) {
        ATWithdrawRecordItem item;
        item.status = status;
        item.amount = "12.30";
        item.info = "已到账";
        item.ctime = "";
        cell.configList(item);
        cell.layoutIfNeeded();
        // With rows of 95 points and a margin of 16, the last line has to end at 79 or higher up;
        // otherwise it would run into the next row.
        EXPECT_LE(CGRectGetMaxY(cell.infoLabel()->frame()) + 16, ATWithdrawRecordCell::kRowHeight) << status;
        EXPECT_EQ(cell.amountLabel()->text(), status == 0 || status == 2 ? "12.30" : "-12.30");
    }
    // The record's time through the lists' day rule: a time that is empty or no number reads as 0, the first day
    // of 1970, as every list of the app shows it.
    ATWithdrawRecordItem item;
    ATPrizeRecordCell prize(UITableViewCellStyle::defaultStyle, "ATPrizeRecordCell");
    ATPrizeRecordItem prizeItem;
    for (const char* ctime : {"", "abc", ".", "1.2.3", "0"}) {
        // One text for both cells, since the withdraw list and the prize list must read a time
        // alike.
        item.ctime = prizeItem.ctime = ctime;
        cell.configList(item);
        prize.configList(prizeItem);
        EXPECT_EQ(cell.dateLabel()->text(), "1970-01-01") << ctime;
        EXPECT_EQ(prize.dateLabel()->text(), "1970-01-01") << ctime;
    }
    item.ctime = "1767110400"; // 2025-12-31 00:00 in Shanghai
    cell.configList(item);
    // The cell showed 1970-01-01 a moment ago, so keeping the old text fails as surely as falling
    // back to 0. The exact wording is left open.
    EXPECT_FALSE(cell.dateLabel()->text().empty());
    EXPECT_NE(cell.dateLabel()->text(), "1970-01-01");

    // The prize header: each total as the server gives it, an empty text too; "0" where there is none to show.
    struct Totals {
        nlohmann::json data;
        // In the order brokerage, brokerage_grant, overage. A missing key, a null, a list or an
        // "info" that is no object gives "0"; numbers become text, 12 as "12" and 0.5 as "0.5"; an
        // empty text stays empty.
        std::array<std::string, 3> shown;
    } totals[] = {
        {nlohmann::json::object(), {"0", "0", "0"}},
        {{{"info", "x"}}, {"0", "0", "0"}},
        {{{"info", {{"brokerage", 12}, {"overage", nullptr}}}}, {"12", "0", "0"}},
        {{{"info", {{"brokerage", ""}, {"brokerage_grant", "3.50"}, {"overage", {1}}}}}, {"", "3.50", "0"}},
        {{{"info", {{"brokerage", "0.00"}, {"brokerage_grant", 0.5}, {"overage", ""}}}}, {"0.00", "0.5", ""}},
    };
    for (const auto& t : totals)
        EXPECT_EQ(ATPrizeRecordController::totalsOf(t.data), t.shown) << t.data.dump();
}

TEST_F(MineViews, TheUpdatePromptOpensOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://www.quillory.cn/download", true},
        {"HTTP://host/x", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"qly://personal/cash", false},
        {"https:///nohost", false},
        {"http://host/a b", false},
        {"", false},
    };
    // Only the rule is asked, nothing is opened. The scheme may be in capitals, but a host is
    // required and a space rules the address out.
    for (const Case& c : cases)
        EXPECT_EQ(ATVersionUpdateController::isOpenableAddress(c.url), c.opens) << c.url;
}

} // namespace

TEST_F(MineViews, RecordRowsWithAutomaticHeightsLayOutAsWithTheDelegatesHeights) {
    // The records list measured from the cells' constraints (estimated 60 points) and the same list with 95 from
    // the delegate, scrolled side by side: the same rows on screen, in the same frames, their labels alike.
    ScopedDefaultTimeZone zone("Asia/Shanghai");
    // Data source and delegate in one. Row contents depend on the row number alone, so two
    // instances feed their tables identical rows and a difference can only come from the heights.
    struct Records : UITableViewDataSource, UITableViewDelegate {
        bool automatic = false;
        long numberOfRowsInSection(UITableView&, long) override { return 200; }
        std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath p) override {
            // The cast is unchecked and relies on "row" being registered below with a factory that
            // makes this cell class.
            auto cell =
                std::static_pointer_cast<ATWithdrawRecordCell>(table.dequeueReusableCellWithIdentifier("row", p));
            ATWithdrawRecordItem item;
            item.way = p.row % 7 == 3 ? 0 : 2;
            // The first test wins: row 20 is a multiple of 5 but also 20 % 6 == 2, so it gets 2;
            // row 5 gets 0 and row 3 gets 1.
            item.status = p.row % 6 == 2 ? 2 : (p.row % 5 == 0 ? 0 : 1);
            item.title = p.row % 7 == 3 ? "提现到微信" : "提现到支付宝";
            item.info = "已到账";
            // Row 0 has 10.50, row 1 has 47.50 and row 199 has 7373.50, so the label widths vary
            // down the list.
            item.amount = std::to_string(10 + p.row * 37 % 9000) + ".50";
            // One hour earlier per row, so the date changes every 24 rows.
            item.ctime = std::to_string(1700000000 - p.row * 3600);
            cell->configList(item);
            return cell;
        }
        // No value hands the decision back to the table's rowHeight, which is automatic; a value
        // overrides it for the fixed table.
        std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath) override {
            return automatic ? std::nullopt : std::optional<double>(ATWithdrawRecordCell::kRowHeight);
        }
    };
    // A window of its own, hiding the fixture's inside this test.
    auto window = UIWindow::create();
    auto make = [&](bool automatic) {
        auto source = std::make_shared<Records>();
        source->automatic = automatic;
        auto table = UITableView::create(CGRectMake(0, 0, 375, 700));
        table->rowHeight = UITableViewAutomaticDimension;
        table->estimatedRowHeight = 60;
        table->registerCell("row", [](const std::string& id) {
            return std::make_shared<ATWithdrawRecordCell>(UITableViewCellStyle::defaultStyle, id);
        });
        table->dataSource = source;
        table->setDelegate(source);
        window->addSubview(table);
        // The source is returned along with its table so that the caller keeps it alive; `a` and
        // `f` below serve no other purpose.
        return std::make_pair(table, source);
    };
    auto [automatic, a] = make(true);
    auto [fixed, f] = make(false);
    window->layoutIfNeeded();
    // Three screens down, one more, then back up to 350, over rows already measured. At 700 the
    // top row is 7, which spans 665 to 760 with 95-point rows; counted with the estimate of 60 it
    // would be row 11.
    for (double offset : {0.0, 700.0, 1400.0, 2100.0, 350.0}) {
        for (const auto& table : {automatic, fixed}) {
            table->setContentOffset({0, offset});
            // Cells for the new offset are placed during layout, so both tables need it before
            // their rows are compared.
            window->layoutIfNeeded();
        }
        // Has to hold before going on, since the loop looks up the fixed table's rows in the
        // automatic one as well.
        ASSERT_EQ(automatic->indexPathsForVisibleRows(), fixed->indexPathsForVisibleRows()) << offset;
        for (const NSIndexPath& p : fixed->indexPathsForVisibleRows()) {
            auto x = std::static_pointer_cast<ATWithdrawRecordCell>(automatic->cellForRowAtIndexPath(p));
            auto y = std::static_pointer_cast<ATWithdrawRecordCell>(fixed->cellForRowAtIndexPath(p));
            ASSERT_TRUE(x && y) << p.row;
            // A row's y is the sum of the heights above it, 7 * 95 = 665 for row 7, so one wrongly
            // measured row shows up in those after it too.
            EXPECT_EQ(x->frame(), y->frame()) << p.row;
            EXPECT_EQ(x->contentView()->frame(), y->contentView()->frame()) << p.row;
            // Pointers to the label getters, so one loop body compares four labels on both cells.
            for (auto label : {&ATWithdrawRecordCell::titleLabel, &ATWithdrawRecordCell::dateLabel,
                               &ATWithdrawRecordCell::infoLabel, &ATWithdrawRecordCell::amountLabel}) {
                EXPECT_EQ(((*x).*label)()->frame(), ((*y).*label)()->frame()) << p.row;
                EXPECT_EQ(((*x).*label)()->text(), ((*y).*label)()->text()) << p.row;
            }
        }
    }
}
