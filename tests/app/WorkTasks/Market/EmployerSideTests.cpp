// The employer's side against the fake work market, with the second member played by FakeMember: posting (the
// form rule, "发布成功", the waiting detail, the 64-bit day from the device zone's midnight), the grab notice turning the detail into the taken
// layout, the masked call, the rating form's rules and the rated layout, a complaint with "其他", the records' tabs,
// and the detail's layouts and bad answers.
#include "WorkTasksFixture.h"

#include "MainMudule/AuthModule/ATAuthRemindController.h"

#include "Classes/Network/Messaging/ATMessageCenterNotifications.h"
#include "Classes/Network/Messaging/ATMessageParserManager.h"
#include "Shared/ATGradientButton.h"
#include "WorkTasks/Employer/ATRecruitWorkComplaintCell.h"
#include "WorkTasks/Employer/ATRecruitWorkComplaintController.h"
#include "WorkTasks/Employer/ATRecruitWorkerController.h"
#include "WorkTasks/Employer/ATRecruitWorkerDetailController.h"
#include "WorkTasks/Employer/ATRecruitWorkerRecordController.h"
#include "WorkTasks/Location/ATLocationSearchController.h"
#include "foundation/NSCalendar.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSTimeZone.h"
#include "foundation/Utf16.h"
#include "packages/datepicker/WheelDatePicker.h"
#include "uikit/controllers/UINavigationController.h"

namespace {

using Layout = ATRecruitWorkerDetailController::Layout;

// Plays the employer's screens against the fake market: taps and direct calls go in, and the
// checks read the layout, the last request sent and the market's own records. openDetail starts a
// detail from a bare task id and waits for either a layout or the empty view, and pressAlert
// answers whatever sheet lies on top. Where the market cannot give a wanted answer, a test sets a
// canned one before it opens the screen. The grab notice takes the longer way, from the second
// member through the pushed packet and the message parser to the open detail.
class EmployerSide : public WorkTasksFixture {
protected:
    // Only the id is set, so all else on the screen has to come from the answer. Pass loads as
    // false when the answer is meant to fail: the layout then stays none, and the wait is for the
    // placeholder. The waits use EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    std::shared_ptr<ATRecruitWorkerDetailController> openDetail(const std::string& taskId, bool loads = true) {
        auto detail = std::make_shared<ATRecruitWorkerDetailController>();
        detail->detailItem = std::make_shared<ATOrderDetailItem>();
        detail->detailItem->taskId = taskId;
        show(std::make_shared<UIViewController>()); // pushed, as every opener does: no tab bar under it
        nav->pushViewController(detail, false);
        settle(0.1);
        if (loads)
            EXPECT_TRUE(runUntil([&] { return detail->layout() != Layout::none; })) << taskId;
        else
            EXPECT_TRUE(runUntil([&] { return placeholderType(*detail->view()) != 0; })) << taskId;
        return detail;
    }
    // Answers the alert on top with the action of that title.
    bool pressAlert(const std::string& title) {
        // Null both when nothing is presented and when something other than a sheet is, so the
        // caller's assertion stops the test there.
        auto alert = std::dynamic_pointer_cast<AlertSheetController>(shell->presentedViewController());
        if (!alert)
            return false;
        // The result is kept before settling, which gives the sheet time to go away.
        const bool pressed = alert->pressActionWithTitle(title);
        settle(0.5);
        return pressed;
    }
};

