// The recorded maps launch.
#include "kits/mapkit/MKMapItem.h"

#include "foundation/Contract.h"
#include "foundation/Log.h"

namespace {
std::vector<MKMapItem::Launch>& launches() {
    static std::vector<MKMapItem::Launch> list;
    return list;
}
} // namespace

std::shared_ptr<MKMapItem> MKMapItem::mapItemForCurrentLocation() {
    auto item = std::shared_ptr<MKMapItem>(new MKMapItem());
    item->name = "Current Location";
    return item;
}

bool MKMapItem::openMapsWithItems(const std::vector<std::shared_ptr<MKMapItem>>& items, const nlohmann::json& options) {
    QUILLORY_ASSERT_MAIN_THREAD();
    for (const auto& item : items)
        if (item && item->placemark())
            LOG_INFO("maps app opened for {} at {:.6f},{:.6f}", item->name, item->placemark()->coordinate().latitude,
                     item->placemark()->coordinate().longitude);
    launches().push_back({items, options});
    return true;
}

const std::vector<MKMapItem::Launch>& MKMapItem::recordedLaunches() {
    return launches();
}

void MKMapItem::clearRecordedLaunches() {
    launches().clear();
}
