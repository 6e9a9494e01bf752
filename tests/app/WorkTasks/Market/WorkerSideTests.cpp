// The worker's side against the fake work market: the container's tabs, badge and real-name strip, the open-order
// list (paging, the counts, grabbing with its guard and the refusal of a task taken meanwhile, the switch), and
// the page links into the work-task area.
#include "WorkTasksFixture.h"

#include "LoginModule/ATControllerPushHelper.h"
#include "MainMudule/AuthModule/ATAuthCardController.h"
#include "MainMudule/AuthModule/ATAuthRemindController.h"
#include "WorkTasks/Employer/ATBothWorkContainerController.h"
#include "WorkTasks/Employer/ATRecruitWorkerController.h"
#include "WorkTasks/Worker/ATGrabOrderContainerController.h"
#include "WorkTasks/Worker/ATGrabOrderListController.h"
#include "WorkTasks/Worker/ATGrabOrderMapController.h"
#include "WorkTasks/Worker/ATGrabOrderRecordController.h"
#include "uikit/controllers/UINavigationController.h"

namespace {

// Drives the real screens and checks both what they show and what they sent: a test opens a
// container through a page link or directly, takes its pages by index, acts by tap or direct call,
// then turns the loop until the expected state appears. The helpers run in a chain, with open
// giving the two-sided container, grabSide its worker page and openList that page's loaded order
// list. They report a failure with EXPECT and still return, possibly null, because ASSERT needs a
// void function, so each caller asserts on the pointer before using it.
class WorkerSide : public WorkTasksFixture {
protected:
    std::shared_ptr<ATBothWorkContainerController> open(const char* link) {
        // A plain page goes in first, so the link's target is pushed onto an existing stack.
        show(std::make_shared<UIViewController>());
        std::shared_ptr<UIViewController> target;
        // The callback writes to a local by reference and target is read right after the call, so
        // the helper has to answer before it returns; a later answer would leave the container
        // null.
        ATControllerPushHelper::getTargetControllerWithPushInfo(
            {{"page", link}}, [&](bool, std::shared_ptr<UIViewController> t) { target = std::move(t); });
        auto container = std::dynamic_pointer_cast<ATBothWorkContainerController>(target);
        EXPECT_TRUE(container) << link;
        if (container)
            nav->pushViewController(container, false);
        settle(0.2);
        return container;
    }
    std::shared_ptr<ATGrabOrderContainerController> grabSide(ATBothWorkContainerController& both) {
        return std::dynamic_pointer_cast<ATGrabOrderContainerController>(both.pageAt(1));
    }
    std::shared_ptr<ATGrabOrderListController> openList(ATGrabOrderContainerController& grab) {
        auto list = std::dynamic_pointer_cast<ATGrabOrderListController>(grab.pageAt(0));
        EXPECT_TRUE(list);
        if (list) {
            // Both conditions are needed: a pager that has not started yet is also not loading,
            // and only the rows show that an answer has arrived.
            EXPECT_TRUE(runUntil([&] { return !list->pager()->isLoading() && !list->dataList().empty(); }));
        }
        return list;
    }
};

TEST_F(WorkerSide, LinksOpenTheirPagesAndTheListPagesWithCounts) {
    auto both = open("qly://sendOrder");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->categoryView()->selectedIndex(), 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<ATRecruitWorkerController>(both->pageAt(0)));
    EXPECT_EQ(both->titles(), (std::vector<std::string>{"找工人", "抢活"}));

