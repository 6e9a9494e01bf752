// The fake work market over frames with the repository's worktasks.json, played by two members: the fixtures'
// spread of states, posting (and the unverified refusal), grabbing with the poster's grab notice and the second
// grab refused, finishing, both ratings closing the task, cancelling, the lists' filters and counts, complaints,
// the switch and masked calls.
#include "fake-service/core/FakeMember.h"
#include "fake-service/core/FakeService.h"
#include "fake-service/core/FakeWorkMarket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

using fakeservice::FakeMember;
using fakeservice::FakeWorkMarket;

namespace {

// Plays a fake work market over a real connection with two signed-in members, 10001 posting and
// 10002 working. SetUp starts the frame service, hangs the market on it, pins the clock and loads
// the repository's fixtures, so each test begins with the same tasks. The tests send requests
// through the members with call and read back envelopes, then look into the market directly to see
// that its state agrees with the answers. Within a test the steps build on one another: a task has
// to be grabbed before it is finished, and finished before it is rated.
class WorkMarket : public ::testing::Test {
protected:
    // A fatal failure here keeps GoogleTest from running the test body, which is why the bodies
    // may use the three pointers unchecked. Fixture errors are a plain expectation, so a test
    // still runs and shows what else they upset.
    void SetUp() override {
        const char* source = std::getenv("QUILLORY_SOURCE_DIR");
        ASSERT_TRUE(source);
        service = fakeservice::FakeService::start();
        ASSERT_TRUE(service);
        market = std::make_unique<FakeWorkMarket>(*service);
        // A fixed "now" keeps time checks independent of the day of the run; the work_time
        // 1767110400 posted below lies 110400 seconds after it.
        market->setClock([] { return std::int64_t(1767000000); });
        std::vector<std::string> errors;
        market->loadFixtureFolder(std::string(source) + "/resources/fake-service", &errors, "http://pics");
        EXPECT_TRUE(errors.empty()) << errors.front();
        poster = FakeMember::signIn(service->port(), 10001);
        worker = FakeMember::signIn(service->port(), 10002);
        ASSERT_TRUE(poster && worker);
    }
    // Left-out params arrive as null and are sent as an empty object. No answer comes back as null
    // JSON, on which code() throws, so a lost reply cannot pass for a success.
    static nlohmann::json call(FakeMember& m, const std::string& method, const nlohmann::json& params = {}) {
        auto envelope = m.call(method, params.is_null() ? nlohmann::json::object() : params);
        return envelope ? *envelope : nlohmann::json();
    }
    // Accepts the code as text or as a number and gives text for both, so 0 and "0" compare equal.
    // An envelope without the field reads as "0".
    static std::string code(const nlohmann::json& envelope) {
        const nlohmann::json c = envelope.value("code", nlohmann::json(0));
        return c.is_string() ? c.get<std::string>() : c.dump();
    }
    // Walks the pages until one is short: 24 tasks take a page of 20 and one of 4. A list of
    // exactly 20 costs one more, empty page, and the bound on page stops a server that keeps
    // sending full ones.
    std::vector<nlohmann::json> all(FakeMember& m, const std::string& method, const std::string& state) {
        std::vector<nlohmann::json> rows;
        for (int page = 1; page < 20; ++page) {
            auto e = call(m, method, {{"state", state}, {"current", std::to_string(page)}, {"rowCount", "20"}});
            const auto& list = e["data"]["list"];
            rows.insert(rows.end(), list.begin(), list.end());
            if (list.size() < 20)
                break;
        }
        return rows;
    }
    // Members are destroyed in reverse order: the two clients go first, then the market, then the
    // service that the market was built on.
    std::unique_ptr<fakeservice::FakeService> service;
    std::unique_ptr<FakeWorkMarket> market;
    std::unique_ptr<FakeMember> poster, worker;
};

TEST_F(WorkMarket, FixturesCoverEveryStateOnBothSides) {
    const auto posted = all(*poster, "qly.work.getMySendWorkTaskList", "9");
    ASSERT_EQ(posted.size(), 24u);
    std::set<int> states;
    for (const auto& t : posted)
        states.insert(t["state"].get<int>());
    // The poster's side shows six states; the receiving side below lacks -2 and 0, since a task
    // that nobody has grabbed has no worker to list it for.
    EXPECT_EQ(states, (std::set<int>{-2, -1, 0, 1, 2, 3}));
    EXPECT_EQ(posted.front()["user_info"]["name"], "王师傅");
    EXPECT_EQ(posted.front()["user_info"]["avatar_url"], "http://pics/avatars/wang.png");
    // The cancelled tab also lists the timed-out tasks.
    EXPECT_EQ(all(*poster, "qly.work.getMySendWorkTaskList", "-1").size(), 5u);

    // The open list leaves out the asking member's own tasks, which that member could not grab
    // anyway.
    const auto open = all(*poster, "qly.work.getWorkTaskRobList", "");
    EXPECT_GE(open.size(), 26u);
    for (const auto& t : open)
        EXPECT_NE(t["uid"], "10001");
    const auto grabbed = all(*poster, "qly.work.getMyReceptionWorkTaskList", "9");
    states.clear();
    for (const auto& t : grabbed)
        states.insert(t["state"].get<int>());
    EXPECT_EQ(states, (std::set<int>{-1, 1, 2, 3}));
    // Without current and rowCount the market falls back on paging of its own. The statistics come
    // along with the list.
    auto page = call(*poster, "qly.work.getMyReceptionWorkTaskList", {{"state", "1"}});
    EXPECT_EQ(page["data"]["list"].size(), 3u);
    EXPECT_EQ(page["data"]["statistics"], (nlohmann::json{{"accept_evaluate_num", 3}, {"accept_finished_num", 3}}));
    // Work days are offsets from today: a waiting task lies ahead.
    EXPECT_GT(std::stoll(posted.back()["work_time"].get<std::string>()), 0);
}

TEST_F(WorkMarket, PostGrabFinishRateCloses) {
    auto posted = call(*poster, "qly.work.createWorkTask",
                       {{"city_code", "340100"},
                        {"profession_id", "2"},
                        {"latitude", "31.820000"},
                        {"longitude", "117.230000"},
                        {"small_address", "锦绣小区"},
                        {"address", "景竹路21号"},
                        {"work_time", "1767110400"}});
    ASSERT_EQ(code(posted), "0") << posted;
    // The conversion throws unless the id is text, the form in which the later calls send it back.
    const std::string id = posted["data"]["task_id"];
    EXPECT_EQ(posted["data"]["num"], 6);
    EXPECT_EQ(market->task(id)["profession_name"], "木工");

    // The worker grabs: the poster gets the refresh command with the id as text; a second grab is refused.
    auto grab = call(*worker, "qly.work.takeWorkTask", {{"task_id", id}});
    EXPECT_EQ(code(grab), "0");
    // The notice is pushed apart from the reply to the grab, so the test waits for it before
    // reading the last packet.
    ASSERT_TRUE(poster->waitForReceived(1));
    const auto packet = poster->received().back();
    EXPECT_EQ(packet["code"], 1);
    // The packet's content is JSON written as a string and needs a second parse.
    const auto content = nlohmann::json::parse(packet["content"].get<std::string>());
    EXPECT_EQ(content["command"], (nlohmann::json{{"page", 3}, {"task_id", id}}));
    auto again = call(*worker, "qly.work.takeWorkTask", {{"task_id", id}});
    EXPECT_EQ(again["msg"], "订单已被抢");
    // The refusal holds for a third member too, here through the market's own entry point instead
    // of a frame.
    EXPECT_EQ(market->grabAs(10003, id), "订单已被抢");

    // The role picks the tag list: 1 gets the words for judging the worker, 2 those for judging
    // the poster.
    auto detail = call(*poster, "qly.work.getWorkTaskInfo", {{"task_id", id}, {"role", "1"}, {"evaluateTagCfg", "1"}});
    EXPECT_EQ(detail["data"]["state"], 1);
    EXPECT_EQ(detail["data"]["work_user_info"]["name"], "李师傅");
    EXPECT_EQ(detail["data"]["evaluateTagCfg"][2]["tag_list"][0]["title"], "手艺精湛");
    auto workerView =
        call(*worker, "qly.work.getWorkTaskInfo", {{"task_id", id}, {"role", "2"}, {"evaluateTagCfg", "1"}});
    EXPECT_EQ(workerView["data"]["evaluateTagCfg"][2]["tag_list"][0]["title"], "结算爽快");
    // Finishing belongs to the worker. The poster's refused attempt comes first, while the task is
    // still in state 1, so the refusal concerns the person and not the state.
    EXPECT_EQ(call(*poster, "qly.work.completionWorkTask", {{"task_id", id}})["msg"], "无权操作该订单");
    EXPECT_EQ(code(call(*worker, "qly.work.completionWorkTask", {{"task_id", id}})), "0");

    EXPECT_EQ(code(call(*poster, "qly.work.evaluateWorkTask",
                        {{"task_id", id}, {"evaluation", "-1"}, {"evaluation_tag", "迟到早退#乱收费"}})),
              "0");
    // One rating leaves the task at 2; the second side's rating moves it to 3.
    EXPECT_EQ(market->task(id)["state"], 2);
    EXPECT_EQ(call(*poster, "qly.work.evaluateWorkTask",
                   {{"task_id", id}, {"evaluation", "1"}, {"evaluation_tag", "x"}})["msg"],
              "已评价");
    EXPECT_EQ(code(call(*worker, "qly.work.evaluateWorkTask",
                        {{"task_id", id}, {"evaluation", "1"}, {"evaluation_tag", "结算爽快"}})),
              "0");
    const auto done = market->task(id);
    EXPECT_EQ(done["state"], 3);
    // The poster's refused second rating, with the tag "x", has not replaced the first.
    EXPECT_EQ(done["user_evaluate"]["evaluation_tag"], "迟到早退#乱收费");
    EXPECT_EQ(done["evaluate_work_uid_state"], 1);
}

TEST_F(WorkMarket, RefusalsAndTheSmallerMethods) {
    market->setVerified(10001, false);
    auto refused =
        call(*poster, "qly.work.createWorkTask", {{"profession_id", "2"}, {"small_address", "a"}, {"work_time", "1"}});
    EXPECT_EQ(code(refused), "1");
    // Verified again, so that the refusals below come from the incomplete payloads: no profession,
    // no address, a time that is no number, a negative time.
    market->setVerified(10001, true);
    for (const auto& p :
         std::vector<nlohmann::json>{{{"small_address", "a"}, {"work_time", "1"}},
                                     {{"profession_id", "2"}, {"work_time", "1"}},
                                     {{"profession_id", "2"}, {"small_address", "a"}, {"work_time", "abc"}},
                                     {{"profession_id", "2"}, {"small_address", "a"}, {"work_time", "-5"}}})
        EXPECT_EQ(call(*poster, "qly.work.createWorkTask", p)["msg"], "发布信息不完整") << p;

    // Both refusals about whose task it is are asked before the cancel, which changes the state
    // and with it the answer.
    EXPECT_EQ(call(*poster, "qly.work.takeWorkTask", {{"task_id", "70001"}})["msg"], "不能抢自己发布的订单");
    EXPECT_EQ(call(*worker, "qly.work.cancelWorkTask", {{"task_id", "70001"}})["msg"], "无权操作该订单");
    EXPECT_EQ(code(call(*poster, "qly.work.cancelWorkTask", {{"task_id", "70001"}})), "0");
    EXPECT_EQ(call(*poster, "qly.work.cancelWorkTask", {{"task_id", "70001"}})["msg"], "订单当前状态不能取消");
    EXPECT_EQ(call(*poster, "qly.work.takeWorkTask", {{"task_id", "nope"}})["msg"], "订单不存在");
    EXPECT_EQ(call(*worker, "qly.work.getWorkTaskInfo", {{"task_id", "70006"}, {"role", "1"}})["msg"],
              "无权查看该订单");

    EXPECT_EQ(call(*poster, "qly.work.getComplainWorkTaskTagCfg", {{"type", "2"}})["data"][0]["title"], "未按时到场");
    EXPECT_EQ(call(*poster, "qly.work.getComplainWorkTaskTagCfg", {{"type", "1"}})["data"][0]["title"], "拖欠工钱");
    EXPECT_EQ(call(*poster, "qly.work.complainWorkTask", {{"task_id", "70006"}, {"note", ""}})["msg"],
              "请填写投诉原因");
    EXPECT_EQ(code(call(*poster, "qly.work.complainWorkTask", {{"task_id", "70006"}, {"note", "施工质量差"}})), "0");
    // One complaint after two requests: the one with an empty note was refused and not stored.
    ASSERT_EQ(market->complaints().size(), 1u);
    EXPECT_EQ(market->complaints()[0]["note"], "施工质量差");

    EXPECT_EQ(code(call(*worker, "qly.member.setUserInfo", {{"work_task_state", "1"}})), "0");
    EXPECT_TRUE(market->workOpen(10002));
    // The injected failure hits one call, and the next line shows that a failed call leaves the
    // switch as it was.
    market->failNext("qly.member.setUserInfo", 1);
    EXPECT_EQ(call(*worker, "qly.member.setUserInfo", {{"work_task_state", "0"}})["msg"], "服务繁忙");
    EXPECT_TRUE(market->workOpen(10002));
    EXPECT_EQ(call(*poster, "qly.VirtualPhone.callPhone", {{"connect_uid", "30001"}})["data"]["middleNumber"],
              "17012345678");
    EXPECT_EQ(market->calls(), (std::vector<std::string>{"30001"}));
    // Task 70001 was cancelled above, so there is nothing in progress to finish.
    EXPECT_EQ(market->finish("70001"), "订单未在进行中");
}

// Three bad tasks (an unknown state, a text in place of an object, a missing uid) and a section
// that is text add up to 4 messages, because both loads append to one list. None of them leaves a
// task behind.
TEST_F(WorkMarket, BadFixturesAreNamed) {
    FakeWorkMarket other(*service);
    std::vector<std::string> errors;
    other.loadFixture({{"worktasks", {{"tasks", {{{"uid", 1}, {"state", 7}}, "x", {{"state", 0}}}}}}}, &errors);
    other.loadFixture({{"worktasks", "x"}}, &errors);
    EXPECT_EQ(errors.size(), 4u);
    EXPECT_EQ(other.taskCount(), 0u);
}

} // namespace
