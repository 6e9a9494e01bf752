// The key table of a worker's order row and its distance text.
#include "WorkTasks/Records/ATGrabOrderItem.h"

#include "WorkTasks/Records/ATOrderDetailItem.h"

// Maps an order row's JSON keys to its fields and builds its distance texts from the coordinates
// read that way. Some names differ: "state" fills `status` and "cancel_type" fills
// `isMySelfCancel`.
const JsonMapper<ATGrabOrderItem>& ATGrabOrderItem::keyTable() {
    static const JsonMapper<ATGrabOrderItem> table{
        {&ATGrabOrderItem::taskId, {"task_id"}},
        {&ATGrabOrderItem::professionName, {"profession_name"}},
        {&ATGrabOrderItem::workTime, {"work_time"}},
        {&ATGrabOrderItem::cityName, {"city_name"}},
        {&ATGrabOrderItem::smallAddress, {"small_address"}},
        {&ATGrabOrderItem::address, {"address"}},
        {&ATGrabOrderItem::longitude, {"longitude"}},
        {&ATGrabOrderItem::latitude, {"latitude"}},
        {&ATGrabOrderItem::uid, {"uid"}},
        {&ATGrabOrderItem::status, {"state"}},
        {&ATGrabOrderItem::isMySelfCancel, {"cancel_type"}},
        {&ATGrabOrderItem::workUserInfo, {"user_info"}},
        {&ATGrabOrderItem::isBossEvaluate, {"evaluate_uid_state"}},
        {&ATGrabOrderItem::isWorkerEvaluate, {"evaluate_work_uid_state"}},
    };
    return table;
}

// An empty result is kept as well, so unreadable coordinates are parsed once. Coordinates changed
// after the first call have no effect on the text.
const std::string& ATGrabOrderItem::distance() {
    if (!distance_)
        distance_ = worktasks::distanceText(latitude, longitude);
    return *distance_;
}

// A distance of "1.2km" and an address "East Gate" give "1.2km | East Gate".
std::string ATGrabOrderItem::distanceAndAddress() {
    const std::string& d = distance();
    return d.empty() ? address : d + " | " + address;
}
