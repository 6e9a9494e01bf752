// The location picker.
#include "WorkTasks/Location/ATLocationSearchController.h"

#include "WorkTasks/Location/ATLocationSearchCell.h"

#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/AlertSheetController+ATCommon.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/WeakSelf.h"
#include "packages/keyboard/KeyboardManager.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/CAGradientLayer.h"
#include "uikit/drawing/CAShapeLayer.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <cmath>

namespace {

// Lets a place be picked from a map, from the list of places near its centre or by keyword search.
// Locating the user or dragging the map moves the pin and starts a reverse geocode that fills
// roundPois_, while typed keys fill tips_. searchViewDisplayed_ decides which of the two lists,
// with its own chosen row, the table and the "确定" button work on. The list slides between
// topOriginY_ and bottomOriginY_, and topOrBottom_ holds the side it rests on or is heading for: 1
// top, 0 bottom. Choosing a row moves the pin without a new search for nearby places.
constexpr double kZoom = 16.5;
constexpr double kAnimation = 0.3;
const char* const kDeniedText = "无法获取你的位置信息。请到手机系统的[设置]->[隐私]->[定位服务]中打开定位服务";

CGSize screenSize() {
    return UIScreen::mainScreen().bounds().size;
}

void setY(UIView& view, double y) {
    CGRect f = view.frame();
    f.origin.y = y;
    view.setFrame(f);
}

// A white panel at `frame` whose upper corners are rounded (10) by a mask.
std::shared_ptr<UIView> roundedTopPanel(CGRect frame) {
    auto panel = UIView::create(frame);
    panel->setBackgroundColor(UIColor::whiteColor());
    // A mask is placed in the panel's own coordinates, so it starts at 0, 0 wherever the panel
    // lies.
    const CGRect bounds = CGRectMake(0, 0, frame.size.width, frame.size.height);
    auto mask = CAShapeLayer::layer();
    mask->setFrame(bounds);
    CGPath shape;
    shape.addRoundedRect(bounds, 10, 10, 0, 0);
    mask->setPath(shape);
    panel->layer().setMask(mask);
    return panel;
}

// The list's white footer, 200 high, under few or no rows.
std::shared_ptr<UIView> blankFooter(double width) {
    auto footer = UIView::create(CGRectMake(0, 0, width, 200));
    footer->setBackgroundColor(UIColor::whiteColor());
    return footer;
}

} // namespace

// The map is held weakly and poiSearch_ exists only after the first keyword, so each is tested
// before its link to this page is cut.
ATLocationSearchController::~ATLocationSearchController() {
    if (auto map = mapView_.lock())
        map->delegate.reset();
    if (search_)
        search_->delegate.reset();
    if (poiSearch_)
        poiSearch_->delegate.reset();
}

// --- building -------------------------------------------------------------------------------------------------------

void ATLocationSearchController::computeGeometry() {
    const double w = screenSize().width;
    const bool notched = ATHasHomeIndicatorInset();
    // At a width of 360 without a notch this is 64 + 128 + 40 = 232, and the list's lower stop
    // below is 380 + 44 = 424.
    topOriginY_ = static_cast<float>((notched ? 88 : 64) + std::ceil(w * 128 / 360) + 40);
    bottomOriginY_ = static_cast<float>(std::ceil(w * 380 / 360) + 44);
    // The map reaches 10 points below the list's upper edge, so it shows behind the rounded
    // corners of the header: 434 in the example.
    mapViewHeight_ = bottomOriginY_ + 10;
    // The handle bar lies 40 above the list at the top stop and travels 1.2 times as far. In the
    // example it ends at 192 + 192 * 1.2 = 422.4, almost wholly behind the list at 424.
    hideMenuY_ = (topOriginY_ - 40) + (bottomOriginY_ - topOriginY_) * 1.2;
}

void ATLocationSearchController::viewDidLoad() {
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    navigationItem().title = "位置";
    // Must come first, since the frames of the map, bar and list are taken from it.
    computeGeometry();
    // The order of building is the order of stacking: the list covers the handle bar, and the top
    // controls lie over everything else.
    buildMap(*root);
    buildHandleBar(*root);
    buildList(*root);
    buildTopControls(*root);
    // Has to exist before requestLocation, whose answer calls searchPoiByCenterCoordinate, and
    // that uses search_ without a test.
    search_ = BMKGeoCodeSearch::create();
    search_->delegate = weakSelf(this);
    topOrBottom_ = 0;
    requestLocation();
}

void ATLocationSearchController::buildMap(UIView& root) {
    auto map = BMKMapView::create(CGRectMake(0, 0, screenSize().width, mapViewHeight_));
    map->userTrackingMode = BMKUserTrackingModeHeading;
    map->setShowsUserLocation(true);
    map->rotateEnabled = false;
    map->overlookEnabled = false;
    map->delegate = weakSelf(this);
    map->setZoomLevel(kZoom);
    root.addSubview(map);
    mapView_ = map;
}

