// Handing a place to an outside map app: the offered apps, their route links and the choice sheet.
#include "LoginModule/ATControllerPushHelper.h"

#include "foundation/Contract.h"
#include "foundation/Dispatch.h"
#include "foundation/NSCharacterSet.h"
#include "foundation/NSURL.h"
#include "kits/location/CoordinateConversion.h"
#include "kits/mapkit/MKMapItem.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/controllers/UIApplication.h"

#include <cmath>
#include <cstdio>

namespace {

// Offers the map apps that can be opened on this phone and hands the chosen one a driving route to
// a place. checkHasOwnApp filters the table of apps, navigateSheetWithTitle makes one action per
// name, and the tap either goes through the map kit or opens the link from mapLinkForApp. The
// app's display name is the key that ties these steps together. Coordinates come in as BD-09 and
// are converted to GCJ-02 wherever the receiving app is not given BD-09.
struct MapApp {
    const char* name;
    const char* probe; // nullptr: always offered
};

// The order here is the order on the sheet. The names are compared as text in mapLinkForApp and in
// the sheet's handler, so a name changed only here would leave its entry without a route.
const MapApp kMapApps[] = {
    {"苹果地图", nullptr},
    {"百度地图", "baidumap://map/"},
    {"高德地图", "iosamap://"},
    {"腾讯地图", "qqmap://map/"},
};

// A query component: the URL's query alphabet without the delimiters that would end or split a parameter.
std::string queryComponent(const std::string& text) {
    // Everything outside this set is escaped, so a title such as "A&B=1" travels as "A%26B%3D1"
    // and stays one value. The set is built once, on first use.
    static const NSCharacterSet allowed = NSCharacterSet::characterSetWithCharactersInString(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");
    return stringByAddingPercentEncodingWithAllowedCharacters(text, allowed);
}

std::string sixDecimals(double value) {
    char buffer[64];
    // "%f" writes six decimals, so 39.9 becomes "39.900000". A NaN or infinite value is written as
    // zero, because "nan" or "inf" would not be a number in the link.
    std::snprintf(buffer, sizeof buffer, "%f", std::isfinite(value) ? value : 0.0);
    return buffer;
}

} // namespace

ATControllerPushHelper::MapCoordinate ATControllerPushHelper::convertBD09ToGCJ02(double latitude, double longitude) {
    const auto gcj = CoordinateConversion::bd09ToGcj02({latitude, longitude});
    return {gcj.latitude, gcj.longitude};
}

std::vector<std::string> ATControllerPushHelper::checkHasOwnApp() {
    std::vector<std::string> names;
    // The apps are probed on each call, so one installed since the last sheet is offered on the
    // next. The entry without a probe keeps the list from being empty.
    for (const MapApp& app : kMapApps)
        if (!app.probe || UIApplication::sharedApplication().canOpenURL(app.probe))
            names.emplace_back(app.name);
    return names;
}

std::optional<std::string> ATControllerPushHelper::mapLinkForApp(const std::string& appName, const std::string& title,
                                                                 double latitude, double longitude) {
    // Three of the links carry the converted pair. The Baidu link takes the incoming latitude and
    // longitude unchanged and says so with coord_type=bd09; mixing the two would move the
    // destination.
    const MapCoordinate gcj = convertBD09ToGCJ02(latitude, longitude);
    const std::string name = queryComponent(title);
    const std::string here = queryComponent("我的位置");
    if (appName == "苹果地图")
        return "maps://?saddr=" + queryComponent("Current Location") + "&daddr=" + sixDecimals(gcj.latitude) + "," +
               sixDecimals(gcj.longitude) + "&q=" + name + "&dirflg=d&t=m";
    // The "%7C" is an already escaped "|" between the name and latlng parts of one destination
    // value; it must not go through queryComponent again, or its percent sign would be escaped
    // too.
    if (appName == "百度地图")
        return "baidumap://map/direction?origin=" + queryComponent("{{我的位置}}") + "&destination=name:" + name +
               "%7Clatlng:" + sixDecimals(latitude) + "," + sixDecimals(longitude) + "&mode=driving&coord_type=bd09";
    if (appName == "高德地图")
        return "iosamap://path?sourceApplication=applicationName&sid=BGVIS1&sname=" + here +
               "&did=BGVIS2&dlat=" + sixDecimals(gcj.latitude) + "&dlon=" + sixDecimals(gcj.longitude) +
               "&dname=" + name + "&dev=0&m=0&t=0";
    if (appName == "腾讯地图")
        return "qqmap://map/routeplan?from=" + here + "&type=drive&tocoord=" + sixDecimals(gcj.latitude) + "," +
               sixDecimals(gcj.longitude) + "&to=" + name + "&coord_type=2&policy=0";
    // An unknown name gives no link, and the sheet's handler then opens nothing.
    return std::nullopt;
}

namespace {

// The maps app of the phone: driving from here to the place, with traffic.
void launchAppleMaps(const std::string& title, double latitude, double longitude) {
    const auto gcj = ATControllerPushHelper::convertBD09ToGCJ02(latitude, longitude);
    auto destination =
        std::make_shared<MKMapItem>(std::make_shared<MKPlacemark>(CLLocationCoordinate2D{gcj.latitude, gcj.longitude}));
    destination->name = title;
    MKMapItem::openMapsWithItems({MKMapItem::mapItemForCurrentLocation(), destination},
                                 {{MKLaunchOptionsDirectionsModeKey, MKLaunchOptionsDirectionsModeDriving},
                                  {MKLaunchOptionsShowsTrafficKey, true}});
    // The desktop has no maps app to come to the front: the person is told where the route was handed, once the
    // choice sheet has gone.
    dispatch_async(dispatch_get_main_queue(), [title] {
        auto top = ATControllerPushHelper::getTopDisplayCtl();
        if (!top)
            return;
        auto told = UIAlertController::alertControllerWithTitle(
            "苹果地图", "此设备上没有苹果地图，驾车路线（我的位置 → " + title + "）已交给系统地图。",
            UIAlertControllerStyle::alert);
        told->addAction(UIAlertAction::actionWithTitle("好", UIAlertActionStyle::cancel));
        top->presentViewController(told, true);
    });
}

} // namespace

std::shared_ptr<UIViewController> ATControllerPushHelper::navigateSheetWithTitle(const std::string& title,
                                                                                 double latitude, double longitude) {
    QUILLORY_ASSERT_MAIN_THREAD();
    auto sheet = UIAlertController::alertControllerWithTitle(std::nullopt, "使用以下方式找到路线",
                                                             UIAlertControllerStyle::actionSheet);
    // The handlers run after this method has returned, so each copies the name, title and
    // coordinates. The Apple entry goes through the map kit and not through the link that
    // mapLinkForApp can also build for it.
    for (const std::string& app : checkHasOwnApp())
        sheet->addAction(UIAlertAction::actionWithTitle(
            app, UIAlertActionStyle::defaultStyle, [app, title, latitude, longitude](UIAlertAction&) {
                if (app == "苹果地图")
                    launchAppleMaps(title, latitude, longitude);
                else if (auto link = mapLinkForApp(app, title, latitude, longitude))
                    UIApplication::sharedApplication().openURL(*link);
            }));
    sheet->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::cancel));
    return sheet;
}

void ATControllerPushHelper::displayNavigateAlertWithTitle(const std::string& title, double latitude,
                                                           double longitude) {
    // With no page to present from, no sheet is built and the call has no effect.
    if (auto top = getTopDisplayCtl())
        top->presentViewController(navigateSheetWithTitle(title, latitude, longitude), true);
}
