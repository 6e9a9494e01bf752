// The place map and its hand-off.
#include "WorkTasks/Location/ATMapNavigateController.h"

#include "LoginModule/ATControllerPushHelper.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "foundation/Contract.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/text/UIFont.h"

namespace {
constexpr double kZoom = 16.5;
} // namespace

// The map is held weakly and may outlive the page, so its delegate is cleared here. The manager is
// reached through the field, since locationManager() would create one during destruction if none
// existed.
ATMapNavigateController::~ATMapNavigateController() {
    if (auto map = mapView_.lock())
        map->delegate.reset();
    if (locationManager_) {
        locationManager_->delegate.reset();
        locationManager_->stopUpdatingLocation();
        locationManager_->stopUpdatingHeading();
    }
}

// Only the exact pair (0, 0) is refused as unset. A place on the equator such as (0, 32.5) still
// counts, because one non-zero value is enough.
bool ATMapNavigateController::hasPlace() const {
    return CLLocationCoordinate2DIsValid(bd09Coordinate) &&
           (bd09Coordinate.latitude != 0 || bd09Coordinate.longitude != 0);
}

// Creates the manager on first use. BMK09LL makes its fixes use the same BD-09 coordinates as
// bd09Coordinate, so the member's position and the pin line up on the map.
const std::shared_ptr<BMKLocationManager>& ATMapNavigateController::locationManager() {
    if (!locationManager_) {
        locationManager_ = BMKLocationManager::create();
        locationManager_->desiredAccuracy = kCLLocationAccuracyBestForNavigation;
        locationManager_->coordinateType = BMKLocationCoordinateType::BMK09LL;
        locationManager_->locationTimeout = 5;
        locationManager_->reGeocodeTimeout = 5;
        locationManager_->pausesLocationUpdatesAutomatically = false;
        locationManager_->allowsBackgroundLocationUpdates = false;
        locationManager_->delegate = weakSelf(this);
    }
    return locationManager_;
}

const std::shared_ptr<UIButton>& ATMapNavigateController::locateButton() {
    if (!locateButton_) {
        locateButton_ = UIButton::buttonWithType(UIButtonType::custom);
        locateButton_->setBackgroundImage(UIImage::imageNamed("icon_chat_map_locate_normal"), UIControlStateNormal);
        // The button is owned by the page, so a strong capture in its action would form a cycle
        // and the page would never be destroyed.
        auto weak = weakSelf(this);
        locateButton_->addAction(
            [weak](UIControl&) {
                if (auto self = weak.lock())
                    self->startLocate();
            },
            UIControlEventTouchUpInside);
    }
    return locateButton_;
}

void ATMapNavigateController::viewDidLoad() {
    UIViewController::viewDidLoad();
    navigationItem().title = "位置";
    view()->setBackgroundColor(UIColor::whiteColor());
    setupViews();
    startUpdates();
    // The zoom is set again after setupViews(), because setRegion there chooses a zoom of its own
    // from the span.
    if (auto map = mapView_.lock()) {
        map->setShowsUserLocation(true);
        map->setZoomLevel(kZoom);
    }
}

void ATMapNavigateController::setupViews() {
    auto root = view();
    auto map = BMKMapView::create(root->bounds());
    map->userTrackingMode = BMKUserTrackingModeHeading;
    map->setShowsUserLocation(true);
    map->delegate = weakSelf(this);
    map->rotateEnabled = false;
    map->overlookEnabled = false;
    map->setZoomLevel(kZoom);
    root->addSubview(map);
    // The view tree owns the map and the page keeps a weak pointer, which is why the other methods
    // lock it and test the result.
    mapView_ = map;

    if (hasPlace()) {
        map->setCenterCoordinate(bd09Coordinate);
        map->setRegion(BMKCoordinateRegionMake(bd09Coordinate, BMKCoordinateSpanMake(0.0045, 0.0045)));
        auto pin = std::make_shared<BMKPointAnnotation>();
        pin->setCoordinate(bd09Coordinate);
        map->addAnnotation(pin);
        // The card is built before layoutMap() runs, since the layout takes the map's lower edge
        // from it.
        buildCard(*root);
    }
    map->addSubview(locateButton());
    layoutMap();
}

