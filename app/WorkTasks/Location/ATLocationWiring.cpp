// Wiring the location screens into the app.
#include "WorkTasks/Location/ATLocationWiring.h"

#include "WorkTasks/Location/ATLocationSearchController.h"
#include "WorkTasks/Location/ATMapNavigateController.h"

#include "MainMudule/MessageModule/Cells/IDMessageCellGestureManager.h"
#include "MainMudule/MessageModule/Chatting/IDConversationContext.h"
#include "kits/maps/BMKSearch.h"
#include "kits/maps/MapTileCache.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/drawing/UIScreen.h"

#include "uikit/controllers/UINavigationController.h"
#include <map>

namespace {

// The row's picture of its place, drawn by the map kit. A view reused for another place before its picture came
// keeps only the newest one.
void drawStaticMap(const std::shared_ptr<UIImageView>& view, double latitude, double longitude) {
    // Newest request number for each view that still waits for a picture. The raw pointer serves
    // only as a key and is never dereferenced, so a stale one does no harm to the lookup.
    static std::map<const UIImageView*, std::uint64_t> latest;
    static std::uint64_t counter = 0;
    if (!view || !CLLocationCoordinate2DIsValid({latitude, longitude}) || (latitude == 0 && longitude == 0))
        return;
    // If a view asks for place A (ticket 7) and then for place B (ticket 8), the entry holds 8.
    // A's picture arrives with 7 and is dropped. Had B's come first, its entry would be gone and
    // A's would be dropped just the same.
    const std::uint64_t ticket = latest[view.get()] = ++counter;
    std::weak_ptr<UIImageView> weak = view;
    const double scale = UIScreen::mainScreen().scale();
    MapTileCache::snapshot({latitude, longitude}, 17, CGSizeMake(224, 80), scale,
                           [weak, key = view.get(), ticket, scale](CGImageRef picture) {
                               auto alive = weak.lock();
                               auto it = latest.find(key);
                               if (it == latest.end() || it->second != ticket)
                                   return;
                               // Erased before the view and the picture are checked, so a view
                               // that has gone or a failed drawing leaves no entry behind.
                               latest.erase(it);
                               if (alive && picture)
                                   alive->setImage(UIImage::imageWithCGImage(picture, scale));
                           });
}

} // namespace

void ATLocationWiring::install() {
    MapSearchWork::installAsLocationReGeocoder();
    IDMessageCellPages::shared().openMapPage = [](double latitude, double longitude, const std::string& title,
                                                  const std::string& address,
                                                  const std::shared_ptr<UINavigationController>& nav) {
        if (!nav)
            return;
        // The fields must be filled before the push, because the page reads them once, while its
        // view loads, to place the pin and build the card.
        auto page = std::make_shared<ATMapNavigateController>();
        page->bd09Coordinate = {latitude, longitude};
        page->mapTitle = title;
        page->address = address;
        nav->pushViewController(page, true);
    };
}

void ATLocationWiring::useInConversation(IDConversationContext& context) {
    context.rows.staticMapImage = drawStaticMap;
    // A new picker is made for each call and takes over the callback. The cast gives the lambda
    // the base controller type as its return type.
    context.makeLocationPicker = [](IDConversationContext::PlaceChosen chosen) {
        auto picker = std::make_shared<ATLocationSearchController>();
        picker->chooseMapPointBlock = std::move(chosen);
        return std::static_pointer_cast<UIViewController>(picker);
    };
}