void ATLocationSearchController::buildHandleBar(UIView& root) {
    const double w = screenSize().width;
    auto bar = roundedTopPanel(CGRectMake(0, hideMenuY_, w, 50));
    auto handle = UIImageView::create(UIImage::imageNamed("icon_location_search_menu_hide"));
    handle->setFrame(CGRectMake(w * 0.5 - 24, 16, 48, 24));
    // Image views ignore touches by default, so the tap would not arrive without this.
    handle->setUserInteractionEnabled(true);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    auto weak = weakSelf(this);
    tap->addAction([weak](UIGestureRecognizer& g) {
        if (auto self = weak.lock(); self && g.state() == UIGestureRecognizerState::ended)
            self->tapHideView();
    });
    handle->addGestureRecognizer(tap);
    bar->addSubview(handle);
    root.addSubview(bar);
    hideMenuView_ = bar;
}

void ATLocationSearchController::buildList(UIView& root) {
    const CGSize s = screenSize();
    // Tall enough to reach the bottom of the screen from the upper stop. On a screen 640 high that
    // is 640 - 232 = 408, of which 216 are visible at the lower stop.
    auto table = ATMapGestureTableView::create(CGRectMake(0, bottomOriginY_, s.width, s.height - topOriginY_));
    // Clear, so the map can be seen around the header's rounded corners. The white footers cover
    // the space below a short list.
    table->setBackgroundColor(UIColor::clearColor());
    table->showsVerticalScrollIndicator = false;
    table->separatorColor = UIColor_colorWithHex(0xE5E5E5);
    table->separatorInset = {0, 16, 0, 0};
    table->rowHeight = UITableViewAutomaticDimension;
    table->estimatedRowHeight = 50;
    table->registerCell(ATLocationSearchCell::kReuseIdentifier,
                        [](const std::string&) { return std::make_shared<ATLocationSearchCell>(); });
    table->dataSource = weakSelf(this);
    table->setDelegate(strongSelf(this));
    // An empty footer stops the table from drawing separators for rows that do not exist.
    table->setTableFooterView(UIView::create());
    listPan_ = std::make_shared<UIPanGestureRecognizer>();
    listPan_->delegate = table->togetherDelegate();
    auto weak = weakSelf(this);
    listPan_->addAction([weak](UIGestureRecognizer& g) {
        if (auto self = weak.lock())
            self->handlePan(static_cast<UIPanGestureRecognizer&>(g));
    });
    table->addGestureRecognizer(listPan_);
    root.addSubview(table);
    table_ = table;

    auto relocate = UIButton::buttonWithType(UIButtonType::system);
    relocate->setImage(UIImage::imageNamed("icon_chat_map_locate_normal"), UIControlStateNormal);
    // The same 65 points above the bar that followHandleBar keeps while the bar moves.
    relocate->setFrame(CGRectMake(s.width - 63, hideMenuY_ - 65, 49, 49));
    relocate->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->requestLocation();
        },
        UIControlEventTouchUpInside);
    root.addSubview(relocate);
    relocationBtn_ = relocate;
}

void ATLocationSearchController::buildTopControls(UIView& root) {
    const double w = screenSize().width;
    const bool notched = ATHasHomeIndicatorInset();
    auto shade = UIView::create(CGRectMake(0, 0, w, notched ? 118 : 94));
    // The shade darkens the map under the buttons but lets touches through, so the map can still
    // be dragged there.
    shade->setUserInteractionEnabled(false);
    auto gradient = CAGradientLayer::layer();
    gradient->setFrame(shade->bounds());
    gradient->colors = {UIColor::colorWithWhite(0, 0.8), UIColor::colorWithWhite(0, 0)};
    shade->layer().addSublayer(gradient);
    root.addSubview(shade);

    // Moves the buttons below the status bar; the two buttons share this line.
    const double top = notched ? 51 : 27;
    auto weak = weakSelf(this);
    auto cancel = UIButton::buttonWithType(UIButtonType::system);
    cancel->setTitle(std::string("取消"), UIControlStateNormal);
    cancel->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    cancel->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    cancel->setBackgroundImage(UIImage_imageWithColor(UIColor::clearColor()), UIControlStateNormal);
    cancel->setBackgroundImage(UIImage_imageWithColor(UIColor::clearColor()), UIControlStateHighlighted);
    cancel->layer().setCornerRadius(5);
    cancel->setFrame(CGRectMake(10, top, 60, 30));
    cancel->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->navLeftClick();
        },
        UIControlEventTouchUpInside);
    root.addSubview(cancel);
    cancelButton_ = cancel;

    auto done = UIButton::buttonWithType(UIButtonType::custom);
    done->setTitle(std::string("确定"), UIControlStateNormal);
    done->setTitleColor(UIColor_colorWithHex(0x141719), UIControlStateNormal);
    done->setBackgroundImage(UIImage_imageWithColor(UIColor_colorWithHex(0xFFD101)), UIControlStateNormal);
    done->setBackgroundImage(UIImage_imageWithColor(UIColor_colorWithHex(0xFFC300, 0.5f)), UIControlStateHighlighted);
    done->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    done->layer().setCornerRadius(5);
    done->setClipsToBounds(true);
    done->setFrame(CGRectMake(w - 16 - 60, top, 60, 30));
    done->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->navRightClick();
        },
        UIControlEventTouchUpInside);
    root.addSubview(done);
    doneButton_ = done;
}