void ATMapNavigateController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    layoutMap();
}

// Runs once from setupViews() and again on each layout pass, when the bounds or the safe area may
// have changed. Everything is computed from the current bounds, so repeating it is harmless.
void ATMapNavigateController::layoutMap() {
    auto map = mapView_.lock();
    if (!map)
        return;
    auto root = view();
    const CGRect b = root->bounds();
    const UIEdgeInsets safe = root->safeAreaInsets();
    if (card_) {
        const double height = card_->frame().size.height;
        card_->setFrame(CGRectMake(0, b.size.height - height, b.size.width, height));
    }
    // With a view 800 high and a card of 90, the map ends at 710. Without a card it ends at the
    // bottom safe inset instead. The card itself reaches the screen's edge.
    const double bottom = card_ ? card_->frame().origin.y : b.size.height - safe.bottom;
    const CGRect frame = CGRectMake(safe.left, safe.top, b.size.width - safe.left - safe.right, bottom - safe.top);
    // An unchanged frame is not set again, so a repeated layout pass does not make the map resize.
    if (!(map->frame() == frame))
        map->setFrame(frame);
    // The button is a subview of the map, so its position comes from the map's size and not its
    // origin. A map 375 wide puts it at x = 375 - 14 - 49 = 312.
    locateButton()->setFrame(CGRectMake(frame.size.width - 14 - 49, frame.size.height - 14 - 49, 49, 49));
}

void ATMapNavigateController::buildCard(UIView& root) {
    const CGRect b = root.bounds();
    // The extra 34 points lie below the content, which is placed from the card's top, and keep it
    // clear of the home indicator.
    const double height = ATHasHomeIndicatorInset() ? 124 : 90;
    card_ = UIView::create(CGRectMake(0, b.size.height - height, b.size.width, height));
    card_->setBackgroundColor(UIColor::whiteColor());
    root.addSubview(card_);

    routeButton_ = UIButton::buttonWithType(UIButtonType::custom);
    routeButton_->setImage(UIImage::imageNamed("icon_map_route_normal"), UIControlStateNormal);
    routeButton_->setFrame(CGRectMake(b.size.width - 10 - 42, 20, 42, 51));
    auto weak = weakSelf(this);
    routeButton_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->navigateHandle();
        },
        UIControlEventTouchUpInside);
    card_->addSubview(routeButton_);

    // The text runs from x = 22 to 5 points before the route button. On a width of 375 the button
    // starts at 323, so the labels are 323 - 5 - 22 = 296 wide.
    const double textWidth = routeButton_->frame().origin.x - 5 - 22;
    titleLabel_ = std::make_shared<UILabel>(CGRectMake(22, 26, textWidth, 20));
    titleLabel_->setTextColor(UIColor::blackColor());
    titleLabel_->setFont(UIFont::systemFontOfSize(20));
    titleLabel_->setText(mapTitle.empty() ? "[位置]" : mapTitle);
    card_->addSubview(titleLabel_);
    addressLabel_ = std::make_shared<UILabel>(CGRectMake(22, 54, textWidth, 13));
    addressLabel_->setTextColor(UIColor::colorWithRed(136 / 255.0, 136 / 255.0, 136 / 255.0, 1));
    addressLabel_->setFont(UIFont::systemFontOfSize(12));
    addressLabel_->setNumberOfLines(0);
    addressLabel_->setText(address);
    card_->addSubview(addressLabel_);
}

void ATMapNavigateController::startUpdates() {
    // The delegate is set on every start because viewWillDisappear() clears it. Without this, no
    // fix would reach the page after it comes back.
    locationManager()->delegate = weakSelf(this);
    locationManager()->startUpdatingLocation();
    locationManager()->startUpdatingHeading();
}

