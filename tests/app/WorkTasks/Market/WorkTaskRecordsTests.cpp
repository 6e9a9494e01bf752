// The work-task records and the small rules the screens share: key tables (with the keys the answers use and bad
// values), the level lookup, the distance text, tag splitting, the list counts, the row state texts and the UTF-16
// cut of typed text.
#include "WorkTasks/Employer/ATWorkTaskHelper.h"
#include "WorkTasks/Records/ATComplaintTagItem.h"
#include "WorkTasks/Records/ATGrabOrderItem.h"
#include "WorkTasks/Records/ATOrderDetailItem.h"

#include "Classes/Manager/ATLocationManager.h"
#include "foundation/Utf16.h"

#include <gtest/gtest.h>

namespace {

// Reads work-task records out of JSON and checks the small rules built on them, with no screen or
// server involved. The answer made here feeds the parsing and level tests. It mixes numbers and
// texts on purpose, such as a numeric task_id beside a textual state, and includes a level listed
// twice and a tag that is no object. The distance test depends on the shared location manager and
// resets it at both ends, while the last test runs plain functions over tables of inputs.
nlohmann::json task() {
    return nlohmann::json::parse(R"({
        "task_id": 70001, "uid": "10001", "work_uid": 30001, "profession_name": "木工", "small_address": "锦绣小区",
        "latitude": "31.796096", "longitude": "117.205619", "work_time": "1767110400", "state": "2",
        "evaluate_uid_state": 1, "evaluate_work_uid_state": "0", "push_num": "6",
        "user_info": {"uid": 10001, "name": "王师傅", "nick_name": "老王", "work_age": "8", "release_satisfaction_rate": "96%"},
        "work_user_info": {"nick_name": "孙师傅", "accept_evaluation_tag": "##手艺精湛###干活利索#"},
        "user_evaluate": {"evaluation": -1, "evaluation_tag": "迟到早退#乱收费"},
        "work_user_evaluate": {"evaluation_tag": "好沟通"},
        "evaluateTagCfg": [{"type": 1, "type_name": "满意", "tag_list": [{"tag_id": "w8", "title": "手艺精湛"}, "x"]},
                           {"type": 1, "type_name": "很满意"}, {"type": -1, "type_name": "不满意"}]
    })");
}

TEST(WorkTaskRecords, KeyTablesReadTheAnswersShapes) {
    auto item = ATOrderDetailItem::keyTable().fromJson(task());
    ASSERT_TRUE(item);
    // Either form is accepted: the number 70001 becomes text, and the text "2" becomes the integer
    // status.
    EXPECT_EQ(item->taskId, "70001");
    EXPECT_EQ(item->workUid, "30001");
    EXPECT_EQ(item->status, 2);
    EXPECT_TRUE(item->isBossEvaluate);
    EXPECT_FALSE(item->isWorkerEvaluate);
    EXPECT_EQ(item->pushNum, 6);
    ASSERT_TRUE(item->bossInfo && item->workerInfo);
    EXPECT_EQ(item->bossInfo->nickName, "王师傅") << "\"name\" wins over \"nick_name\"";
    // The worker's part has no "name", so the nick name is used instead.
    EXPECT_EQ(item->workerInfo->nickName, "孙师傅");
    EXPECT_EQ(item->bossInfo->workAgeYears(), 8);
    ASSERT_TRUE(item->bossEvaluateInfo && item->workerEvaluateInfo);
    EXPECT_EQ(item->bossEvaluateInfo->type, -1);
    EXPECT_FALSE(item->workerEvaluateInfo->type) << "an evaluation without a level has none, never 0 (general)";
    // Both entries of type 1 stay in the list. Only the lookup in the next test picks between
    // them.
    ASSERT_EQ(item->evaluateList.size(), 3u);
    EXPECT_EQ(item->evaluateList[0]->tagList.size(), 1u) << "a tag that is not an object is skipped";

    // Bad values leave the fields at their defaults; nothing throws.
    for (const char* bad : {R"({"state": "abc", "push_num": 99999999999, "user_info": "x", "evaluateTagCfg": {}})",
                            R"({"state": null, "work_time": {"a": 1}, "work_user_info": [1]})"}) {
        auto b = ATOrderDetailItem::keyTable().fromJson(nlohmann::json::parse(bad));
        // A bad value costs its own field and not the record: the item is still returned, with
        // that field at its default.
        ASSERT_TRUE(b) << bad;
        EXPECT_EQ(b->status, 0) << bad;
        // 99999999999 does not fit an int and counts as bad here, giving 0. The statistics further
        // down cut the same number to 2147483647 instead.
        EXPECT_EQ(b->pushNum, 0) << bad;
        EXPECT_FALSE(b->bossInfo) << bad;
        EXPECT_FALSE(b->workerInfo) << bad;
        EXPECT_TRUE(b->evaluateList.empty()) << bad;
        EXPECT_TRUE(b->workTime.empty()) << bad;
    }
    // Only an answer that is no object at all gives no record. For a list, the wrong shape gives
    // an empty one, and entries that are not objects are left out, so one of the four below
    // remains.
    EXPECT_FALSE(ATGrabOrderItem::keyTable().fromJson(nlohmann::json("text")));
    EXPECT_TRUE(ATGrabOrderItem::keyTable().arrayFromJson(nlohmann::json::object()).empty());
    EXPECT_EQ(
        ATComplaintTagItem::keyTable().arrayFromJson(nlohmann::json::parse(R"([{"title": "a"}, 3, null, "b"])")).size(),
        1u);
}

