// ATMapNavigateController: the place map. One place (a BD-09 coordinate with its name and address) with a pin and
// a card at the bottom, the member's own position with heading, a locate button that makes later fixes re-centre
// the map, and the card's route button, which offers the place to the maps apps through the app's one hand-off
// sheet (ATControllerPushHelper::navigateSheetWithTitle).
//
// A coordinate of exactly (0, 0), or one that is not finite or out of range (a damaged peer message), is no place:
// no centring, pin or card. Location and heading updates run only while the page is on screen.
//
// Main thread only. Set the three fields before the view loads, then push it.
#pragma once

#include "kits/location/BMKLocationManager.h"
#include "kits/maps/BMKMapView.h"
#include "packages/navbar/PageBarPreferences.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"

#include <memory>
#include <string>

class ATMapNavigateController : public UIViewController, public BMKMapViewDelegate, public BMKLocationManagerDelegate {
public:
    const char* className() const override { return "ATMapNavigateController"; }

    CLLocationCoordinate2D bd09Coordinate{0, 0};
    std::string mapTitle;
    std::string address;

    std::shared_ptr<BMKMapView> mapView() const { return mapView_.lock(); }
    const std::shared_ptr<BMKLocationManager>& locationManager();
    BMKUserLocation& userLocation() { return userLocation_; }
    const std::shared_ptr<UIButton>& locateButton();
    bool isUserLocate() const { return isUserLocate_; }
    // True when bd09Coordinate names a place (see above).
    bool hasPlace() const;
    // The card's views (nullptr without a place).
    std::shared_ptr<UIView> placeCard() const { return card_; }
    std::shared_ptr<UIButton> routeButton() const { return routeButton_; }
    std::shared_ptr<UILabel> titleLabel() const { return titleLabel_; }
    std::shared_ptr<UILabel> addressLabel() const { return addressLabel_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    ~ATMapNavigateController() override;

    void setupViews();
    void startLocate();
    void navigateHandle();

    // Map and location callbacks.
    std::shared_ptr<BMKAnnotationView> mapView_viewForAnnotation(BMKMapView&,
                                                                 const std::shared_ptr<BMKAnnotation>&) override;
    void BMKLocationManager_didUpdateLocation(BMKLocationManager&, const std::optional<BMKLocation>&,
                                              const std::optional<NSError>&) override;
    void BMKLocationManager_didUpdateHeading(BMKLocationManager&, const CLHeading&) override;
    void BMKLocationManager_didFailWithError(BMKLocationManager&, const NSError&) override {}

private:
    void buildCard(UIView& root);
    // The map over the safe area, down to the card when there is one; the locate button at its lower right.
    void layoutMap();
    void startUpdates();
    void stopUpdates();

    std::weak_ptr<BMKMapView> mapView_;
    std::shared_ptr<BMKLocationManager> locationManager_;
    BMKUserLocation userLocation_;
    std::shared_ptr<UIButton> locateButton_;
    bool isUserLocate_ = false;
    std::shared_ptr<UIView> card_;
    std::shared_ptr<UIButton> routeButton_;
    std::shared_ptr<UILabel> titleLabel_, addressLabel_;
    PageBarPreferences::Saved pageBar_;
};