const std::shared_ptr<UIView>& ATLocationSearchController::headerView() {
    // Built on the first call and returned unchanged afterwards, so the search text and the links
    // to its bar survive table reloads.
    if (headerView_)
        return headerView_;
    const double w = screenSize().width;
    headerView_ = roundedTopPanel(CGRectMake(0, 0, w, 55));
    auto weak = weakSelf(this);

    // This looks like a search field but is a button. Tapping it uncovers the real field, which
    // lies in the hidden layer over it.
    searchEntry_ = UIButton::buttonWithType(UIButtonType::custom);
    searchEntry_->setFrame(CGRectMake(16, 16, w - 32, 36));
    searchEntry_->setBackgroundColor(UIColor_colorWithHex(0xEDEDED));
    searchEntry_->layer().setCornerRadius(4);
    searchEntry_->layer().setBorderWidth(0.5);
    searchEntry_->layer().setBorderColor(UIColor::clearColor());
    searchEntry_->setImage(UIImage::imageNamed("icon_common_search"), UIControlStateNormal);
    searchEntry_->setTitle(std::string("搜索地点"), UIControlStateNormal);
    searchEntry_->setTitleColor(UIColor_colorWithHex(0xB8B8B8), UIControlStateNormal);
    searchEntry_->setTitleColor(UIColor_colorWithHex(0xB8B8B8), UIControlStateHighlighted);
    searchEntry_->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    searchEntry_->setTitleEdgeInsets({0, 5, 0, -5});
    searchEntry_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->clickSearchBtn();
        },
        UIControlEventTouchUpInside);
    headerView_->addSubview(searchEntry_);

    auto layer = UIView::create(CGRectMake(0, 0, w, 55));
    layer->setBackgroundColor(UIColor::whiteColor());
    // clickSearchBtn takes a hidden layer as the sign that search has not been opened yet.
    layer->setHidden(true);
    auto bar = ATSearchBarView::create(CGRectMake(0, 16, w - 52, 36));
    bar->setBarBackgroundColor(UIColor_colorWithHex(0xEDEDED));
    bar->setBarCornerRadius(4);
    // Touching the field again after the list was pulled down also brings the list back to the
    // top.
    bar->textDidBeginEditingBlock = [weak](const std::string&) {
        if (auto self = weak.lock()) {
            // While the key is being edited nothing is chosen, so "确定" stays off until a result is
            // tapped.
            self->setDoneEnabled(false);
            self->clickSearchBtn();
        }
    };
    bar->textDidChangedBlock = [weak](const std::string& text) {
        auto self = weak.lock();
        if (!self)
            return;
        // The row number belonged to the former results and would mark an unrelated place in the
        // new ones.
        self->searchSelectedRow_.reset();
        if (!text.empty()) {
            self->setDoneEnabled(false);
            self->searchTipsWithKey(text);
        } else {
            // With the key cleared, onGetPoiResult drops an answer that is still on its way and
            // the list stays empty.
            self->latestKey_.clear();
            self->tips_.clear();
            self->reloadMyTable();
        }
    };
    layer->addSubview(bar);
    auto cancel = UIButton::buttonWithType(UIButtonType::system);
    cancel->setFrame(CGRectMake(w - 62, 16, 62, 36));
    cancel->setTitle(std::string("取消"), UIControlStateNormal);
    cancel->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    cancel->setTitleColor(UIColor_colorWithHex(0x5B6A91), UIControlStateNormal);
    cancel->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->clickCancelSearchBtn();
        },
        UIControlEventTouchUpInside);
    layer->addSubview(cancel);
    headerView_->addSubview(layer);
    searchBgView_ = layer;
    searchBar_ = bar;
    return headerView_;
}

// --- appearing ------------------------------------------------------------------------------------------------------

