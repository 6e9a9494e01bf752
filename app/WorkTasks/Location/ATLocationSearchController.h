// ATLocationSearchController: the app's place picker. A map fills the upper part with a pin at its centre; below
// it a list of the places near the centre (reverse geocoding after each touch on the map ends) or, in search mode,
// the places of the member's city whose name or address holds the typed key. The list is dragged between a lower
// and an upper resting place. "确定" hands the chosen place (name, address, BD-09 latitude and longitude) to
// chooseMapPointBlock once and pops the picker; "取消" pops it.
//
// Answers for an older key never replace a newer key's results; a nearby answer with places enables "确定" again
// after "无结果". Late answers after the picker closed change nothing.
//
// Main thread only. Create with make_shared, set chooseMapPointBlock, push it.
#pragma once

#include "WorkTasks/Location/ATMapGestureTableView.h"

#include "Shared/ATSearchBarView.h"
#include "kits/location/BMKLocationManager.h"
#include "kits/maps/BMKMapView.h"
#include "kits/maps/BMKSearch.h"
#include "packages/navbar/PageBarPreferences.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/views/UIPanGestureRecognizer.h"

#include <functional>
#include <optional>

class ATLocationSearchController : public UIViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public BMKMapViewDelegate,
                                   public BMKGeoCodeSearchDelegate,
                                   public BMKPoiSearchDelegate {
public:
    using ChooseBlock =
        std::function<void(const std::string& name, const std::string& address, double latitude, double longitude)>;
    const char* className() const override { return "ATLocationSearchController"; }
    ~ATLocationSearchController() override;

    ChooseBlock chooseMapPointBlock;

    // State, for tests and the screen's own use.
    std::shared_ptr<BMKMapView> mapView() const { return mapView_.lock(); }
    std::shared_ptr<ATMapGestureTableView> addressTable() const { return table_.lock(); }
    std::shared_ptr<UIButton> doneButton() const { return doneButton_.lock(); }
    std::shared_ptr<UIButton> cancelButton() const { return cancelButton_.lock(); }
    std::shared_ptr<UIButton> relocationBtn() const { return relocationBtn_.lock(); }
    std::shared_ptr<UIView> hideMenuView() const { return hideMenuView_.lock(); }
    std::shared_ptr<ATSearchBarView> searchBar() const { return searchBar_.lock(); }
    std::shared_ptr<UIView> searchBgView() const { return searchBgView_.lock(); }
    const std::shared_ptr<UIView>& headerView();
    std::shared_ptr<UIButton> searchEntryButton() const { return searchEntry_; }
    const std::vector<BMKPoiInfo>& roundPois() const { return roundPois_; }
    const std::vector<BMKPoiInfo>& tips() const { return tips_; }
    std::optional<long> selectedRow() const { return selectedRow_; }
    std::optional<long> searchSelectedRow() const { return searchSelectedRow_; }
    bool searchViewDisplayed() const { return searchViewDisplayed_; }
    unsigned topOrBottom() const { return topOrBottom_; }
    float topOriginY() const { return topOriginY_; }
    float bottomOriginY() const { return bottomOriginY_; }
    double hideMenuY() const { return hideMenuY_; }
    const std::optional<BMKLocation>& userLocation() const { return userLocation_; }
    // The text of the list's footer label ("无结果"), empty when the footer is blank.
    std::string footerText() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void requestLocation();
    void searchPoiByCenterCoordinate(CLLocationCoordinate2D coordinate);
    void searchTipsWithKey(const std::string& key);
    void updateCenterCoordinate(CLLocationCoordinate2D coordinate);
    void reloadMyTable();
    void displayNoDataView();
    void clickSearchBtn();
    void clickCancelSearchBtn();
    void hideSearchViewWithUpdateFrame(bool animate);
    void handlePan(UIPanGestureRecognizer& pan);
    void tapHideView();
    void navLeftClick();
    void navRightClick();

    // List.
    long numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    std::optional<double> heightForHeaderInSection(UITableView&, long) override { return 55; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long) override { return headerView(); }
    std::optional<double> estimatedHeightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 50; }
    void didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView&) override;

    // Kit answers.
    std::shared_ptr<BMKAnnotationView> mapView_viewForAnnotation(BMKMapView&,
                                                                 const std::shared_ptr<BMKAnnotation>&) override;
    void mapView_regionDidChangeAnimated(BMKMapView&, bool animated, BMKRegionChangeReason reason) override;
    void onGetReverseGeoCodeResult(BMKGeoCodeSearch&, const BMKReverseGeoCodeSearchResult&,
                                   BMKSearchErrorCode) override;
    void onGetPoiResult(BMKPoiSearch&, const BMKPOISearchResult&, BMKSearchErrorCode) override;

private:
    void computeGeometry();
    void buildMap(UIView& root);
    void buildHandleBar(UIView& root);
    void buildList(UIView& root);
    void buildTopControls(UIView& root);
    void locationFinished(const std::optional<BMKLocation>& location, const std::optional<NSError>& error);
    void presentLocationAlert();
    void applyTopLayout();
    void applyBottomLayout();
    void followHandleBar();
    void animateToTop();
    void animateToBottom();
    void setDoneEnabled(bool enabled);
    const std::shared_ptr<BMKPoiSearch>& poiSearch();
    const std::shared_ptr<BMKLocationManager>& locationManager();

    std::weak_ptr<BMKMapView> mapView_;
    std::shared_ptr<BMKGeoCodeSearch> search_;
    std::shared_ptr<BMKPoiSearch> poiSearch_;
    std::shared_ptr<BMKLocationManager> locationManager_;
    std::optional<BMKLocation> userLocation_;
    std::vector<BMKPoiInfo> roundPois_, tips_;
    std::optional<long> selectedRow_, searchSelectedRow_;
    bool searchViewDisplayed_ = false;
    unsigned topOrBottom_ = 0;
    float topOriginY_ = 0, bottomOriginY_ = 0;
    double mapViewHeight_ = 0, hideMenuY_ = 0;
    bool alsoPanGesture_ = false;
    std::weak_ptr<UIButton> doneButton_, cancelButton_, relocationBtn_;
    std::weak_ptr<UIView> hideMenuView_, searchBgView_;
    std::weak_ptr<ATMapGestureTableView> table_;
    std::shared_ptr<UIView> headerView_;
    std::shared_ptr<UIButton> searchEntry_;
    std::weak_ptr<ATSearchBarView> searchBar_;
    std::shared_ptr<UIPanGestureRecognizer> listPan_;
    std::shared_ptr<UILabel> footerLabel_;
    std::string latestKey_;    // the key whose answer the search list waits for ("" when none)
    int searchesInFlight_ = 0; // keyword requests sent and not answered yet
    PageBarPreferences::Saved pageBar_;
    bool keyboardManagerWasOn_ = true;
};
