// The kit's searches over the generated city: reverse geocoding (the address of a point and the places near it),
// keyword place search in a city, and driving routes. Each search object sends one request at a time to the kit's
// serial queues (places on "com.quillory.maps.search", routes on "com.quillory.maps.route") and answers its
// delegate on the main queue; an answer for a search object that is gone, or whose delegate is gone, is dropped.
// A request the kit refuses (an invalid point, an empty keyword or city) returns false and answers nothing.
//
// Main thread only. Delegates are held weakly.
#pragma once

#include "kits/location/BMKLocationManager.h"
#include "kits/maps/PlaceStore.h"
#include "kits/maps/RoutePlanner.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum BMKSearchErrorCode {
    BMK_SEARCH_NO_ERROR = 0,
    BMK_SEARCH_RESULT_NOT_FOUND = 5,
    BMK_SEARCH_DATA_UNAVAILABLE = 8, // the city package or routing database is missing or damaged
};

struct BMKReverseGeoCodeSearchOption {
    CLLocationCoordinate2D location;
};

struct BMKAddressComponent {
    std::string country = "中国";
    std::string city;
    std::string district;
    std::string streetName;
};

struct BMKReverseGeoCodeSearchResult {
    std::string address;
    BMKAddressComponent addressDetail;
    std::string sematicDescription;
    CLLocationCoordinate2D location;
    std::vector<BMKPoiInfo> poiList; // nearest first, up to 10
};

struct BMKPOICitySearchOption {
    std::string keyword;
    std::string city;
    int scope = 1;
    int pageIndex = 0;
    int pageSize = 10;
};

struct BMKPOISearchResult {
    std::vector<BMKPoiInfo> poiInfoList;
    int curPageIndex = 0;
};

struct BMKPlanNode {
    std::string name;
    std::string cityName;
    std::optional<CLLocationCoordinate2D> pt;
};

struct BMKDrivingRoutePlanOption {
    BMKPlanNode from;
    BMKPlanNode to;
};

struct BMKDrivingRouteLine {
    std::vector<CLLocationCoordinate2D> points;
    int distance = 0; // metres
    int duration = 0; // seconds
};

struct BMKDrivingRouteResult {
    std::vector<BMKDrivingRouteLine> routes;
};

class BMKGeoCodeSearch;
class BMKPoiSearch;
class BMKRouteSearch;

class BMKGeoCodeSearchDelegate {
public:
    virtual ~BMKGeoCodeSearchDelegate() = default;
    virtual void onGetReverseGeoCodeResult(BMKGeoCodeSearch&, const BMKReverseGeoCodeSearchResult&,
                                           BMKSearchErrorCode) {}
};
class BMKPoiSearchDelegate {
public:
    virtual ~BMKPoiSearchDelegate() = default;
    virtual void onGetPoiResult(BMKPoiSearch&, const BMKPOISearchResult&, BMKSearchErrorCode) {}
};
class BMKRouteSearchDelegate {
public:
    virtual ~BMKRouteSearchDelegate() = default;
    virtual void onGetDrivingRouteResult(BMKRouteSearch&, const BMKDrivingRouteResult&, BMKSearchErrorCode) {}
};

class BMKGeoCodeSearch : public std::enable_shared_from_this<BMKGeoCodeSearch> {
public:
    static std::shared_ptr<BMKGeoCodeSearch> create() {
        return std::shared_ptr<BMKGeoCodeSearch>(new BMKGeoCodeSearch);
    }
    std::weak_ptr<BMKGeoCodeSearchDelegate> delegate;
    bool reverseGeoCode(const BMKReverseGeoCodeSearchOption& option);

private:
    BMKGeoCodeSearch() = default;
};

class BMKPoiSearch : public std::enable_shared_from_this<BMKPoiSearch> {
public:
    static std::shared_ptr<BMKPoiSearch> create() { return std::shared_ptr<BMKPoiSearch>(new BMKPoiSearch); }
    std::weak_ptr<BMKPoiSearchDelegate> delegate;
    bool poiSearchInCity(const BMKPOICitySearchOption& option);

private:
    BMKPoiSearch() = default;
};

class BMKRouteSearch : public std::enable_shared_from_this<BMKRouteSearch> {
public:
    static std::shared_ptr<BMKRouteSearch> create() { return std::shared_ptr<BMKRouteSearch>(new BMKRouteSearch); }
    std::weak_ptr<BMKRouteSearchDelegate> delegate;
    // Both ends need a point.
    bool drivingSearch(const BMKDrivingRoutePlanOption& option);

private:
    BMKRouteSearch() = default;
};

// The work behind the searches, callable from any thread for tools and benchmarks: each runs on the caller's
// thread while holding the kit's store or planner (the first call opens them from MapData).
namespace MapSearchWork {
std::optional<BMKReverseGeoCodeSearchResult> reverseGeocode(CLLocationCoordinate2D point);
std::optional<std::vector<BMKPoiInfo>> keyword(const BMKPOICitySearchOption& option);
BMKSearchErrorCode drive(CLLocationCoordinate2D from, CLLocationCoordinate2D to, BMKDrivingRouteLine& out);
// Opens the store and the planner again from MapData (tests that swap the city folder).
void reload();
// Makes the location kit's fixes carry the city, district and nearest place of this city (the app installs it).
void installAsLocationReGeocoder();
} // namespace MapSearchWork