void ATLocationSearchController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    pageBar_ = PageBarPreferences::enter(*this, true, true, animated);
    // The former setting is kept and put back in viewWillDisappear, as the manager is shared by
    // the whole app. This page moves its own list when the keyboard is used.
    keyboardManagerWasOn_ = KeyboardManager::shared().enable();
    KeyboardManager::shared().setEnable(false);
    if (auto map = mapView_.lock()) {
        map->viewWillAppear();
        // viewWillDisappear cuts these links, so they have to be made again each time the page
        // returns.
        map->delegate = weakSelf(this);
    }
    if (poiSearch_)
        poiSearch_->delegate = weakSelf(this);
}

void ATLocationSearchController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    PageBarPreferences::leave(*this, pageBar_, animated);
    KeyboardManager::shared().setEnable(keyboardManagerWasOn_);
    if (auto map = mapView_.lock()) {
        map->viewWillDisappear();
        // While another page covers this one, map movements and keyword answers do not reach it.
        map->delegate.reset();
    }
    if (poiSearch_)
        poiSearch_->delegate.reset();
}

// --- location and nearby places -------------------------------------------------------------------------------------

const std::shared_ptr<BMKLocationManager>& ATLocationSearchController::locationManager() {
    if (!locationManager_) {
        locationManager_ = BMKLocationManager::create();
        locationManager_->desiredAccuracy = kCLLocationAccuracyBest;
        // Baidu's own coordinate system, in which its map draws. Another system would put the pin
        // some way off the true position.
        locationManager_->coordinateType = BMKLocationCoordinateType::BMK09LL;
        locationManager_->locationTimeout = 5;
        locationManager_->reGeocodeTimeout = 5;
    }
    return locationManager_;
}

void ATLocationSearchController::requestLocation() {
    // The HUD stays until locationFinished hides it or replaces it with an error. The relocate
    // button starts the same path as opening the page.
    at_showActivityMessage(view(), std::string("定位中.."));
    auto weak = weakSelf(this);
    (void)locationManager()->requestLocationWithReGeocode(
        true, true, [weak](const std::optional<BMKLocation>& location, const std::optional<NSError>& error) {
            if (auto self = weak.lock())
                self->locationFinished(location, error);
        });
}

void ATLocationSearchController::locationFinished(const std::optional<BMKLocation>& location,
                                                  const std::optional<NSError>& error) {
    auto map = mapView_.lock();
    // Without a map there is nothing to centre, so the answer is dropped.
    if (!map)
        return;
    if (location && location->location) {
        // Kept beyond this call because searchTipsWithKey takes the city from it.
        userLocation_ = location;
        map->setShowsUserLocation(true);
        map->updateLocationData({location->location, std::nullopt, false});
        map->setZoomLevel(kZoom);
        // Fills the list with the places around the user; the next call moves the map and the pin
        // there.
        searchPoiByCenterCoordinate(location->location->coordinate());
        updateCenterCoordinate(location->location->coordinate());
        at_hideHUD(view());
        return;
    }
    map->setZoomLevel(kZoom);
    at_showError(view(), std::string("获取位置失败"), 1);
    // After a failure the map's present centre stands in for the user's position, so the list
    // still gets places. userLocation_ keeps its former value.
    searchPoiByCenterCoordinate(map->centerCoordinate());
    updateCenterCoordinate(map->centerCoordinate());
    // The way to the settings is offered just when permission was denied; other failures show no
    // more than the message above.
    if (error && error->code == 2 && CLLocationManager::authorizationStatus() == CLAuthorizationStatus::denied)
        presentLocationAlert();
}

void ATLocationSearchController::presentLocationAlert() {
    auto alert = AlertSheetController_factoryCommonAlertCtl(kDeniedText);
    alert->addAction(AlertSheetAction_commonAction("取消"));
    alert->addAction(AlertSheetAction_commonAction("去设置", [](AlertSheetAction&) {
        auto& app = UIApplication::sharedApplication();
        const std::string settings = "app-settings:";
        // The settings page is opened only if the system says it can handle the address.
        if (app.canOpenURL(settings))
            app.openURL(settings);
    }));
    presentViewController(alert, true);
}

// The answer comes later through onGetReverseGeoCodeResult, which replaces the nearby list and
// chooses its first row.
void ATLocationSearchController::searchPoiByCenterCoordinate(CLLocationCoordinate2D coordinate) {
    (void)search_->reverseGeoCode({coordinate});
}

void ATLocationSearchController::updateCenterCoordinate(CLLocationCoordinate2D coordinate) {
    auto map = mapView_.lock();
    if (!map)
        return;
    // This movement is not a gesture, so mapView_regionDidChangeAnimated ignores it and no new
    // search begins.
    map->setCenterCoordinate(coordinate, true);
    // Everything is removed before the new pin is added, so a single pin remains however often the
    // centre changes.
    map->removeAnnotations(map->annotations());
    auto pin = std::make_shared<BMKPointAnnotation>();
    pin->setCoordinate(coordinate);
    pin->setTitle("");
    pin->setSubtitle("");
    map->addAnnotation(pin);
}

