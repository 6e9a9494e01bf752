// The grab-order map: the map, the pins, the route, the card and its actions.
#include "WorkTasks/Worker/ATGrabOrderMapController.h"

#include "Classes/Manager/ATLocationManager.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "WorkTasks/Employer/ATRecruitWorkComplaintController.h"
#include "WorkTasks/Employer/ATWorkTaskHelper.h"
#include "WorkTasks/Location/ATAnnotationView.h"
#include "WorkTasks/Records/ATOrderDetailItem.h"
#include "WorkTasks/Worker/ATGrabOrderDetailController.h"
#include "foundation/Dispatch.h"
#include "foundation/NSBundle.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/WeakSelf.h"
#include "packages/attributed/AttributedStringBuilder.h"
#include "uikit/controllers/UINavigationController.h"

#include <algorithm>
#include <cmath>

// Runs the screen for one task: a map with an end pin and a start pin, a driving route between
// them, and a bottom card chosen by the record's status. viewDidLoad builds the views and asks for
// a location fix; the fix places the start pin, refits the map and requests the route, whose
// answer is drawn as an overlay. Card buttons send requests whose replies write to the shared
// orderItem, then either rebuild the card through configMenuView or replace the screen through
// leaveForDetail. Network replies hold the controller weakly, so each must lock it before touching
// a view.
void ATGrabOrderMapController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    hasInset_ = ATHasHomeIndicatorInset();
    // The later code and the card's blocks dereference orderItem without a check, so a screen
    // opened without a record gets an empty one.
    if (!orderItem)
        orderItem = std::make_shared<ATGrabOrderItem>();
    auto lat = worktasks::coordinateOf(orderItem->latitude, 90);
    auto lon = worktasks::coordinateOf(orderItem->longitude, 180);
    // Both readings must succeed, and the pair 0, 0 counts as no place. A record at 0, 30 still
    // passes, because both values have to be zero to be refused. Without a destination there is no
    // end pin, beginDrivingRoutePlan returns at once and the navigation button does nothing.
    if (lat && lon && !(*lat == 0 && *lon == 0))
        destinationCoordinate_ = CLLocationCoordinate2D{*lat, *lon};
    drivingRouteSearch_ = BMKRouteSearch::create();
    drivingRouteSearch_->delegate = weakSelf(this);
    // createUI comes first because the end pin below needs a map whose delegate is set, as the
    // delegate supplies the pin's view. The card comes after it because configMenuView raises the
    // bar that createUI adds.
    createUI();
    configMenuView();
    auto map = mapView_.lock();
    if (destinationCoordinate_) {
        destination_ = std::make_shared<ATGrabOrderMapAnnotation>();
        destination_->setCoordinate(*destinationCoordinate_);
        destination_->setTitle("终点");
        destination_->isEndPoint = true;
        destination_->text = orderItem->smallAddress;
        destination_->subText = orderItem->address;
        map->addAnnotation(destination_);
        // Overrides the centre createUI took from the app's last fix. It stands until this visit's
        // own fix refits the map.
        map->setCenterCoordinate(*destinationCoordinate_);
    }
    locationManager()->startUpdatingLocation();
    // A task already taken but without its poster has just been given a detail card with the
    // poster's fields blank; the reply to this request rebuilds that card.
    if (orderItem->status == 1 && !orderItem->workUserInfo)
        reqForOrderInfo();
}

