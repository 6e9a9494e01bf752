// The key table of a work task, its level lookup and its distance text.
#include "WorkTasks/Records/ATOrderDetailItem.h"

#include "Classes/Manager/ATLocationManager.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace worktasks {

// The whole text must be a number with an absolute value no greater than `limit`. With a limit of
// 90, "23.5" gives 23.5 and "-90" is accepted, while "91" and "23.5N" give none.
std::optional<double> coordinateOf(const std::string& text, double limit) {
    if (text.empty())
        return std::nullopt;
    // strtof sets errno on a range error but never clears it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    // Read as single precision, as the task's texts are, then widened.
    const float value = std::strtof(text.c_str(), &end);
    // The tests refuse, in order, text with no number, trailing characters, a value outside
    // float's range, "nan" or "inf" (which strtof accepts), and a value beyond the limit.
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(value) || std::fabs(value) > limit)
        return std::nullopt;
    return double(value);
}

std::string distanceText(const std::string& latitude, const std::string& longitude) {
    auto lat = coordinateOf(latitude, 90);
    auto lon = coordinateOf(longitude, 180);
    // Both parts are needed. One unreadable coordinate gives an empty text instead of a distance
    // to a wrong place.
    if (!lat || !lon)
        return {};
    return ATLocationManager::calculateDistanceDisplay(
        ATLocationManager::calculateDistanceFromMyLocationWithLatitude(*lat, *lon));
}

} // namespace worktasks

// Built on the first call and shared by all later ones. Both parties' profiles and evaluations are
// nested records: "user_info" and "user_evaluate" fill the boss fields, the "work_" keys the
// worker's.
const JsonMapper<ATOrderDetailItem>& ATOrderDetailItem::keyTable() {
    static const JsonMapper<ATOrderDetailItem> table{
        {&ATOrderDetailItem::taskId, {"task_id"}},
        {&ATOrderDetailItem::uid, {"uid"}},
        {&ATOrderDetailItem::workUid, {"work_uid"}},
        {&ATOrderDetailItem::professionId, {"profession_id"}},
        {&ATOrderDetailItem::professionName, {"profession_name"}},
        {&ATOrderDetailItem::cityName, {"city_name"}},
        {&ATOrderDetailItem::provinceCode, {"province_code"}},
        {&ATOrderDetailItem::cityCode, {"city_code"}},
        {&ATOrderDetailItem::districtCode, {"district_code"}},
        {&ATOrderDetailItem::smallAddress, {"small_address"}},
        {&ATOrderDetailItem::address, {"address"}},
        {&ATOrderDetailItem::longitude, {"longitude"}},
        {&ATOrderDetailItem::latitude, {"latitude"}},
        {&ATOrderDetailItem::workTime, {"work_time"}},
        {&ATOrderDetailItem::taskTime, {"task_time"}},
        {&ATOrderDetailItem::cancelTime, {"cancel_time"}},
        {&ATOrderDetailItem::succeedTime, {"succeed_time"}},
        {&ATOrderDetailItem::ctime, {"ctime"}},
        {&ATOrderDetailItem::utime, {"utime"}},
        {&ATOrderDetailItem::status, {"state"}},
        {&ATOrderDetailItem::isBossEvaluate, {"evaluate_uid_state"}},
        {&ATOrderDetailItem::isWorkerEvaluate, {"evaluate_work_uid_state"}},
        {&ATOrderDetailItem::pushNum, {"push_num"}},
        {&ATOrderDetailItem::bossInfo, {"user_info"}},
        {&ATOrderDetailItem::workerInfo, {"work_user_info"}},
        {&ATOrderDetailItem::bossEvaluateInfo, {"user_evaluate"}},
        {&ATOrderDetailItem::workerEvaluateInfo, {"work_user_evaluate"}},
        {&ATOrderDetailItem::evaluateList, {"evaluateTagCfg"}},
    };
    return table;
}

// `slot` is the caller's cache field and is filled through the reference. With types -1, 0, 1, 1
// in the list, a search for 1 keeps the third entry. A miss is not stored, so a list filled later
// is searched again, but a level once found stays even if the list is replaced.
std::shared_ptr<ATEvaluateItem> ATOrderDetailItem::levelOf(std::shared_ptr<ATEvaluateItem>& slot, std::int32_t type) {
    if (slot)
        return slot;
    for (const auto& level : evaluateList)
        if (level && level->type == type)
            return slot = level;
    return nullptr;
}

std::shared_ptr<ATEvaluateItem> ATOrderDetailItem::notSatisfiedItem() {
    return levelOf(notSatisfied_, -1);
}
std::shared_ptr<ATEvaluateItem> ATOrderDetailItem::generalItem() {
    return levelOf(general_, 0);
}
std::shared_ptr<ATEvaluateItem> ATOrderDetailItem::satisfiedItem() {
    return levelOf(satisfied_, 1);
}

const std::string& ATOrderDetailItem::distance() {
    // Tests whether a text was computed, not whether it is empty, so an empty result is also kept.
    if (!distance_)
        distance_ = worktasks::distanceText(latitude, longitude);
    return *distance_;
}
