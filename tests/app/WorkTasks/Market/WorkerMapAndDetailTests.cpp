// The worker's map and detail against the fake work market: the card by state, the pins and the route from the
// scripted fix, grabbing on the map (and a failing poster load that still shows the detail card and retries),
// finishing into the worker's detail, rating the poster, and the records that then show the task done.
#include "WorkTasksFixture.h"

#include "Shared/ATGradientButton.h"
#include "WorkTasks/Worker/ATGrabOrderDetailController.h"
#include "WorkTasks/Worker/ATGrabOrderMapController.h"
#include "WorkTasks/Worker/ATGrabOrderRecordController.h"
#include "foundation/NSNotificationCenter.h"
#include "kits/maps/BMKMapView.h"
#include "uikit/controllers/UINavigationController.h"

namespace {

class WorkerMap : public WorkTasksFixture {
protected:
    std::shared_ptr<ATGrabOrderItem> row(const std::string& id) {
        auto item = ATGrabOrderItem::keyTable().fromJson(market().task(id));
        EXPECT_TRUE(item) << id;
        return item ? std::make_shared<ATGrabOrderItem>(*item) : std::make_shared<ATGrabOrderItem>();
    }
    std::shared_ptr<ATGrabOrderMapController> openMap(const std::shared_ptr<ATGrabOrderItem>& item) {
        show(std::make_shared<UIViewController>());
        auto map = std::make_shared<ATGrabOrderMapController>();
        map->setOrderItem(item);
        nav->pushViewController(map, false);
        settle(0.3);
        return map;
    }
    bool routeDrawn(const ATGrabOrderMapController& map) {
        auto m = map.mapView();
        return m && !m->overlays().empty();
    }
};

TEST_F(WorkerMap, GrabOnTheMapThenFinishAndRateThePoster) {
    auto item = row("71001");
    auto map = openMap(item);
    EXPECT_TRUE(std::dynamic_pointer_cast<ATGrabOrderMapGrabView>(map->bottomMenuView()));
    ASSERT_TRUE(map->destinationAnnotation());
    ASSERT_TRUE(runUntil([&] { return routeDrawn(*map); }, 15));
    auto pins = map->mapView()->annotations();
    EXPECT_EQ(pins.size(), 2u) << "the place and the worker";
    EXPECT_EQ(map->startAnnotation()->subText, "当前所在位置");
    EXPECT_TRUE(ATLocationManager::shared()->myLocation()) << "the fix is the app's last fix";
    shot("grab-map-grab-card");

    auto card = std::dynamic_pointer_cast<ATGrabOrderMapGrabView>(map->bottomMenuView());
    tap(*card->grabBtn);
    ASSERT_TRUE(runUntil([&] {
        return std::dynamic_pointer_cast<ATGrabOrderMapDetailView>(map->bottomMenuView()) != nullptr &&
               item->workUserInfo != nullptr;
    }));
    EXPECT_EQ(item->status, 1);
    auto detailCard = std::dynamic_pointer_cast<ATGrabOrderMapDetailView>(map->bottomMenuView());
    EXPECT_EQ(detailCard->nameLabel->text(), "陈女士");
    EXPECT_EQ(detailCard->tagList, (std::vector<std::string>{"结算爽快", "描述准确", "好沟通"}));
    EXPECT_EQ(sent("qly.work.takeWorkTask").size(), 1u);
    EXPECT_EQ(market().task("71001")["work_uid"], "10001");
    shot("grab-map-route");

    tap(*detailCard->actionButton(3)); // "完工"
    ASSERT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<ATGrabOrderDetailController>(top()) != nullptr; }));
    EXPECT_EQ(nav->viewControllers().size(), 2u) << "the map left the stack";
    auto detail = std::dynamic_pointer_cast<ATGrabOrderDetailController>(top());
    ASSERT_TRUE(runUntil([&] { return detail->mode() == ATGrabOrderDetailController::Mode::rating; }));
    EXPECT_EQ(detail->title(), "抢单详情");
    auto form = detail->evaluateContainerView();
    tap(*form->rightEvaluateView());
    tap(*form->tagView()->buttonArray()[2]);
    tap(*form->tagView()->buttonArray()[0]);
    EXPECT_TRUE(detail->commitBtn()->isEnabled());
    shot("worker-detail-rating");
    // The worker's rating is the worker's: its own broadcast and rated flag, never the employer's.
    std::vector<std::string> heard;
    auto owner = std::make_shared<int>();
    for (const char* name : {ATPageRefreshOfGrabOrderStatusChangeNoti, ATPageRefreshOfRecruitWorkerStatusChangeNoti})
        NSNotificationCenter::defaultCenter().addObserver(
            owner, name, [&heard, name](const NSNotification&) { heard.push_back(name); });
    tap(*detail->commitBtn());
    ASSERT_TRUE(runUntil([&] { return detail->mode() == ATGrabOrderDetailController::Mode::rated; }));
    EXPECT_EQ(sent("qly.work.evaluateWorkTask").back()["evaluation_tag"], "结算爽快#好沟通");
    EXPECT_EQ(heard, std::vector<std::string>{ATPageRefreshOfGrabOrderStatusChangeNoti});
    EXPECT_TRUE(detail->detailItem->isWorkerEvaluate);
    EXPECT_FALSE(detail->detailItem->isBossEvaluate);
    EXPECT_EQ(detail->detailItem->status, 2);
    ASSERT_TRUE(detail->detailItem->workerEvaluateInfo);
    EXPECT_EQ(detail->detailItem->workerEvaluateInfo->evaluationTag, "结算爽快#好沟通");
    EXPECT_EQ(market().task("71001")["evaluate_work_uid_state"], 1);

    // "全部" shows it done.
    auto all = std::make_shared<ATGrabOrderRecordController>();
    all->listType = 2;
    show(all);
    ASSERT_TRUE(runUntil([&] { return !all->dataList().empty(); }));
    bool found = false;
    for (const auto& r : all->dataList())
        if (r->taskId == "71001") {
            found = true;
            EXPECT_EQ(ATWorkTaskHelper::workerRecordState(r->status, r->isWorkerEvaluate).text, "已完成");
        }
    EXPECT_TRUE(found);
    shot("worker-records-all");
}

