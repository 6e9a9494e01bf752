// The work market's answers: posting, lists, grabbing, finishing, ratings, complaints and masked calls.
#include "fake-service/core/FakeWorkMarket.h"

#include "fake-service/core/FakeFixtures.h"
#include "fake-service/core/FakeService.h"
#include "foundation/Json.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace fakeservice {

namespace {

// The constructor installs answer() for each of these names, and answer() then branches on the
// name again. A name added here without a branch there would fall through to the list code and get
// an empty "list" with "statistics".
constexpr const char* kMethods[] = {
    "qly.work.createWorkTask",
    "qly.work.getMySendWorkTaskList",
    "qly.work.getWorkTaskRobList",
    "qly.work.takeWorkTask",
    "qly.work.cancelWorkTask",
    "qly.work.completionWorkTask",
    "qly.work.getWorkTaskInfo",
    "qly.work.evaluateWorkTask",
    "qly.work.getComplainWorkTaskTagCfg",
    "qly.work.complainWorkTask",
    "qly.work.getMyReceptionWorkTaskList",
    "qly.member.setUserInfo",
    "qly.VirtualPhone.callPhone",
};

// A non-object, a missing key and a value without a text form all give "", so callers need one
// empty() check to refuse an absent parameter.
std::string textOf(const nlohmann::json& object, const char* key) {
    if (!object.is_object())
        return {};
    auto it = object.find(key);
    return it == object.end() ? std::string() : Json::toText(*it).value_or("");
}

// Keeps "absent or not a number" (nullopt) apart from a real 0, so each caller picks its own
// default or refuses.
std::optional<std::int64_t> numberOf(const nlohmann::json& object, const char* key) {
    if (!object.is_object())
        return std::nullopt;
    auto it = object.find(key);
    return it == object.end() ? std::nullopt : Json::toInt64(*it);
}

FakeAnswer refuse(const std::string& message, int code = 500) {
    return FakeAnswer::envelope({{"code", code}, {"msg", message}});
}

// 00:00 local time of the day `offset` days from the day of `now`.
std::int64_t dayStart(std::int64_t now, std::int64_t offset) {
    // Goes through the calendar fields instead of adding offset * 86400, because a local day can
    // last 23 or 25 hours. mktime() carries an overflowing day over: 30 January with offset 3
    // becomes day 33, which is 2 February. tm_isdst = -1 lets it work out whether summer time
    // holds on the target day, not on the day of `now`.
    std::time_t t = std::time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_mday += int(offset);
    local.tm_isdst = -1;
    return std::int64_t(std::mktime(&local));
}

} // namespace

// The handlers keep `this`, so the object must stay alive as long as the service may call them.
// The seed taken here is the empty market, so reset() works before any fixture is loaded.
FakeWorkMarket::FakeWorkMarket(FakeService& service) : service_(service) {
    for (const char* method : kMethods)
        service.answerWith(method, [this, method](const FakeRequest& r) { return answer(method, r); });
    keepSeedLocked(); // nothing shares the object yet
}

// The caller holds mutex_, which guards clock_. The clock function therefore runs under the lock
// and must not call back into this object, as the mutex is not recursive.
std::int64_t FakeWorkMarket::nowLocked() const {
    if (clock_)
        return clock_();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// An empty function brings the system clock back. Times already written into tasks stay as they
// are, so a test that wants fixture days by its own clock must set it before loading.
void FakeWorkMarket::setClock(std::function<std::int64_t()> now) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(now);
}

void FakeWorkMarket::failNext(const std::string& method, int count) {
    failures_.add(method, count);
}

// Changes the live profile only, not the seed, so reset() undoes it. create() reads this flag,
// while profileLocked() strips it from answers.
void FakeWorkMarket::setVerified(std::int64_t member, bool verified) {
    std::lock_guard lock(mutex_);
    members_[member]["verified"] = verified;
}

