// ATGrabOrderMapController: the worker's map of one task: the task's place (pin "终点"), the worker's position
// once located (pin "起点", one fix per visit; no fix, no pin), the driving route between them, the clear bar
// with the back button, and the card of the task's state: the grab card ("抢单", "导航") unless the worker has
// taken it, then the detail card (the poster, "电话联系", "导航", "投诉", "客服", "取消", "完工").
//
// A grab takes the task (one request at a time) and shows the detail card, loading the poster first when the
// record has none; when that load fails the detail card shows without the poster and the load is tried again. A
// cancel or completion hands the map's place in the navigation stack to the worker's detail. Every success posts
// the worker-change broadcast. A place whose coordinates cannot be read gets no pin and no route; a route answer
// without routes draws nothing.
//
// Main thread only; completions hold the screen weakly.
#pragma once

#include "WorkTasks/Records/ATGrabOrderItem.h"
#include "WorkTasks/Worker/ATGrabOrderMapViews.h"
#include "kits/location/BMKLocationManager.h"
#include "kits/maps/BMKMapView.h"
#include "kits/maps/BMKSearch.h"
#include "packages/navbar/PageBarPreferences.h"
#include "uikit/controllers/UIViewController.h"

#include <memory>
#include <optional>

class ATGrabOrderMapController : public UIViewController,
                                 public BMKMapViewDelegate,
                                 public BMKLocationManagerDelegate,
                                 public BMKRouteSearchDelegate {
public:
    static constexpr int kInfoRetries = 3;
    const char* className() const override { return "ATGrabOrderMapController"; }
    std::shared_ptr<ATGrabOrderItem> orderItem;
    void setOrderItem(std::shared_ptr<ATGrabOrderItem> item) { orderItem = std::move(item); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void configMenuView();
    void mapViewFitAnnotations();
    void beginDrivingRoutePlan();
    void reqForOrderInfo();
    void reqForGrabOrder(const std::string& taskId);
    void reqForCancelOrder(const std::string& taskId);
    void reqForCompleteTask(const std::string& taskId);

    std::shared_ptr<BMKMapView> mapView() const { return mapView_.lock(); }
    std::shared_ptr<UIView> bottomMenuView() const { return menu_.lock(); }
    std::shared_ptr<ATGrabOrderMapNavView> navView() const { return nav_.lock(); }
    const std::shared_ptr<ATGrabOrderMapAnnotation>& startAnnotation();
    const std::shared_ptr<ATGrabOrderMapAnnotation>& destinationAnnotation() const { return destination_; }
    std::optional<CLLocationCoordinate2D> destinationCoordinate() const { return destinationCoordinate_; }
    const std::shared_ptr<BMKLocationManager>& locationManager();

    // Kit callbacks.
    void BMKLocationManager_didUpdateLocation(BMKLocationManager&, const std::optional<BMKLocation>& location,
                                              const std::optional<NSError>& error) override;
    void BMKLocationManager_didFailWithError(BMKLocationManager&, const NSError&) override;
    void onGetDrivingRouteResult(BMKRouteSearch&, const BMKDrivingRouteResult& result,
                                 BMKSearchErrorCode code) override;
    std::shared_ptr<BMKAnnotationView>
    mapView_viewForAnnotation(BMKMapView&, const std::shared_ptr<BMKAnnotation>& annotation) override;
    std::shared_ptr<BMKPolylineView> mapView_viewForOverlay(BMKMapView&,
                                                            const std::shared_ptr<BMKOverlay>& overlay) override;

private:
    void createUI();
    void leaveForDetail();
    void changeState(const char* method, int status);
    void presentCall();
    void navigate();
    void complain();
    void infoFailed(int attempt);
    void reqForOrderInfo(int attempt);

    std::optional<CLLocationCoordinate2D> destinationCoordinate_;
    std::weak_ptr<BMKMapView> mapView_;
    std::weak_ptr<UIView> menu_;
    std::weak_ptr<ATGrabOrderMapNavView> nav_;
    std::shared_ptr<BMKLocationManager> locationManager_;
    std::shared_ptr<BMKRouteSearch> drivingRouteSearch_;
    std::shared_ptr<ATGrabOrderMapAnnotation> start_, destination_;
    PageBarPreferences::Saved bar_;
    bool grabbing_ = false;
    bool hasInset_ = false;
};