TEST(EmployerWorkDay, TheDayStartsAtMidnightInTheDevicesZoneNotTheMachines) {
    // The starts are UTC seconds. Midnight of 7 May in Shanghai is 8 hours before midnight UTC:
    // 1746576000 - 28800 = 1746547200. New York is 5 hours behind UTC at the start of 9 March and
    // 4 hours behind at the start of 2 November, because the clocks change later on those days.
    // Kiritimati is 14 hours ahead, so its 31 December starts on 30 December in UTC.
    struct Case {
        const char* zone;
        int year, month, day;
        std::int64_t start;
    } cases[] = {
        {"Asia/Shanghai", 2025, 5, 7, 1746547200},        {"UTC", 2025, 5, 7, 1746576000},
        {"America/New_York", 2025, 3, 9, 1741496400},  // the day summer time begins
        {"America/New_York", 2025, 11, 2, 1762056000}, // the day it ends
        {"Pacific/Kiritimati", 2025, 12, 31, 1767088800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        ScopedDefaultTimeZone zone(c.zone);
        ASSERT_TRUE(zone.ok());
        EXPECT_EQ(ATRecruitWorkerController::deviceDayStart(c.year, c.month, c.day), c.start);
        const WheelDate day{c.year, c.month, c.day};
        EXPECT_EQ(ATRecruitWorkerController::deviceDayOf(c.start), day);
        // The day on which summer time begins has only 23 hours, or 82800 seconds. Taking 3600 off
        // gives second 82799, the last one of that day and still inside the longer ones. A plain
        // 86399 would fall into 10 March.
        EXPECT_EQ(ATRecruitWorkerController::deviceDayOf(c.start + 86399 - 3600), day);
        // One second before the start must already belong to the day before, which pins the
        // boundary from both sides.
        EXPECT_FALSE(ATRecruitWorkerController::deviceDayOf(c.start - 1) == day);
    }
}

TEST_F(EmployerSide, PostingOpensTheWaitingDetailWhichTurnsTakenOnTheGrabNotice) {
    // The member's own IM connection: its pushed packets go to the message parser, as the app's channel does.
    auto channel = fakeservice::FakeMember::signIn(frames().port(), 10001);
    ASSERT_TRUE(channel);
    // The device's zone, whatever the machine's: the day is counted from its midnight there.
    ScopedDefaultTimeZone zone("Asia/Shanghai");
    ASSERT_TRUE(zone.ok());
    auto page = std::make_shared<ATRecruitWorkerController>();
    show(page);
    // The trade sheet further down lists workList, so the test must not go on before the trades
    // have arrived.
    ASSERT_TRUE(runUntil([&] {
        return !page->workList.empty() && page->recordContainerView() && !page->recordContainerView()->isHidden();
    }));
    // The button needs a day, a community and a trade. It is checked with none of them, again with
    // the day alone, and once more when the trade completes the set.
    EXPECT_FALSE(page->reportBtn()->isEnabled());
    EXPECT_FALSE(page->authView());
    shot("post-records");

    // The day: the wheel picker from today; its confirmation fills the row.
    tap(*page->dateView());
    auto picker = std::dynamic_pointer_cast<WheelDatePicker>(shell->presentedViewController());
    ASSERT_TRUE(picker);
    picker->selectRow(2, 2);
    shot("post-date-picker");
    // The wheels begin at today, so the chosen date differs from run to run. It is read back from
    // the picker instead of being written down here.
    const WheelDate day = picker->currentDate();
    tap(*picker->confirmButton());
    ASSERT_TRUE(page->selectedDate);
    // The expected start is worked out apart from the page, by a calendar set to the same zone.
    // Only year, month and day are filled in, which makes it midnight.
    NSCalendar shanghai;
    shanghai.setTimeZone(*NSTimeZone::timeZoneWithName("Asia/Shanghai"));
    NSDateComponents chosen;
    chosen.year = day.year;
    chosen.month = day.month;
    chosen.day = day.day;
    EXPECT_EQ(*page->selectedDate, std::int64_t(shanghai.dateFromComponents(chosen)->timeIntervalSince1970));
    // Finding the text at position 0 makes this a prefix test. The weekday after 周 depends on the
    // date and is left open.
    EXPECT_EQ(page->dateView()->nameLabel->text().rfind(
                  std::to_string(day.month) + "月" + std::to_string(day.day) + "日 周", 0),
              0u);
    EXPECT_FALSE(page->reportBtn()->isEnabled());

    // The community: the place picker, which hands back its choice.
    tap(*page->addressView());
    auto places = std::dynamic_pointer_cast<ATLocationSearchController>(top());
    ASSERT_TRUE(places);
    // Calls the picker's choice directly instead of tapping a result, so the test also has to pop
    // the page itself.
    places->chooseMapPointBlock("锦绣小区", "安徽省合肥市蜀山区景竹路21号", 31.79609622, 117.20561919);
    nav->popViewControllerAnimated(false);
    settle(0.2);
    // The coordinate is kept as text with six decimals: 31.79609622 becomes 31.796096, and the
    // same text goes out in the request below.
    EXPECT_EQ(page->communityLatitude, "31.796096");
    EXPECT_EQ(page->addressView()->nameLabel->text(), "锦绣小区");

    // The trade: the sheet of the server's trades.
    tap(*page->professionView());
    ASSERT_TRUE(pressAlert("木工"));
    EXPECT_TRUE(page->reportBtn()->isEnabled());
    shot("post-filled");

    tap(*page->reportBtn());
    ASSERT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<ATRecruitWorkerDetailController>(top()) != nullptr; }));
    EXPECT_EQ(hudText(page->view()), "发布成功");
    const auto posted = sent("qly.work.createWorkTask").back();
    // The 64-bit day start travels as decimal text, as do the trade's id and the coordinate.
    EXPECT_EQ(posted["work_time"], std::to_string(*page->selectedDate));
    EXPECT_EQ(posted["city_code"], "340100");
    EXPECT_EQ(posted["profession_id"], "2");
    EXPECT_EQ(posted["latitude"], "31.796096");
    // Posting clears the trade alone. That is enough to switch the button off again, so a second
    // tap cannot post the same task twice.
    EXPECT_EQ(page->professionView()->nameLabel->text(), "所需工种");
    EXPECT_FALSE(page->reportBtn()->isEnabled());
    EXPECT_EQ(page->addressView()->nameLabel->text(), "锦绣小区") << "the day and community stay";

    auto detail = std::dynamic_pointer_cast<ATRecruitWorkerDetailController>(top());
    EXPECT_TRUE(detail->isFirstBuild);
    EXPECT_EQ(detail->layout(), Layout::waiting);
    EXPECT_EQ(detail->title(), "等待接单");
    EXPECT_TRUE(detail->waitingView()->isAnimating());
    EXPECT_EQ(detail->waitingView()->animationImages().size(), 6u);
    EXPECT_EQ(frames().requestCount("qly.work.getWorkTaskInfo"), 0u) << "shown from the posted record";
    shot("employer-detail-waiting");

    // The second member grabs it: the notice names the task as text and the detail reloads into the taken layout.
    const std::string id = detail->detailItem->taskId;
    // The second member takes the task straight at the market, without any screen. The employer's
    // side learns of it only through the pushed packet.
    auto grabbed = other().call("qly.work.takeWorkTask", {{"task_id", id}});
    ASSERT_TRUE(grabbed);
    ASSERT_TRUE(channel->waitForReceived(1));
    // The packet is handed over as text, in the form the parser reads. Nothing touches the detail
    // directly, so its change of layout proves the whole way from notice to reload.
    ATMessageParserManager::shared().parsePacket(channel->received().back().dump());
    ASSERT_TRUE(runUntil([&] { return detail->layout() == Layout::taken; }, 15));
    EXPECT_EQ(detail->title(), "发单详情");
    auto card = detail->detailInfoView();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->nameLabel->text(), "李师傅");
    EXPECT_EQ(card->percentLabel->text(), "经验:5年 | 满意度:95%");
    EXPECT_EQ(card->tagList(), (std::vector<std::string>{"准时守约", "态度很好"}));
    EXPECT_FALSE(card->callBtn->isHidden());
    shot("employer-detail-taken");

    // "电话联系": the confirmation names the member's phone; "确定" dials the masked number.
    UIApplication::sharedApplication().setInstalledSchemes({"telprompt"});
    tap(*card->callBtn);
    ASSERT_TRUE(pressAlert("确定"));
    ASSERT_TRUE(runUntil([&] { return !UIApplication::sharedApplication().openedURLs().empty(); }));
    // The number dialled is the masked one from the market, not the member's own.
    EXPECT_EQ(UIApplication::sharedApplication().openedURLs().back(), "telprompt://17012345678");
    // The market's log names the member who was called, which the masked number cannot show.
    EXPECT_EQ(market().calls().back(), "10002");
    UIApplication::sharedApplication().setInstalledSchemes({});
}