// Loads add up: tasks are appended and members replaced by uid, while "evaluate", "complaints" and
// "trades" are each replaced whole. An object without "worktasks" is skipped silently. A bad
// member or task is named in `errors` and left out, and the rest still loads.
void FakeWorkMarket::loadFixture(const nlohmann::json& object, std::vector<std::string>* errors,
                                 const std::string& baseUrl) {
    auto it = object.find("worktasks");
    if (it == object.end())
        return;
    auto fail = [&](const std::string& what) {
        if (errors)
            errors->push_back("worktasks: " + what);
    };
    if (!it->is_object())
        return fail("not an object");
    // Works on a copy because the base address is written into the texts and the caller's object
    // is const.
    nlohmann::json data = *it;
    if (!baseUrl.empty())
        useBaseUrlIn(data, baseUrl);
    std::lock_guard lock(mutex_);
    // Whatever this load took (it may stop at a bad part), reset() goes back to it.
    struct KeepSeed {
        FakeWorkMarket& market;
        // Runs on every way out below, early returns included. It is declared after `lock`, so it
        // is destroyed first and the mutex is still held while the seed is copied. The seed is the
        // whole market at that moment, so changes made before a second load become part of it.
        ~KeepSeed() { market.keepSeedLocked(); }
    } keepSeed{*this};
    const std::int64_t now = nowLocked();
    if (auto members = data.find("members"); members != data.end() && members->is_object()) {
        for (const auto& [uid, profile] : members->items()) {
            // The keys of a JSON object are texts, so the uid is parsed to get the numeric map
            // key.
            const auto id = Json::toInt64(nlohmann::json(uid));
            if (!id || !profile.is_object()) {
                fail("member " + uid);
                continue;
            }
            members_[*id] = profile;
            // The key wins over any "uid" inside the profile, so the answers carry the same id
            // that the map is searched by.
            members_[*id]["uid"] = uid;
        }
    }
    if (auto e = data.find("evaluate"); e != data.end() && e->is_object())
        evaluate_ = *e;
    if (auto c = data.find("complaints"); c != data.end() && c->is_object())
        complaintTags_ = *c;
    if (auto t = data.find("trades"); t != data.end() && t->is_object())
        trades_ = *t;
    if (auto m = numberOf(data, "push_num"))
        pushNum_ = int(*m);
    if (auto number = textOf(data, "middle_number"); !number.empty())
        middleNumber_ = number;
    auto tasks = data.find("tasks");
    if (tasks == data.end())
        return;
    if (!tasks->is_array())
        return fail("tasks not an array");
    for (const auto& entry : *tasks) {
        const auto poster = numberOf(entry, "uid");
        const auto state = numberOf(entry, "state");
        // A task needs a poster and a state from -2 (timed out) to 3 (done). numberOf() gives
        // nullopt for a non-object entry, so reading the two values before the is_object() test
        // does no harm.
        if (!entry.is_object() || !poster || !state || *state < -2 || *state > 3) {
            fail("task " + entry.dump());
            continue;
        }
        Task task;
        task.fields = entry;
        task.poster = *poster;
        // Worker 0 means nobody has taken the task. Signed-in members are never 0, so such a task
        // appears in no member's reception list.
        task.worker = numberOf(entry, "work_uid").value_or(0);
        task.state = int(*state);
        // An id from the fixture is kept as it is. The counter moves on only for tasks without
        // one, the first of which gets "80001" in a new market.
        task.id = textOf(entry, "task_id");
        if (task.id.empty())
            task.id = std::to_string(nextId_++);
        // Each task already held moves the posting time back another 600 seconds: in an empty
        // market the first entry gets now - 600 and the third now - 1800. The lists are ordered by
        // position in tasks_, not by this time.
        task.ctime = now - std::int64_t(tasks_.size() + 1) * 600;
        // Without "work_day" the offset is 0, which is today. A "work_time" written in the fixture
        // is overwritten.
        task.fields["work_time"] = std::to_string(dayStart(now, numberOf(entry, "work_day").value_or(0)));
        // These values now live in the Task members, or were needed only for loading. Left in
        // `fields`, they would be copied into every answer and could go stale when the task
        // changes hands or state.
        for (const char* key :
             {"uid", "work_uid", "state", "work_day", "task_id", "poster_evaluation", "worker_evaluation"})
            task.fields.erase(key);
        if (auto e = entry.find("poster_evaluation"); e != entry.end() && e->is_object())
            task.posterEvaluation = *e;
        if (auto e = entry.find("worker_evaluation"); e != entry.end() && e->is_object())
            task.workerEvaluation = *e;
        tasks_.push_back(std::move(task));
    }
}

// The caller holds mutex_, except in the constructor. Whatever a test can change and reset() must
// restore has to be copied here and put back there.
void FakeWorkMarket::keepSeedLocked() {
    seed_ = Seed{tasks_, members_, workOpen_, nextId_};
}

