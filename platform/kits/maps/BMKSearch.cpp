// Searches on the kit's queues.
#include "kits/maps/BMKSearch.h"

#include "kits/maps/MapData.h"

#include "foundation/Contract.h"
#include "foundation/Dispatch.h"

#include <mutex>

namespace {

// Answers place and route requests from two data sources that the process shares and opens on
// first use. A search object checks its request on the main thread and queues a job; the job calls
// into MapSearchWork, which holds that source's mutex for the whole lookup, and the result goes
// back to the main queue for the delegate. Places and routes have a mutex and a queue each, so a
// long route does not hold up a place lookup.
struct Work {
    std::mutex placesMutex; // guards the store and every use of it
    std::unique_ptr<PlaceStore> places;
    bool placesOpened = false;
    std::mutex routesMutex; // guards the planner and every use of it
    std::unique_ptr<RoutePlanner> routes;
    bool routesOpened = false;
};

// The function-local static is built once, on first use, even when several threads arrive
// together.
Work& work() {
    static Work w;
    return w;
}

// The caller must hold placesMutex, and may use the returned pointer only while holding it, since
// reload() destroys the store.
PlaceStore* placesLocked(Work& w) {
    if (!w.placesOpened) {
        w.places = PlaceStore::open(MapData::placesPath());
        // Set whatever open() gave, so a store that could not be opened is tried once and then
        // stays null until reload().
        w.placesOpened = true;
    }
    return w.places.get();
}

dispatch_queue_t searchQueue() {
    static dispatch_queue_t q = dispatch_queue_create("com.quillory.maps.search");
    return q;
}

dispatch_queue_t routeQueue() {
    static dispatch_queue_t q = dispatch_queue_create("com.quillory.maps.route");
    return q;
}

// Runs `job` on `queue`, then `answer` with its result on the main queue while `owner` lives.
template <class Owner, class Job, class Answer>
void runAndAnswer(const dispatch_queue_t& queue, const std::shared_ptr<Owner>& owner, Job job, Answer answer) {
    // The queued job holds no strong reference: the lookup still runs when the owner has gone, and
    // only its answer is dropped.
    std::weak_ptr<Owner> weak = owner;
    dispatch_async(queue, [weak, job = std::move(job), answer = std::move(answer)]() mutable {
        auto result = job();
        dispatch_async(dispatch_get_main_queue(), [weak, answer = std::move(answer), result = std::move(result)] {
            // The locked pointer keeps the owner alive through the answer, even if the delegate
            // lets go of its last other reference there.
            if (auto self = weak.lock())
                answer(*self, result);
        });
    });
}

} // namespace

namespace MapSearchWork {

std::optional<BMKReverseGeoCodeSearchResult> reverseGeocode(CLLocationCoordinate2D point) {
    auto& w = work();
    std::lock_guard lock(w.placesMutex);
    PlaceStore* store = placesLocked(w);
    // nullopt stands for no store; a store that finds no place still gives a result, with the city
    // filled in and an empty list.
    if (!store)
        return std::nullopt;
    BMKReverseGeoCodeSearchResult r;
    r.location = point;
    r.poiList = store->nearest(point, 10);
    r.addressDetail.city = store->cityName();
    if (!r.poiList.empty()) {
        // The reference points into r.poiList, so the list must not change while it is in use.
        const BMKPoiInfo& near = r.poiList.front();
        r.addressDetail.district = near.district;
        r.address = near.address;
        r.sematicDescription = near.name + "附近";
    }
    return r;
}

std::optional<std::vector<BMKPoiInfo>> keyword(const BMKPOICitySearchOption& option) {
    auto& w = work();
    std::lock_guard lock(w.placesMutex);
    PlaceStore* store = placesLocked(w);
    if (!store)
        return std::nullopt;
    // Out-of-range paging is clamped: size 10 with index 2 passes 10 and 20, size 0 with index -1
    // passes 1 and 0. Both factors are widened before multiplying, so the product is not computed
    // in int.
    const auto size = static_cast<std::size_t>(std::max(1, option.pageSize));
    return store->keyword(option.city, option.keyword, size,
                          size * static_cast<std::size_t>(std::max(0, option.pageIndex)));
}

BMKSearchErrorCode drive(CLLocationCoordinate2D from, CLLocationCoordinate2D to, BMKDrivingRouteLine& out) {
    auto& w = work();
    std::lock_guard lock(w.routesMutex);
    // The same open-once rule as for the places, under the routes' own mutex.
    if (!w.routesOpened) {
        w.routes = RoutePlanner::open(MapData::routingFolder());
        w.routesOpened = true;
    }
    if (!w.routes)
        return BMK_SEARCH_DATA_UNAVAILABLE;
    PlannedRoute route;
    int error = 0;
    // A planner failure leaves `out` untouched and is answered as not found; the number in `error`
    // goes no further.
    if (!w.routes->route(from, to, route, error))
        return BMK_SEARCH_RESULT_NOT_FOUND;
    out.points = std::move(route.points);
    // The casts drop the fraction: 1234.9 becomes 1234.
    out.distance = static_cast<int>(route.distance);
    out.duration = static_cast<int>(route.duration);
    return BMK_SEARCH_NO_ERROR;
}

void reload() {
    auto& w = work();
    // Takes both mutexes without risk of deadlock, and waits for running lookups, so neither
    // object is destroyed while in use.
    std::scoped_lock lock(w.placesMutex, w.routesMutex);
    w.places.reset();
    w.routes.reset();
    // Clearing the flags makes the next lookup open its source again, from the folder MapData
    // names by then.
    w.placesOpened = w.routesOpened = false;
}

void installAsLocationReGeocoder() {
    // The lookup runs on the thread that calls the geocoder, and waits there for placesMutex if a
    // search holds it.
    BMKLocationManager::setReGeocoder([](CLLocationCoordinate2D point) -> std::optional<BMKLocationReGeocode> {
        auto found = reverseGeocode(point);
        if (!found || found->addressDetail.city.empty())
            return std::nullopt;
        BMKLocationReGeocode r;
        r.province = "安徽省";
        r.city = found->addressDetail.city;
        r.district = found->addressDetail.district;
        r.locationDescribe = found->sematicDescription;
        return r;
    });
}

} // namespace MapSearchWork

