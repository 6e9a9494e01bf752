// Wiring the location screens into the app.
#include "WorkTasks/Location/ATLocationWiring.h"

#include "WorkTasks/Location/ATLocationSearchController.h"
#include "WorkTasks/Location/ATMapNavigateController.h"

#include "MainMudule/MessageModule/Cells/IDMessageCellGestureManager.h"
#include "MainMudule/MessageModule/Chatting/IDConversationServices.h"
#include "kits/maps/BMKSearch.h"
#include "uikit/UINavigationController.h"

void ATLocationWiring::install() {
    MapSearchWork::installAsLocationReGeocoder();
    IDMessageCellPages::shared().openMapPage = [](double latitude, double longitude, const std::string& title,
                                                  const std::string& address,
                                                  const std::shared_ptr<UINavigationController>& nav) {
        if (!nav)
            return;
        auto page = std::make_shared<ATMapNavigateController>();
        page->bd09Coordinate = {latitude, longitude};
        page->mapTitle = title;
        page->address = address;
        nav->pushViewController(page, true);
    };
    IDConversationServices::shared().makeLocationPicker = [](IDConversationServices::PlaceChosen chosen) {
        auto picker = std::make_shared<ATLocationSearchController>();
        picker->chooseMapPointBlock = std::move(chosen);
        return std::static_pointer_cast<UIViewController>(picker);
    };
}