TEST_F(EmployerSide, DetailLayoutsByStateAndTheRatingRules) {
    struct Case {
        const char* task;
        Layout layout;
        const char* picture;
    };
    // The two rated tasks have no picture name, because the rated layout is saved at the end of
    // this test.
    for (const Case& c : {Case{"70020", Layout::cancelled, "employer-detail-cancelled"},
                          Case{"70023", Layout::timedOut, "employer-detail-timeout"},
                          Case{"70013", Layout::rated, nullptr}, Case{"70016", Layout::rated, nullptr}}) {
        auto detail = openDetail(c.task);
        EXPECT_EQ(detail->layout(), c.layout) << c.task;
        if (c.picture)
            shot(c.picture);
    }

    auto detail = openDetail("70010"); // finished, not yet rated by the poster
    ASSERT_EQ(detail->layout(), Layout::rating);
    EXPECT_EQ(nav->navigationBar()->titleLabel()->text(), "发单详情") << "the bar follows the loaded state";
    auto form = detail->evaluateContainerView();
    ASSERT_TRUE(form && detail->commitBtn());
    EXPECT_FALSE(detail->commitBtn()->isEnabled());
    EXPECT_TRUE(form->tagList().empty());
    tap(*form->rightEvaluateView());
    EXPECT_EQ(form->selectEvaluateItem()->type, 1);
    EXPECT_FALSE(detail->commitBtn()->isEnabled()) << "a level alone is not enough";
    // The tags belong to the chosen level and appear only once one is picked. The list was empty
    // before the tap.
    ASSERT_EQ(form->tagList().size(), 5u);
    tap(*form->tagView()->buttonArray()[0]);
    EXPECT_TRUE(detail->commitBtn()->isEnabled());
    // Another level brings its own tags, so the earlier choice must not count towards it, and the
    // button goes off until a new tag is tapped.
    tap(*form->centerEvaluateView());
    EXPECT_FALSE(detail->commitBtn()->isEnabled()) << "the tags of the level left behind are cleared";
    tap(*form->leftEvaluateView());
    // Tag 3 is tapped before tag 1 on purpose. The request below must still name tag 1 first.
    tap(*form->tagView()->buttonArray()[3]);
    tap(*form->tagView()->buttonArray()[1]);
    // If this tap were taken as a change of level, the two tags would be cleared and the button
    // would go off.
    tap(*form->leftEvaluateView()); // the chosen level again: nothing changes
    EXPECT_TRUE(detail->commitBtn()->isEnabled());
    shot("employer-detail-rating");

    bool broadcast = false;
    auto owner = std::make_shared<int>();
    // Registered before the commit, so that a broadcast sent while the answer is being handled is
    // not missed.
    NSNotificationCenter::defaultCenter().addObserver(owner, ATPageRefreshOfRecruitWorkerStatusChangeNoti,
                                                      [&](const NSNotification&) { broadcast = true; });
    tap(*detail->commitBtn());
    // The layout changes only after the answer, so the request and the broadcast flag can be read
    // without a further wait.
    ASSERT_TRUE(runUntil([&] { return detail->layout() == Layout::rated; }));
    const auto rated = sent("qly.work.evaluateWorkTask").back();
    EXPECT_EQ(rated["evaluation"], "-1");
    EXPECT_EQ(rated["evaluation_tag"], "做工粗糙#乱收费") << "list order, not tap order";
    EXPECT_TRUE(broadcast);
    // The record behind the screen is brought up to date as well, not just the view: status 2 with
    // the poster's flag set.
    EXPECT_EQ(detail->detailItem->status, 2);
    EXPECT_TRUE(detail->detailItem->isBossEvaluate);
    auto given = detail->evaluateContainerView();
    ASSERT_TRUE(given);
    // The rated layout shows the one given level in the middle view, though it was chosen with the
    // left one.
    EXPECT_EQ(given->centerEvaluateView()->titleLabel()->text(), "不满意");
    EXPECT_EQ(given->tagList().size(), 2u);
    // A rating is given once, so the rated layout has no commit button.
    EXPECT_FALSE(detail->commitBtn());
    shot("employer-detail-rated");
}