void ATGrabOrderMapController::createUI() {
    // This frame is provisional: viewDidLayoutSubviews sets the real one once the card's height is
    // known.
    auto map = BMKMapView::create(CGRectMake(0, 80, view()->bounds().size.width, 400));
    map->setMinZoomLevel(10);
    map->setMaxZoomLevel(19);
    map->setZoomLevel(15);
    map->delegate = weakSelf(this);
    map->rotateEnabled = false;
    map->overlookEnabled = false;
    map->setShowsUserLocation(false);
    map->setMapPadding(UIEdgeInsetsMake(0, 0, 15, 0));
    if (auto style = NSBundle::mainBundle().pathForResource("custom_map_config", "json"))
        map->setCustomMapStyle(*style);
    // The app's last fix as the own position, when there is one.
    if (const auto& mine = ATLocationManager::shared()->myLocation(); mine && mine->location) {
        BMKUserLocation user;
        user.location = mine->location;
        map->updateLocationData(user);
        map->setCenterCoordinate(mine->location->coordinate());
    }
    view()->addSubview(map);
    // The view hierarchy owns the map, and the controller keeps it weakly, as it does the bar and
    // the card. A lock can therefore return null once the view is gone.
    mapView_ = map;
    auto bar = std::make_shared<ATGrabOrderMapNavView>();
    // The controller owns its view, the view owns the bar and the bar owns the block, so a strong
    // pointer here would close a cycle and keep the screen alive.
    std::weak_ptr<ATGrabOrderMapController> weak = strongSelf(this);
    bar->navBackClickBlock = [weak] {
        if (auto self = weak.lock())
            if (auto* nav = self->navigationController())
                nav->popViewControllerAnimated(true);
    };
    view()->addSubview(bar);
    nav_ = bar;
}

// Puts back the delegates that viewWillDisappear clears, so pins, overlays and route answers work
// again after a pushed screen, such as the complaint form, is closed. The fix is not requested
// again here, because viewDidLoad starts it once per visit.
void ATGrabOrderMapController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    bar_ = PageBarPreferences::enter(*this, true, true, animated);
    if (auto map = mapView_.lock()) {
        map->viewWillAppear();
        map->delegate = weakSelf(this);
    }
    drivingRouteSearch_->delegate = weakSelf(this);
}

// Drops both delegates while the screen is hidden, so a route answer that arrives in that time is
// not drawn. viewWillAppear must restore them.
void ATGrabOrderMapController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    PageBarPreferences::leave(*this, bar_, animated);
    if (auto map = mapView_.lock()) {
        map->viewWillDisappear();
        map->delegate.reset();
    }
    drivingRouteSearch_->delegate.reset();
}

// Sizes the screen from the bottom up: the card reports its own height for the width, and the map
// gets the space above it. Changing the card's content or type therefore needs a new layout pass,
// which configMenuView requests.
void ATGrabOrderMapController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    auto map = mapView_.lock();
    auto menu = menu_.lock();
    double menuH = 0;
    if (auto grab = std::dynamic_pointer_cast<ATGrabOrderMapGrabView>(menu))
        menuH = grab->layoutForWidth(size.width);
    else if (auto detail = std::dynamic_pointer_cast<ATGrabOrderMapDetailView>(menu))
        menuH = detail->layoutForWidth(size.width);
    // With the home indicator inset, the card ends 34 points above the screen edge. On a view 812
    // high that puts the bottom at 778.
    const double bottom = size.height - (hasInset_ ? 34 : 0);
    if (menu) {
        menu->setFrame(CGRectMake(0, bottom - menuH, size.width, menuH));
        menu->layer().setCornerRadius(10);
    }
    // The map runs 12 points under the card so that no gap shows behind the card's 10 point
    // rounded corners. With bottom at 778 and a card 212 high, the card starts at 566 and the map
    // ends at 578. The max keeps the height from going negative when the card is taller than the
    // view.
    if (map)
        map->setFrame(CGRectMake(0, 0, size.width, std::max(0.0, bottom - menuH + 12)));
    if (auto bar = nav_.lock())
        bar->setFrame(CGRectMake(0, 0, size.width, hasInset_ ? 88 : 64));
}