void ATLocationSearchController::mapView_regionDidChangeAnimated(BMKMapView& map, bool, BMKRegionChangeReason reason) {
    // Movements made by the code end here. Otherwise a tap on a row would move the map, start a
    // search and replace the very list the row was chosen from.
    if (reason != BMKRegionChangeReasonGesture)
        return;
    searchPoiByCenterCoordinate(map.centerCoordinate());
    updateCenterCoordinate(map.centerCoordinate());
}

std::shared_ptr<BMKAnnotationView>
ATLocationSearchController::mapView_viewForAnnotation(BMKMapView& map, const std::shared_ptr<BMKAnnotation>& a) {
    // For other kinds of annotation the map uses its own view.
    if (!std::dynamic_pointer_cast<BMKPointAnnotation>(a))
        return nullptr;
    auto view = map.dequeueReusableAnnotationViewWithIdentifier("nameMark");
    if (!view) {
        view = std::make_shared<BMKPinAnnotationView>(a, "nameMark");
        view->setImage(UIImage::imageNamed("icon_location_search_location"));
        // Raises the view by half its height so that its lower edge, not its middle, marks the
        // place: an image 40 high moves up by 20.
        view->centerOffset = {0, -view->frame().size.height / 2};
    }
    // The pin only marks the centre, so taps on it must not select it.
    view->enabled = false;
    return view;
}

void ATLocationSearchController::onGetReverseGeoCodeResult(BMKGeoCodeSearch&, const BMKReverseGeoCodeSearchResult& r,
                                                           BMKSearchErrorCode error) {
    // After an error the former places and the chosen row stay as they were.
    if (error != BMK_SEARCH_NO_ERROR)
        return;
    if (r.poiList.empty()) {
        roundPois_.clear();
        displayNoDataView();
        return;
    }
    // The nearest list starts with its first place chosen, so "确定" works without a tap.
    selectedRow_ = 0;
    roundPois_ = r.poiList;
    // During a keyword search the button depends on a tapped result, and an answer for the nearby
    // list must not switch it on.
    if (!searchViewDisplayed_)
        setDoneEnabled(true); // places again after "无结果"
    reloadMyTable();
}

// --- keyword search -------------------------------------------------------------------------------------------------

const std::shared_ptr<BMKPoiSearch>& ATLocationSearchController::poiSearch() {
    // Created with the first keyword; viewWillAppear restores the delegate only if this has
    // happened.
    if (!poiSearch_) {
        poiSearch_ = BMKPoiSearch::create();
        poiSearch_->delegate = weakSelf(this);
    }
    return poiSearch_;
}

void ATLocationSearchController::searchTipsWithKey(const std::string& key) {
    if (key.empty())
        return;
    BMKPOICitySearchOption option;
    option.scope = 2;
    option.pageSize = 20;
    option.keyword = key;
    // The search is limited to the city of the last known location. With no location at all it
    // falls back to "北京市"; a location that came without a city adds no city name.
    option.city = userLocation_ && userLocation_->rgcData && !userLocation_->rgcData->city.empty()
                      ? userLocation_->rgcData->city
                      : (userLocation_ ? "" : "北京市");
    // Only an accepted request is counted. One that was refused brings no answer, and counting it
    // would make onGetPoiResult wait for ever.
    if (poiSearch()->poiSearchInCity(option)) {
        latestKey_ = key;
        ++searchesInFlight_;
    }
}

void ATLocationSearchController::onGetPoiResult(BMKPoiSearch&, const BMKPOISearchResult& result, BMKSearchErrorCode) {
    // Answers come in the order of the requests: only the last one answers the key the member sees.
    searchesInFlight_ = std::max(0, searchesInFlight_ - 1);
    // Typing "a", "ab", "abc" quickly leaves three requests open. The first two answers lower the
    // count to 2 and 1 and are dropped; the third reaches 0 and is shown. An empty key means the
    // field was cleared or the search closed, so that answer is dropped too.
    if (searchesInFlight_ > 0 || latestKey_.empty())
        return;
    // The error code is not looked at: an answer without places, for whatever reason, shows "无结果".
    if (!result.poiInfoList.empty()) {
        tips_ = result.poiInfoList;
        reloadMyTable();
    } else {
        tips_.clear();
        displayNoDataView();
    }
}

// --- the list -------------------------------------------------------------------------------------------------------

long ATLocationSearchController::numberOfRowsInSection(UITableView&, long) {
    return static_cast<long>(searchViewDisplayed_ ? tips_.size() : roundPois_.size());
}