// The rating levels, complaint reasons, trade names, masked number and push count are not
// restored, since only loadFixture() writes them. The clock also stays as set.
void FakeWorkMarket::reset() {
    std::lock_guard lock(mutex_);
    tasks_ = seed_.tasks;
    members_ = seed_.members;
    workOpen_ = seed_.workOpen;
    nextId_ = seed_.nextId;
    complaints_.clear();
    calls_.clear();
    failures_.clear();
}

// Files load one after another in the order fixtureFilesIn() gives, so for the parts that are
// replaced whole the last file wins. A file that does not read as an object is passed over without
// an entry in `errors`.
void FakeWorkMarket::loadFixtureFolder(const std::string& folder, std::vector<std::string>* errors,
                                       const std::string& baseUrl) {
    for (const auto& path : fixtureFilesIn(folder))
        if (const nlohmann::json file = readFixtureFile(path); file.is_object())
            loadFixture(file, errors, baseUrl);
}

// Member 0 gives null, and a member without a profile still gets an object with its "uid". The
// result is a copy, so erasing the flag leaves members_ untouched.
nlohmann::json FakeWorkMarket::profileLocked(std::int64_t member) const {
    if (member == 0)
        return nullptr;
    auto it = members_.find(member);
    nlohmann::json profile = it == members_.end() ? nlohmann::json{{"uid", std::to_string(member)}} : it->second;
    profile.erase("verified");
    return profile;
}

// Starts from the stored fields and then writes the live values over them, so id, state and poster
// always come from the Task. The worker's keys are present only once there is a worker, and the
// rating texts only once given.
nlohmann::json FakeWorkMarket::renderLocked(const Task& task) const {
    nlohmann::json out = task.fields;
    out["task_id"] = task.id;
    out["uid"] = std::to_string(task.poster);
    out["state"] = task.state;
    out["ctime"] = std::to_string(task.ctime);
    out["city_name"] = "合肥市";
    out["city_code"] = "340100";
    // A "push_num" in the task's own fields goes before the market-wide number.
    out["push_num"] = task.fields.value("push_num", pushNum_);
    out["evaluate_uid_state"] = task.posterEvaluation.is_null() ? 0 : 1;
    out["evaluate_work_uid_state"] = task.workerEvaluation.is_null() ? 0 : 1;
    out["user_info"] = profileLocked(task.poster);
    if (task.worker != 0) {
        out["work_uid"] = std::to_string(task.worker);
        out["work_user_info"] = profileLocked(task.worker);
    }
    if (!task.posterEvaluation.is_null())
        out["user_evaluate"] = task.posterEvaluation;
    if (!task.workerEvaluation.is_null())
        out["work_user_evaluate"] = task.workerEvaluation;
    return out;
}

// Counts only tasks this member grabbed: "accept_finished_num" those in state 1, and
// "accept_evaluate_num" those in state 2 that the member has not rated yet. A task rated by the
// worker but not by the poster is in neither.
nlohmann::json FakeWorkMarket::statisticsLocked(std::int64_t member) const {
    int evaluate = 0, finished = 0;
    for (const auto& t : tasks_) {
        if (t.worker != member)
            continue;
        if (t.state == 1)
            ++finished;
        if (t.state == 2 && t.workerEvaluation.is_null())
            ++evaluate;
    }
    return {{"accept_evaluate_num", evaluate}, {"accept_finished_num", finished}};
}

// A "rowCount" outside 1..100 falls back to 20 and is not clamped, so 150 gives 20 rows. Page 2 of
// 20 starts at index 20, and with 25 rows it holds the last 5. A page past the end is an empty
// array.
nlohmann::json FakeWorkMarket::page(std::vector<const Task*> rows, const nlohmann::json& p) const {
    std::int64_t current = numberOf(p, "current").value_or(1);
    std::int64_t count = numberOf(p, "rowCount").value_or(20);
    if (current < 1)
        current = 1;
    if (count < 1 || count > 100)
        count = 20;
    nlohmann::json list = nlohmann::json::array();
    const std::size_t from = std::size_t(current - 1) * std::size_t(count);
    for (std::size_t i = from; i < rows.size() && i < from + std::size_t(count); ++i)
        list.push_back(renderLocked(*rows[i]));
    return list;
}