    both = open("qly://getOrder");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->categoryView()->selectedIndex(), 1);
    auto grab = grabSide(*both);
    ASSERT_TRUE(grab);
    EXPECT_FALSE(grab->authContaienrView()) << "a verified member sees no strip";
    auto list = openList(*grab);
    ASSERT_TRUE(list);
    // 28 open tasks of others: a full first page keeps the footer and the next page is 2.
    EXPECT_EQ(list->dataList().size(), 20u);
    // The 28 tasks split into 20 and 8, so after the first page the pager points at page 2.
    EXPECT_EQ(list->pager()->nextPage(), 2);
    const auto requests = sent("qly.work.getWorkTaskRobList");
    // Stops here when nothing was sent, since back() on an empty list is undefined.
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back()["city_code"], "340100");
    EXPECT_EQ(requests.back()["current"], "1");
    EXPECT_FALSE(requests.back().contains("state"));
    // The member's taken tasks are the badge of "待出工"; counts never move the selection.
    EXPECT_EQ(grab->counts(), (std::array<int, 4>{0, 3, 0, 0}));
    EXPECT_FALSE(grab->badge()->isHidden());
    EXPECT_EQ(grab->badge()->text(), "3");
    EXPECT_EQ(grab->categoryView()->selectedIndex(), 0);
    // Sets the count at index 1 from 3 to 0, which has to hide the badge and leave tab 0 selected.
    grab->updateCounts(1, 0);
    EXPECT_TRUE(grab->badge()->isHidden());
    EXPECT_EQ(grab->categoryView()->selectedIndex(), 0);
    list->pager()->loadNextPage();
    // 20 rows plus the remaining 8 make 28, and the short second page takes the footer away.
    ASSERT_TRUE(runUntil([&] { return list->dataList().size() == 28; }));
    EXPECT_FALSE(list->pager()->hasFooter());
    shot("open-orders");
}

TEST_F(WorkerSide, UnverifiedMembersSeeTheStripAndTheRecordsTabsFilter) {
    // Replaces the verified sign-in made by SetUp, and does so before the container is built.
    signIn(10001, 0);
    auto grab = std::make_shared<ATGrabOrderContainerController>();
    grab->defalutSelectIndex = 3;
    show(grab);
    settle(0.2);
    ASSERT_TRUE(grab->authContaienrView());
    // The strip pushes the tab bar down to 46; the end of this test expects it back at 0 once the
    // strip is gone.
    EXPECT_DOUBLE_EQ(grab->categoryView()->frame().origin.y, 46);
    EXPECT_EQ(grab->categoryView()->selectedIndex(), 3);
    auto all = std::dynamic_pointer_cast<ATGrabOrderRecordController>(grab->pageAt(3));
    ASSERT_TRUE(all);
    ASSERT_TRUE(runUntil([&] { return !all->dataList().empty(); }));
    EXPECT_EQ(sent("qly.work.getMyReceptionWorkTaskList").back()["state"], "9");
    EXPECT_EQ(all->dataList().size(), 12u);
    shot("grab-container-unverified");

    // The banner's tap presents the reminder; its action presents the ID-card step.
    tap(*grab->authContaienrView());
    auto remind = std::dynamic_pointer_cast<ATAuthRemindController>(shell->presentedViewController());
    ASSERT_TRUE(remind);
    tap(*remind->authBtn());
    settle(0.5);
    auto presented = shell->presentedViewController();
    ASSERT_TRUE(presented);
    auto card = std::dynamic_pointer_cast<UINavigationController>(presented);
    ASSERT_TRUE(card);
    EXPECT_TRUE(std::dynamic_pointer_cast<ATAuthCardController>(card->topViewController()));
    // The card has to be gone before the pending case below, which expects nothing to be
    // presented.
    card->dismissViewControllerAnimated(false);
    settle(0.2);

    // Review pending: the message instead; verified (the broadcast): the strip goes, exactly once.
    ATAccountManager::currentAccount()->authStatus = 2;
    // The status was changed without a broadcast, so the strip is still there to tap, and the tap
    // has to go by the account's present status.
    tap(*grab->authContaienrView());
    EXPECT_EQ(hudText(grab->view()), "等待审核中");
    EXPECT_FALSE(shell->presentedViewController());
    ATAccountManager::currentAccount()->authStatus = 1;
    NSNotificationCenter::defaultCenter().postNotificationName(ATPageRefreshOfAuthStatusChangeNoti);
    settle(0.1);
    EXPECT_FALSE(grab->authContaienrView());
    EXPECT_DOUBLE_EQ(grab->categoryView()->frame().origin.y, 0);
}