TEST_F(EmployerSide, ADoneTaskWithoutAnEvaluationShowsNoLevelAndBadAnswersShowTheEmptyView) {
    // The canned answer has state 3, an evaluation without a level, a very long name, an avatar
    // address that is no picture and no work age or satisfaction rate. The detail must still reach
    // a layout.
    frames().answer("qly.work.getWorkTaskInfo",
                    {{"code", 0},
                     {"data",
                      {{"task_id", "1"},
                       {"state", 3},
                       {"work_user_info", {{"name", std::string(300, 'n')}, {"avatar_url", "javascript:alert(1)"}}},
                       {"user_evaluate", {{"evaluation_tag", "##好##"}}}}}});
    auto detail = openDetail("1");
    ASSERT_EQ(detail->layout(), Layout::rated);
    auto given = detail->evaluateContainerView();
    EXPECT_TRUE(given->centerEvaluateView()->isHidden()) << "no level, not \"一般\"";
    // The text "##好##" splits into one tag, since the empty pieces between the signs are dropped.
    EXPECT_EQ(given->tagList().size(), 1u);
    // A missing work age reads as 0, while a missing rate leaves nothing after the colon.
    EXPECT_EQ(detail->detailInfoView()->percentLabel->text(), "经验:0年 | 满意度:");

    // The code says success but the data is not an object. This must end in the same empty view as
    // the refused request after it.
    frames().answer("qly.work.getWorkTaskInfo", {{"code", 0}, {"data", "text"}});
    auto broken = openDetail("2", false);
    EXPECT_EQ(placeholderType(*broken->view()), 1);
    frames().answer("qly.work.getWorkTaskInfo", {{"code", 500}, {"msg", "服务繁忙"}});
    auto failed = openDetail("3", false);
    EXPECT_EQ(placeholderType(*failed->view()), 1);
}