// The pointer is good only while mutex_ is held, because a later push_back() on tasks_ may move
// the tasks. An empty id matches nothing, and the first task with the id wins.
FakeWorkMarket::Task* FakeWorkMarket::findLocked(const nlohmann::json& p) {
    const std::string id = textOf(p, "task_id");
    for (auto& t : tasks_)
        if (!id.empty() && t.id == id)
            return &t;
    return nullptr;
}

FakeAnswer FakeWorkMarket::answer(const std::string& method, const FakeRequest& request) {
    // Comes before the sign-in check, so a scripted failure also answers a signed-out call.
    if (failures_.take(method))
        return refuse("服务繁忙");
    const nlohmann::json p = request.params();
    const std::int64_t member = request.member;
    if (member == 0)
        return refuse("请先登录", 401);
    if (method == "qly.work.createWorkTask")
        return create(member, p);
    if (method == "qly.work.takeWorkTask")
        return take(member, p);
    if (method == "qly.work.cancelWorkTask")
        return cancel(member, p);
    if (method == "qly.work.completionWorkTask")
        return complete(member, p);
    if (method == "qly.work.getWorkTaskInfo")
        return info(member, p);
    if (method == "qly.work.evaluateWorkTask")
        return evaluate(member, p);
    if (method == "qly.work.complainWorkTask")
        return complain(member, p);

    // The handlers above take this mutex themselves, so locking any earlier would lock it twice on
    // one thread.
    std::lock_guard lock(mutex_);
    if (method == "qly.work.getComplainWorkTaskTagCfg") {
        const std::string type = textOf(p, "type");
        auto it = complaintTags_.find(type);
        return FakeAnswer::ok(it == complaintTags_.end() ? nlohmann::json::array() : *it);
    }
    if (method == "qly.member.setUserInfo") {
        const std::string state = textOf(p, "work_task_state");
        // A missing "work_task_state" reads as "" and is refused too, so the switch changes only
        // on a clear "0" or "1".
        if (state != "0" && state != "1")
            return refuse("参数错误");
        workOpen_[member] = state == "1";
        return FakeAnswer::ok(nullptr, "设置成功");
    }
    if (method == "qly.VirtualPhone.callPhone") {
        const std::string contact = textOf(p, "connect_uid");
        if (contact.empty())
            return refuse("参数错误");
        calls_.push_back(contact);
        return FakeAnswer::ok({{"middleNumber", middleNumber_}});
    }
    // The lists, newest first.
    std::vector<const Task*> rows;
    const std::string state = textOf(p, "state");
    for (auto it = tasks_.rbegin(); it != tasks_.rend(); ++it) {
        const Task& t = *it;
        if (method == "qly.work.getWorkTaskRobList") {
            // The open list ignores the "state" parameter.
            if (t.state == 0 && t.poster != member)
                rows.push_back(&t);
        } else if (method == "qly.work.getMySendWorkTaskList" || method == "qly.work.getMyReceptionWorkTaskList") {
            const bool mine = method == "qly.work.getMySendWorkTaskList" ? t.poster == member : t.worker == member;
            // An empty state or "9" lets all through. Otherwise the number must match as text, and
            // "-1" also takes the timed-out -2: of tasks in states -2, -1 and 2, "-1" keeps the
            // first two.
            const bool inState =
                state.empty() || state == "9" || std::to_string(t.state) == state || (state == "-1" && t.state == -2);
            if (mine && inState)
                rows.push_back(&t);
        }
    }
    // `rows` points into tasks_, so the page has to be rendered before the lock is released.
    nlohmann::json data = {{"list", page(rows, p)}};
    if (method != "qly.work.getMySendWorkTaskList")
        data["statistics"] = statisticsLocked(member);
    return FakeAnswer::ok(data);
}