TEST(WorkTaskRecords, LevelsAreTheFirstOfTheirTypeAndKeptOnceFound) {
    auto item = ATOrderDetailItem::keyTable().fromJson(task());
    ASSERT_TRUE(item);
    auto satisfied = item->satisfiedItem();
    ASSERT_TRUE(satisfied);
    // Two levels have type 1. The one listed first wins, so 很满意 is never returned.
    EXPECT_EQ(satisfied->typeName, "满意");
    EXPECT_FALSE(item->generalItem());
    EXPECT_FALSE(item->generalItem()) << "searched again, still none";
    EXPECT_EQ(item->notSatisfiedItem()->typeName, "不满意");
    item->evaluateList.clear();
    // Comparing the pointers shows that this is the very item found before, not an equal one. An
    // earlier miss is not kept in this way and is searched again.
    EXPECT_EQ(item->satisfiedItem(), satisfied) << "a found level is kept when the list is replaced";
}

TEST(WorkTaskRecords, DistanceIsComputedOnceAndNeverToZeroZero) {
    // A fix left in the shared manager by another test would spoil the first check, which needs
    // there to be none.
    ATLocationManager::resetForTesting();
    ATGrabOrderItem early;
    early.latitude = "31.820591";
    early.longitude = "117.227219";
    EXPECT_EQ(early.distance(), "0m") << "no fix yet";
    BMKLocation fix;
    fix.location = CLLocation({31.817009, 117.237227});
    ATLocationManager::shared()->setMyLocation(fix);
    // The text was worked out before the fix and stays with this record. A new record is needed to
    // see a real distance.
    EXPECT_EQ(early.distance(), "0m") << "kept on the record";
    ATGrabOrderItem near;
    near.latitude = "31.817009";
    near.longitude = "117.247227";
    // The latitude is that of the fix and the longitude is 0.01 degrees further east, which is
    // about 947 metres at this latitude.
    EXPECT_EQ(near.distance(), "947m");
    // Empty text, words, a trailing letter, numbers out of range and "nan" all give no distance.
    // An empty text keeps them apart from "0m", and the address then stands alone.
    for (auto [lat, lon] : std::vector<std::pair<const char*, const char*>>{
             {"", "117.2"}, {"abc", "117.2"}, {"31.8", "117.2x"}, {"1e40", "117"}, {"95", "117"}, {"31.8", "nan"}}) {
        ATGrabOrderItem bad;
        bad.latitude = lat;
        bad.longitude = lon;
        bad.address = "景竹路21号";
        EXPECT_EQ(bad.distance(), "") << lat << "," << lon;
        EXPECT_EQ(bad.distanceAndAddress(), "景竹路21号");
    }
    ATOrderDetailItem detail;
    detail.latitude = "31.817009";
    detail.longitude = "117.237227";
    // Here the zero is a true one, as the task lies exactly at the fix.
    EXPECT_EQ(detail.distance(), "0m");
    ATLocationManager::resetForTesting();
}