std::shared_ptr<UITableViewCell> ATLocationSearchController::cellForRowAtIndexPath(UITableView& table,
                                                                                   NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ATLocationSearchCell>(
        table.dequeueReusableCellWithIdentifier(ATLocationSearchCell::kReuseIdentifier, indexPath));
    const auto row = indexPath.row;
    const auto& list = searchViewDisplayed_ ? tips_ : roundPois_;
    // A row outside the current list gives back the cell unfilled instead of reading past the end.
    if (!cell || row < 0 || static_cast<std::size_t>(row) >= list.size())
        return cell;
    if (searchViewDisplayed_) {
        auto bar = searchBar_.lock();
        // searchSelectedRow_ is optional, and an empty one equals no row, so no result is marked
        // before the first tap.
        cell->configList(list[static_cast<std::size_t>(row)], bar ? bar->text() : std::string(),
                         searchSelectedRow_ == row);
    } else {
        // The value alone would mark row 0 when nothing is chosen; the second test rules that out.
        cell->configList(list[static_cast<std::size_t>(row)], selectedRow_.value_or(0) == row && selectedRow_);
    }
    return cell;
}

void ATLocationSearchController::reloadMyTable() {
    auto table = table_.lock();
    if (!table)
        return;
    // Judged by the list now on show, so switching the mode and reloading is enough to change the
    // table's contents.
    const bool rows = !(searchViewDisplayed_ ? tips_ : roundPois_).empty();
    if (rows) {
        table->setTableFooterView(UIView::create());
    } else {
        // With no rows the clear table would let the map show right below the header, so a white
        // area fills that space.
        table->setTableFooterView(blankFooter(screenSize().width));
    }
    // Dropping the label makes footerText empty again once "无结果" is no longer shown.
    footerLabel_.reset();
    table->reloadData();
}

// Callers empty the list in question first, so the reload leaves no rows above the message. "确定"
// goes off even when the table has gone, because that step comes first.
void ATLocationSearchController::displayNoDataView() {
    setDoneEnabled(false);
    auto table = table_.lock();
    if (!table)
        return;
    const double w = screenSize().width;
    auto footer = blankFooter(w);
    // The label is 200 wide and centred: at a width of 360 it starts at 80.
    footerLabel_ = std::make_shared<UILabel>(CGRectMake(w / 2 - 100, 40, 200, 24));
    footerLabel_->setFont(UIFont::boldSystemFontOfSize(18));
    footerLabel_->setTextColor(UIColor_colorWithHex(0x999999));
    footerLabel_->setTextAlignment(NSTextAlignment::center);
    footerLabel_->setText("无结果");
    footer->addSubview(footerLabel_);
    table->setTableFooterView(footer);
    table->reloadData();
}

std::string ATLocationSearchController::footerText() const {
    return footerLabel_ ? footerLabel_->text() : std::string();
}

void ATLocationSearchController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const auto row = indexPath.row;
    const auto& list = searchViewDisplayed_ ? tips_ : roundPois_;
    if (row < 0 || static_cast<std::size_t>(row) >= list.size())
        return;
    // Copied before anything is updated, because `list` refers to a member that later steps may
    // replace.
    const auto point = list[static_cast<std::size_t>(row)].pt;
    if (searchViewDisplayed_) {
        searchSelectedRow_ = row;
        updateCenterCoordinate(point);
        reloadMyTable();
        // Tapping a result is what allows confirming in search mode. The nearby list needs no such
        // step, since it has a chosen row from the start.
        setDoneEnabled(true);
    } else {
        selectedRow_ = row;
        updateCenterCoordinate(point);
        reloadMyTable();
    }
}

void ATLocationSearchController::setDoneEnabled(bool enabled) {
    if (auto done = doneButton_.lock())
        done->setEnabled(enabled);
}

// --- confirming -----------------------------------------------------------------------------------------------------