FakeAnswer FakeWorkMarket::create(std::int64_t member, const nlohmann::json& p) {
    const std::string community = textOf(p, "small_address");
    const auto workTime = numberOf(p, "work_time");
    std::lock_guard lock(mutex_);
    // Verification is checked before the parameters, so an unverified member gets code 1 even for
    // an incomplete post. A member without a profile counts as unverified.
    auto profile = members_.find(member);
    if (profile == members_.end() || !profile->second.value("verified", false))
        return refuse("请先完成实名认证", 1);
    if (textOf(p, "profession_id").empty() || community.empty() || !workTime || *workTime < 0)
        return refuse("发布信息不完整");
    Task task;
    task.id = std::to_string(nextId_++);
    task.poster = member;
    task.ctime = nowLocked();
    task.fields = {{"profession_id", textOf(p, "profession_id")},
                   {"profession_name", textOf(p, "profession_name")},
                   {"small_address", community},
                   {"address", textOf(p, "address")},
                   {"latitude", textOf(p, "latitude")},
                   {"longitude", textOf(p, "longitude")},
                   {"work_time", std::to_string(*workTime)}};
    // A trade name known from the fixtures replaces the one sent; for an unknown "profession_id"
    // the sent name stays.
    if (auto t = trades_.find(textOf(p, "profession_id")); t != trades_.end() && t->is_string())
        task.fields["profession_name"] = *t;
    tasks_.push_back(task);
    return FakeAnswer::ok({{"task_id", task.id}, {"num", pushNum_}}, "发布成功");
}

// The one place where a task gets its worker, shared by take() and grabAs(). It returns "" on
// success, else the refusal text, and then leaves the task unchanged. The caller holds mutex_
// across the lookup and this call, so two members cannot both get the same task.
std::string FakeWorkMarket::takeLocked(std::int64_t member, Task& task) {
    if (task.poster == member)
        return "不能抢自己发布的订单";
    if (task.state != 0)
        return "订单已被抢";
    task.state = 1;
    task.worker = member;
    task.fields["task_time"] = std::to_string(nowLocked());
    return {};
}

FakeAnswer FakeWorkMarket::take(std::int64_t member, const nlohmann::json& p) {
    std::int64_t poster = 0;
    std::string id;
    {
        std::lock_guard lock(mutex_);
        Task* task = findLocked(p);
        if (!task)
            return refuse("订单不存在");
        if (auto refusal = takeLocked(member, *task); !refusal.empty())
            return refuse(refusal);
        // Copied out because the task pointer must not be used once the lock is gone.
        poster = task->poster;
        id = task->id;
    }
    const nlohmann::json content = {{"type", 1}, {"command", {{"page", 3}, {"task_id", id}}}};
    // Sent after the lock is released, so the service is never called with mutex_ held. "content"
    // is itself JSON written as a text inside the outer JSON, hence the two dump() calls.
    service_.pushMessageToMember(poster, nlohmann::json{{"code", 1}, {"content", content.dump()}}.dump());
    return FakeAnswer::ok(nullptr, "抢单成功");
}

// Skips answer(), so neither a scripted failure nor the sign-in check applies here. The poster
// gets the same packet as from take().
std::string FakeWorkMarket::grabAs(std::int64_t member, const std::string& taskId) {
    std::int64_t poster = 0;
    {
        std::lock_guard lock(mutex_);
        Task* task = findLocked({{"task_id", taskId}});
        if (!task)
            return "订单不存在";
        if (auto refusal = takeLocked(member, *task); !refusal.empty())
            return refusal;
        poster = task->poster;
    }
    const nlohmann::json content = {{"type", 1}, {"command", {{"page", 3}, {"task_id", taskId}}}};
    service_.pushMessageToMember(poster, nlohmann::json{{"code", 1}, {"content", content.dump()}}.dump());
    return {};
}

// Makes the same change as complete() but does not ask who the caller is, as it stands for the
// worker.
std::string FakeWorkMarket::finish(const std::string& taskId) {
    std::lock_guard lock(mutex_);
    Task* task = findLocked({{"task_id", taskId}});
    if (!task)
        return "订单不存在";
    if (task->state != 1)
        return "订单未在进行中";
    task->state = 2;
    task->fields["succeed_time"] = std::to_string(nowLocked());
    return {};
}

FakeAnswer FakeWorkMarket::cancel(std::int64_t member, const nlohmann::json& p) {
    std::lock_guard lock(mutex_);
    Task* task = findLocked(p);
    if (!task)
        return refuse("订单不存在");
    if (task->poster != member && task->worker != member)
        return refuse("无权操作该订单");
    if (task->state != 0 && task->state != 1)
        return refuse("订单当前状态不能取消");
    task->state = -1;
    // 1 when the worker cancels, 0 when the poster does. The worker stays on the task, so a
    // cancelled grab remains in that member's reception list.
    task->fields["cancel_type"] = task->worker == member ? 1 : 0;
    task->fields["cancel_time"] = std::to_string(nowLocked());
    return FakeAnswer::ok(nullptr, "取消成功");
}

