// FakeWorkMarket: the service's work-task market for tests, benchmarks and local runs, on top of a FakeService,
// answering per member like FakeMessaging (the member is the connection's uid). Tasks change state as the real
// market's do: posted (0) -> taken (1) -> finished (2) -> done (3, once both sides have rated), or cancelled (-1);
// timed-out (-2) tasks come only from the fixtures.
//
// Methods answered (parameters are texts; pages by "current" from 1 and "rowCount" 1..100, else 20):
//   "qly.work.createWorkTask"           code 1 when the member is not verified; else {"task_id", "num"}
//   "qly.work.getMySendWorkTaskList"    the member's posted tasks by "state" ("9" all, "-1" cancelled or timed out)
//   "qly.work.getWorkTaskRobList"       open tasks of other members, with "statistics" of the member's grabs
//   "qly.work.takeWorkTask"             an open task of another member becomes the member's; a taken one fails
//                                       with "订单已被抢"; the poster gets the refresh packet (page 3, the task id
//                                       as text)
//   "qly.work.cancelWorkTask"           by the poster or the worker, while waiting or taken
//   "qly.work.completionWorkTask"       by the worker, while taken
//   "qly.work.getWorkTaskInfo"          one task for its poster ("role" "1") or its worker or an open task ("2");
//                                       "evaluateTagCfg" "1" adds the levels for rating the other side
//   "qly.work.evaluateWorkTask"         either side once, while finished; both rated -> done
//   "qly.work.getComplainWorkTaskTagCfg" the reasons of "type" "1" (a worker's) or "2" (an employer's)
//   "qly.work.complainWorkTask"         keeps the complaint ("note" must not be empty)
//   "qly.work.getMyReceptionWorkTaskList" the member's grabbed tasks by "state" ("1", "2", "9"), with "statistics"
//   "qly.member.setUserInfo"            keeps "work_task_state" for the member
//   "qly.VirtualPhone.callPhone"        {"middleNumber"} for "connect_uid"; the calls are kept
//
// The data comes from the "worktasks" object of a fixture file (resources/fake-service/worktasks.json):
//   "members":    {"<uid>": profile object (name, avatar_url, work_age, rates, tags) with "verified"}
//   "evaluate":   {"worker": [levels for rating a worker], "poster": [levels for rating a poster]}
//   "complaints": {"1": [reasons], "2": [reasons]}
//   "tasks":      [task objects with "uid", optional "work_uid", "state", "work_day" (days from today; the task's
//                 "work_time" is 00:00 of that day, local time) and the place]
//   "trades":     {"<role_id>": "<name>"}: the trade names of posted tasks
//   "middle_number", "push_num": the masked number and the number of notified workers
// Texts may hold "${http}" for the HTTP server's address.
//
// Thread contract: every member is safe from any thread (the answers run on the service's I/O thread).
#pragma once

#include "fake-service/core/FakeFailures.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace fakeservice {

class FakeService;
struct FakeAnswer;
struct FakeRequest;

class FakeWorkMarket {
public:
    // Installs the answers on `service`, which must outlive this object's use.
    explicit FakeWorkMarket(FakeService& service);

    void loadFixture(const nlohmann::json& object, std::vector<std::string>* errors = nullptr,
                     const std::string& baseUrl = {});
    void loadFixtureFolder(const std::string& folder, std::vector<std::string>* errors = nullptr,
                           const std::string& baseUrl = {});

    // Back to what the loaded fixtures gave: their tasks, members and open-work switches; no complaints, calls or
    // scripted failures (a test's changes do not reach the next test).
    void reset();

    // The other side played by a person or a test: `member` grabs the task (as "qly.work.takeWorkTask" from that
    // member would), the worker reports it finished. "" on success, else the refusal.
    std::string grabAs(std::int64_t member, const std::string& taskId);
    std::string finish(const std::string& taskId);

    // The next `count` calls of the method get {"code": 500, "msg": "服务繁忙"}.
    void failNext(const std::string& method, int count);
    // Seconds since 1970 for new times and for the days of the fixtures (the system clock by default).
    void setClock(std::function<std::int64_t()> now);
    void setVerified(std::int64_t member, bool verified);

    // The task as the service keeps it (null when unknown), the complaints and the masked calls so far.
    nlohmann::json task(const std::string& taskId) const;
    std::size_t taskCount() const;
    std::vector<nlohmann::json> complaints() const;
    std::vector<std::string> calls() const;
    bool workOpen(std::int64_t member) const;

private:
    struct Task {
        nlohmann::json fields; // the place, trade, times as the answers carry them
        std::string id;
        std::int64_t poster = 0, worker = 0;
        int state = 0;
        nlohmann::json posterEvaluation, workerEvaluation; // null until given
        std::int64_t ctime = 0;
    };

    FakeAnswer answer(const std::string& method, const FakeRequest& request);
    FakeAnswer create(std::int64_t member, const nlohmann::json& p);
    FakeAnswer take(std::int64_t member, const nlohmann::json& p);
    FakeAnswer cancel(std::int64_t member, const nlohmann::json& p);
    FakeAnswer complete(std::int64_t member, const nlohmann::json& p);
    FakeAnswer info(std::int64_t member, const nlohmann::json& p);
    FakeAnswer evaluate(std::int64_t member, const nlohmann::json& p);
    FakeAnswer complain(std::int64_t member, const nlohmann::json& p);
    nlohmann::json page(std::vector<const Task*> rows, const nlohmann::json& p) const;
    nlohmann::json statisticsLocked(std::int64_t member) const;
    nlohmann::json renderLocked(const Task& task) const;
    nlohmann::json profileLocked(std::int64_t member) const;
    Task* findLocked(const nlohmann::json& p);
    std::string takeLocked(std::int64_t member, Task& task);
    std::int64_t nowLocked() const;

    // The state reset() goes back to, taken at the end of every load.
    struct Seed {
        std::vector<Task> tasks;
        std::map<std::int64_t, nlohmann::json> members;
        std::map<std::int64_t, bool> workOpen;
        std::int64_t nextId = 0;
    };
    void keepSeedLocked();

    FakeService& service_;
    mutable std::mutex mutex_;
    std::vector<Task> tasks_; // oldest first
    std::map<std::int64_t, nlohmann::json> members_;
    std::map<std::int64_t, bool> workOpen_;
    nlohmann::json evaluate_ = nlohmann::json::object();
    nlohmann::json complaintTags_ = nlohmann::json::object();
    nlohmann::json trades_ = nlohmann::json::object(); // "role_id" -> trade name
    std::vector<nlohmann::json> complaints_;
    std::vector<std::string> calls_;
    std::string middleNumber_ = "17000000000";
    int pushNum_ = 6;
    std::int64_t nextId_ = 80001;
    FakeFailures failures_;
    std::function<std::int64_t()> clock_;
    Seed seed_;
};

} // namespace fakeservice