bool BMKGeoCodeSearch::reverseGeoCode(const BMKReverseGeoCodeSearchOption& option) {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (!CLLocationCoordinate2DIsValid(option.location))
        return false;
    const auto point = option.location;
    runAndAnswer(
        searchQueue(), shared_from_this(), [point] { return MapSearchWork::reverseGeocode(point); },
        [](BMKGeoCodeSearch& self, const std::optional<BMKReverseGeoCodeSearchResult>& r) {
            // A failed lookup is answered too, with an empty result beside the error code.
            if (auto d = self.delegate.lock())
                d->onGetReverseGeoCodeResult(self, r.value_or(BMKReverseGeoCodeSearchResult{}),
                                             r ? BMK_SEARCH_NO_ERROR : BMK_SEARCH_DATA_UNAVAILABLE);
        });
    return true;
}

bool BMKPoiSearch::poiSearchInCity(const BMKPOICitySearchOption& option) {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (option.keyword.empty() || option.city.empty())
        return false;
    runAndAnswer(
        searchQueue(), shared_from_this(), [option] { return MapSearchWork::keyword(option); },
        [page = option.pageIndex](BMKPoiSearch& self, const std::optional<std::vector<BMKPoiInfo>>& found) {
            auto d = self.delegate.lock();
            if (!d)
                return;
            BMKPOISearchResult r;
            r.curPageIndex = page;
            if (found)
                r.poiInfoList = *found;
            // Three outcomes: no store, a store with no match on this page, and a page with
            // places.
            d->onGetPoiResult(self, r,
                              !found ? BMK_SEARCH_DATA_UNAVAILABLE
                                     : (r.poiInfoList.empty() ? BMK_SEARCH_RESULT_NOT_FOUND : BMK_SEARCH_NO_ERROR));
        });
    return true;
}

bool BMKRouteSearch::drivingSearch(const BMKDrivingRoutePlanOption& option) {
    QUILLORY_ASSERT_MAIN_THREAD();
    // Only the points count; the nodes' names are not looked up.
    if (!option.from.pt || !option.to.pt || !CLLocationCoordinate2DIsValid(*option.from.pt) ||
        !CLLocationCoordinate2DIsValid(*option.to.pt))
        return false;
    const auto from = *option.from.pt, to = *option.to.pt;
    runAndAnswer(
        routeQueue(), shared_from_this(),
        [from, to] {
            BMKDrivingRouteLine line;
            const BMKSearchErrorCode code = MapSearchWork::drive(from, to, line);
            return std::pair{code, line};
        },
        [](BMKRouteSearch& self, const std::pair<BMKSearchErrorCode, BMKDrivingRouteLine>& r) {
            auto d = self.delegate.lock();
            if (!d)
                return;
            BMKDrivingRouteResult result;
            // A line is added only on success, so on an error the delegate sees an empty list.
            if (r.first == BMK_SEARCH_NO_ERROR)
                result.routes.push_back(r.second);
            d->onGetDrivingRouteResult(self, result, r.first);
        });
    return true;
}