void ATLocationSearchController::navLeftClick() {
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void ATLocationSearchController::navRightClick() {
    const auto& list = searchViewDisplayed_ ? tips_ : roundPois_;
    // With no row chosen the first one is taken.
    const long row = (searchViewDisplayed_ ? searchSelectedRow_ : selectedRow_).value_or(0);
    if (row < 0 || static_cast<std::size_t>(row) >= list.size()) {
        // An empty nearby list means there is no place to give back, and the page stays open with
        // a message. In search mode the tap has no effect.
        if (!searchViewDisplayed_)
            at_showError(view(), std::string("抱歉，无法检测到您的位置"), 0.8);
        return;
    }
    // The place is copied and the page kept alive below, because the callback may change the list
    // or let go of the page while this method still runs.
    const BMKPoiInfo place = list[static_cast<std::size_t>(row)];
    auto keep = strongSelf(this);
    if (chooseMapPointBlock)
        chooseMapPointBlock(place.name, place.address, place.pt.latitude, place.pt.longitude);
    chooseMapPointBlock = nullptr; // at most once
    // Closes the page after the choice has been handed over, in the same way as the cancel button.
    navLeftClick();
}

// --- moving the list ------------------------------------------------------------------------------------------------

void ATLocationSearchController::followHandleBar() {
    auto bar = hideMenuView_.lock();
    auto button = relocationBtn_.lock();
    // Keeps the relocate button 65 points above the handle bar, the distance it was built with. It
    // has to run after the bar has been moved.
    if (bar && button)
        setY(*button, bar->frame().origin.y - 65);
}

void ATLocationSearchController::applyTopLayout() {
    if (auto table = table_.lock())
        setY(*table, topOriginY_);
    // The map rises by half the list's travel, 96 points when the stops are 232 and 424, so the
    // centre stays roughly in the middle of the part still visible.
    if (auto map = mapView_.lock())
        setY(*map, static_cast<float>((bottomOriginY_ - topOriginY_) * -0.5f));
    if (auto bar = hideMenuView_.lock())
        setY(*bar, topOriginY_ - 40);
    followHandleBar();
}

// Puts back the positions the views were built with. It sets fixed values rather than adding
// steps, so repeated drags cannot build up an error.
void ATLocationSearchController::applyBottomLayout() {
    if (auto table = table_.lock())
        setY(*table, bottomOriginY_);
    if (auto map = mapView_.lock())
        setY(*map, 0);
    if (auto bar = hideMenuView_.lock())
        setY(*bar, hideMenuY_);
    followHandleBar();
}

void ATLocationSearchController::animateToTop() {
    auto weak = weakSelf(this);
    UIView::animateWithDuration(
        kAnimation,
        [weak] {
            if (auto self = weak.lock())
                self->applyTopLayout();
        },
        [weak](bool) {
            if (auto self = weak.lock()) {
                // handlePan may have switched scrolling off in the middle of the drag, so it has
                // to come back once the list has settled.
                if (auto table = self->table_.lock())
                    table->setScrollEnabled(true);
                // The reload also shows the search results, or their absence, after clickSearchBtn
                // has changed the mode.
                self->reloadMyTable();
            }
        });
}

void ATLocationSearchController::animateToBottom() {
    auto weak = weakSelf(this);
    UIView::animateWithDuration(
        kAnimation,
        [weak] {
            if (auto self = weak.lock())
                self->applyBottomLayout();
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self)
                return;
            // Pulling the list down with nothing typed also ends the search. A typed key keeps
            // search mode and its results at the lower stop. No animation is asked for, as the
            // list has already arrived.
            if (auto bar = self->searchBar_.lock(); bar && bar->text().empty())
                self->hideSearchViewWithUpdateFrame(false);
            if (auto table = self->table_.lock())
                table->setScrollEnabled(true);
            self->reloadMyTable();
        });
}

void ATLocationSearchController::handlePan(UIPanGestureRecognizer& pan) {
    // Until the first drag has been seen, scrollViewDidScroll holds the rows at their start.
    alsoPanGesture_ = true;
    auto table = table_.lock();
    auto map = mapView_.lock();
    auto bar = hideMenuView_.lock();
    if (!table || !map || !bar)
        return;
    // A new drag puts the keyboard away.
    if (pan.state() == UIGestureRecognizerState::began)
        if (auto search = searchBar_.lock())
            search->inputViewResignFirstResponder();
    // Once the rows have been scrolled, the drag belongs to them. The list as a whole moves only
    // while its first row is at the top.
    if (table->contentOffset().y != 0)
        return;
    // The translation is set back to zero after each step, so this is the movement since the last
    // call and not since the drag began.
    const double dy = pan.translationInView(view().get()).y;
    if (pan.state() == UIGestureRecognizerState::began || pan.state() == UIGestureRecognizerState::changed) {
        const double y = table->frame().origin.y;
        // A step past a stop is cut off there: from 240 with dy = -15 the list would reach 225, so
        // the layout for the upper stop at 232 is applied.
        if (y + dy <= topOriginY_) {
            applyTopLayout();
            table->setScrollEnabled(true);
        } else if (y + dy >= bottomOriginY_) {
            applyBottomLayout();
            table->setScrollEnabled(true);
        } else {
            setY(*table, y + dy);
            // Map and bar move by 0.5 and 1.2 of the list's step, the ratios behind the two end
            // layouts. Over the full 192 points that makes 96 and 230.4, so nothing jumps when a
            // stop is reached.
            setY(*map, map->frame().origin.y + dy * 0.5);
            setY(*bar, bar->frame().origin.y + dy * 1.2);
            // Between the stops the rows must stand still, or they would scroll while the list
            // itself is moving.
            table->setScrollEnabled(false);
        }
        followHandleBar();
        pan.setTranslation({0, 0}, view().get());
        return;
    }
    if (pan.state() != UIGestureRecognizerState::ended && pan.state() != UIGestureRecognizerState::cancelled)
        return;
    // The distance needed to change sides is 30 at a width of 360. With stops at 232 and 424, a
    // list that rested at the top goes down once released below 262, and one from the bottom goes
    // up once released above 394. A shorter drag slides back.
    const double d = screenSize().width * 30 / 360;
    const double y = table->frame().origin.y;
    // Still holds the side from before this drag, as the steps above leave it alone.
    if (topOrBottom_ == 1) {
        if (y > topOriginY_ + d) {
            topOrBottom_ = 0;
            animateToBottom();
        } else {
            animateToTop();
        }
    } else if (y < bottomOriginY_ - d) {
        topOrBottom_ = 1;
        animateToTop();
    } else {
        animateToBottom();
    }
}

