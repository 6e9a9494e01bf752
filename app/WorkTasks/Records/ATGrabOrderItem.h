// ATGrabOrderItem: one order row of the worker's side (the open-order list and the worker's records); the poster's
// profile is `workUserInfo`. `distance` is the text from the member's last fix, computed once (empty for
// coordinates that cannot be read). Plain record read by the key-table mapper; shared by the row and the screens
// it opens, which change `status` and `workUserInfo` in place; main thread once a screen holds it.
#pragma once

#include "WorkTasks/Records/ATWorkUserInfoItem.h"
#include "foundation/JsonMapper.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct ATGrabOrderItem {
    std::string taskId;
    std::string professionName;
    std::string workTime;
    std::string cityName;
    std::string smallAddress;
    std::string address;
    std::string longitude;
    std::string latitude;
    std::string uid;
    std::int32_t status = 0;
    bool isMySelfCancel = false;
    std::shared_ptr<ATWorkUserInfoItem> workUserInfo;
    bool isBossEvaluate = false;
    bool isWorkerEvaluate = false;

    const std::string& distance();
    // "distance | address", or the address alone when there is no distance.
    std::string distanceAndAddress();

    static const JsonMapper<ATGrabOrderItem>& keyTable();

private:
    std::optional<std::string> distance_;
};