TEST_F(WorkerSide, GrabOpensTheMapOnceAndATakenTaskIsRefused) {
    auto grab = std::make_shared<ATGrabOrderContainerController>();
    show(grab);
    auto list = openList(*grab);
    ASSERT_TRUE(list);
    auto first = list->dataList()[0];
    auto second = list->dataList()[1];
    // Another member takes the second task meanwhile.
    EXPECT_EQ(market().grabAs(10002, second->taskId), "");

    // Holding the request keeps the first grab unanswered while the second call arrives and the
    // loop turns, so a duplicate would show up in the count of 1 below.
    frames().hold("qly.work.takeWorkTask");
    list->reqForGrabOrder(first);
    list->reqForGrabOrder(first); // a second fast tap
    ASSERT_TRUE(frames().waitUntil([] { return frames().heldCount("qly.work.takeWorkTask") == 1; }, 5));
    settle(0.2);
    EXPECT_EQ(frames().requestCount("qly.work.takeWorkTask"), 1u);
    frames().releaseHeld("qly.work.takeWorkTask");
    ASSERT_TRUE(runUntil([&] { return hudText(list->view()) == "抢单成功！"; }));
    EXPECT_EQ(first->status, 1);
    ASSERT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<ATGrabOrderMapController>(top()) != nullptr; }));
    auto map = std::dynamic_pointer_cast<ATGrabOrderMapController>(top());
    // Compares pointers, not contents: the list and the map share one record, so a status change
    // made by either is seen by both.
    EXPECT_EQ(map->orderItem, first) << "the row's own record";
    // Without this pop the first map would still be on top and the last check of this test would
    // fail.
    nav->popViewControllerAnimated(false);
    settle(0.2);

    list->reqForGrabOrder(second);
    ASSERT_TRUE(runUntil([&] { return hudText(list->view()) == "订单已被抢"; }));
    // A refusal leaves the row as it was, whereas the successful grab above set its status to 1.
    EXPECT_EQ(second->status, 0);
    EXPECT_FALSE(std::dynamic_pointer_cast<ATGrabOrderMapController>(top()));
}

TEST_F(WorkerSide, TheSwitchSendsItsNewPositionAndKeepsTheStoredOneOnFailure) {
    auto grab = std::make_shared<ATGrabOrderContainerController>();
    show(grab);
    auto list = openList(*grab);
    ASSERT_TRUE(list);
    auto header = list->listHeader();
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->switchView->isOn());
    // Only the next request fails, so the second tap below gets through.
    market().failNext("qly.member.setUserInfo", 1);
    tap(*header->switchView);
    ASSERT_TRUE(runUntil([&] { return !hudText(list->view()).empty(); }));
    EXPECT_EQ(sent("qly.member.setUserInfo").back()["work_task_state"], "1");
    EXPECT_FALSE(header->switchView->isOn()) << "the stored flag again";
    EXPECT_FALSE(ATAccountManager::currentAccount()->isWorkOpen);
    settle(3.5);
    tap(*header->switchView);
    ASSERT_TRUE(runUntil([&] { return hudText(list->view()) == "设置成功"; }));
    // Again "1", because the failed attempt put the switch back to off; had it stayed on, this tap
    // would have sent "0".
    EXPECT_EQ(sent("qly.member.setUserInfo").back()["work_task_state"], "1");
    EXPECT_TRUE(header->switchView->isOn());
    EXPECT_TRUE(ATAccountManager::currentAccount()->isWorkOpen);
    // The new state has to agree in three places: the switch, the account and the market.
    EXPECT_TRUE(market().workOpen(10001));
}

} // namespace