void ATLocationSearchController::tapHideView() {
    if (auto search = searchBar_.lock())
        search->inputViewResignFirstResponder();
    // Set by hand, because no drag ends here to update it and the next one is judged from this
    // side.
    topOrBottom_ = 0;
    animateToBottom();
}

void ATLocationSearchController::scrollViewDidScroll(UIScrollView& scroll) {
    const double y = scroll.contentOffset().y;
    const double listY = scroll.frame().origin.y;
    const bool between = listY > topOriginY_ && listY < bottomOriginY_;
    const bool atBottom = listY >= bottomOriginY_;
    // The rows go back to their start when pulled above it, before the first drag, while the list
    // is between the stops, and when it rests at the bottom. They scroll freely just at the upper
    // stop. Setting the offset calls this method again, so it is left alone once it is zero.
    if (y < 0 || !alsoPanGesture_ || between || (atBottom && y > 0))
        if (y != 0 || scroll.contentOffset().x != 0)
            scroll.setContentOffset({0, 0});
}

// --- search mode ----------------------------------------------------------------------------------------------------

void ATLocationSearchController::clickSearchBtn() {
    searchViewDisplayed_ = true;
    (void)headerView();
    // Showing the field gives it the focus, which starts editing and calls this method again. By
    // then the layer is visible, so the second call does not ask for the focus once more.
    if (auto layer = searchBgView_.lock(); layer && layer->isHidden()) {
        layer->setHidden(false);
        if (auto bar = searchBar_.lock())
            bar->inputViewBecomeFirstResponder();
    }
    topOrBottom_ = 1;
    // The table is reloaded when the movement ends and then shows tips_ in place of the nearby
    // places.
    animateToTop();
}

void ATLocationSearchController::hideSearchViewWithUpdateFrame(bool animate) {
    searchViewDisplayed_ = false;
    // The nearby list normally has a chosen row, so confirming is possible again;
    // displayNoDataView takes this back when there are no places.
    setDoneEnabled(true);
    if (auto bar = searchBar_.lock())
        bar->inputViewResignFirstResponder();
    if (auto layer = searchBgView_.lock())
        layer->setHidden(true);
    // Tapped search results have moved the pin, so it returns to the nearby place that is still
    // marked.
    if (selectedRow_ && static_cast<std::size_t>(*selectedRow_) < roundPois_.size())
        updateCenterCoordinate(roundPois_[static_cast<std::size_t>(*selectedRow_)].pt);
    // Uses the page directly, so it may run only while the page is known to be alive: at once
    // below, or after the lock in the animation's end block.
    auto clear = [this] {
        if (auto bar = searchBar_.lock())
            bar->setText("");
        latestKey_.clear();
        tips_.clear();
    };
    if (!animate) {
        clear();
        if (roundPois_.empty())
            displayNoDataView();
        return;
    }
    // Set before the animation starts, so a drag that begins during it is already judged from the
    // bottom.
    topOrBottom_ = 0;
    auto weak = weakSelf(this);
    UIView::animateWithDuration(
        kAnimation,
        [weak] {
            if (auto self = weak.lock())
                self->applyBottomLayout();
        },
        [weak, clear](bool) {
            auto self = weak.lock();
            if (!self)
                return;
            // Waits until the list has come down. Clearing the key here also makes late keyword
            // answers drop out.
            clear();
            if (auto table = self->table_.lock())
                table->setScrollEnabled(true);
            self->reloadMyTable();
            // Must follow the reload, which puts in a plain footer and would wipe out "无结果" if the
            // order were reversed.
            if (self->roundPois_.empty())
                self->displayNoDataView();
        });
}

void ATLocationSearchController::clickCancelSearchBtn() {
    hideSearchViewWithUpdateFrame(true);
}