// Tests the field rather than calling locationManager(), so stopping never creates a manager.
void ATMapNavigateController::stopUpdates() {
    if (!locationManager_)
        return;
    locationManager_->stopUpdatingLocation();
    locationManager_->stopUpdatingHeading();
}

void ATMapNavigateController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // Keeps the bar state returned on entry, which viewWillDisappear() hands back to leave().
    pageBar_ = PageBarPreferences::enter(*this, false, true, animated);
    if (auto map = mapView_.lock()) {
        map->viewWillAppear();
        // Pairs with the reset in viewWillDisappear(), so the map asks this page for annotation
        // views only between the two calls.
        map->delegate = weakSelf(this);
    }
    startUpdates();
}

void ATMapNavigateController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    PageBarPreferences::leave(*this, pageBar_, animated);
    if (auto map = mapView_.lock()) {
        map->viewWillDisappear();
        map->delegate.reset();
    }
    // Headings stop with the fixes when the page goes.
    stopUpdates();
    if (locationManager_)
        locationManager_->delegate.reset();
}

// The flag must be set before the restart, so that the next fix moves the map. It is never
// cleared, and later fixes re-centre too. The restart is needed because the previous fix stopped
// the location updates.
void ATMapNavigateController::startLocate() {
    isUserLocate_ = true;
    stopUpdates();
    startUpdates();
}

void ATMapNavigateController::navigateHandle() {
    if (!hasPlace())
        return;
    presentViewController(
        ATControllerPushHelper::navigateSheetWithTitle(mapTitle, bd09Coordinate.latitude, bd09Coordinate.longitude),
        true);
}

std::shared_ptr<BMKAnnotationView>
ATMapNavigateController::mapView_viewForAnnotation(BMKMapView& map, const std::shared_ptr<BMKAnnotation>& annotation) {
    // Only point annotations get the custom pin. Null leaves other kinds to the map.
    if (!std::dynamic_pointer_cast<BMKPointAnnotation>(annotation))
        return nullptr;
    auto view = map.dequeueReusableAnnotationViewWithIdentifier("nameMark");
    if (view) {
        view->setAnnotation(annotation);
    } else {
        view = std::make_shared<BMKPinAnnotationView>(annotation, "nameMark");
        view->setImage(UIImage::imageNamed("icon_location_search_location"));
        // Lifts the view by half its height so that its bottom edge marks the place: a height of
        // 40 gives an offset of -20. Reused views keep the image and offset set here.
        view->centerOffset = {0, -view->frame().size.height / 2};
    }
    view->enabled = false;
    return view;
}

void ATMapNavigateController::BMKLocationManager_didUpdateLocation(BMKLocationManager&,
                                                                   const std::optional<BMKLocation>& location,
                                                                   const std::optional<NSError>&) {
    // An answer without a position is ignored and updates keep running, so a later fix can still
    // arrive.
    if (!location || !location->location)
        return;
    // One usable fix is enough for each start. Headings are not stopped and go on turning the
    // marker.
    locationManager()->stopUpdatingLocation();
    // userLocation_ gathers the latest position and heading, so either callback can hand the map
    // both values. It is stored even when the map has gone.
    userLocation_.location = location->location;
    auto map = mapView_.lock();
    if (!map)
        return;
    map->updateLocationData(userLocation_);
    // The first fix after opening only shows the member's position. The map stays on the place
    // until the locate button has been tapped.
    if (isUserLocate_)
        map->setCenterCoordinate(location->location->coordinate(), true);
}

void ATMapNavigateController::BMKLocationManager_didUpdateHeading(BMKLocationManager&, const CLHeading& heading) {
    userLocation_.heading = heading;
    if (auto map = mapView_.lock())
        map->updateLocationData(userLocation_);
}