// Swaps the bottom card for the one that fits orderItem->status: 1 gives the detail card, anything
// else the grab card. It can be called repeatedly, since the old card is removed first, and it
// must be called after a status or poster change for the card to show it.
void ATGrabOrderMapController::configMenuView() {
    if (auto old = menu_.lock())
        old->removeFromSuperview();
    std::weak_ptr<ATGrabOrderMapController> weak = strongSelf(this);
    // Turns a member function into a block that locks the controller at tap time and does nothing
    // if it is gone. The card is owned by the controller's view, so a strong capture would form a
    // cycle.
    auto act = [weak](void (ATGrabOrderMapController::*action)()) {
        return [weak, action] {
            if (auto self = weak.lock())
                ((*self).*action)();
        };
    };
    if (orderItem->status == 1) {
        auto card = std::make_shared<ATGrabOrderMapDetailView>();
        card->configDetailView(orderItem);
        card->callBtnClickBlock = act(&ATGrabOrderMapController::presentCall);
        card->navigateBtnClickBlock = act(&ATGrabOrderMapController::navigate);
        card->complaintBtnClickBlock = act(&ATGrabOrderMapController::complain);
        card->customerBtnClickBlock = [] {};
        card->cancelBtnClickBlock = [weak] {
            if (auto self = weak.lock())
                self->reqForCancelOrder(self->orderItem->taskId);
        };
        card->doneBtnClickBlock = [weak] {
            if (auto self = weak.lock())
                self->reqForCompleteTask(self->orderItem->taskId);
        };
        view()->addSubview(card);
        menu_ = card;
    } else {
        auto card = std::make_shared<ATGrabOrderMapGrabView>();
        card->configList(orderItem);
        card->grabOrderClickBlock = [weak] {
            if (auto self = weak.lock())
                self->reqForGrabOrder(self->orderItem->taskId);
        };
        card->navigateBtnClickBlock = act(&ATGrabOrderMapController::navigate);
        view()->addSubview(card);
        menu_ = card;
    }
    // The new card was added on top of the bar, so the bar is raised again to keep its buttons
    // reachable.
    if (auto bar = nav_.lock())
        view()->bringSubviewToFront(bar);
    view()->setNeedsLayout();
}

// Creates the manager on first use and returns the same one afterwards. The delegate is set before
// the caller can start updates, so the first fix is not missed.
const std::shared_ptr<BMKLocationManager>& ATGrabOrderMapController::locationManager() {
    if (!locationManager_) {
        locationManager_ = BMKLocationManager::create();
        locationManager_->delegate = weakSelf(this);
        locationManager_->distanceFilter = 1000;
        locationManager_->pausesLocationUpdatesAutomatically = false;
        locationManager_->locationTimeout = 10;
        locationManager_->reGeocodeTimeout = 10;
        // The place description is required, not a nicety: didUpdateLocation ignores a fix that
        // has no rgcData, and then neither the start pin nor the route appears.
        locationManager_->locatingWithReGeocode = true;
    }
    return locationManager_;
}

// Creates the start pin on demand, at the map's centre until a real fix moves it. Calling this
// merely to test for a pin would create one, which is why beginDrivingRoutePlan looks at start_
// directly.
const std::shared_ptr<ATGrabOrderMapAnnotation>& ATGrabOrderMapController::startAnnotation() {
    if (!start_) {
        start_ = std::make_shared<ATGrabOrderMapAnnotation>();
        if (auto map = mapView_.lock())
            start_->setCoordinate(map->centerCoordinate());
        start_->setTitle("起点");
    }
    return start_;
}

// Uses a fix when it carries both a position and a place description, then stops updates whether
// or not it was used, so one visit handles one fix. The accepted fix also becomes the app's last
// known position, which createUI reads the next time a map opens.
void ATGrabOrderMapController::BMKLocationManager_didUpdateLocation(BMKLocationManager& manager,
                                                                    const std::optional<BMKLocation>& location,
                                                                    const std::optional<NSError>&) {
    auto map = mapView_.lock();
    if (map && location && location->location && location->rgcData) {
        ATLocationManager::shared()->setMyLocation(*location);
        BMKUserLocation user;
        user.location = location->location;
        map->updateLocationData(user);
        auto start = startAnnotation();
        // The pin is taken off, changed and added again, because mapView_viewForAnnotation reads
        // its texts when the map asks for the view. Setting the texts after adding it could leave
        // an outdated label.
        map->removeAnnotation(start);
        start->setCoordinate(location->location->coordinate());
        start->text = location->rgcData->locationDescribe;
        start->subText = "当前所在位置";
        map->addAnnotation(start);
        // Both calls rely on the steps above: the fit counts the pins now on the map, and the
        // route starts from the coordinate just stored in start_.
        mapViewFitAnnotations();
        beginDrivingRoutePlan();
    }
    manager.stopUpdatingLocation();
}

