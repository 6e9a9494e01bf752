// ATOrderDetailItem: one work task as the detail answers and the employer's lists give it, and as the post screen
// makes it after posting. Task states: -2 timed out, -1 cancelled, 0 waiting, 1 taken, 2 finished with the
// evaluation open, 3 done; list requests send "9" for all states.
//
// Derived values: the three evaluation levels picked out of `evaluateList` by type (the first of each type, kept
// once found; null while the list has none of that type), and the distance text from the member's last fix to the
// place (computed once and kept; empty when the coordinates cannot be read, never a distance to (0, 0)).
//
// Plain record read by the key-table mapper; screens share it and change `status` and the evaluation fields in
// place; main thread once a screen holds it.
#pragma once

#include "WorkTasks/Records/ATEvaluateInfoItem.h"
#include "WorkTasks/Records/ATEvaluateItem.h"
#include "WorkTasks/Records/ATWorkUserInfoItem.h"
#include "foundation/JsonMapper.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace worktasks {
inline constexpr const char* kAllStates = "9";
// Reads a BD-09 degree text the way the task records keep coordinates; none for text that is not a finite number
// in range (latitude within 90, longitude within 180).
std::optional<double> coordinateOf(const std::string& text, double limit);
// The distance text from the member's last fix to the place; empty when either coordinate cannot be read.
std::string distanceText(const std::string& latitude, const std::string& longitude);
} // namespace worktasks

struct ATOrderDetailItem {
    std::string taskId;
    std::string uid;
    std::string workUid;
    std::string professionId;
    std::string professionName;
    std::string cityName;
    std::string provinceCode;
    std::string cityCode;
    std::string districtCode;
    std::string smallAddress;
    std::string address;
    std::string longitude;
    std::string latitude;
    std::string workTime;
    std::string taskTime;
    std::string cancelTime;
    std::string succeedTime;
    std::string ctime;
    std::string utime;
    std::int32_t status = 0;
    bool isBossEvaluate = false;
    bool isWorkerEvaluate = false;
    std::int32_t pushNum = 0;
    std::shared_ptr<ATWorkUserInfoItem> bossInfo;
    std::shared_ptr<ATWorkUserInfoItem> workerInfo;
    std::shared_ptr<ATEvaluateInfoItem> bossEvaluateInfo;
    std::shared_ptr<ATEvaluateInfoItem> workerEvaluateInfo;
    std::vector<std::shared_ptr<ATEvaluateItem>> evaluateList;

    std::shared_ptr<ATEvaluateItem> notSatisfiedItem();
    std::shared_ptr<ATEvaluateItem> generalItem();
    std::shared_ptr<ATEvaluateItem> satisfiedItem();
    const std::string& distance();

    static const JsonMapper<ATOrderDetailItem>& keyTable();

private:
    std::shared_ptr<ATEvaluateItem> levelOf(std::shared_ptr<ATEvaluateItem>& slot, std::int32_t type);
    std::shared_ptr<ATEvaluateItem> notSatisfied_, general_, satisfied_;
    std::optional<std::string> distance_;
};