TEST_F(WorkerMap, CardsByStateAndWhatTheMapDoesWithBadInput) {
    // Taken with the poster known: the detail card without a request.
    auto taken = row("72001");
    ASSERT_TRUE(taken->workUserInfo);
    auto map = openMap(taken);
    EXPECT_TRUE(std::dynamic_pointer_cast<ATGrabOrderMapDetailView>(map->bottomMenuView()));
    EXPECT_EQ(frames().requestCount("qly.work.getWorkTaskInfo"), 0u);
    // A route answer without routes draws nothing.
    ASSERT_TRUE(runUntil([&] { return routeDrawn(*map); }, 15));
    map->onGetDrivingRouteResult(*BMKRouteSearch::create(), BMKDrivingRouteResult{}, BMK_SEARCH_NO_ERROR);
    EXPECT_TRUE(map->mapView()->overlays().empty());

    // An unreadable place: no pin and no route.
    auto broken = row("71002");
    broken->latitude = "abc";
    map = openMap(broken);
    EXPECT_FALSE(map->destinationAnnotation());
    settle(2);
    EXPECT_FALSE(routeDrawn(*map));

    // No fix at all: the map opens on the place without an own position.
    ScriptedLocation::shared().setPosition(std::nullopt);
    ATLocationManager::resetForTesting();
    map = openMap(row("71003"));
    settle(1);
    EXPECT_FALSE(map->mapView()->userLocation().location);
    EXPECT_EQ(map->mapView()->annotations().size(), 1u);
}

TEST_F(WorkerMap, AFailedPosterLoadAfterAGrabStillShowsTheDetailCardAndRetries) {
    auto item = row("71004");
    item->workUserInfo.reset();
    auto map = openMap(item);
    market().failNext("qly.work.getWorkTaskInfo", 1);
    map->reqForGrabOrder(item->taskId);
    map->reqForGrabOrder(item->taskId); // a second fast tap
    ASSERT_TRUE(runUntil([&] { return hudText(map->view()) == "获取订单信息失败"; }));
    auto card = std::dynamic_pointer_cast<ATGrabOrderMapDetailView>(map->bottomMenuView());
    ASSERT_TRUE(card) << "never a second 抢单";
    EXPECT_EQ(card->nameLabel->text(), "");
    EXPECT_EQ(frames().requestCount("qly.work.takeWorkTask"), 1u);
    // The poster is asked for again and the card filled.
    ASSERT_TRUE(runUntil([&] { return item->workUserInfo != nullptr; }));
    card = std::dynamic_pointer_cast<ATGrabOrderMapDetailView>(map->bottomMenuView());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->nameLabel->text(), "周女士");
}

} // namespace