void ATGrabOrderMapController::BMKLocationManager_didFailWithError(BMKLocationManager& manager, const NSError&) {
    manager.stopUpdatingLocation();
}

// Zooms the map to a box around the pins, with enough padding for their images and labels. The box
// starts from the current centre, so that point stays inside it too; with no pins the box shrinks
// to the centre alone.
void ATGrabOrderMapController::mapViewFitAnnotations() {
    auto map = mapView_.lock();
    if (!map)
        return;
    const CLLocationCoordinate2D c = map->centerCoordinate();
    double minLat = c.latitude, maxLat = c.latitude, minLon = c.longitude, maxLon = c.longitude;
    for (const auto& a : map->annotations()) {
        const auto p = a->coordinate();
        minLat = std::min(minLat, p.latitude);
        maxLat = std::max(maxLat, p.latitude);
        minLon = std::min(minLon, p.longitude);
        maxLon = std::max(maxLon, p.longitude);
    }
    const BMKMapPoint a = BMKMapPointForCoordinate({minLat, minLon}), b = BMKMapPointForCoordinate({maxLat, maxLon});
    // Latitude and the projected y need not grow in the same direction, so the corner is taken
    // with min and the size with fabs instead of assuming that a is the top left.
    const BMKMapRect rect{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::fabs(b.x - a.x), std::fabs(b.y - a.y)}};
    // 10 points around the pins, and room for what each pin shows: the pin itself and its label above it, so no
    // pin sits under the bar or the card and no label is cut.
    UIEdgeInsets padding = UIEdgeInsetsMake(10, 10, 10, 10);
    for (const auto& annotation : map->annotations()) {
        auto pin = map->viewForAnnotation(annotation);
        // The map may have no view for a pin at this moment; the pin still counts in the box but
        // adds no padding.
        if (!pin)
            continue;
        const CGSize own = pin->frame().size;
        // Half the image lies on each side of the coordinate, and the label is stacked on top. A
        // pin 30 by 40 with a label 120 by 50 gives above = 20 + 50 = 70 and half = 60, so the
        // padding becomes at least 80 at the top, 30 at the bottom and 70 at the sides. The
        // maximum over the pins is kept, not the sum.
        double above = own.height / 2, half = own.width / 2;
        if (auto label = pin->paopaoView()) {
            above += label->frame().size.height;
            half = std::max(half, label->frame().size.width / 2);
        }
        padding.top = std::max(padding.top, 10 + above);
        padding.bottom = std::max(padding.bottom, 10 + own.height / 2);
        padding.left = std::max(padding.left, 10 + half);
        padding.right = std::max(padding.right, 10 + half);
    }
    map->setVisibleMapRect(rect, padding, true);
}

void ATGrabOrderMapController::beginDrivingRoutePlan() {
    if (!destinationCoordinate_ || !start_)
        return; // an unreadable place gets no route
    BMKDrivingRoutePlanOption option;
    option.from.pt = start_->coordinate();
    option.to.pt = *destinationCoordinate_;
    (void)drivingRouteSearch_->drivingSearch(option);
}

// Replaces the drawn route with the first one in the answer. The old overlays go before the result
// is checked, so a failed search leaves no route on the map rather than an outdated one.
void ATGrabOrderMapController::onGetDrivingRouteResult(BMKRouteSearch&, const BMKDrivingRouteResult& result,
                                                       BMKSearchErrorCode code) {
    auto map = mapView_.lock();
    if (!map)
        return;
    // The loop runs over its own copy of the overlay list, since removing from the list being
    // walked would invalidate the iteration.
    for (auto overlays = map->overlays(); const auto& o : overlays)
        map->removeOverlay(o);
    if (code != BMK_SEARCH_NO_ERROR || result.routes.empty() || result.routes.front().points.size() < 2)
        return; // nothing to draw
    map->addOverlay(BMKPolyline::polylineWithCoordinates(result.routes.front().points));
}