FakeAnswer FakeWorkMarket::complete(std::int64_t member, const nlohmann::json& p) {
    std::lock_guard lock(mutex_);
    Task* task = findLocked(p);
    if (!task)
        return refuse("订单不存在");
    // The worker is checked before the state, so the poster is told it has no right to the task,
    // whatever its state.
    if (task->worker != member)
        return refuse("无权操作该订单");
    if (task->state != 1)
        return refuse("订单未在进行中");
    task->state = 2;
    task->fields["succeed_time"] = std::to_string(nowLocked());
    return FakeAnswer::ok(nullptr, "已完工");
}

FakeAnswer FakeWorkMarket::info(std::int64_t member, const nlohmann::json& p) {
    std::lock_guard lock(mutex_);
    Task* task = findLocked(p);
    if (!task)
        return refuse("订单不存在");
    const bool poster = textOf(p, "role") == "1";
    // Any role but "1" is treated as the worker's view, which also opens a waiting task to every
    // signed-in member. Role "1" shows a task to its poster alone.
    const bool allowed = poster ? task->poster == member : task->worker == member || task->state == 0;
    if (!allowed)
        return refuse("无权查看该订单");
    nlohmann::json data = renderLocked(*task);
    if (textOf(p, "evaluateTagCfg") == "1")
        data["evaluateTagCfg"] = evaluate_.value(poster ? "worker" : "poster", nlohmann::json::array());
    return FakeAnswer::ok(data);
}

FakeAnswer FakeWorkMarket::evaluate(std::int64_t member, const nlohmann::json& p) {
    const auto level = numberOf(p, "evaluation");
    const std::string tags = textOf(p, "evaluation_tag");
    std::lock_guard lock(mutex_);
    Task* task = findLocked(p);
    if (!task)
        return refuse("订单不存在");
    // The level must be -1, 0 or 1 and come with a tag; a missing level is not taken as 0.
    if (!level || *level < -1 || *level > 1 || tags.empty())
        return refuse("请选择评价");
    if (task->state != 2)
        return refuse("订单当前不能评价");
    nlohmann::json given = {{"evaluation", *level}, {"evaluation_tag", tags}, {"uid", std::to_string(member)}};
    // Each side fills its own slot, and only while that is null, so a second rating cannot replace
    // the first.
    if (task->poster == member && task->posterEvaluation.is_null())
        task->posterEvaluation = given;
    else if (task->worker == member && task->workerEvaluation.is_null())
        task->workerEvaluation = given;
    else
        return refuse("已评价");
    // The first rating leaves the task in state 2 so that the other side can still rate; the
    // second moves it to 3. From then on the state check above refuses further ratings.
    if (!task->posterEvaluation.is_null() && !task->workerEvaluation.is_null())
        task->state = 3;
    return FakeAnswer::ok(nullptr, "评价成功");
}

FakeAnswer FakeWorkMarket::complain(std::int64_t member, const nlohmann::json& p) {
    const std::string note = textOf(p, "note");
    std::lock_guard lock(mutex_);
    Task* task = findLocked(p);
    if (!task)
        return refuse("订单不存在");
    if (note.empty())
        return refuse("请填写投诉原因");
    // The complaint is only recorded: the task keeps its state, and the same member may complain
    // again.
    complaints_.push_back({{"task_id", task->id}, {"note", note}, {"uid", std::to_string(member)}});
    return FakeAnswer::ok(nullptr, "提交成功");
}

// Gives the same rendering as the answers, as a copy that later changes to the task do not reach.
nlohmann::json FakeWorkMarket::task(const std::string& taskId) const {
    std::lock_guard lock(mutex_);
    for (const auto& t : tasks_)
        if (t.id == taskId)
            return renderLocked(t);
    return nullptr;
}

std::size_t FakeWorkMarket::taskCount() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

// Returns a copy, so the caller can go through it while the I/O thread adds more.
std::vector<nlohmann::json> FakeWorkMarket::complaints() const {
    std::lock_guard lock(mutex_);
    return complaints_;
}

std::vector<std::string> FakeWorkMarket::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// A member who never set the switch counts as closed.
bool FakeWorkMarket::workOpen(std::int64_t member) const {
    std::lock_guard lock(mutex_);
    auto it = workOpen_.find(member);
    return it != workOpen_.end() && it->second;
}

} // namespace fakeservice