TEST_F(EmployerSide, CancelReportsBackAndAComplaintWithOtherSendsTheText) {
    auto detail = openDetail("70006"); // taken
    ASSERT_EQ(detail->layout(), Layout::taken);
    std::shared_ptr<ATOrderDetailItem> reported;
    // The block is set on the open detail before the cancel below, which is the change it has to
    // report.
    detail->statusChangedBlock = [&](const std::shared_ptr<ATOrderDetailItem>& item) { reported = item; };

    tap(*detail->barButton(0));
    auto complaint = std::dynamic_pointer_cast<ATRecruitWorkComplaintController>(top());
    ASSERT_TRUE(complaint);
    EXPECT_FALSE(complaint->isGrabOrder);
    ASSERT_TRUE(runUntil([&] { return !complaint->dataList().empty(); }));
    // The type follows from isGrabOrder: with false, the employer's side asks for the tags of type
    // 2.
    EXPECT_EQ(sent("qly.work.getComplainWorkTaskTagCfg").back()["type"], "2");
    ASSERT_EQ(complaint->dataList().size(), 6u);
    EXPECT_FALSE(complaint->commitBtn()->isEnabled());
    // Rows count from 0, so of the six the last is the rules text and the one before it is 其他.
    complaint->chooseRow(5); // the rules row: nothing
    EXPECT_FALSE(complaint->selectTagItem());
    complaint->chooseRow(4); // "其他"
    EXPECT_FALSE(complaint->commitBtn()->isEnabled());
    settle(0.2);
    // The cell is looked up after the settle, when the table has had time to show the row with its
    // text box.
    auto other = std::dynamic_pointer_cast<ATRecruitWorkComplaintCell>(
        complaint->listTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(4, 0)));
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->inputContainerView->isHidden());
    tap(*other->textView);
    other->textView->insertText("师傅" + std::string(250, 'a'));
    settle(0.1);
    ASSERT_TRUE(complaint->otherText());
    // Two characters and 250 letters make 252 UTF-16 units, cut to 200. Counting bytes would keep
    // fewer, as each of the two characters takes three bytes in UTF-8.
    EXPECT_EQ(Utf16::length(*complaint->otherText()), 200u);
    EXPECT_TRUE(complaint->commitBtn()->isEnabled());
    complaint->chooseRow(1);
    // For an ordinary row the note is the row's own title. The typed text is kept aside and counts
    // again once 其他 is chosen.
    EXPECT_EQ(complaint->note(), "施工质量差");
    complaint->chooseRow(4);
    EXPECT_TRUE(complaint->commitBtn()->isEnabled()) << "the earlier text is still there";
    shot("complaint-employer");
    tap(*complaint->commitBtn());
    // The complaint page leaves by itself once the complaint is accepted, which brings the same
    // detail back on top.
    ASSERT_TRUE(runUntil([&] { return top() == detail; }));
    ASSERT_FALSE(market().complaints().empty());
    EXPECT_EQ(market().complaints().back()["note"], *complaint->otherText());

    tap(*detail->barButton(2));
    // The new status has to agree in three places: the layout, the item given to the block and the
    // market's task.
    ASSERT_TRUE(runUntil([&] { return detail->layout() == Layout::cancelled; }));
    ASSERT_TRUE(reported);
    EXPECT_EQ(reported->status, -1);
    EXPECT_EQ(market().task("70006")["state"], -1);
}