// Supplies the view for the start and end pins; for another kind of annotation it returns null and
// leaves the choice to the map. Views are recycled under "nameMark", so image and label are set on
// every call, as a reused view may last have shown the other pin.
std::shared_ptr<BMKAnnotationView>
ATGrabOrderMapController::mapView_viewForAnnotation(BMKMapView& map, const std::shared_ptr<BMKAnnotation>& annotation) {
    auto pin = std::dynamic_pointer_cast<ATGrabOrderMapAnnotation>(annotation);
    if (!pin)
        return nullptr;
    auto view =
        std::dynamic_pointer_cast<ATAnnotationView>(map.dequeueReusableAnnotationViewWithIdentifier("nameMark"));
    if (view)
        view->setAnnotation(annotation);
    else
        view = std::make_shared<ATAnnotationView>(annotation, "nameMark");
    view->setImage(UIImage::imageNamed(pin->isEndPoint ? "icon_route_destination_normal" : "icon_route_start_normal"));
    view->configCalloutViewWithTitle(
        pin->text, AttributedStringBuilder()
                       .append(pin->subText)
                       .font(UIFont::systemFontOfSize(12))
                       .color(pin->isEndPoint ? ATWorkTaskHelper::hex("#FF7800") : UIColor_textLightGrayColor())
                       .build());
    return view;
}

// Styles the route line that onGetDrivingRouteResult adds; an overlay of another kind gets no view
// from here.
std::shared_ptr<BMKPolylineView>
ATGrabOrderMapController::mapView_viewForOverlay(BMKMapView&, const std::shared_ptr<BMKOverlay>& overlay) {
    auto line = std::dynamic_pointer_cast<BMKPolyline>(overlay);
    if (!line)
        return nullptr;
    auto view = std::make_shared<BMKPolylineView>(line);
    view->strokeColor = UIColor::blueColor();
    view->textureImage = UIImage::imageNamed("traffic_texture_smooth");
    view->lineWidth = 8;
    return view;
}

void ATGrabOrderMapController::reqForOrderInfo() {
    reqForOrderInfo(0);
}

// Asks for the task's details and takes just the poster from them. The attempt number, starting at
// 0, travels with the request so that infoFailed knows when to give up.
void ATGrabOrderMapController::reqForOrderInfo(int attempt) {
    std::weak_ptr<ATGrabOrderMapController> weak = strongSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.work.getWorkTaskInfo", {{"task_id", orderItem->taskId}, {"role", "2"}},
        [weak, attempt](unsigned status, std::int32_t, const std::optional<std::string>&,
                        const std::optional<nlohmann::json>& data) {
            auto self = weak.lock();
            if (!self)
                return;
            // A failed status, a missing body and a body that does not parse all end as an empty
            // detail, so they share one failure path and one retry count.
            auto detail = status == ATUdpNetwork::kStatusSuccess && data ? ATOrderDetailItem::keyTable().fromJson(*data)
                                                                         : std::nullopt;
            if (!detail) {
                self->infoFailed(attempt);
                return;
            }
            at_hideHUD(self->view());
            self->orderItem->workUserInfo = detail->bossInfo;
            self->configMenuView();
        });
}

void ATGrabOrderMapController::infoFailed(int attempt) {
    at_showError(view(), std::string("获取订单信息失败"), 1.2);
    // The task is taken: its card is the detail card even before the poster is known, and the poster is asked for
    // again a few times.
    if (orderItem->status == 1 && !std::dynamic_pointer_cast<ATGrabOrderMapDetailView>(menu_.lock()))
        configMenuView();
    // attempt counts from 0, so kInfoRetries = 3 means three requests in all: attempts 0 and 1
    // each schedule another after two seconds, and attempt 2 stops here because 2 + 1 reaches 3.
    if (attempt + 1 >= kInfoRetries)
        return;
    std::weak_ptr<ATGrabOrderMapController> weak = strongSelf(this);
    dispatch_after(2.0, dispatch_get_main_queue(), [weak, attempt] {
        if (auto self = weak.lock())
            self->reqForOrderInfo(attempt + 1);
    });
}