TEST(WorkTaskRecords, TagsCountsStatesAndTextLimits) {
    using H = ATWorkTaskHelper;
    EXPECT_EQ(ATWorkUserInfoItem::tagsOf("##a###b#"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(ATWorkUserInfoItem::tagsOf("").empty());
    EXPECT_TRUE(ATWorkUserInfoItem::tagsOf("#").empty());
    EXPECT_EQ(H::tagsFromText("甲##乙").size(), 2u);
    auto tags = H::tagsFromText("甲#乙#丙");
    tags[0]->isSelected = tags[2]->isSelected = true;
    // The chosen tags are joined in list order with the same sign that splits them, so the text
    // can be split again.
    EXPECT_EQ(H::selectedTagText(tags), "甲#丙");
    tags[0]->isSelected = tags[2]->isSelected = false;
    EXPECT_EQ(H::selectedTagText(tags), "");

    struct Stats {
        const char* data;
        int evaluate, finished;
    };
    // Counts may come as text or as numbers. Missing or misshapen statistics give 0, a negative
    // count is raised to 0, and one too large is cut to the biggest int.
    for (const Stats& s :
         {Stats{R"({"statistics": {"accept_evaluate_num": "2", "accept_finished_num": 3}})", 2, 3},
          Stats{R"({"statistics": "3"})", 0, 0}, Stats{R"({})", 0, 0}, Stats{R"(null)", 0, 0},
          Stats{R"({"statistics": {"accept_evaluate_num": -1, "accept_finished_num": 99999999999}})", 0, 2147483647}})
        EXPECT_EQ(H::statisticsOf(nlohmann::json::parse(s.data)), std::make_pair(s.evaluate, s.finished)) << s.data;

    struct State {
        int status;
        bool evaluated;
        const char *recent, *employer, *worker;
    };
    // The three lists word the same status differently. A timed-out task (-2) reads as cancelled
    // to the employer, and status 0 reads as finished in the worker's records. The evaluated flag
    // matters at status 2 only, and the employer's text does not take it. An unknown status such
    // as 7 reads as finished everywhere.
    for (const State& s :
         {State{-2, false, "已超时", "已取消", "已超时"}, State{-1, false, "已取消", "已取消", "已取消"},
          State{0, false, "待接单", "待接单", "已完成"}, State{1, false, "待完工", "待完工", "待完工"},
          State{2, false, "待评价", "待评价", "待评价"}, State{2, true, "已完成", "待评价", "已完成"},
          State{3, false, "已完成", "已完成", "已完成"}, State{7, false, "已完成", "已完成", "已完成"}}) {
        EXPECT_EQ(H::recentTaskState(s.status, s.evaluated).text, s.recent) << s.status;
        EXPECT_EQ(H::employerRecordState(s.status).text, s.employer) << s.status;
        EXPECT_EQ(H::workerRecordState(s.status, s.evaluated).text, s.worker) << s.status;
    }

    const std::string emoji = "😀"; // two UTF-16 units
    std::string text(199, 'a');
    // 199 letters and the emoji make 201 units. Cutting at 200 would leave half a pair, so the
    // whole emoji goes and 199 remain.
    EXPECT_EQ(H::limitUTF16(text + emoji, 200), text) << "a pair is never split";
    EXPECT_EQ(Utf16::length(H::limitUTF16(std::string(300, 'x'), 200)), 200u);
    // With 198 letters the emoji ends exactly at unit 200, so nothing is cut.
    EXPECT_EQ(H::limitUTF16(std::string(198, 'b') + emoji, 200), std::string(198, 'b') + emoji);
}

} // namespace