TEST_F(EmployerSide, RecordsTabsFilterByState) {
    auto records = std::make_shared<ATRecruitWorkerRecordController>();
    show(records);
    settle(0.2);
    auto all = records->listAt(0);
    ASSERT_TRUE(all);
    ASSERT_TRUE(runUntil([&] { return all->dataList().size() == 20; }));
    // The first tab asks with state 9 and the fifth with -1, the status a cancelled task carries.
    // The state goes out with the request, so the rows are chosen by the market and not sifted on
    // the device.
    EXPECT_EQ(sent("qly.work.getMySendWorkTaskList").back()["state"], "9");
    shot("employer-records-all");
    records->categoryView()->selectItemAtIndex(4);
    settle(0.5);
    auto cancelled = records->listAt(4);
    ASSERT_TRUE(cancelled);
    ASSERT_TRUE(runUntil([&] { return cancelled->dataList().size() == 5; }));
    EXPECT_EQ(sent("qly.work.getMySendWorkTaskList").back()["state"], "-1");
}

TEST_F(EmployerSide, UnverifiedPostingShowsTheBannerAndCodeOneTheReminder) {
    signIn(10001, 0);
    market().setVerified(10001, false);
    auto page = std::make_shared<ATRecruitWorkerController>();
    show(page);
    ASSERT_TRUE(page->authView());
    settle(0.3);
    shot("post-empty-unverified");
    // The three choices are given directly, without the pickers. They are just what the form needs
    // to enable its button.
    page->didChooseDate(2030, 5, 7, 3);
    page->didChooseAddress("锦绣小区", "景竹路21号", 31.8, 117.2);
    ATRoleChooseItem role;
    role.roleId = "2";
    role.name = "木工";
    page->didChooseRole(role);
    tap(*page->reportBtn());
    // The form lets the unverified member post. The reminder comes up only after the market has
    // refused the request.
    ASSERT_TRUE(runUntil([&] { return shell->presentedViewController() != nullptr; }));
    EXPECT_TRUE(std::dynamic_pointer_cast<ATAuthRemindController>(shell->presentedViewController()));
    // Puts the member's verified state back, as the posting test expects to see no banner for the
    // same member.
    market().setVerified(10001, true);
}

} // namespace