void ATGrabOrderMapController::reqForGrabOrder(const std::string& taskId) {
    if (grabbing_ || orderItem->status == 1)
        return; // one grab at a time, and never of a task already taken
    grabbing_ = true;
    at_showActivity(view());
    std::weak_ptr<ATGrabOrderMapController> weak = strongSelf(this);
    // The record is captured on its own, so a successful grab is written to it even if the screen
    // has closed by the time the reply comes.
    auto item = orderItem;
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.work.takeWorkTask", {{"task_id", taskId}},
        [weak, item](unsigned status, std::int32_t, const std::optional<std::string>& message,
                     const std::optional<nlohmann::json>&) {
            auto self = weak.lock();
            // Cleared before the status is looked at, so a refused grab can be tried again.
            if (self)
                self->grabbing_ = false;
            if (status != ATUdpNetwork::kStatusSuccess) {
                if (self)
                    at_showError(self->view(), message, 1.2);
                return;
            }
            NSNotificationCenter::defaultCenter().postNotificationName(ATPageRefreshOfGrabOrderStatusChangeNoti);
            item->status = 1;
            if (!self)
                return;
            at_hideHUD(self->view());
            // With the poster known, the detail card can be shown at once. Otherwise the grab card
            // stays until the request below ends, and either its reply or infoFailed swaps the
            // card.
            if (item->workUserInfo) {
                self->configMenuView();
                return;
            }
            at_showKJSMessage(self->view(), "获取订单信息");
            self->reqForOrderInfo();
        });
}

// The argument is not read: changeState takes the id from orderItem, which is also what the card's
// block passes in.
void ATGrabOrderMapController::reqForCancelOrder(const std::string&) {
    changeState("qly.work.cancelWorkTask", -1);
}

void ATGrabOrderMapController::reqForCompleteTask(const std::string&) {
    changeState("qly.work.completionWorkTask", 2);
}

// Shared path of cancel and completion. A failure shows the message and leaves the status alone,
// so the card stays and the worker can try again; a success stores newStatus, broadcasts and
// leaves the map.
void ATGrabOrderMapController::changeState(const char* method, int newStatus) {
    at_showActivity(view());
    std::weak_ptr<ATGrabOrderMapController> weak = strongSelf(this);
    auto item = orderItem;
    ATUdpNetwork::shared()->reqWithInterface(
        method, {{"task_id", orderItem->taskId}},
        [weak, item, newStatus](unsigned status, std::int32_t, const std::optional<std::string>& message,
                                const std::optional<nlohmann::json>&) {
            auto self = weak.lock();
            if (status != ATUdpNetwork::kStatusSuccess) {
                if (self)
                    at_showError(self->view(), message, 1.2);
                return;
            }
            // Stored before the broadcast, so an observer that holds this record and reads it
            // during the notification sees the new status.
            item->status = newStatus;
            NSNotificationCenter::defaultCenter().postNotificationName(ATPageRefreshOfGrabOrderStatusChangeNoti);
            if (!self)
                return;
            at_hideHUD(self->view());
            self->leaveForDetail();
        });
}

// Puts the detail screen in the map's place, so a stack of list, map becomes list, detail and
// going back skips the map. The swap can drop the stack's reference to this controller; the
// pointer locked in changeState's reply keeps it alive until the call returns.
void ATGrabOrderMapController::leaveForDetail() {
    auto* nav = navigationController();
    if (!nav)
        return;
    auto detail = std::make_shared<ATGrabOrderDetailController>();
    detail->setOrderItem(orderItem);
    nav->setNavigationBarHidden(false, false);
    auto stack = nav->viewControllers();
    if (!stack.empty())
        stack.pop_back();
    stack.push_back(detail);
    nav->setViewControllers(stack, true);
}

void ATGrabOrderMapController::presentCall() {
    ATWorkTaskHelper::presentCallAlert(*this, orderItem->uid, view());
}

// Hands the destination to the navigation chooser. An unreadable place leaves the tap without
// effect.
void ATGrabOrderMapController::navigate() {
    if (!destinationCoordinate_)
        return;
    ATControllerPushHelper::displayNavigateAlertWithTitle(orderItem->smallAddress, destinationCoordinate_->latitude,
                                                          destinationCoordinate_->longitude);
}

void ATGrabOrderMapController::complain() {
    auto complaint = std::make_shared<ATRecruitWorkComplaintController>();
    complaint->taskId = orderItem->taskId;
    complaint->isGrabOrder = true;
    if (auto* nav = navigationController())
        nav->pushViewController(complaint, true);
}
